' CWRITE of a WORD and a string into program memory, read back with CREAD.
' (gpsim's 16-bit flash model writes the whole holding block on each
' write, so byte-by-byte writes run on the 14-bit core here.)
' sim: device 16F877A
' sim: cycles 400000
' sim: expect16 W1 = 1234
' sim: expect B1 = 'A'
DEVICE 16F877A
DIM W1 AS WORD
DIM W2 AS WORD
DIM B1 AS BYTE
W2 = 1234
CWRITE $1000, [W2, "A", 0, 0]
W1 = CREAD $1000
B1 = CREAD $1001
test_done:
END

' CWRITE of a WORD, a string and a 32-bit constant (two words) into program memory, read back with CREAD.
' (gpsim's 16-bit flash model writes the whole holding block on each
' write, so byte-by-byte writes run on the 14-bit core here.)
' sim: device 16F877A
' sim: cycles 400000
' sim: expect16 W1 = 1234
' sim: expect B1 = 'A'
' sim: expect32 D1 = 196610
' sim: expect16 W3 = 5
DEVICE 16F877A
DIM W1 AS WORD
DIM W2 AS WORD
DIM B1 AS BYTE
DIM D1 AS DWORD
DIM W3 AS WORD
W2 = 1234
CWRITE $1000, [W2, "A", 0, 0]
W1 = CREAD $1000
B1 = CREAD $1001
CWRITE $1010, [196610, 5]
D1 = CREAD $1010
W3 = CREAD $1012
test_done:
END

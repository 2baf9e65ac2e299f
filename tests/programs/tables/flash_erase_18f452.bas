' CERASE of a block of program memory, then CWRITE of one byte into it,
' read back with CREAD. (gpsim does not model the erase itself: the block
' reads 0 before and after it, so only the byte written is checked.)
' sim: device 18F452
' sim: cycles 400000
' sim: expect B1 = 77
' sim: expect16 W1 = 0x2A00
DEVICE 18F452
DIM B1 AS BYTE
DIM W1 AS WORD
DIM A AS WORD
A = $1000
CERASE A
CERASE $1040
CWRITE $1005, [77]
CWRITE $1046, [42]
B1 = CREAD $1005
W1 = CREAD $1045
test_done:
END

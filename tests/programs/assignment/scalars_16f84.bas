' Assignment of constants and variables of every scalar kind, their parts
' and bits, on the 16F84 (one RAM bank).
' sim: device 16F84 18F452
' sim: cycles 20000
' sim: expect B1 = 200
' sim: expect B2 = 200
' sim: expect B3 = 1
' sim: expect B4 = 232
' sim: expect B5 = 0
' sim: expect16 W1 = 1000
' sim: expect16 W2 = 200
' sim: expect16 W3 = 1
' sim: expect16 W4 = 4464
' sim: expect16 W5 = 65535
' sim: expect32 D1 = 70000
' sim: expect32 D2 = 1000
' sim: expect32 D3 = 4294967295
' sim: expect32 D4 = 200
' sim: expect32 D5 = 1
' sim: expect FLAGS = 10
' sim: expect PB = 171
' sim: expect16 PW = 13330
' sim: expect32 PQ = 2882343544
' sim: expect B6 = 22
DEVICE 16F84
DIM B1 AS BYTE
DIM B2 AS BYTE
DIM B3 AS BYTE
DIM B4 AS BYTE
DIM B5 AS BYTE
DIM B6 AS BYTE
DIM W1 AS WORD
DIM W2 AS WORD
DIM W3 AS WORD
DIM W4 AS WORD
DIM W5 AS WORD
DIM D1 AS DWORD
DIM D2 AS DWORD
DIM D3 AS DWORD
DIM D4 AS DWORD
DIM D5 AS DWORD
DIM FLAGS AS BYTE
DIM T1 AS BIT
DIM T2 AS BIT
DIM PB AS BYTE
DIM PW AS WORD
DIM PQ AS DWORD
' Constants, at and beyond the width of the destination.
B1 = 200
W1 = 1000
D1 = 70000
W5 = 65535
D3 = 4294967295
' Variables into variables: same width, widened, narrowed.
B2 = B1
W2 = B1
D4 = B1
B4 = W1
D2 = W1
W4 = D1
' Bits: a constant, a byte's bit 0, and back into wider variables.
T1 = 1
T2 = B1
B3 = T1
W3 = T1
D5 = T1
B5 = T2
' Bits and parts of variables as destinations.
FLAGS = 0
FLAGS.1 = 1
FLAGS.3 = T1
PW.LOWBYTE = $12
PW.HIGHBYTE = $34
PQ.WORD0 = $5678
PQ.WORD1 = $ABCD
PQ.BYTE1 = $12
PB = PQ.BYTE3
' A constant expression folds into one load.
B6 = 3 * 7 + 1
test_done:
STOP

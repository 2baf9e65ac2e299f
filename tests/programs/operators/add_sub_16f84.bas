' "+" and "-" in assignments on the 16F84 (one RAM bank): BYTE, WORD,
' DWORD and BIT operands with constants at the byte boundaries, chains of
' operations through temporaries, and steps of a variable in place.
' sim: device 16F84 18F452
' sim: cycles 20000
' sim: expect32 QD1 = 65536
' sim: expect32 QD2 = 4294967294
' sim: expect32 QD3 = 4294901762
' sim: expect32 QD4 = 65790
' sim: expect16 QW1 = 0
' sim: expect16 QW2 = 511
' sim: expect16 QW3 = 65282
' sim: expect QB1 = 0
' sim: expect QB2 = 1
' sim: expect QB3 = 199
' sim: expect FLAGS = 5
' sim: expect16 WA = 0
' sim: expect32 DX = 4294967295
DEVICE 16F84
DIM A AS BYTE
DIM WA AS WORD
DIM DX AS DWORD
DIM FLAGS AS BYTE
DIM F0 AS FLAGS.0
DIM F2 AS FLAGS.2
DIM QD1 AS DWORD
DIM QD2 AS DWORD
DIM QD3 AS DWORD
DIM QD4 AS DWORD
DIM QW1 AS WORD
DIM QW2 AS WORD
DIM QW3 AS WORD
DIM QB1 AS BYTE
DIM QB2 AS BYTE
DIM QB3 AS BYTE
A = 255
WA = 65535
DX = 0
FLAGS = 1
QD1 = WA + 1
QD2 = A - 257
QD3 = 1 - WA
QD4 = WA + A
QW1 = WA + 1
QW2 = A + 256
QW3 = 1 - A
QB1 = A + 1
QB2 = F0 + A + 1
QB3 = A - 56
F2 = F0 + 1 - 1
WA = WA + 1
DX = DX - 1
test_done:
STOP

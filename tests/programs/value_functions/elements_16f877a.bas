' Array elements as the arguments of the value functions, by constant,
' variable and expression indexes, and as their destinations; RANDOM into
' an element and SEED from one; arrays in one bank and across banks 0 to 1
' (through the library's array routines). A function's argument runs to
' the end of the expression: SQR BB[69] + 2 is the root of 51.
' sim: device 16F877A 18F452
' sim: expect S1 = 12
' sim: expect16 S2 = 1000
' sim: expect S3 = 4
' sim: expect16 S4 = 4
' sim: expect S5 = 16
' sim: expect16 S6 = 3450
' sim: expect S7 = 127
' sim: expect BA#3 = 15
' sim: expect16 WA#2 = 56
' sim: expect16 WA#3 = 1
' sim: expect16 WA#4 = 49
' sim: expect BB#70 = 7
' sim: expect BB#71 = 1
' sim: expect16 R1 = 2
DEVICE 16F877A
DIM PAD[40] AS BYTE
DIM BB[80] AS BYTE
DIM BA[8] AS BYTE AT $110
DIM WA[6] AS WORD AT $190
DIM I AS BYTE AT $E0
DIM J AS WORD AT $120
DIM P AS WORD AT $1A0
DIM S1 AS BYTE
DIM S2 AS WORD AT $E2
DIM S3 AS BYTE AT $124
DIM S4 AS WORD AT $1A2
DIM S5 AS BYTE
DIM S6 AS WORD AT $E4
DIM S7 AS BYTE AT $126
DIM R1 AS WORD
BA#0 = 64
BA#1 = 144
WA#1 = 64536
BB#69 = 49
BB#72 = 2
BB#73 = 24
I = 1
J = 69
S1 = SQR BA[I]
S2 = ABS WA[1]
S3 = DIG BB[J], 1
S4 = DCD BB[I + 71]
S5 = NCD WA[I]
BA[I + 2] = SQR 225
WA[2] = ABS -200
WA[I + 2] = DIG 123, BB[72]
SEED BB[73]
RANDOM WA[4]
BB[J + 1] = SQR BB[69] + 2
BB[71] = DIG 1234, BB[J] - 46
SEED WA[4] - 48
R1 = RANDOM
P = J * 100
S6 = DIV32 BB[72]
S7 = SIN BA[0]
test_done:
END

' A variable AT $2C is a window onto $0C, the RAM shared by every bank:
' the program's own variables keep off $0C as they keep off an AT byte,
' so writing FLAGS leaves them as they were.
' sim: device 16F505 12F509
' sim: cycles 20000
' sim: expect FLAGS = 165
' sim: expect SUM = 36
DEVICE 16F505
DIM FLAGS AS BYTE AT $2C
DIM V0 AS BYTE
DIM V1 AS BYTE
DIM V2 AS BYTE
DIM V3 AS BYTE
DIM V4 AS BYTE
DIM V5 AS BYTE
DIM V6 AS BYTE
DIM V7 AS BYTE
DIM SUM AS BYTE
V0 = 1 : V1 = 2 : V2 = 3 : V3 = 4 : V4 = 5 : V5 = 6 : V6 = 7 : V7 = 8
FLAGS = 165
SUM = V0 + V1 + V2 + V3 + V4 + V5 + V6 + V7
END

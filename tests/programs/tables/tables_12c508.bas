' The lookups and branches on the 12-bit core, on a device with 25 bytes
' of RAM: a BIT index of 1 into a one-item table stays out of range, a WORD
' index of 256 too.
' sim: device 16F84 12C508
' sim: expect R1 = 30
' sim: expect R2 = 9
' sim: expect R3 = 1
' sim: expect R4 = 12
DEVICE 12C508
DIM I AS BYTE
DIM WI AS WORD
DIM BV AS BIT
DIM R1 AS BYTE
DIM R2 AS BYTE
DIM R3 AS BYTE
DIM R4 AS BYTE
I = 2
LOOKUP I, [10, 20, 30], R1
R2 = 9
BV = 1
LOOKUP BV, [10], R2
WI = 256
LOOKUP WI, [10, 20, 30], R2
WI = 1500
LOOKDOWNL WI, > [1000, 2000], R3
I = 2
BRANCHL I, [L0, L1, L2]
L0: R4 = 10 : GOTO test_done
L1: R4 = 11 : GOTO test_done
L2: R4 = 12
test_done:
STOP

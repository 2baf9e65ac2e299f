' The lookups and branches on a one-page device: LOOKUP, LOOKUPL, LOOKDOWN
' and LOOKDOWNL by BYTE, WORD and BIT operands, a one-item table with a BIT
' index of 1, BRANCH and BRANCHL to every label and past the last.
' sim: device 16F84 16F505
' sim: expect R1 = 30
' sim: expect R2 = 9
' sim: expect R3 = 9
' sim: expect16 R4 = 2000
' sim: expect R5 = 2
' sim: expect R6 = 1
' sim: expect R7 = 12
' sim: expect R8 = 9
' sim: expect R9 = 11
' sim: expect R10 = 9
DEVICE 16F84
DIM I AS BYTE
DIM WI AS WORD
DIM BV AS BIT
DIM R AS BYTE
DIM R1 AS BYTE
DIM R2 AS BYTE
DIM R3 AS BYTE
DIM R4 AS WORD
DIM R5 AS BYTE
DIM R6 AS BYTE
DIM R7 AS BYTE
DIM R8 AS BYTE
DIM R9 AS BYTE
DIM R10 AS BYTE
I = 2
LOOKUP I, [10, 20, 30], R1
R2 = 9
WI = 256
LOOKUP WI, [10, 20, 30], R2
R3 = 9
BV = 1
LOOKUP BV, [10], R3
WI = 1
LOOKUPL WI, [1000, 2000], R4
LOOKDOWN 30, [10, 20, 30], R5
WI = 1500
LOOKDOWNL WI, > [1000, 2000], R6
R = 9
I = 2
GOSUB VIA_BRANCH
R7 = R
R = 9
I = 3
GOSUB VIA_BRANCH
R8 = R
R = 9
I = 1
GOSUB VIA_BRANCHL
R9 = R
R = 9
GOSUB VIA_BIT
R10 = R
GOTO test_done
VIA_BRANCH: BRANCH I, [L0, L1, L2] : RETURN
VIA_BRANCHL: BRANCHL I, [L0, L1, L2] : RETURN
VIA_BIT: BRANCHL BV, [L0] : RETURN
L0: R = 10 : RETURN
L1: R = 11 : RETURN
L2: R = 12 : RETURN
test_done:
STOP

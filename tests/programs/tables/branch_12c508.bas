' BRANCH and BRANCHL on the 12-bit core: BYTE, WORD and constant indexes,
' every label, one past the last and a WORD of 256.
' sim: device 12C508
' sim: expect R1 = 12
' sim: expect R2 = 9
' sim: expect R3 = 11
' sim: expect R4 = 9
' sim: expect R5 = 12
' sim: expect R6 = 11
' sim: expect R7 = 10
' sim: expect R8 = 9
DEVICE 12C508
DIM I AS BYTE
DIM WI AS WORD
DIM R AS BYTE
DIM R1 AS BYTE
DIM R2 AS BYTE
DIM R3 AS BYTE
DIM R4 AS BYTE
DIM R5 AS BYTE
DIM R6 AS BYTE
DIM R7 AS BYTE
DIM R8 AS BYTE
I = 2
R = 9
BRANCH I, [X1_0, X1_1, X1_2]
GOTO N1
X1_0: R = 10 : GOTO N1
X1_1: R = 11 : GOTO N1
X1_2: R = 12 : GOTO N1
N1: R1 = R
I = 3
R = 9
BRANCHL I, [X2_0, X2_1, X2_2]
GOTO N2
X2_0: R = 10 : GOTO N2
X2_1: R = 11 : GOTO N2
X2_2: R = 12 : GOTO N2
N2: R2 = R
I = 1
R = 9
BRANCHL I, [X3_0, X3_1, X3_2]
GOTO N3
X3_0: R = 10 : GOTO N3
X3_1: R = 11 : GOTO N3
X3_2: R = 12 : GOTO N3
N3: R3 = R
WI = 256
R = 9
BRANCH WI, [X4_0, X4_1, X4_2]
GOTO N4
X4_0: R = 10 : GOTO N4
X4_1: R = 11 : GOTO N4
X4_2: R = 12 : GOTO N4
N4: R4 = R
WI = 2
R = 9
BRANCHL WI, [X5_0, X5_1, X5_2]
GOTO N5
X5_0: R = 10 : GOTO N5
X5_1: R = 11 : GOTO N5
X5_2: R = 12 : GOTO N5
N5: R5 = R
I = 1
R = 9
BRANCH I, [X6_0, X6_1]
GOTO N6
X6_0: R = 10 : GOTO N6
X6_1: R = 11 : GOTO N6
N6: R6 = R
R = 9
BRANCHL 0, [X7_0, X7_1]
GOTO N7
X7_0: R = 10 : GOTO N7
X7_1: R = 11 : GOTO N7
N7: R7 = R
R = 9
BRANCH 2, [X8_0, X8_1]
GOTO N8
X8_0: R = 10 : GOTO N8
X8_1: R = 11 : GOTO N8
N8: R8 = R
test_done:
STOP

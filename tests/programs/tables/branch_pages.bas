' BRANCH and BRANCHL around the second code page: BRANCH in page 1 to
' labels in page 1 and in page 0 to labels in page 0 (both indexes, and one
' past the list going on); BRANCHL from page 1 to page 0 and from page 0
' to page 1.
' sim: device 16F877A 16F505
' sim: expect R1 = 10
' sim: expect R2 = 11
' sim: expect R3 = 99
' sim: expect R4 = 20
' sim: expect R5 = 21
' sim: expect R6 = 20
' sim: expect R7 = 21
' sim: expect R8 = 10
' sim: expect R9 = 11
' sim: expect R10 = 99
DEVICE 16F877A
DIM I AS BYTE
DIM R AS BYTE
DIM R1 AS BYTE
DIM R2 AS BYTE
DIM R3 AS BYTE
DIM R4 AS BYTE
DIM R5 AS BYTE
DIM R6 AS BYTE
DIM R7 AS BYTE
DIM R8 AS BYTE
DIM R9 AS BYTE
DIM R10 AS BYTE
GOTO MAIN
NEAR_B:
BRANCH I, [N0, N1]
RETURN
NEAR_L:
BRANCHL I, [F0, F1]
RETURN
N0: R = 20 : RETURN
N1: R = 21 : RETURN
' The second page: 512 words a page on the 16F505, 2048 on the 16F877A.
@ ifdef __16F505
@ ORG 600
@ else
@ ORG 2100
@ endif
MAIN:
I = 0 : R = 99 : GOSUB FAR_B : R1 = R
I = 1 : R = 99 : GOSUB FAR_B : R2 = R
I = 2 : R = 99 : GOSUB FAR_B : R3 = R
I = 0 : R = 99 : GOSUB NEAR_B : R4 = R
I = 1 : R = 99 : GOSUB NEAR_B : R5 = R
I = 0 : R = 99 : GOSUB FAR_L : R6 = R
I = 1 : R = 99 : GOSUB FAR_L : R7 = R
I = 0 : R = 99 : GOSUB NEAR_L : R8 = R
I = 1 : R = 99 : GOSUB NEAR_L : R9 = R
I = 2 : R = 99 : GOSUB NEAR_L : R10 = R
GOTO test_done
FAR_B:
BRANCH I, [F0, F1]
RETURN
FAR_L:
BRANCHL I, [N0, N1]
RETURN
F0: R = 10 : RETURN
F1: R = 11 : RETURN
test_done:
STOP

' A statement after a declaration on the same line is compiled too
' sim: expect X1 = 5
' sim: expect COUNT1 = 7
' sim: expect Y1 = 6
' sim: expect Z1 = 9
' sim: expect16 TOTAL = 300
DIM COUNT1 AS BYTE
DIM Z1 AS BYTE
DIM TOTAL AS WORD
DIM X1 AS BYTE : X1 = 5
SYMBOL S1 = TOTAL : COUNT1 = 7
Y1 VAR BYTE : Y1 = 6
K1 CON 3 : Z1 = 9
DIM Q1 AS ":" : S1 = 300
STOP

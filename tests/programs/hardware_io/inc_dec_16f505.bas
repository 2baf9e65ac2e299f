' INC and DEC on the 12-bit core: BYTE and WORD roll over both ways, a
' BIT toggles, an element counts in place with its index computed once.
' sim: device 16F505 16F84
' sim: expect B1 = 0
' sim: expect B2 = 255
' sim: expect16 W1 = 0
' sim: expect16 W2 = 65535
' sim: expect16 W3 = 256
' sim: expect16 W4 = 255
' sim: expect BT1 = 1
' sim: expect BA#1 = 7
' sim: expect BA#2 = 0
DEVICE 16F505
DIM B1 AS BYTE
DIM B2 AS BYTE
DIM W1 AS WORD
DIM W2 AS WORD
DIM W3 AS WORD
DIM W4 AS WORD
DIM T1 AS BIT
DIM BT1 AS BYTE
DIM BA[3] AS BYTE
DIM IX AS BYTE
B1 = 255
INC B1
B2 = 0
DEC B2
W1 = 65535
INC W1
W2 = 0
DEC W2
W3 = 255
INC W3
W4 = 256
DEC W4
T1 = 0
INC T1
BT1 = T1
BA[1] = 8
BA[2] = 255
IX = 1
DEC BA[IX]
INC BA[IX + 1]
test_done:
GOTO test_done

' Element writes whose index is an expression of constants, through each
' statement that takes an element: an assignment from an expression, an
' element and a value function, INC, DEC, SET and CLEAR. Each reaches its
' own element; the bytes after each array keep their values.
' sim: device 16F877A 16F505 18F452
' sim: expect BA#0 = 255
' sim: expect BA#1 = 3
' sim: expect BA#2 = 10
' sim: expect BA#3 = 9
' sim: expect GA = 0x5A
' sim: expect16 WQ#0 = 65535
' sim: expect16 WQ#1 = 7
' sim: expect16 WQ#2 = 13
' sim: expect16 WQ#3 = 0
' sim: expect16 GQ = 0xA55A
DEVICE 16F877A
DIM PAD[4] AS BYTE
DIM BA[4] AS BYTE
DIM GA AS BYTE
DIM WQ[4] AS WORD
DIM GQ AS WORD
DIM B AS BYTE
DIM W AS WORD
LAST CON 3
BA[0] = 10 : BA[1] = 20 : BA[2] = 30 : BA[3] = 40 : GA = $5A
WQ[0] = 1000 : WQ[1] = 2000 : WQ[2] = 3000 : WQ[3] = 4000 : GQ = $A55A
B = 7 : W = 1234
BA[LAST + 0] = B + 1
INC BA[1 + 2]
BA[2 * 1] = BA[0]
SET BA[0 * 3]
BA[LAST - 2] = DIG W, 1
WQ[1 + 1] = B * 2
DEC WQ[2 * 1]
WQ[LAST - 2] = PEEK B
SET WQ[LAST - 3]
CLEAR WQ[LAST + 0]
test_done:
END

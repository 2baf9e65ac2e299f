' INC and DEC at the wrap boundaries of each kind: BYTE, WORD and DWORD
' roll over both ways, a BIT toggles, FLOAT adds and subtracts 1.0, and an
' element counts in place with its index computed once.
' sim: device 16F877A 18F452
' sim: expect B1 = 0
' sim: expect B2 = 255
' sim: expect16 W1 = 0
' sim: expect16 W2 = 65535
' sim: expect16 W3 = 256
' sim: expect16 W4 = 255
' sim: expect32 D1 = 0
' sim: expect32 D2 = 0xFFFFFFFF
' sim: expect32 D3 = 0x10000
' sim: expect32 D4 = 0xFFFF
' sim: expect BT1 = 1
' sim: expect BT2 = 0
' sim: expect F1 = 3
' sim: expect F2 = 1
' sim: expect BA#2 = 0
' sim: expect BA#1 = 7
' sim: expect16 WA#1 = 256
' sim: expect IX = 2
DEVICE 16F877A
DIM B1 AS BYTE
DIM B2 AS BYTE
DIM W1 AS WORD
DIM W2 AS WORD
DIM W3 AS WORD
DIM W4 AS WORD
DIM D1 AS DWORD
DIM D2 AS DWORD
DIM D3 AS DWORD
DIM D4 AS DWORD
DIM T1 AS BIT
DIM T2 AS BIT
DIM F AS FLOAT
DIM G AS FLOAT
DIM F1 AS BYTE
DIM F2 AS BYTE
DIM BA[3] AS BYTE
DIM WA[3] AS WORD
DIM IX AS BYTE
DIM BT1 AS BYTE
DIM BT2 AS BYTE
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
D1 = $FFFFFFFF
INC D1
D2 = 0
DEC D2
D3 = $FFFF
INC D3
D4 = $10000
DEC D4
T1 = 0
INC T1
T2 = 0
DEC T2
DEC T2
F = 2.0
INC F
F1 = F
G = 2.0
DEC G
F2 = G
BA[1] = 8
BA[2] = 255
IX = 1
DEC BA[IX]
INC BA[IX + 1]
WA[1] = 255
INC WA[IX]
IX = 2
BT1 = T1
BT2 = T2
test_done:
GOTO test_done

' GOSUB with another RAM bank selected, and LOADBIT with a bit number
' known only at run time (the value handed to the library in the carry),
' from both code pages: the library lies backward in the first.
' sim: device 16F505 12F509
' sim: cycles 50000
' sim: expect GT = 20
' sim: expect SITES = 3
' sim: expect BT = 0x29
' sim: expect16 WW = 0x8100
' sim: expect R1 = 0xD6
' sim: expect R2 = 1
' sim: expect R3 = 0
DEVICE 16F505
DIM GT AS BYTE AT $30
DIM BT AS BYTE AT $31
DIM WW AS WORD AT $32
DIM R1 AS BYTE AT $34
DIM SITES AS BYTE
DIM I AS BYTE
DIM ONE AS BYTE
DIM R2 AS BYTE
DIM R3 AS BYTE
DIM F1 AS BIT
SITES = 0
GT = 0
GOSUB add10
GT = GT + 0
GOSUB add10
SITES = SITES + 1
BT = 0
ONE = 1
I = 0
LOADBIT BT, I, 1
I = 3
LOADBIT BT, I, ONE
F1 = 1
I = 5
LOADBIT BT, I, F1
I = 4
LOADBIT BT, I, 0
GOTO far_part
back:
SITES = SITES + 1
test_done:
STOP
add10:
GT = GT + 10
RETURN
@ org 600
far_part:
WW = 0
I = 8
LOADBIT WW, I, ONE
I = 15
LOADBIT WW, I, 1
R1 = $FF
I = 0
LOADBIT R1, I, 0
I = 3
LOADBIT R1, I, 0
I = 5
LOADBIT R1, I + 0, ONE - 1
R2 = 0 + GETBIT(WW, I + 10)
R3 = 0 + GETBIT(BT, I - 1)
GT = GT + 0
GOSUB far_sub
GOTO back
far_sub:
SITES = SITES + 1
RETURN

' LDATA tables with forced sizes and sign extension read through LREAD
' into each kind, at a label and at an offset from it; a CDATA table read
' back with CREAD (its addresses count words on the 14-bit core, bytes on
' the 16-bit core). The tables lie behind a jump.
' sim: device 16F877A 18F452
' sim: expect B1 = 44
' sim: expect16 W1 = 65531
' sim: expect32 D1 = 4294967291
' sim: expect16 W2 = 5
' sim: expect32 F1 = 0x0000407F
' sim: expect B2 = 'H'
' sim: expect B3 = 'i'
' sim: expect16 W3 = 1000
' sim: expect FLG = 1
DEVICE 16F877A
DIM B1 AS BYTE
DIM B2 AS BYTE
DIM B3 AS BYTE
DIM W1 AS WORD
DIM W2 AS WORD
DIM W3 AS WORD
DIM D1 AS DWORD
DIM F1 AS FLOAT
DIM FLG AS BYTE
DIM T1 AS FLG.0
GOTO start
TBL:
LDATA BYTE 300, WORD -5, DWORD -5, WORD 5, FLOAT 1.5, "Hi", BYTE 1
CTBL:
CDATA 1000
start:
B1 = LREAD TBL
W1 = LREAD TBL + 1
D1 = LREAD TBL + 3
W2 = LREAD TBL + 7
F1 = LREAD TBL + 9
B2 = LREAD TBL + 13
B3 = LREAD TBL + 14
T1 = LREAD TBL + 15
W3 = CREAD CTBL
test_done:
END

' Negative whole numbers forced to FLOAT in LDATA and EDATA tables hold
' the negative value: read back with LREAD and EREAD into FLOAT variables
' and compared with the same value assigned. OK counts the matches.
' sim: device 16F877A 18F452
' sim: cycles 400000
' sim: expect32 F1 = 0x0000A084
' sim: expect32 F2 = 0x00009687
' sim: expect32 F6 = 0x0000A084
' sim: expect OK = 9
DEVICE 16F877A
SYMBOL MN = -40
DIM F1 AS FLOAT
DIM F2 AS FLOAT
DIM F3 AS FLOAT
DIM F4 AS FLOAT
DIM F5 AS FLOAT
DIM F6 AS FLOAT
DIM F7 AS FLOAT
DIM G AS FLOAT
DIM W1 AS WORD
DIM OK AS BYTE
GOTO start
TBL:
LDATA FLOAT -40, FLOAT -300, FLOAT ~5, FLOAT MN, FLOAT -70000, WORD -40
EDATA FLOAT -40, FLOAT -300, FLOAT 7
start:
OK = 0
F1 = LREAD TBL
F2 = LREAD TBL + 4
F3 = LREAD TBL + 8
F4 = LREAD TBL + 12
F5 = LREAD TBL + 16
W1 = LREAD TBL + 20
F6 = EREAD 0
F7 = EREAD 4
G = -40
IF F1 = G THEN OK = OK + 1
IF F4 = G THEN OK = OK + 1
IF F6 = G THEN OK = OK + 1
G = -300
IF F2 = G THEN OK = OK + 1
IF F7 = G THEN OK = OK + 1
G = -6
IF F3 = G THEN OK = OK + 1
G = -70000
IF F5 = G THEN OK = OK + 1
IF W1 = 65496 THEN OK = OK + 1
F7 = EREAD 8
G = 7
IF F7 = G THEN OK = OK + 1
test_done:
END

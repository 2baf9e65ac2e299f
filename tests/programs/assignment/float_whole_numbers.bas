' Whole numbers of 2^31 and more keep their value as FLOATs: written out,
' named, folded, in an LDATA table and computed from unsigned operands,
' alone or through a temporary of a longer expression;
' a negative one stays negative. A FLOAT reads as E + H * 2^8 + HH * 2^16
' + HHH * 2^24 (3.0E9 is $5ED0329E, 2^31 is $9E, 3.6E9 is $A493569E).
' sim: device 16F877A 18F452
' sim: cycles 100000
' sim: expect32 G1 = 0x5ED0329E
' sim: expect32 G2 = 0x0000009E
' sim: expect32 G3 = 0x5ED0329E
' sim: expect32 G4 = 0x5ED0329E
' sim: expect32 G5 = 0x5ED0329E
' sim: expect32 G6 = 0x0000A081
' sim: expect32 G7 = 0x5ED0329E
' sim: expect32 G8 = 0xA493569E
' sim: expect32 G9 = 0xA493569E
DEVICE 16F877A
SYMBOL BIG = 3000000000
DIM G1 AS FLOAT
DIM G2 AS FLOAT
DIM G3 AS FLOAT
DIM G4 AS FLOAT
DIM G5 AS FLOAT
DIM G6 AS FLOAT
DIM G7 AS FLOAT
DIM G8 AS FLOAT
DIM G9 AS FLOAT
DIM W1 AS WORD
DIM W2 AS WORD
GOTO start
TBL:
LDATA FLOAT BIG, FLOAT 3000000000
start:
G1 = 3000000000
G2 = 2147483648
G3 = LREAD TBL
G7 = LREAD TBL + 4
G4 = BIG
G5 = 1000000000 + 2000000000
G6 = 0 - 5
W1 = 60000
W2 = 60000
G8 = W1 * W2
G9 = W1 * W2 + 1
test_done:
END

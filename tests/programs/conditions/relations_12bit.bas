' The six relations over BYTE, WORD and constant operands, in IF and
' WHILE, on the 12-bit core (through the library's compares) as on the
' others: each true relation sets a bit of TRUES, each false one a bit
' of FALSES. The WORD compares look at the high bytes first.
' sim: device 16F877A 12C508 16F505
' sim: cycles 100000
' sim: expect TRUES = 255
' sim: expect FALSES = 0
' sim: expect LOOPS = 6
' sim: expect16 W1 = 303
DEVICE 12C508
DIM B1 AS BYTE
DIM B2 AS BYTE
DIM W1 AS WORD
DIM W2 AS WORD
DIM TRUES AS BYTE
DIM FALSES AS BYTE
DIM LOOPS AS BYTE
B1 = 5
B2 = 3
W1 = 261
W2 = 255
TRUES = 0
FALSES = 0
IF B1 > B2 THEN TRUES = TRUES | 1
IF W1 > W2 THEN TRUES = TRUES | 2
IF B2 < W1 THEN TRUES = TRUES | 4
IF W1 >= 261 THEN TRUES = TRUES | 8
IF B1 <= W2 THEN TRUES = TRUES | 16
IF W1 <> W2 THEN TRUES = TRUES | 32
IF W2 = 255 THEN TRUES = TRUES | 64
IF 3 < B1 THEN TRUES = TRUES | 128
IF B1 < B2 THEN FALSES = FALSES | 1
IF W1 <= W2 THEN FALSES = FALSES | 2
IF W2 > W1 THEN FALSES = FALSES | 4
IF B1 = B2 THEN FALSES = FALSES | 8
IF W1 < 261 THEN FALSES = FALSES | 16
IF W2 >= W1 THEN FALSES = FALSES | 32
IF B2 > 200 THEN FALSES = FALSES | 64
IF W1 = W2 THEN FALSES = FALSES | 128
LOOPS = 0
WHILE W1 < 300
  W1 = W1 + 7
  LOOPS = LOOPS + 1
WEND
test_done:
STOP

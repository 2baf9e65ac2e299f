' Compound conditions on the 16F877A with their operands in banks 1 to 3
' while the truth stack lies in bank 0: each value is stored and combined
' across a bank change, and the final test finds the zero flag it left.
' sim: device 16F877A 18F452
' sim: cycles 200000
' sim: expect R1 = 1
' sim: expect R2 = 0
' sim: expect R3 = 1
' sim: expect R4 = 1
' sim: expect R5 = 4
' sim: expect CNT = 7
DEVICE 16F877A
DIM R1 AS BYTE
DIM R2 AS BYTE
DIM R3 AS BYTE
DIM R4 AS BYTE
DIM R5 AS BYTE
DIM X1 AS BYTE AT $A0
DIM CNT AS BYTE AT $A1
DIM W2 AS WORD AT $110
DIM FLAGS AS BYTE AT $190
DIM Y3 AS BYTE AT $191
DIM F3 AS FLAGS.3
X1 = 7
W2 = 600
Y3 = 200
FLAGS = 8
IF X1 = 7 AND W2 > 599 AND Y3 >= 200 THEN R1 = 1
IF X1 = 7 AND W2 > 600 THEN R2 = 1
IF X1 = 8 OR W2 = 601 OR F3 THEN R3 = 1
IF NOT X1 = 8 XOR F3 = 0 THEN R4 = 1
IF W2 - 600 THEN R5 = 1 ELSE R5 = 4
CNT = 0
WHILE CNT < 7 AND NOT Y3 < 200 : CNT = CNT + 1 : WEND
test_done:
STOP

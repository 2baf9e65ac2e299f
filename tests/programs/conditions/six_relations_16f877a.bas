' Compound conditions that join all six relations over BYTE, WORD, DWORD,
' BIT and constant operands in banks 0 to 3, with AND, OR, XOR and NOT:
' each relation leaves exactly 0 or 1 for the next to combine.
' sim: device 16F877A 18F452
' sim: cycles 200000
' sim: expect R1 = 1
' sim: expect R2 = 0
' sim: expect R3 = 1
' sim: expect R4 = 1
' sim: expect R5 = 0
' sim: expect R6 = 1
' sim: expect N1 = 6
DEVICE 16F877A
DIM R1 AS BYTE
DIM R2 AS BYTE
DIM R3 AS BYTE
DIM R4 AS BYTE
DIM R5 AS BYTE
DIM R6 AS BYTE
DIM N1 AS BYTE
DIM B1 AS BYTE AT $A0
DIM W2 AS WORD AT $110
DIM D3 AS DWORD AT $190
DIM FL AS BYTE AT $194
DIM F2 AS FL.2
B1 = 200
W2 = 300
D3 = 4294967295
FL = 4
R1 = 0 : R2 = 0 : R3 = 0 : R4 = 0 : R5 = 0 : R6 = 0
IF B1 = 200 AND W2 <> 301 AND B1 > 199 AND W2 < 301 AND D3 >= -1 AND F2 <= 1 THEN R1 = 1
IF B1 = 200 AND W2 <> 301 AND B1 > 199 AND W2 < 301 AND D3 >= 0 AND F2 <= 1 THEN R2 = 1
IF B1 < 100 OR W2 > 300 OR D3 > 0 OR F2 < 1 OR B1 <= 199 OR W2 >= B1 THEN R3 = 1
IF B1 > W2 XOR D3 < B1 THEN R4 = 1
IF NOT B1 >= 200 OR NOT W2 <= 300 THEN R5 = 1
IF NOT D3 = -2 AND F2 <> 0 AND 300 >= W2 THEN R6 = 1
N1 = 0
REPEAT
N1 = N1 + 1
UNTIL N1 >= 6 AND W2 > N1 OR D3 = 0
test_done:
STOP

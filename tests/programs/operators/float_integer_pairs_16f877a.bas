' Two integers into a FLOAT: the integer member of the operator computes the
' value, which is converted once (WORD products and quotients, a modulus).
' sim: device 16F877A 18F452
' sim: cycles 400000
' sim: expect16 R1 = 2100
' sim: expect16 R2 = 42
' sim: expect16 R3 = 6
' sim: expect32 R4 = 70000
DEVICE 16F877A
DIM W1 AS WORD
DIM W2 AS WORD
DIM F1 AS FLOAT
DIM F2 AS FLOAT
DIM F3 AS FLOAT
DIM F4 AS FLOAT
DIM R1 AS WORD
DIM R2 AS WORD
DIM R3 AS WORD
DIM R4 AS DWORD
W1 = 300
W2 = 7
F1 = W1 * W2
F2 = W1 / W2
F3 = W1 // W2
F4 = W1 * 233 + 100
R1 = F1
R2 = F2
R3 = F3
R4 = F4
test_done:
STOP

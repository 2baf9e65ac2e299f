' FLOAT relations through the floating-point include: ordering, equality,
' a constant partner and a product.
' sim: device 16F877A 18F452
' sim: cycles 200000
' sim: expect R1 = 1
' sim: expect R2 = 0
' sim: expect R3 = 1
' sim: expect R4 = 1
DEVICE 16F877A
DIM F1 AS FLOAT
DIM F2 AS FLOAT
DIM R1 AS BYTE
DIM R2 AS BYTE
DIM R3 AS BYTE
DIM R4 AS BYTE
F1 = 2.5
F2 = -1.25
R1 = 0 : R2 = 0 : R3 = 0 : R4 = 0
IF F1 > F2 THEN R1 = 1
IF F1 = F2 THEN R2 = 1
IF F2 < 0 THEN R3 = 1
F2 = F2 * 2
IF F2 = -2.5 THEN R4 = 1
test_done:
STOP

' The 14-bit random generator (feedback V15 ^ V4 ^ V2 ^ V1) from a zero
' seed and from a seed of its own, in the function and the statement form
' and inside an expression, results in several banks.
' sim: device 16F877A
' sim: expect16 R1 = 2
' sim: expect16 R2 = 5
' sim: expect R3 = 11
' sim: expect32 R4 = 2468
' sim: expect16 R5 = 4938
DEVICE 16F877A
DIM R1 AS WORD AT $A8
DIM R2 AS WORD AT $12A
DIM R3 AS BYTE AT $1A8
DIM R4 AS DWORD
DIM R5 AS WORD AT $AA
SEED 0
R1 = RANDOM
R2 = RANDOM
RANDOM R3
SEED 1234
R4 = RANDOM
R5 = 1 + RANDOM
test_done:
END

' The 16-bit random generator: the state shifts left with V15 ^ V14 ^ V12
' ^ V3 entering bit 0. From a zero seed (taken as 1) and from seeds that
' set each feedback bit alone and all four together; the function and the
' statement form, inside an expression, results in several banks; a
' thousand steps from $ACE1.
' sim: device 18F452
' sim: cycles 400000
' sim: expect16 R1 = 2
' sim: expect16 R2 = 4
' sim: expect R3 = 8
' sim: expect16 R4 = 17
' sim: expect32 R5 = 2468
' sim: expect16 R6 = 4937
' sim: expect16 T15 = 1
' sim: expect16 T14 = 32769
' sim: expect16 T12 = 8193
' sim: expect16 T3 = 17
' sim: expect16 TALL = 40976
' sim: expect16 TONES = 65534
' sim: expect16 LONG = 31075
DEVICE 18F452
DIM R1 AS WORD AT $108
DIM R2 AS WORD AT $20A
DIM R3 AS BYTE AT $10C
DIM R4 AS WORD
DIM R5 AS DWORD
DIM R6 AS WORD AT $110
DIM T15 AS WORD
DIM T14 AS WORD
DIM T12 AS WORD
DIM T3 AS WORD
DIM TALL AS WORD
DIM TONES AS WORD
DIM LONG AS WORD
DIM I AS WORD
SEED 0
R1 = RANDOM
R2 = RANDOM
RANDOM R3
R4 = RANDOM
SEED 1234
R5 = RANDOM
R6 = 1 + RANDOM
SEED $8000
T15 = RANDOM
SEED $4000
T14 = RANDOM
SEED $1000
T12 = RANDOM
SEED 8
T3 = RANDOM
SEED $D008
TALL = RANDOM
SEED $FFFF
TONES = RANDOM
SEED $ACE1
FOR I = 1 TO 1000
  LONG = RANDOM
NEXT
test_done:
END

' SIN and COS of every angle folded into checksums (SUMS = SUMS * 31 + SIN ANG,
' SUMC = SUMC * 37 + COS ANG over ANG = 0 to 255, WORDs): any wrong entry of
' the quarter-wave table, or a wrong sign or mirror, changes them.
' sim: device 16F877A 18F452
' sim: cycles 300000
' sim: expect16 SUMS = 20736
' sim: expect16 SUMC = 56576
DEVICE 16F877A
DIM ANG AS BYTE
DIM SV AS BYTE
DIM SUMS AS WORD
DIM SUMC AS WORD
SUMS = 0
SUMC = 0
ANG = 0
REPEAT
  SV = SIN ANG
  SUMS = SUMS * 31 + SV
  SV = COS ANG
  SUMC = SUMC * 37 + SV
  ANG = ANG + 1
UNTIL ANG = 0
test_done:
STOP

' FOR loops on DWORD variables across 65535, down to 0 and up to the top of
' the range, with constant, BYTE, WORD and DWORD steps; then the forms of
' the header and the body: limits and start values from expressions and
' value functions, nested loops, the body and NEXT on the FOR's line,
' statements after NEXT, and NEXT naming another variable.
' sim: device 16F877A 18F452
' sim: cycles 500000
' sim: expect R1 = 4
' sim: expect R2 = 3
' sim: expect32 E2 = 4294967295
' sim: expect R3 = 4
' sim: expect R4 = 6
' sim: expect32 E4 = 0
' sim: expect R5 = 3
' sim: expect R6 = 2
' sim: expect R7 = 3
' sim: expect R8 = 6
' sim: expect R9 = 2
' sim: expect F1 = 5
' sim: expect F2 = 10
' sim: expect F3 = 5
' sim: expect F4 = 12
' sim: expect F5 = 5
' sim: expect F6 = 3
' sim: expect Z1 = 99
' sim: expect Z2 = 5
DEVICE 16F877A
DIM D AS DWORD AT $A0
DIM I AS BYTE AT $120
DIM J AS BYTE AT $1A0
DIM N AS BYTE AT $A4
DIM SB AS BYTE AT $121
DIM SW AS WORD AT $1A2
DIM SD AS DWORD AT $A6
DIM C AS BYTE
DIM Y AS BYTE
DIM R1 AS BYTE AT $AA
DIM R2 AS BYTE AT $124
DIM E2 AS DWORD AT $1A4
DIM R3 AS BYTE
DIM R4 AS BYTE AT $AB
DIM E4 AS DWORD AT $125
DIM R5 AS BYTE AT $1A8
DIM R6 AS BYTE
DIM R7 AS BYTE AT $AC
DIM R8 AS BYTE AT $12B
DIM R9 AS BYTE AT $1AB
DIM F1 AS BYTE AT $129
DIM F2 AS BYTE AT $1A9
DIM F3 AS BYTE
DIM F4 AS BYTE AT $AD
DIM F5 AS BYTE AT $12A
DIM F6 AS BYTE AT $1AA
DIM Z1 AS BYTE
DIM Z2 AS BYTE AT $AE
C = 0
FOR D = 65534 TO 65537 : C = C + 1 : NEXT
R1 = C
C = 0
FOR D = 2 TO 0 STEP -1
  C = C + 1
NEXT
R2 = C
E2 = D
C = 0
FOR D = 0 TO 300000 STEP 100000
  C = C + 1
NEXT
R3 = C
C = 0
FOR D = 4294967290 TO 4294967295
  C = C + 1
NEXT
R4 = C
E4 = D
SB = 100
C = 0
FOR D = 0 TO 250 STEP SB
  C = C + 1
NEXT
R5 = C
SW = 60000
C = 0
FOR D = 0 TO 100000 STEP SW
  C = C + 1
NEXT
R6 = C
SD = 65536
C = 0
FOR D = 131072 TO 0 STEP -SD
  C = C + 1
NEXT
R7 = C
C = 0
FOR D = 500 TO 0 STEP -SB
  C = C + 1
NEXT
R8 = C
C = 0
FOR D = 100000 TO 0 STEP -SW
  C = C + 1
NEXT
R9 = C
N = 4
C = 0
FOR I = 1 TO N + 1
  C = C + 1
  Y = 1 + SQR 9
NEXT
F1 = C
C = 0
FOR I = 1 TO SQR 100
  C = C + 1
NEXT
F2 = C
C = 0
FOR I = N + 2 TO 10
  C = C + 1
NEXT
F3 = C
C = 0
FOR I = 1 TO 3
  FOR J = 1 TO 4
    C = C + 1
  NEXT J
NEXT I
F4 = C
C = 0
FOR I = 1 TO 5
  C = C + 1
NEXT J
F5 = C
C = 0
FOR I = 1 TO 3
  C = C + 1
NEXT : Z1 = 99
FOR I = 1 TO 3 : F6 = F6 + 1 : NEXT : Z2 = 5
test_done:
END

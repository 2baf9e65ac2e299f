' FOR loops on WORD variables: counting up and down with constant steps of
' one, of one byte and of two bytes, and with BYTE and WORD steps, across
' 65535 and 0; the count of each loop and the variable's value after it.
' sim: device 16F877A 18F452
' sim: cycles 500000
' sim: expect R1 = 6
' sim: expect16 E1 = 0
' sim: expect R2 = 16
' sim: expect16 E2 = 0
' sim: expect R3 = 5
' sim: expect16 E3 = 6000
' sim: expect R4 = 2
' sim: expect R5 = 4
' sim: expect16 E5 = 65336
' sim: expect R6 = 4
' sim: expect16 E6 = 65535
' sim: expect R7 = 5
' sim: expect16 E7 = 65280
' sim: expect R8 = 2
' sim: expect R9 = 3
' sim: expect R10 = 4
' sim: expect R11 = 2
' sim: expect R12 = 3
' sim: expect R13 = 4
' sim: expect R14 = 3
' sim: expect R15 = 2
DEVICE 16F877A
DIM W1 AS WORD AT $A0
DIM N AS BYTE AT $120
DIM SB AS BYTE AT $1A0
DIM SW AS WORD AT $A2
DIM C AS BYTE
DIM R1 AS BYTE AT $A4
DIM E1 AS WORD AT $122
DIM R2 AS BYTE AT $1A2
DIM E2 AS WORD
DIM R3 AS BYTE AT $A5
DIM E3 AS WORD AT $124
DIM R4 AS BYTE AT $1A3
DIM R5 AS BYTE
DIM E5 AS WORD AT $A6
DIM R6 AS BYTE AT $126
DIM E6 AS WORD AT $1A4
DIM R7 AS BYTE
DIM E7 AS WORD AT $A8
DIM R8 AS BYTE AT $127
DIM R9 AS BYTE AT $1A6
DIM R10 AS BYTE
DIM R11 AS BYTE AT $AA
DIM R12 AS BYTE AT $128
DIM R13 AS BYTE AT $1A7
DIM R14 AS BYTE
DIM R15 AS BYTE AT $AB
C = 0
FOR W1 = 65530 TO 65535 : C = C + 1 : NEXT
R1 = C
E1 = W1
C = 0
FOR W1 = 0 TO 65535 STEP 4096
  C = C + 1
NEXT
R2 = C
E2 = W1
C = 0
FOR W1 = 1000 TO 5000 STEP 1000
  C = C + 1
NEXT
R3 = C
E3 = W1
C = 0
FOR W1 = 65000 TO 65535 STEP 300
  C = C + 1
NEXT
R4 = C
C = 0
FOR W1 = 1000 TO 0 STEP -300
  C = C + 1
NEXT
R5 = C
E5 = W1
C = 0
FOR W1 = 3 TO 0 STEP -1
  C = C + 1
NEXT
R6 = C
E6 = W1
C = 0
FOR W1 = 1024 TO 0 STEP -256
  C = C + 1
NEXT
R7 = C
E7 = W1
C = 0
FOR W1 = 65535 TO 0 STEP -65535
  C = C + 1
NEXT
R8 = C
SB = 200
C = 0
FOR W1 = 65000 TO 65535 STEP SB
  C = C + 1
NEXT
R9 = C
SW = 20000
C = 0
FOR W1 = 0 TO 65535 STEP SW
  C = C + 1
NEXT
R10 = C
SW = 40000
C = 0
FOR W1 = 65535 TO 0 STEP -SW
  C = C + 1
NEXT
R11 = C
SB = 7
C = 0
FOR W1 = 20 TO 0 STEP -SB
  C = C + 1
NEXT
R12 = C
N = 3
C = 0
FOR W1 = 0 TO N
  C = C + 1
NEXT
R13 = C
C = 0
FOR W1 = 65530 TO 65535 STEP 2
  C = C + 1
NEXT
R14 = C
SW = 65535
C = 0
FOR W1 = 65534 TO 0 STEP -SW
  C = C + 1
NEXT
FOR W1 = 65535 TO 65535 STEP SW
  C = C + 1
NEXT
R15 = C
test_done:
END

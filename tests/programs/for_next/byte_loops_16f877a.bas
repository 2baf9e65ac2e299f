' FOR loops on BYTE variables: counting up and down with each STEP form,
' across 255 and 0, ending through the carry or borrow of the step where
' the limit is the end of the range. Each loop's count and the variable's
' value after it are kept; the variables lie in banks 1 to 3.
' sim: device 16F877A 18F452
' sim: cycles 500000
' sim: expect R1 = 10
' sim: expect S1 = 55
' sim: expect16 R2 = 256
' sim: expect E2 = 0
' sim: expect R3 = 3
' sim: expect E3 = 0
' sim: expect R4 = 11
' sim: expect E4 = 255
' sim: expect R5 = 52
' sim: expect E5 = 251
' sim: expect R6 = 3
' sim: expect E6 = 44
' sim: expect R7 = 1
' sim: expect E7 = 44
' sim: expect R8 = 1
' sim: expect R9 = 3
' sim: expect E9 = 50
' sim: expect R10 = 4
' sim: expect E10 = 254
' sim: expect R11 = 2
DEVICE 16F877A
DIM I AS BYTE AT $A0
DIM J AS BYTE AT $120
DIM SB AS BYTE AT $1A0
DIM SW AS WORD AT $A2
DIM SD AS DWORD AT $122
DIM C AS BYTE
DIM CW AS WORD
DIM R1 AS BYTE AT $A6
DIM S1 AS BYTE AT $126
DIM R2 AS WORD AT $1A2
DIM E2 AS BYTE
DIM R3 AS BYTE AT $A7
DIM E3 AS BYTE AT $127
DIM R4 AS BYTE AT $1A4
DIM E4 AS BYTE
DIM R5 AS BYTE AT $A8
DIM E5 AS BYTE AT $128
DIM R6 AS BYTE AT $1A5
DIM E6 AS BYTE
DIM R7 AS BYTE AT $A9
DIM E7 AS BYTE AT $129
DIM R8 AS BYTE AT $1A6
DIM R9 AS BYTE
DIM E9 AS BYTE AT $AA
DIM R10 AS BYTE AT $12A
DIM E10 AS BYTE AT $1A7
DIM R11 AS BYTE
C = 0
FOR I = 1 TO 10 : C = C + 1 : S1 = S1 + I : NEXT
R1 = C
CW = 0
FOR I = 0 TO 255
  CW = CW + 1
NEXT I
R2 = CW
E2 = I
C = 0
FOR I = 250 TO 255 STEP 2
  C = C + 1
NEXT
R3 = C
E3 = I
C = 0
FOR I = 10 TO 0 STEP -1
  C = C + 1
NEXT
R4 = C
E4 = I
C = 0
FOR I = 255 TO 0 STEP - 5
  C = C + 1
NEXT
R5 = C
E5 = I
SB = 100
C = 0
FOR I = 0 TO 255 STEP SB
  C = C + 1
NEXT
R6 = C
E6 = I
SW = 300
C = 0
FOR J = 0 TO 255 STEP SW
  C = C + 1
NEXT
R7 = C
E7 = J
SD = 65539
C = 0
FOR J = 0 TO 20 STEP SD
  C = C + 1
NEXT
R8 = C
SB = 50
C = 0
FOR J = 200 TO 100 STEP -SB
  C = C + 1
NEXT
R9 = C
E9 = J
SW = 3
C = 0
FOR I = 10 TO 0 STEP -SW
  C = C + 1
NEXT
R10 = C
E10 = I
SW = 256
C = 0
FOR I = 255 TO 0 STEP -SW
  C = C + 1
NEXT
FOR I = 250 TO 0 STEP -SW
  C = C + 1
NEXT
R11 = C
test_done:
END

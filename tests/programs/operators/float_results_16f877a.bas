' "&", "^", "<<", ">>", MAX, DIG and REV of integers into FLOAT variables
' on the 16F877A, through the floating-point conversions of the library;
' each FLOAT is read back as a DWORD, which must give the integer result.
' sim: device 16F877A 18F452
' sim: cycles 60000
' sim: expect32 R1 = 249
' sim: expect32 R2 = 4
' sim: expect32 R3 = 61168
' sim: expect32 R4 = 74565
' sim: expect32 R5 = 48879
' sim: expect32 R6 = 8
' sim: expect32 R7 = 10
' sim: expect32 R8 = 48
DEVICE 16F877A
DIM F1 AS FLOAT
DIM F2 AS FLOAT
DIM F3 AS FLOAT
DIM F4 AS FLOAT
DIM F5 AS FLOAT
DIM F6 AS FLOAT
DIM F7 AS FLOAT
DIM F8 AS FLOAT
DIM R1 AS DWORD
DIM R2 AS DWORD
DIM R3 AS DWORD
DIM R4 AS DWORD
DIM R5 AS DWORD
DIM R6 AS DWORD
DIM R7 AS DWORD
DIM R8 AS DWORD
DIM B1 AS BYTE AT $A0
DIM B2 AS BYTE AT $A1
DIM W1 AS WORD AT $A2
DIM D1 AS DWORD AT $110
DIM N AS BYTE AT $190
B1 = $C5
B2 = $3C
W1 = $BEEF
D1 = $123456
N = 4
F1 = B1 ^ B2
F2 = B1 & B2
F3 = W1 << N
F4 = D1 >> N
F5 = W1 MAX B1
F6 = W1 DIG 2
F7 = B1 REV N
F8 = 3 << N
R1 = F1
R2 = F2
R3 = F3
R4 = F4
R5 = F5
R6 = F6
R7 = F7
R8 = F8
test_done:
STOP

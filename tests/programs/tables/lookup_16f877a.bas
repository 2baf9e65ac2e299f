' LOOKUP, LOOKUPL and LOOKDOWN with constant, BYTE, WORD, DWORD, BIT,
' expression, value-function and array-element indexes and search values,
' in statement and function form (also inside expressions), into BYTE, WORD, BIT and array-element
' destinations; indexes at the last item, one past it and a WORD of 256
' leave the destination as it was.
' sim: device 16F877A 18F452
' sim: expect R1 = 30
' sim: expect R2 = 77
' sim: expect R3 = 88
' sim: expect R4 = 67
' sim: expect R5 = 99
' sim: expect R6 = 20
' sim: expect R7 = 20
' sim: expect R8 = 30
' sim: expect16 R9 = 200
' sim: expect BA#2 = 6
' sim: expect BA#3 = 44
' sim: expect R10 = 3
' sim: expect R11 = 20
' sim: expect R12 = 1
' sim: expect16 L1 = 1000
' sim: expect16 L2 = 54321
' sim: expect16 L3 = 1
' sim: expect16 L4 = 77
' sim: expect16 L5 = 5
' sim: expect16 L6 = 66
' sim: expect16 L7 = 4000
' sim: expect16 WA#1 = 54321
' sim: expect16 L8 = 12
' sim: expect D1 = 1
' sim: expect D2 = 9
' sim: expect D3 = 1
' sim: expect D4 = 9
' sim: expect D5 = 1
' sim: expect D6 = 2
' sim: expect D7 = 2
' sim: expect LA = 1
' sim: expect E1 = 31
' sim: expect16 E2 = 2003
' sim: expect E3 = 12
' sim: expect E5 = 7
' sim: expect E6 = 4
DEVICE 16F877A
DIM I AS BYTE
DIM J AS BYTE AT $A0
DIM WI AS WORD
DIM DI AS DWORD
DIM BV AS BIT
DIM BB AS BYTE
DIM W1 AS WORD AT $120
DIM R1 AS BYTE
DIM R2 AS BYTE
DIM R3 AS BYTE
DIM R4 AS BYTE
DIM R5 AS BYTE
DIM R6 AS BYTE
DIM R7 AS BYTE
DIM R8 AS BYTE
DIM R9 AS WORD
DIM R10 AS BYTE
DIM R11 AS BYTE
DIM R12 AS BYTE
DIM BA[4] AS BYTE
DIM WA[3] AS WORD
DIM L1 AS WORD
DIM L2 AS WORD
DIM L3 AS WORD
DIM L4 AS WORD
DIM L5 AS WORD
DIM L6 AS WORD
DIM L7 AS WORD
DIM L8 AS WORD
DIM LX AS WORD
DIM LY AS WORD
DIM D1 AS BYTE
DIM D2 AS BYTE
DIM D3 AS BYTE
DIM D4 AS BYTE
DIM D5 AS BYTE
DIM D6 AS BYTE
DIM D7 AS BYTE
DIM LB AS BIT
DIM LA AS BYTE
DIM E1 AS BYTE
DIM E2 AS WORD
DIM E3 AS BYTE
DIM E5 AS BYTE
DIM E6 AS BYTE
LOOKUP 2, [10, 20, 30], R1
R2 = 77
I = 3
LOOKUP I, [10, 20, 30], R2
R3 = 88
LOOKUP 3, [10, 20, 30], R3
I = 2
LOOKUP I, ["AB", 67], R4
R5 = 99
WI = 256
LOOKUP WI, [10, 20, 30], R5
WI = 1
LOOKUP WI, [10, 20, 30], R6
BV = 1
LOOKUP BV, [10, 20, 30], R7
I = 1
LOOKUP I + 1, [10, 20, 30], R8
J = 2
LOOKUP J, [100, 150, 200], R9
BA#3 = 44
I = 2
LOOKUP 1, [5, 6, 7], BA[I]
I = 9
LOOKUP I, [5, 6, 7], BA[3]
I = 2
R10 = LOOKUP I, [1, 2, 3]
DI = 65537
LOOKUP DI, [10, 20, 30], R11
LOOKUP 1, [0, 1], LB
R12 = LB
' LOOKUPL: constants, variables, BITs and labels, read when it runs
W1 = 54321
BB = 5
LOOKUPL 0, [1000, W1, BV, BB], L1
I = 1
LOOKUPL I, [1000, W1, BV, BB], L2
I = 2
LOOKUPL I, [1000, W1, BV, BB], L3
L4 = 77
I = 4
LOOKUPL I, [1000, W1, BV, BB], L4
I = 3
LOOKUPL I, [1000, W1, BV, BB], L5
LOOKUPL 1, ["AB"], L6
WI = 256
L7 = 4000
LOOKUPL WI, [1000, 2000, 3000], L7
I = 1
LOOKUPL 1, [1000, W1], WA[I]
L8 = LOOKUPL I, [11, 12]
LOOKUPL 0, [TARGET], LX
LY = TARGET
LA = 0
IF LX = LY THEN LA = 1
' LOOKDOWN
LOOKDOWN 20, [10, 20, 30], D1
D2 = 9
LOOKDOWN 25, [10, 20, 30], D2
I = 20
LOOKDOWN I, [5, 20, 20], D3
D4 = 9
WI = 276
LOOKDOWN WI, [5, 20, 20], D4
LOOKDOWN "B", ["ABC"], D5
J = 30
D6 = LOOKDOWN J, [10, 20, 30]
I = 29
LOOKDOWN I + 1, [10, 20, 30], D7
I = 2
E1 = 1 + LOOKUP I, [10, 20, 30]
E2 = 3 + LOOKUPL I - 1, [1000, 2000, 3000]
E3 = 10 + LOOKDOWN I, ["AB", 2] * 1
I = 1
IF LOOKUP I, [1, 2] = 2 THEN E5 = 7
FOR E6 = 0 TO LOOKUP I, [3, 4]
NEXT
E6 = E6 - 1
test_done:
STOP
TARGET:
STOP

' LOOKDOWNL with each relation, without one, with variable, BIT and label
' items, and with BYTE, WORD, DWORD, BIT, constant, expression and
' value-function search values, also inside an expression; no match leaves the destination as it was.
' An 85-entry table that straddles the 2K-word page boundary.
' sim: device 16F877A 18F452
' sim: expect P1 = 0
' sim: expect P2 = 2
' sim: expect P3 = 9
' sim: expect P4 = 1
' sim: expect P5 = 1
' sim: expect P6 = 1
' sim: expect P7 = 0
' sim: expect P8 = 2
' sim: expect P9 = 1
' sim: expect P10 = 1
' sim: expect P11 = 2
' sim: expect P12 = 1
' sim: expect P13 = 9
' sim: expect P14 = 2
' sim: expect E4 = 7
' sim: expect Q1 = 0
' sim: expect Q2 = 40
' sim: expect Q3 = 84
' sim: expect Q4 = 255
DEVICE 16F877A
DIM X AS WORD
DIM B AS BYTE
DIM D AS DWORD
DIM BV AS BIT
DIM W1 AS WORD AT $120
DIM B1 AS BYTE AT $A2
DIM P1 AS BYTE
DIM P2 AS BYTE
DIM P3 AS BYTE
DIM P4 AS BYTE
DIM P5 AS BYTE
DIM P6 AS BYTE
DIM P7 AS BYTE
DIM P8 AS BYTE
DIM P9 AS BYTE
DIM P10 AS BYTE
DIM P11 AS BYTE
DIM P12 AS BYTE
DIM P13 AS BYTE
DIM P14 AS WORD
DIM WI AS WORD
DIM E4 AS BYTE
DIM R AS BYTE
DIM Q1 AS BYTE
DIM Q2 AS BYTE
DIM Q3 AS BYTE
DIM Q4 AS BYTE
X = 250
LOOKDOWNL X, < [100, 200, 300], P1
LOOKDOWNL X, >= [100, 200, 300], P2
X = 300
P3 = 9
LOOKDOWNL X, > [100, 200, 300], P3
X = 2000
LOOKDOWNL X, [1000, 2000], P4
LOOKDOWNL X, <> [2000, 1000], P5
LOOKDOWNL X, => [100, 2000], P6
LOOKDOWNL X, <= [100, 2000], P7
LOOKDOWNL X, != [2000, 2000, 7], P8
W1 = 40000
B1 = 200
LOOKDOWNL 40000, [B1, W1], P9
B = 200
LOOKDOWNL B, =< [300, B1, W1], P10
BV = 1
LOOKDOWNL BV, [5, 0, BV], P11
D = 65536 + 2000
LOOKDOWNL D, [1000, 2000], P12
P13 = 9
LOOKDOWNL X + 1, = [1000, 2000], P13
B = 1
P14 = LOOKDOWNL LOOKUP B, [10, 20], [5, 10, 20]
WI = 1000
R = 255
GOSUB LDL
Q1 = R
WI = 1040
R = 255
GOSUB LDL
Q2 = R
WI = 1084
R = 255
GOSUB LDL
Q3 = R
WI = 999
R = 255
GOSUB LDL
Q4 = R
E4 = 5 + LOOKDOWNL 2000, >= [100, "]", 2000]
GOTO test_done
ASM
	goto pad_f
	Org 0x7E0
pad_f
ENDASM
LDL:
LOOKDOWNL WI, [1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018, 1019, _
1020, 1021, 1022, 1023, 1024, 1025, 1026, 1027, 1028, 1029, 1030, 1031, 1032, 1033, 1034, 1035, 1036, 1037, 1038, 1039, _
1040, 1041, 1042, 1043, 1044, 1045, 1046, 1047, 1048, 1049, 1050, 1051, 1052, 1053, 1054, 1055, 1056, 1057, 1058, 1059, _
1060, 1061, 1062, 1063, 1064, 1065, 1066, 1067, 1068, 1069, 1070, 1071, 1072, 1073, 1074, 1075, 1076, 1077, 1078, 1079, _
1080, 1081, 1082, 1083, 1084], R
RETURN
test_done:
STOP

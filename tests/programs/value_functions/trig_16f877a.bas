' SIN and COS at the quarter turns and between, signed results widened
' into WORD and DWORD destinations (not into a WORD taken as unsigned), a
' sign before the angle, angles from every operand kind.
' sim: device 16F877A 18F452
' sim: expect G1 = 0
' sim: expect G2 = 127
' sim: expect G3 = 0
' sim: expect G4 = 129
' sim: expect G5 = 90
' sim: expect16 G6 = 65409
' sim: expect32 G7 = 4294967169
' sim: expect G9 = 127
' sim: expect G10 = 129
' sim: expect G11 = 0
' sim: expect G12 = 90
' sim: expect G13 = 3
' sim: expect G14 = 253
DEVICE 16F877A
DIM B1 AS BYTE AT $A0
DIM W1 AS WORD AT $120
DIM D1 AS DWORD AT $1A0
DIM FLG AS BYTE AT $A1
DIM T1 AS FLG.2
DIM G1 AS BYTE
DIM G2 AS BYTE AT $A2
DIM G3 AS BYTE AT $122
DIM G4 AS BYTE AT $1A4
DIM G5 AS BYTE
DIM G6 AS WORD AT $A4
DIM G7 AS DWORD AT $124
DIM G9 AS BYTE AT $1A5
DIM G10 AS BYTE
DIM G11 AS BYTE AT $A6
DIM G12 AS BYTE AT $128
DIM G13 AS BYTE AT $1A6
DIM G14 AS BYTE
B1 = 64
W1 = 192
D1 = 32
FLG = 4
G1 = SIN 0
G2 = SIN 64
G3 = SIN 128
G4 = SIN 192
G5 = SIN 32
G6 = SIN 192
G7 = COS 128
G9 = COS 0
G10 = SIN -B1
G11 = COS W1
G12 = SIN D1
G13 = SIN T1
G14 = COS ~B1
test_done:
END

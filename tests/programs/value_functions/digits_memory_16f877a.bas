' DIG of double words and of a constant above 65535, PEEK of variables,
' VARPTR of a variable at a fixed address, SEED from an expression.
' sim: device 16F877A 18F452
' sim: expect H1 = 5
' sim: expect H2 = 4
' sim: expect H3 = 0
' sim: expect H4 = 9
' sim: expect K1 = 64
' sim: expect16 K2 = 192
' sim: expect16 V1 = 78
' sim: expect16 R1 = 65534
DEVICE 16F877A
DIM B1 AS BYTE AT $A0
DIM W1 AS WORD AT $120
DIM D2 AS DWORD AT $1A0
DIM VP AS WORD AT $4E
DIM H1 AS BYTE
DIM H2 AS BYTE AT $A2
DIM H3 AS BYTE AT $122
DIM H4 AS BYTE AT $1A4
DIM K1 AS BYTE AT $A3
DIM K2 AS WORD AT $124
DIM V1 AS WORD AT $1A6
DIM R1 AS WORD
B1 = 64
W1 = 192
D2 = 123456789
H1 = DIG D2, 4
H2 = DIG 4294967295, 9
H3 = DIG D2, 10
H4 = DIG D2, B1 - 64
K1 = PEEK B1
K2 = PEEK W1
V1 = VARPTR(VP)
SEED W1 - 193
R1 = RANDOM
test_done:
END

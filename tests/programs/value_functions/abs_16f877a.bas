' ABS of every operand kind into every destination kind, its operands and
' results spread over the banks: signed bytes, words and double words, a
' sign before the operand, constants of each width, an expression, BIT
' destinations, and a byte or word result widened.
' sim: device 16F877A 18F452
' sim: expect A1 = 56
' sim: expect A2 = 5
' sim: expect16 A3 = 1
' sim: expect16 A4 = 300
' sim: expect32 A5 = 100
' sim: expect32 A6 = 1
' sim: expect16 A7 = 56
' sim: expect A8 = 6
' sim: expect16 A9 = 2
' sim: expect32 A10 = 100
' sim: expect16 A11 = 25536
' sim: expect FLG = 0x24
DEVICE 16F877A
DIM B1 AS BYTE AT $A0
DIM B2 AS BYTE AT $120
DIM W1 AS WORD AT $1A0
DIM D1 AS DWORD AT $A2
DIM FLG AS BYTE AT $124
DIM T1 AS FLG.2
DIM T2 AS FLG.5
DIM A1 AS BYTE
DIM A2 AS BYTE AT $1A2
DIM A3 AS WORD AT $A6
DIM A4 AS WORD
DIM A5 AS DWORD AT $126
DIM A6 AS DWORD AT $1A4
DIM A7 AS WORD AT $A8
DIM A8 AS BYTE AT $12A
DIM A9 AS WORD
DIM A10 AS DWORD AT $AA
DIM A11 AS WORD AT $1A8
B1 = 200
B2 = 5
W1 = 65535
D1 = 4294967196
FLG = 0
A1 = ABS B1
A2 = ABS -B2
A3 = ABS W1
A4 = ABS -300
A5 = ABS D1
A6 = ABS W1
A7 = ABS B1
A8 = ABS ~B2
A9 = ABS W1 - 1
A10 = ABS -D1
A11 = ABS 40000
T2 = ABS B2
T1 = ABS ~B1
test_done:
END

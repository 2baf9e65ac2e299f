' LOOKDOWNL with each relation, without one, with variable, BIT and label
' items, and with BYTE, WORD, DWORD, BIT, constant, expression and
' value-function search values; no match leaves the destination as it was.
' sim: device 16F877A
' sim: waits 18F452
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
test_done:
STOP

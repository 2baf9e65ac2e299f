' Assignment between variables in all four RAM banks of the 16F877A, with
' bits and parts, and a WORD that would straddle from bank 0 into bank 1.
' sim: device 16F877A 18F452
' sim: cycles 20000
' sim: expect B0 = 77
' sim: expect B1 = 77
' sim: expect16 W2 = 54321
' sim: expect32 D3 = 305419896
' sim: expect16 W0 = 4660
' sim: expect B2 = 120
' sim: expect32 D0 = 54321
' sim: expect16 W3 = 22136
' sim: expect FL1 = 129
' sim: expect FL3 = 2
' sim: expect B3 = 1
' sim: expect16 WX = 43981
DEVICE 16F877A
DIM B0 AS BYTE
DIM W0 AS WORD
DIM D0 AS DWORD
DIM B1 AS BYTE AT $A8
DIM FL1 AS BYTE AT $A9
DIM W2 AS WORD AT $110
DIM B2 AS BYTE AT $112
DIM D3 AS DWORD AT $190
DIM W3 AS WORD AT $194
DIM FL3 AS BYTE AT $196
DIM B3 AS BYTE AT $197
' Bank 0 filled so that WX would take its last byte and its high byte the
' first of bank 1: it starts bank 1, and T0's byte takes bank 0's last.
DIM PAD[88] AS BYTE
DIM WX AS WORD
DIM T0 AS BIT
B0 = 77
B1 = B0
W2 = 54321
D3 = 305419896
W0 = D3.HIGHWORD
B2 = 120
D0 = W2
W3 = D3
FL1 = 0
FL1.7 = 1
FL1.0 = B0
T0 = B0
FL3 = 0
FL3.1 = T0
B3 = FL1.7
WX = 43981
test_done:
STOP

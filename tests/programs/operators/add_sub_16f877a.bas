' "+" and "-" in assignments, with operands in all four RAM banks of the
' 16F877A: sums and differences into every kind of destination, DWORD
' results that keep every bit, and steps of a variable in place.
' sim: device 16F877A 18F452
' sim: cycles 20000
' sim: expect32 QD1 = 65536
' sim: expect32 QD2 = 80000
' sim: expect32 QD3 = 65700
' sim: expect32 QD4 = 0
' sim: expect32 QD5 = 4294927496
' sim: expect32 QD6 = 4294967288
' sim: expect32 QD7 = 65791
' sim: expect16 QW1 = 300
' sim: expect16 QW2 = 39799
' sim: expect16 QW3 = 65535
' sim: expect QB1 = 44
' sim: expect QB2 = 59
' sim: expect QB3 = 2
' sim: expect16 W3 = 256
' sim: expect32 D3 = 4294967295
' sim: expect B3 = 255
DEVICE 16F877A
DIM QD1 AS DWORD
DIM QD2 AS DWORD
DIM QD3 AS DWORD
DIM QD4 AS DWORD
DIM QD5 AS DWORD
DIM QD6 AS DWORD
DIM QD7 AS DWORD
DIM QW1 AS WORD
DIM QW2 AS WORD
DIM QW3 AS WORD
DIM QB1 AS BYTE
DIM QB2 AS BYTE
DIM QB3 AS BYTE
DIM B1 AS BYTE AT $A0
DIM W1 AS WORD AT $A2
DIM F1 AS BIT
DIM D1 AS DWORD AT $110
DIM W2 AS WORD AT $118
DIM W3 AS WORD AT $190
DIM D3 AS DWORD AT $192
DIM B3 AS BYTE AT $196
B1 = 200
W1 = 65535
W2 = 40000
D1 = 4294967295
F1 = 1
W3 = 255
D3 = 0
B3 = 0
QD1 = W1 + 1
QD2 = W2 + W2
QD3 = B1 + 65500
QD4 = D1 + 1
QD5 = B1 - W2
QD6 = D1 - 7
QD7 = W1 + 256
QW1 = B1 + 100
QW2 = W2 - B1 - 1
QW3 = F1 - 2
QB1 = B1 + 100
QB2 = 3 - B1
QB3 = F1 + F1
W3 = W3 + 1
D3 = D3 - 1
B3 = B3 - 1
test_done:
STOP

' Moves between FLOAT and the integer kinds, through the conversions of the
' floating-point library. A FLOAT reads as E + H * 2^8 + HH * 2^16 + HHH * 2^24.
' sim: device 16F877A 18F452
' sim: cycles 50000
' sim: expect32 F1 = 16512
' sim: expect32 F2 = 16744334
' sim: expect32 F3 = 41089
' sim: expect32 D1 = 4294967291
' sim: expect16 W1 = 3
' sim: expect32 D3 = 4294967295
DEVICE 16F877A
DIM B1 AS BYTE
DIM W1 AS WORD
DIM W2 AS WORD
DIM D1 AS DWORD
DIM D2 AS DWORD
DIM D3 AS DWORD
DIM F1 AS FLOAT
DIM F2 AS FLOAT
DIM F3 AS FLOAT
DIM F4 AS FLOAT
B1 = 3
F1 = B1
W2 = 65535
F2 = W2
D2 = $FFFFFFFB
F3 = D2
D1 = F3
W1 = F1
F4 = 5000000000.0
D3 = F4
STOP

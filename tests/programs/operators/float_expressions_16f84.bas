' FLOAT expressions of two operations: FLOAT temporaries between them,
' integers converted on the way, constants with fractions, and results cut
' into integer destinations. A FLOAT reads as E + H * 2^8 + HH * 2^16 + HHH * 2^24.
' sim: device 16F84 18F452
' sim: cycles 60000
' sim: expect32 F3 = 19585
' sim: expect32 F4 = 14465
' sim: expect32 D1 = 1500
' sim: expect16 W2 = 575
' sim: expect B2 = 5
' sim: expect32 F5 = 6273
DEVICE 16F84
DIM F1 AS FLOAT
DIM F2 AS FLOAT
DIM F3 AS FLOAT
DIM F4 AS FLOAT
DIM F5 AS FLOAT
DIM B1 AS BYTE
DIM B2 AS BYTE
DIM W1 AS WORD
DIM W2 AS WORD
DIM D1 AS DWORD
F1 = 1.5
F2 = 2.25
B1 = 3
W1 = 4
F3 = F1 * F2 + B1
F4 = F3 - 2.5 / W1
D1 = F1 * 1000
W2 = F4 * 100
B2 = F4
F5 = B1 + W1 - F2
STOP

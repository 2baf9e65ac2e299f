' An IF condition and an OR of a product into a FLOAT: the DWORD result is
' built apart from the three-operand temporary, which the early passes'
' provisional addresses place across it. A FLOAT reads back as its bytes:
' exponent + 127, then the sign and the mantissa below the leading 1.
' sim: device 16F877A
' sim: cycles 60000
' sim: expect T1 = 5
' sim: expect32 F0 = 0x00003082
DEVICE 16F877A
DIM F0 AS FLOAT
DIM T1 AS BYTE
T1 = 5
IF T1 + 3 = 1 THEN T1 = 2
F0 = T1 * 2 | 1
test_done:
STOP

' A DWORD at $112 over the high word of a DWORD at $110 takes a sum with a
' MAX or MIN in front of it: the result is built apart and every byte of
' the operand is read first. PAD moves the provisional addresses of the
' early passes so that the temporary lies across the three-operand one.
' sim: device 16F877A
' sim: cycles 20000
' sim: expect32 R1 = 103000
' sim: expect32 Q1 = 0x925886A0
' sim: expect32 R2 = 0x92588768
' sim: expect32 Q2 = 0x876886A0
' sim: expect16 WS = 3200
DEVICE 16F877A
DIM Q AS DWORD AT $110
DIM R AS DWORD AT $112
DIM PAD[2] AS BYTE
DIM D AS WORD
DIM WS AS WORD
DIM E AS BYTE
DIM R1 AS DWORD
DIM Q1 AS DWORD
DIM R2 AS DWORD
DIM Q2 AS DWORD
Q = 100000
D = 3000
E = 200
R = D MAX E + Q
R1 = R
Q1 = Q
R = D MIN E + Q
R2 = R
Q2 = Q
WS = E MAX D + E
test_done:
STOP

' A DWORD given the sum or difference of its own parts and another
' operand: every part is read before the DWORD's bytes are written. The
' DWORD lies in bank 3, the other operands in banks 0 to 2.
' sim: device 16F877A 18F452
' sim: cycles 20000
' sim: expect32 R1 = 83981
' sim: expect32 R2 = 4294963315
' sim: expect32 R3 = 48641
' sim: expect32 R4 = 143981
' sim: expect32 R5 = 56019
' sim: expect32 R6 = 4294923515
' sim: expect32 R7 = 4294923316
' sim: expect32 R8 = 176
DEVICE 16F877A
DIM X AS WORD
DIM XD AS DWORD AT $A0
DIM XB AS BYTE AT $110
DIM XT AS BIT
DIM D AS DWORD AT $190
DIM R1 AS DWORD
DIM R2 AS DWORD
DIM R3 AS DWORD
DIM R4 AS DWORD
DIM R5 AS DWORD
DIM R6 AS DWORD
DIM R7 AS DWORD
DIM R8 AS DWORD
X = 40000
XD = 100000
XB = 200
XT = 1
D = $1234ABCD
D = X + D.LOWWORD
R1 = D
D = $1234ABCD
D = X - D.LOWWORD
R2 = D
D = $1234ABCD
D = D.HIGHWORD + D.WORD0
R3 = D
D = $1234ABCD
D = D.LOWWORD + XD
R4 = D
D = $1234ABCD
D = XD - D.LOWWORD
R5 = D
D = $1234ABCD
D = XB - D.LOWWORD
R6 = D
D = $1234ABCD
D = XT - D.LOWWORD
R7 = D
D = $1234ABCD
D = D.BYTE1 + 5
R8 = D
END

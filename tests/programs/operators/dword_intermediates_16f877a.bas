' Three- and four-operand sums and differences of BYTE and WORD operands
' into DWORD targets: the intermediate results keep every bit the target
' can hold, so sums above 65535 are not cut to 16 bits.
' sim: device 16F877A 18F452
' sim: cycles 20000
' 200 + 65500 = 65700, + 4464 = 70164 (16-bit intermediate: 164 + 4464 = 4628)
' sim: expect32 R1 = 70164
' 65535 + 65535 = 131070, + 2 = 131072 (16-bit: 65534 + 2 = 65536)
' sim: expect32 R2 = 131072
' 1000 - 5000 = -4000 (4294963296), + 70000 = 66000 (16-bit: 131536)
' sim: expect32 R3 = 66000
' 5000 - 1000 = 4000, + 65535 = 69535
' sim: expect32 R4 = 69535
' 65535 + (65535 + 2): 65537 in PP7, + 65535 = 131072 (16-bit: 65536)
' sim: expect32 R5 = 131072
' four operands: 200 + 65500 + 65500 + 4464 = 135664
' sim: expect32 R6 = 135664
' four operands: 1000 - 5000 - 1 + 100000 = 95999
' sim: expect32 R7 = 95999
' a WORD target still wraps: 65535 + 65535 + 3 = 131073 = 1 (mod 65536)
' sim: expect16 RW = 1
DEVICE 16F877A
DIM R1 AS DWORD
DIM R2 AS DWORD
DIM R3 AS DWORD
DIM R4 AS DWORD
DIM R5 AS DWORD
DIM R6 AS DWORD
DIM R7 AS DWORD
DIM RW AS WORD
DIM A AS BYTE
DIM WA AS WORD
DIM WM AS WORD
DIM WS AS WORD
DIM WL AS WORD AT $A0
A = 200
WA = 65500
WM = 65535
WS = 1000
WL = 5000
R1 = A + WA + 4464
R2 = WM + WM + 2
R3 = WS - WL + 70000
R4 = WL - WS + WM
R5 = WM + (WM + 2)
R6 = A + WA + WA + 4464
R7 = WS - WL - 1 + 100000
RW = WM + WM + 3
test_done:
STOP

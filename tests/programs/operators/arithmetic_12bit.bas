' "*", "**", "*/", "/" and "//" over BYTE and WORD operands on the
' 12-bit core, through its multiply and divide routines, with the same
' results as on the 14-bit core; division by 0 gives all ones and keeps
' the dividend as the remainder. Each right result sets a bit of OK.
' sim: device 16F877A 12C508 16F505
' sim: cycles 100000
' sim: expect OK = 255
' sim: expect16 TW = 200
DEVICE 12C508
DIM A AS WORD
DIM B AS WORD
DIM TW AS WORD
DIM C AS BYTE
DIM OK AS BYTE
OK = 0
A = 1000
B = 7
TW = A * B
IF TW = 7000 THEN OK = OK | 1
TW = A / B
IF TW = 142 THEN OK = OK | 2
TW = A // B
IF TW = 6 THEN OK = OK | 4
A = 300
B = 300
TW = A ** B
IF TW = 1 THEN OK = OK | 8
TW = A */ B
IF TW = 351 THEN OK = OK | 16
B = 0
TW = A / B
IF TW = 65535 THEN OK = OK | 32
C = 200
C = C // 3
IF C = 2 THEN OK = OK | 64
C = 200
C = C / 3
IF C = 66 THEN OK = OK | 128
TW = A // B
TW = TW - 100
test_done:
STOP

' Shifts by a variable count, REV and DIG on the 12-bit core, through
' its shift, reversal and digit routines, as on the 14-bit core: past
' 16 bits REV takes zeros. Each right result sets a bit of OK.
' sim: device 16F877A 12C508 16F505
' sim: cycles 100000
' sim: expect OK = 255
' sim: expect16 TW = 0
DEVICE 12C508
DIM W AS WORD
DIM TW AS WORD
DIM N AS BYTE
DIM D AS BYTE
DIM OK AS BYTE
OK = 0
W = 1
N = 15
TW = W << N
IF TW = 32768 THEN OK = OK | 1
N = 1
TW = TW >> N
IF TW = 16384 THEN OK = OK | 2
N = 8
TW = W REV N
IF TW = 128 THEN OK = OK | 4
N = 0
TW = W REV N
IF TW = 0 THEN OK = OK | 8
W = 1234
D = W DIG N
IF D = 4 THEN OK = OK | 16
N = 3
D = W DIG N
IF D = 1 THEN OK = OK | 32
N = 4
D = W DIG N
IF D = 0 THEN OK = OK | 64
W = 1
N = 20
TW = W REV N
IF TW = 0 THEN OK = OK | 128
N = 16
TW = W << N
test_done:
STOP

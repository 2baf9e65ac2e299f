' The register-load macros of the 14-bit library, between banks.
' sim: device 16F877A 18F452
' sim: cycles 20000
' sim: expect B0 = 200
' sim: expect16 W1 = 200
' sim: expect32 D2 = 200
' sim: expect32 D3 = 305419896
' sim: expect16 W3 = 22136
' sim: expect FL1 = 5
' sim: expect B3 = 1
' sim: expect B2 = 86
' sim: expect16 W0 = 4660
DEVICE 16F877A
DIM B0 AS BYTE
DIM W0 AS WORD
DIM W1 AS WORD AT $A0
DIM FL1 AS BYTE AT $A2
DIM D2 AS DWORD AT $110
DIM B2 AS BYTE AT $114
DIM D3 AS DWORD AT $190
DIM W3 AS WORD AT $194
DIM B3 AS BYTE AT $196
NUM_BYTE 200, B0
BYTE_WORD B0, W1
WORD_DWORD W1, D2
NUM_DWORD 305419896, D3
DWORD_WORD D3, W3
NUM_BYTE 0, FL1
BIT_BIT B0, 3, FL1, 0
NUM_BIT 1, FL1, 2
BYTE_BIT FL1, B3, 0
NUM_WREG 86
WREG_BYTE B2
NUM_WORD 4660, W0
test_done:
STOP

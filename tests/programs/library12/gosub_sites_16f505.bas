' Six GOSUB call sites on both code pages of the 16F505: each RETURN walks
' the return stubs at the top of memory down to its own call site's stub.
' sim: device 16F505
' sim: cycles 20000
' sim: expect TRACE = 0x3F
' sim: expect ORDER = 31
DEVICE 16F505
DIM TRACE AS BYTE
DIM ORDER AS BYTE
TRACE = 0
ORDER = 0
GOSUB far_a
TRACE = TRACE | 1
GOSUB near_b
TRACE = TRACE | 2
GOSUB far_a
TRACE = TRACE | 4
GOTO far_main
back:
TRACE = TRACE | 32
test_done:
STOP
near_b:
ORDER = ORDER + 10
GOSUB far_c
RETURN
@ org 600
far_a:
ORDER = ORDER + 1
RETURN
far_c:
ORDER = ORDER + 3
RETURN
far_main:
GOSUB near_b
TRACE = TRACE | 8
GOSUB far_c
TRACE = TRACE | 16
GOTO back

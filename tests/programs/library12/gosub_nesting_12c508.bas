' Three nested GOSUBs return in order through the RAM stack, and the
' stack pointer is back at its first entry after the outermost RETURN.
' sim: device 12C508 16F505
' sim: cycles 20000
' sim: expect TRACE = 11
' sim: expect STEPS = 5
' sim: expect SP_BACK = 1
DEVICE 12C508
DIM TRACE AS BYTE
DIM STEPS AS BYTE
DIM SP_BACK AS BYTE
DIM SPV AS BYTE
DIM SPS AS BYTE
TRACE = 0
STEPS = 0
GOSUB level1
STEPS = STEPS + 1
' S@STP holds the address of S@ST again.
@ movfw S@STP
@ movwf SPV
@ movlw S@ST
@ movwf SPS
SP_BACK = 0
IF SPV = SPS THEN SP_BACK = 1
test_done:
STOP
level1:
TRACE = TRACE * 2 + 1
STEPS = STEPS + 1
GOSUB level2
STEPS = STEPS + 1
RETURN
level2:
TRACE = TRACE * 2
STEPS = STEPS + 1
GOSUB level3
TRACE = TRACE * 2 + 1
RETURN
level3:
TRACE = TRACE * 2 + 1
STEPS = STEPS + 1
RETURN

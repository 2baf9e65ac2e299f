' A GOSUB nesting deeper than the four entries of the RAM stack (here by
' recursion, which the compile cannot count) never writes past the stack:
' the pushes beyond the fourth are dropped, every RETURN still finds a call
' site and the pointer ends back at the first entry.
' sim: device 12C508 16F505
' sim: cycles 20000
' sim: expect LEVELS = 6
' sim: expect SP_BACK = 1
' sim: expect AFTER = 1
DEVICE 12C508
DIM CNT AS BYTE
DIM LEVELS AS BYTE
DIM SP_BACK AS BYTE
DIM AFTER AS BYTE
DIM SPV AS BYTE
DIM SPS AS BYTE
CNT = 6
LEVELS = 0
AFTER = 0
GOSUB dive
AFTER = 1
@ movfw S@STP
@ movwf SPV
@ movlw S@ST
@ movwf SPS
SP_BACK = 0
IF SPV = SPS THEN SP_BACK = 1
test_done:
STOP
dive:
LEVELS = LEVELS + 1
@ decf CNT,f
@ btfsc STATUS,2
@ goto DIVE_END
GOSUB dive
dive_end:
RETURN

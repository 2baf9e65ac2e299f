' Code on both 512-word pages of the 16F505: a GOSUB into the second page,
' library calls from there (the library lies in the first), a GOTO back
' across the boundary and a RETURN through the stubs at the top.
' sim: device 16F505
' sim: cycles 50000
' sim: expect STEPS = 4
' sim: expect PIN = 2
' sim: expect HIGH_ADDR = 1
' sim: expect TRISB = 0xFB
DEVICE 16F505
DIM STEPS AS BYTE
DIM PIN AS BYTE
DIM HIGH_ADDR AS BYTE
STEPS = 0
GOSUB far_sub
STEPS = STEPS + 1
GOTO far_jump
back_again:
STEPS = STEPS + 1
test_done:
STOP
@ org 600
far_sub:
' The page of this line: the second.
@ movlw ($ >> 9)
@ movwf HIGH_ADDR
DELAYMS 1
PIN = 2
HIGH PIN
STEPS = STEPS + 1
RETURN
far_jump:
STEPS = STEPS + 1
GOTO back_again

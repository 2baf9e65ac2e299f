' On the 12-bit core too: the program's configuration word turns the
' watchdog on (about 2.3 s at the prescaler's reset value), and the code
' follows it with watchdog clears: a 3 s delay called from the second code
' page ends instead of resetting the part.
' sim: device 12F509
' sim: cycles 3300000
' sim: expect STEPS = 2
' sim: expect HIGH_ADDR = 1
DEVICE 12F509
@ __CONFIG _IntRC_OSC & _WDT_ON & _MCLRE_OFF
DIM STEPS AS BYTE
DIM HIGH_ADDR AS BYTE
STEPS = 1
GOTO far_wait
test_done:
STOP
@ org 600
far_wait:
' The page of this line: the second.
@ movlw ($ >> 9)
@ movwf HIGH_ADDR
DELAYMS 3000
STEPS = 2
GOTO test_done

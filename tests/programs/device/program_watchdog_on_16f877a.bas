' The program's own configuration word turns the watchdog on (its default
' prescaler gives about 2.3 s): the generated code follows it with watchdog
' clears, so a 3 s delay ends instead of resetting the part.
' sim: device 16F877A
' sim: cycles 3300000
' sim: expect STEPS = 2
DEVICE 16F877A
@ __CONFIG _XT_OSC & _WDTE_ON & _PWRTE_ON & _LVP_OFF
DIM STEPS AS BYTE
STEPS = 1
DELAYMS 3000
STEPS = 2
test_done:
STOP

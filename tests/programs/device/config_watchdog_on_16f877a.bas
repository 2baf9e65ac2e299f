' The CONFIG statement's WDT_ON is followed as the program's own
' configuration lines are: the code clears the watchdog, so a 3 s delay
' ends instead of resetting the part (about 2.3 s at the reset prescaler).
' sim: device 16F877A
' sim: cycles 3300000
' sim: expect STEPS = 2
DEVICE 16F877A
CONFIG XT_OSC, WDT_ON, PWRTE_ON, LVP_OFF
DIM STEPS AS BYTE
STEPS = 1
DELAYMS 3000
STEPS = 2
test_done:
STOP

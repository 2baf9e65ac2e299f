' No CONFIG statement: the library file's default configuration word turns
' the watchdog off, so a loop of delays with the prescaler on timer 0 (the
' watchdog would time out after 18 ms) runs to its end without a reset.
' sim: device 16F84
' sim: cycles 400000
' sim: expect PASSES = 20
' sim: expect STARTS = 1
DEVICE 16F84
DIM PASSES AS BYTE
DIM STARTS AS BYTE
OPTION_REG = %10000000
STARTS = STARTS + 1
PASSES = 0
REPEAT
  DELAYMS 10
  PASSES = PASSES + 1
UNTIL PASSES = 20
test_done:
STOP

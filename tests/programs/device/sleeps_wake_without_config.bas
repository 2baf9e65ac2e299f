' No CONFIG and no DECLARE WATCHDOG: SNOOZE and a SLEEP with a period wake
' through the watchdog, so the program's default configuration turns it on
' (with the watchdog clears DECLARE WATCHDOG ON brings), and each returns.
' sim: device 16F877A 18F452
' sim: cycles 6000000
' sim: expect STEPS = 3
DEVICE 16F877A
DIM STEPS AS BYTE
STEPS = 1
SNOOZE 18MS
STEPS = 2
SLEEP 1
STEPS = 3
test_done:
STOP

' Bit-test jumps with the watchdog in use: on the 16-bit core each one is
' preceded by the watchdog check of its target, then the skip and its jump.
' The loop counts until bit 3 of TOTAL is set; the last jump skips the 99.
' sim: device 16F877A 18F452
' sim: cycles 20000
' sim: expect TOTAL = 8
DEVICE 16F877A
DECLARE WATCHDOG ON
DIM FLAGS AS BYTE
DIM TOTAL AS BYTE
FLAGS = 1
TOTAL = 0
' A wait on itself: the check clears the watchdog in the loop.
hold:
IF FLAGS.0 = 0 THEN GOTO hold
again:
TOTAL = TOTAL + 1
IF FLAGS.0 = 0 THEN GOTO again
IF TOTAL.3 = 0 THEN GOTO again
IF FLAGS.1 = 0 THEN GOTO skipped
TOTAL = 99
skipped:
test_done:
STOP

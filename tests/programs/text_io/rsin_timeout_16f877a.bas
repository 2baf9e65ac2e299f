' RSIN with a time-out when nothing arrives: after RSIN_TIMEOUT (20 ms,
' 20 * 1020 cycles and one pass at 4 MHz) the program goes on at the label.
' sim: device 16F877A
' sim: mhz 4
' sim: cycles 100000
' sim: expect RESULT = 2
' sim: expect_cycles 20400 .. 20700
DEVICE 16F877A
XTAL 4
DECLARE RSIN_TIMEOUT 20
DIM X AS BYTE
DIM RESULT AS BYTE
RESULT = 0
RSIN {nothing}, X
RESULT = 1
GOTO test_done
nothing:
RESULT = 2
test_done:
STOP

' RSIN with a time-out label and no byte coming: RSIN_TIMEOUT milliseconds
' later the program is at the label, on the 12-bit core as on the 14-bit.
' sim: device 16F877A 16F505 12C508
' sim: mhz 4
' sim: cycles 100000
' sim: usart tx=portb0 baud=9600 invert
' sim: expect_usart "late"
DEVICE 16F877A
XTAL 4
DECLARE RSIN_TIMEOUT 20
DIM C AS BYTE
LOW PORTB.0
RSIN {late}, C
RSOUT "early"
GOTO test_done
late:
RSOUT "late"
test_done:
STOP

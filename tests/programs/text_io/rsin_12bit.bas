' RSIN's 12-bit path beside the 14-bit one, on the default pin PORTB.1
' (GP1 on the 12C508) at inverted levels, bytes back to back: three
' skipped, a wait for "Ok" through a false start, a byte into a BYTE and
' one into a WORD, then a byte through the value function, under a
' time-out that is not reached. RSOUT echoes what was read.
' sim: device 16F877A 16F505 12C508
' sim: mhz 4
' sim: cycles 300000
' sim: usart tx=portb0 baud=9600 invert
' sim: send rx=portb1 baud=9600 invert at=3ms "xyzOOkOkAB!"
' sim: expect_usart "AB!"
DEVICE 16F877A
XTAL 4
DIM C1 AS BYTE
DIM C2 AS WORD
DIM LAST AS BYTE
LOW PORTB.0
RSIN {overdue}, SKIP 3, WAIT("Ok"), C1, C2
LAST = RSIN
RSOUT C1, C2, LAST
GOTO test_done
overdue:
RSOUT "late"
test_done:
STOP

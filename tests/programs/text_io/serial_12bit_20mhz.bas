' RSIN and RSOUT on a 20 MHz crystal, the 12-bit forms beside the 14-bit
' ones: bit times and the time-out loop follow the crystal. True levels.
' sim: device 16F877A 16F505
' sim: mhz 20
' sim: cycles 1500000
' sim: usart tx=portb0 baud=9600
' sim: send rx=portb1 baud=9600 at=3ms "OkZ!"
' sim: expect_usart "<Z!>"
DEVICE 16F877A
XTAL 20
DECLARE RSOUT_MODE TRUE
DECLARE RSIN_MODE TRUE
DIM C1 AS BYTE
DIM C2 AS BYTE
HIGH PORTB.0
RSIN {late}, WAIT("Ok"), C1, C2
RSOUT "<", C1, C2, ">"
GOTO test_done
late:
RSOUT "late"
test_done:
STOP

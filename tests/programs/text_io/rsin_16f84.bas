' RSIN on the default pin PORTB.1 at inverted levels, 9600 baud, bytes sent
' back to back: a number, four bytes into an array, two skipped, a wait for
' "Ok" and a single byte; a time-out label that is not reached. RSOUT
' echoes what was read.
' sim: device 16F84 18F452
' sim: mhz 4
' sim: cycles 400000
' sim: usart tx=portb0 baud=9600 invert
' sim: send rx=portb1 baud=9600 invert at=3ms "x-42;abcdzzOOkOk!"
' sim: expect_usart "-42|abcd|!"
DEVICE 16F84
XTAL 4
DIM NUM AS WORD
DIM TEXT[4] AS BYTE
DIM LAST AS BYTE
LOW PORTB.0
RSIN {overdue}, DEC NUM, STR TEXT\4, SKIP 2, WAIT("Ok"), LAST
RSOUT SDEC NUM, "|", STR TEXT\4, "|", LAST
GOTO test_done
overdue:
RSOUT "overdue"
test_done:
STOP

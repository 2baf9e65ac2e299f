' SERIN on PORTB.1 at 9600 baud, true levels (mode 84), with a flow pin and
' a time-out; the sender leaves 1 ms between bytes as a flow-controlled one
' would. Then SERIN on a pin given by number whose time-out expires. SEROUT
' echoes what was read (the last byte into LAST by its address). The second SERIN reads inverted levels (mode 16468) from
' PORTC.1, which stays low: no start bit. Last, SERIN with even parity (mode
' 8276): "a" has an odd number of ones and goes to the parity label, "c" is
' read.
' sim: device 16F877A 18F452
' sim: mhz 4
' sim: cycles 600000
' sim: usart tx=portb0 baud=9600
' sim: send rx=portb1 baud=9600 at=3ms gap=1ms "ab12345 xyzQ!?"
' sim: send at=80ms gap=10ms "ac"
' sim: expect_usart "12345|xyz|?|none|parity|c"
DEVICE 16F877A
XTAL 4
DIM NUM AS WORD AT $A0
DIM TEXT[3] AS BYTE AT $120
DIM LAST AS BYTE AT $1A0
DIM PIN AS BYTE
HIGH PORTB.0
SERIN PORTB.1\PORTB.2, 84, 100, overdue, [DEC NUM, STR TEXT, WAIT("!"), $1A0]
SEROUT PORTB.0, 84, [DEC NUM, "|", STR TEXT\3, "|", LAST, "|"]
PIN = 9
SERIN PIN, 16468, 5, none, [LAST]
SEROUT PORTB.0, 84, ["got"]
GOTO test_done
overdue:
SEROUT PORTB.0, 84, ["overdue"]
GOTO test_done
none:
SEROUT PORTB.0, 84, ["none|"]
again:
SERIN PORTB.1, 8276, bad, [LAST]
SEROUT PORTB.0, 84, [LAST]
GOTO test_done
bad:
SEROUT PORTB.0, 84, ["parity|"]
GOTO again
test_done:
STOP

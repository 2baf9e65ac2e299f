' SEROUT with a flow pin and a time-out: at true levels the flow pin
' (PORTB.2, left open, reads low) says go and the number items go out,
' each character tested for a time-out; at inverted levels the same pin
' says wait, so the statement times out after 5 ms and jumps to its label.
' sim: device 16F877A 18F452
' sim: mhz 4
' sim: cycles 400000
' sim: usart tx=portb0 baud=9600
' sim: expect_usart "1F2E 101 -7|late"
DEVICE 16F877A
XTAL 4
DIM W AS WORD
DIM B AS BYTE
W = $1F2E : B = 249
HIGH PORTB.0
SEROUT PORTB.0\PORTB.2, 84, 5, overdue, [HEX W, " ", BIN 5, " ", SHEX B, "|"]
SEROUT PORTB.0\PORTB.2, 16468, 5, overdue, ["never"]
SEROUT PORTB.0, 84, ["no label"]
GOTO test_done
overdue:
SEROUT PORTB.0, 84, ["late"]
test_done:
STOP

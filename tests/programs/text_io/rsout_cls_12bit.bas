' RSOUT on the 12-bit core only: CLS sends the display's clear command 254, 1
' and waits 30 ms; a sign applies to the value after it.
' sim: device 16F505 12C508
' sim: mhz 4
' sim: cycles 200000
' sim: usart tx=portb0 baud=9600 invert
' sim: expect_usart "a\xFE\x01b\xBF\xBE"
DEVICE 16F505
XTAL 4
DIM B AS BYTE
LOW PORTB.0 : DELAYMS 2
B = 65
RSOUT "a", CLS, "b", -B, ~B
test_done:
STOP

' DEC3 on the 12-bit core prints the low byte without leading zeros, as
' DEC of a byte does.
' sim: device 16F505
' sim: mhz 4
' sim: cycles 200000
' sim: usart tx=portb0 baud=9600 invert
' sim: expect_usart "7 232|7"
DEVICE 16F505
XTAL 4
DIM B AS BYTE
LOW PORTB.0 : DELAYMS 2
B = 7
RSOUT DEC3 B, " ", DEC3 1000, "|", DEC3 7
test_done:
STOP

' RSOUT on the 16F84 at 4 MHz, true levels on PORTA.1.
' sim: device 16F84 18F452
' sim: mhz 4
' sim: cycles 600000
' sim: usart tx=porta1 baud=9600
' sim: expect_usart "255 -1 4294967295 FF 11111111"
DEVICE 16F84
XTAL 4
DECLARE RSOUT_PIN PORTA.1
DECLARE RSOUT_MODE TRUE
DIM B AS BYTE
DIM D AS DWORD
B = 255
D = 4294967295
RSOUT DEC B, " ", SDEC B, " ", DEC D, " ", HEX B, " ", BIN8 B
test_done:
STOP

' RSOUT of every item kind on the default pin (PORTB.0, inverted levels)
' at 9600 baud, boundary values, operands spread over the banks.
' sim: device 16F877A 18F452
' sim: mhz 4
' sim: cycles 900000
' sim: usart tx=portb0 baud=9600 invert
' sim: expect_usart "Hi|0 255 65535 4294967295|-5 -300 -70000|FFFF 0 1010|00042 300 00|7 *** ,|AB\r"
DEVICE 16F877A
XTAL 4
DIM B AS BYTE
DIM Z AS BYTE AT $A0
DIM W AS WORD AT $120
DIM D AS DWORD AT $1A0
DIM S AS BYTE
B = 255
Z = 0
W = 65535
D = 4294967295
S = "B"
RSOUT "Hi|", DEC Z, " ", DEC B, " ", DEC W, " ", DEC D, "|"
RSOUT SDEC -5, " ", SDEC -300, " ", SDEC -70000, "|"
RSOUT HEX W, " ", HEX Z, " ", BIN 10, "|"
W = 42
RSOUT DEC5 W, " ", DEC 300, " ", DEC2 300, "|"
RSOUT 7 + 48, " ", REP "*"\3, " ", 300, "|"
RSOUT "A", S, 13
test_done:
STOP

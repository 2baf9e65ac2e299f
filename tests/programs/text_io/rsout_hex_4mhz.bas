' RSOUT at 9600 baud on a 4 MHz crystal, default pin PORTB.0 at inverted
' levels: HEX and BIN items, a signed byte, STR, REP and raw bytes.
' sim: device 16F877A 18F452
' sim: mhz 4
' sim: cycles 900000
' sim: usart tx=portb0 baud=9600 invert
' sim: expect_usart "Hi|FF 00FF FFFFFFFF -1 11111111|Ok --|A\r"
DEVICE 16F877A
XTAL 4
DIM B AS BYTE
DIM D AS DWORD
DIM S[3] AS BYTE
B = 255 : D = 4294967295
S[0] = "O" : S[1] = "k" : S[2] = 0
RSOUT "Hi|", HEX B, " ", HEX4 B, " ", HEX D, " ", SHEX B, " ", BIN B, "|"
RSOUT STR S, " ", REP "-"\2, "|", 65, 13
test_done:
STOP

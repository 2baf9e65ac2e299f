' HSEROUT at 9600 baud on a 20 MHz crystal: HEX and BIN of bytes, words
' and dwords with and without digit counts, the signed forms of bytes
' (sign-extended), words and dwords, STR whole and counted, REP, raw bytes.
' sim: device 16F877A 18F452
' sim: mhz 20
' sim: cycles 6000000
' sim: usart tx=portc6 baud=9600
' sim: expect_usart "0 0 0 0 0 0|AF 00AF CD ABCD ABCDEF 00ABCDEF|101 00000101 1 101|-80 -10000000 -1 -2 -10 -12C|7F 11 F|Ok! Ok ---|A\r"
DEVICE 16F877A
XTAL 20
DECLARE HSERIAL_BAUD 9600
DIM B AS BYTE
DIM W AS WORD
DIM D AS DWORD
DIM S[4] AS BYTE
TRISC.6 = 0 : PORTC.6 = 1
B = 0 : W = 0 : D = 0
HSEROUT [HEX B, " ", HEX W, " ", HEX D, " ", BIN B, " ", BIN W, " ", BIN D, "|"]
B = 175 : W = $ABCD : D = $ABCDEF
HSEROUT [HEX B, " ", HEX4 B, " ", HEX2 W, " ", HEX W, " ", HEX D, " ", HEX8 D, "|"]
B = 5 : D = 1
HSEROUT [BIN B, " ", BIN8 B, " ", BIN D, " ", BIN3 W, "|"]
B = 128 : W = 65535 : D = -2
HSEROUT [SHEX B, " ", SBIN B, " ", SHEX W, " ", SHEX D, " ", SBIN D, " ", SHEX -300, "|"]
B = 127
HSEROUT [SHEX B, " ", SBIN2 B, " ", HEX1 B, "|"]
S[0] = "O" : S[1] = "k" : S[2] = "!" : S[3] = 0
HSEROUT [STR S, " ", STR S\2, " ", REP "-"\3, REP "x"\0, "|", 65, 13]
test_done:
STOP

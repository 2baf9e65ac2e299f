' HSEROUT at 9600 baud on a 4 MHz crystal with BRGH set: every number item
' with 0, 255, 65535, 2^32-1, negative values and digit counts 1 to max,
' prefixes, STR of an array written in BASIC, REP, raw values and AT.
' sim: device 16F877A 18F452
' sim: mhz 4
' sim: cycles 3000000
' sim: usart tx=portc6 baud=9600
' sim: expect_usart "0 0 0 0 0 0|255 65535 4294967295 1|FF FFFF FFFFFFFF|11111111 1111111111111111 11111111111111111111111111111111|-1 -1 -1 -1 -1|-5 -300 -70000 -1|4 34 01234 4294967295 007|2 D2 04D2 FFFFFFFF 07|0 0000010011010010 11111111111111111111111111111111 0111|#1234 $7 %1 #-2|Ok! Ok --- A , 7|1234|\xFE\x80"
DEVICE 16F877A
XTAL 4
DECLARE HSERIAL_TXSTA $24
DECLARE HSERIAL_BAUD 9600
DIM B AS BYTE AT $A0
DIM W AS WORD AT $120
DIM D AS DWORD AT $1A0
DIM T AS BIT
DIM S[4] AS BYTE AT $1B0
TRISC.6 = 0 : PORTC.6 = 1
B = 0 : W = 0 : D = 0 : T = 0
HSEROUT [DEC B, " ", DEC W, " ", DEC D, " ", DEC T, " ", HEX D, " ", BIN W, "|"]
B = 255 : W = 65535 : D = 4294967295 : T = 1
HSEROUT [DEC B, " ", DEC W, " ", DEC D, " ", DEC T, "|"]
HSEROUT [HEX B, " ", HEX W, " ", HEX D, "|", BIN B, " ", BIN W, " ", BIN D, "|"]
HSEROUT [SDEC B, " ", SDEC W, " ", SDEC D, " ", SHEX W, " ", SBIN B, "|"]
HSEROUT [SDEC -5, " ", SDEC -300, " ", SDEC -70000, " ", SHEX -1, "|"]
W = 1234 : B = 7
HSEROUT [DEC1 W, " ", DEC2 W, " ", DEC5 W, " ", DEC10 D, " ", DEC3 B, "|"]
HSEROUT [HEX1 W, " ", HEX2 W, " ", HEX4 W, " ", HEX8 D, " ", HEX2 B, "|"]
HSEROUT [BIN1 W, " ", BIN16 W, " ", BIN32 D, " ", BIN4 B, "|"]
HSEROUT [IDEC W, " ", IHEX B, " ", IBIN T, " ", ISDEC -2, "|"]
S[0] = "O" : S[1] = "k" : S[2] = "!" : S[3] = 0
HSEROUT [STR S, " ", STR S\2, " ", REP "-"\3, " ", 65, " ", 300, " ", B + 48, "|", @W, "|", AT 1, 1]
test_done:
STOP

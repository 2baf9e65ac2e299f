' STR of an array that crosses a 256-byte boundary of RAM (0xFD to 0x102)
' on the 18F452: the address carries into its high byte.
' sim: device 18F452
' sim: mhz 4
' sim: cycles 400000
' sim: usart tx=portc6 baud=9600
' sim: expect_usart "abcdef|abcd"
DEVICE 18F452
XTAL 4
DECLARE HSERIAL_TXSTA $24
DECLARE HSERIAL_BAUD 9600
DIM S[6] AS BYTE AT $FD
TRISC.6 = 0 : PORTC.6 = 1
S[0] = "a" : S[1] = "b" : S[2] = "c" : S[3] = "d" : S[4] = "e" : S[5] = "f"
HSEROUT [STR S, "|", STR S\4]
test_done:
STOP

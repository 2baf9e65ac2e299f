' An array that steps over the gap between banks 2 and 3: BUF starts at
' $15D and its last 11 elements lie from $190 on. HSERIN STR fills the
' elements themselves and HSEROUT STR sends them, not the window at $170
' that follows $16F.
' sim: device 16F876A
' sim: mhz 4
' sim: cycles 400000
' sim: usart tx=portc6 baud=9600
' sim: send rx=portc7 baud=9600 at=2ms "0123456789:;<=>?@ABCDEFGHIJKLM"
' sim: expect BUF#18 = 66
' sim: expect BUF#19 = 67
' sim: expect BUF#29 = 77
' sim: expect_usart "0123456789:;<=>?@ABCDEFGHIJKLM|"
DEVICE 16F876A
XTAL 4
DECLARE HSERIAL_TXSTA $24
DECLARE HSERIAL_BAUD 9600
DIM A1[60] AS BYTE
DIM A2[80] AS BYTE
DIM A3[98] AS BYTE
DIM BUF[30] AS BYTE
TRISC.6 = 0 : PORTC.6 = 1
HSERIN [STR BUF\30]
HSEROUT [STR BUF\30, "|"]
test_done:
STOP

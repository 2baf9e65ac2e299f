' HSEROUT through the USART at 9600 baud on a 20 MHz crystal: counts,
' prefixes, signed values, STR of an array and the cursor command.
' sim: device 16F877A 18F452
' sim: mhz 20
' sim: cycles 3000000
' sim: usart tx=portc6 baud=9600
' sim: expect_usart "#65535 $FF %1|-32768 -1 -1|0000000007 0001|ABC|\xFE\xC4|\x01"
DEVICE 16F877A
XTAL 20
DECLARE HSERIAL_BAUD 9600
DIM W AS WORD AT $A0
DIM N AS WORD AT $120
DIM D AS DWORD AT $1A0
DIM BUF[4] AS BYTE
' gpsim drives TX only from an output pin, idle high.
TRISC.6 = 0 : PORTC.6 = 1
W = 65535
N = 32768
D = 7
BUF[0] = "A" : BUF[1] = "B" : BUF[2] = "C" : BUF[3] = 0
HSEROUT [IDEC W, " ", IHEX 255, " ", IBIN 1, "|"]
HSEROUT [SDEC N, " ", SDEC W, " ", SHEX W, "|"]
HSEROUT [DEC10 D, " ", BIN4 1, "|", STR BUF, "|", AT 2, 5, "|", 1]
test_done:
STOP

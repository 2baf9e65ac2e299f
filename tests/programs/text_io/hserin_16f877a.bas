' HSERIN through the USART at 9600 baud: a number, four bytes into an array
' in bank 2, two bytes skipped, then a wait for "Ok" that starts again at a
' byte that does not match, and a byte into a register named by its
' address; what was read is echoed.
' sim: device 16F877A 18F452
' sim: mhz 4
' sim: cycles 200000
' sim: usart tx=portc6 baud=9600
' sim: send rx=portc7 baud=9600 at=2ms "x-1234,abcdzzOxOk!"
' sim: expect_usart "-1234 64302|abcd|"
' sim: expect16 _X = 64302
' sim: expect LAST = '!'
DEVICE 16F877A
XTAL 4
DECLARE HSERIAL_TXSTA $24
DECLARE HSERIAL_BAUD 9600
DIM X AS WORD AT $A0
DIM A[4] AS BYTE AT $120
DIM LAST AS BYTE AT $A2
TRISC.6 = 0 : PORTC.6 = 1
HSERIN [DEC X, STR A\4, SKIP 2, WAIT("Ok"), $A2]
HSEROUT [SDEC X, " ", DEC X, "|", STR A\4, "|"]
test_done:
STOP

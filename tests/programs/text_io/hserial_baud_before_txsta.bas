' HSERIAL_BAUD is judged with the settings that follow it: 9600 at 4 MHz
' needs TXSTA's BRGH bit, declared on the line after.
' sim: device 16F877A 18F452
' sim: mhz 4
' sim: cycles 100000
' sim: usart tx=portc6 baud=9600
' sim: expect_usart "Ok 42"
DEVICE 16F877A
XTAL 4
DECLARE HSERIAL_BAUD 9600
DECLARE HSERIAL_TXSTA $24
DIM B AS BYTE
TRISC.6 = 0 : PORTC.6 = 1
B = 42
HSEROUT ["Ok ", DEC B]
test_done:
STOP

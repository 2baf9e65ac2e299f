' SDEC items with nothing else in the program that uses the library's
' work registers: a BYTE, a WORD and constants, each in its own HSEROUT.
' sim: device 16F877A
' sim: mhz 4
' sim: cycles 600000
' sim: usart tx=portc6 baud=9600
' sim: expect_usart "-56|100|-536|1234|-300|7|0"
DEVICE 16F877A
XTAL 4
DECLARE HSERIAL_TXSTA $24
DECLARE HSERIAL_BAUD 9600
DIM B AS BYTE
DIM W AS WORD
TRISC.6 = 0 : PORTC.6 = 1
B = 200
HSEROUT [SDEC B]
B = 100
HSEROUT ["|", SDEC B]
W = 65000
HSEROUT ["|", SDEC W]
W = 1234
HSEROUT ["|", SDEC W]
HSEROUT ["|", SDEC -300]
HSEROUT ["|", SDEC 7]
B = 0
HSEROUT ["|", SDEC B]
test_done:
STOP

' A FLOAT printed and converted to integers in one program (a controller
' that reports its reading): HSEROUT DEC of the FLOAT with and without a
' digit count, and the FLOAT into a BYTE, a WORD and a DWORD.
' sim: device 16F877A 18F452
' sim: mhz 20
' sim: cycles 4000000
' sim: usart tx=portc6 baud=9600
' sim: expect_usart "21.750|-3.50\r"
' sim: expect TB = 21
' sim: expect16 TW = 21
' sim: expect32 TD = 4294967293
DEVICE 16F877A
XTAL 20
DECLARE HSERIAL_BAUD 9600
DIM T AS FLOAT
DIM TB AS BYTE
DIM TW AS WORD
DIM TD AS DWORD
TRISC.6 = 0 : PORTC.6 = 1
T = 21.75
TB = T
TW = T
HSEROUT [DEC T, "|"]
T = T - 25.25
TD = T
HSEROUT [DEC2 T, 13]
test_done:
STOP

' EREAD as a value inside other statements reads the one byte at its
' address: number items with and without a digit count (the last EEPROM
' byte too), conditions, FOR limits, expressions and READ's address. A
' WORD destination asks for two bytes.
' sim: device 16F877A 18F452
' sim: mhz 4
' sim: cycles 600000
' sim: usart tx=portc6 baud=9600
' sim: expect_usart "5 005 7 C8 200 -56 10000001 5|"
' sim: expect C1 = 1
' sim: expect C2 = 1
' sim: expect C3 = 1
' sim: expect C4 = 0
' sim: expect N1 = 5
' sim: expect N2 = 7
' sim: expect16 W1 = 1005
' sim: expect32 D1 = 100007
' sim: expect B1 = 12
' sim: expect16 W2 = 1797
' sim: expect B2 = 80
DEVICE 16F877A
XTAL 4
DECLARE HSERIAL_TXSTA $24
DECLARE HSERIAL_BAUD 9600
DIM B AS BYTE
DIM B1 AS BYTE
DIM B2 AS BYTE
DIM C1 AS BYTE
DIM C2 AS BYTE
DIM C3 AS BYTE
DIM C4 AS BYTE
DIM N1 AS BYTE
DIM N2 AS BYTE
DIM W AS WORD
DIM W1 AS WORD
DIM W2 AS WORD
DIM D1 AS DWORD
' An even count: gpsim's 18F452 loads no odd last byte of EEPROM data.
EDATA 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 7, 129, 0
GOTO start
DATA 10, 20, 30, 40, 50, 60, 70, 80
start:
TRISC.6 = 0 : PORTC.6 = 1
EWRITE 255, [200]
HSEROUT [DEC EREAD 10, " ", DEC3 EREAD 10, " ", DEC EREAD 10 + 1, " ", HEX EREAD 255, " "]
HSEROUT [DEC EREAD 255, " ", SDEC EREAD 255, " ", BIN EREAD 12, " ", DEC1 EREAD 10, "|"]
C1 = 0 : C2 = 0 : C3 = 0 : C4 = 0
IF EREAD 10 = 5 THEN C1 = 1
IF EREAD 255 = 200 THEN C2 = 1
W = 5
IF EREAD 10 = W THEN C3 = 1
W = 1797
IF EREAD 10 = W THEN C4 = 1
N1 = 0 : N2 = 0
FOR B = 1 TO EREAD 10 : INC N1 : NEXT
FOR W = 1 TO EREAD 11 : INC N2 : NEXT
W1 = 1000 + EREAD 10
D1 = 100000 + EREAD 11
B1 = (EREAD 10) + (EREAD 11)
W2 = EREAD 10
B2 = READ EREAD 11
test_done:
END

' HIGH, LOW, INPUT, OUTPUT and TOGGLE on the 16F84: pins 0-7 are PORTB,
' 8-15 PORTA. Port and direction register are copied after each command.
' sim: device 16F84
' sim: cycles 20000
' sim: expect P1 = 0x02
' sim: expect T1 = 0x1D
' sim: expect P2 = 0x00
' sim: expect T2 = 0x1D
' sim: expect P3 = 0xFF
' sim: expect T3 = 0x00
' sim: expect T4 = 0xFF
' sim: expect T5 = 0xF7
' sim: expect T6 = 0xFF
' sim: expect P7 = 0x01
' sim: expect T7 = 0x1C
' sim: expect P8 = 0x00
' sim: expect P9 = 0x04
' sim: expect T9 = 0x18
' sim: expect P10 = 0x00
' sim: expect T10 = 0x18
DEVICE 16F84
DIM X AS BYTE
DIM WP AS WORD
DIM P1 AS BYTE
DIM T1 AS BYTE
DIM P2 AS BYTE
DIM T2 AS BYTE
DIM P3 AS BYTE
DIM T3 AS BYTE
DIM T4 AS BYTE
DIM T5 AS BYTE
DIM T6 AS BYTE
DIM P7 AS BYTE
DIM T7 AS BYTE
DIM P8 AS BYTE
DIM P9 AS BYTE
DIM T9 AS BYTE
DIM P10 AS BYTE
DIM T10 AS BYTE
PORTB = 0
TRISB = 255
PORTA = 0
TRISA = 31
HIGH 9
P1 = PORTA
T1 = TRISA
LOW PORTA.1
P2 = PORTA
T2 = TRISA
HIGH PORTB
P3 = PORTB
T3 = TRISB
INPUT PORTB
T4 = TRISB
X = 3
OUTPUT X
T5 = TRISB
INPUT 3
T6 = TRISB
TOGGLE 8
P7 = PORTA
T7 = TRISA
X = 8
TOGGLE X
P8 = PORTA
HIGH X + 2
P9 = PORTA
T9 = TRISA
WP = 10
LOW WP
P10 = PORTA
T10 = TRISA
test_done:
STOP

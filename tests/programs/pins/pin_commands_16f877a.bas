' HIGH, LOW, INPUT, OUTPUT and TOGGLE on port bits, constant pin numbers
' (0-7 PORTB, 8-15 PORTC on this device), whole ports and pin numbers held
' in variables of banks 2 and 3, expressions included. After each command
' the port and its direction register are copied into bank 1 (pins that
' never drove read 0).
' sim: device 16F877A 18F452
' sim: cycles 20000
' sim: expect P1 = 0x08
' sim: expect T1 = 0xF7
' sim: expect P2 = 0x02
' sim: expect T2 = 0xFD
' sim: expect P3 = 0x00
' sim: expect T3 = 0xFD
' sim: expect P4 = 0xFF
' sim: expect T4 = 0x00
' sim: expect T5 = 0xFF
' sim: expect P6 = 0xFF
' sim: expect T6 = 0x00
' sim: expect P7 = 0x00
' sim: expect T8 = 0xF3
' sim: expect T9 = 0xF7
' sim: expect P10 = 0x10
' sim: expect T10 = 0xED
' sim: expect P11 = 0x00
' sim: expect T11 = 0xED
' sim: expect T12 = 0xF6
' sim: expect T13 = 0xF7
' sim: expect P14 = 0x00
' sim: expect P15 = 0x08
' sim: expect P16 = 0x28
' sim: expect T16 = 0xD7
' sim: expect P17 = 0x20
' sim: expect T17 = 0xCD
' sim: expect P18 = 0x60
' sim: expect T18 = 0x8D
DEVICE 16F877A
DIM X AS BYTE AT $110
DIM WP AS WORD AT $190
DIM P1 AS BYTE AT $A0
DIM T1 AS BYTE AT $A1
DIM P2 AS BYTE AT $A2
DIM T2 AS BYTE AT $A3
DIM P3 AS BYTE AT $A4
DIM T3 AS BYTE AT $A5
DIM P4 AS BYTE AT $A6
DIM T4 AS BYTE AT $A7
DIM T5 AS BYTE AT $A9
DIM P6 AS BYTE AT $AA
DIM T6 AS BYTE AT $AB
DIM P7 AS BYTE AT $AC
DIM T8 AS BYTE AT $AD
DIM T9 AS BYTE AT $AE
DIM P10 AS BYTE AT $AF
DIM T10 AS BYTE AT $B0
DIM P11 AS BYTE AT $B1
DIM T11 AS BYTE AT $B2
DIM T12 AS BYTE AT $B3
DIM T13 AS BYTE AT $B4
DIM P14 AS BYTE AT $B5
DIM P15 AS BYTE AT $B6
DIM P16 AS BYTE AT $B7
DIM T16 AS BYTE AT $B8
DIM P17 AS BYTE AT $B9
DIM T17 AS BYTE AT $BA
DIM P18 AS BYTE AT $BB
DIM T18 AS BYTE AT $BC
PORTB = 0
TRISB = 255
PORTC = 0
TRISC = 255
PORTD = 0
TRISD = 255
HIGH PORTB.3
P1 = PORTB
T1 = TRISB
HIGH 9
P2 = PORTC
T2 = TRISC
LOW 9
P3 = PORTC
T3 = TRISC
HIGH PORTD
P4 = PORTD
T4 = TRISD
INPUT PORTD
T5 = TRISD
OUTPUT PORTD
P6 = PORTD
T6 = TRISD
LOW PORTD
P7 = PORTD
OUTPUT 2
T8 = TRISB
INPUT 2
T9 = TRISB
X = 12
HIGH X
P10 = PORTC
T10 = TRISC
WP = 11
LOW WP + 1
P11 = PORTC
T11 = TRISC
X = 0
OUTPUT X
T12 = TRISB
INPUT X
T13 = TRISB
TOGGLE PORTB.3
P14 = PORTB
TOGGLE PORTB.3
P15 = PORTB
TOGGLE 5
P16 = PORTB
T16 = TRISB
X = 13
TOGGLE X
P17 = PORTC
T17 = TRISC
WP = 14
HIGH WP
P18 = PORTC
T18 = TRISC
test_done:
STOP

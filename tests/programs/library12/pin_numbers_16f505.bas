' HIGH, LOW, TOGGLE, INPUT and OUTPUT with the pin number in a variable on
' a device with PORTB (pins 0-7) and PORTC (pins 8-15): each port's TRIS
' shadow takes its own pins.
' sim: device 16F505
' sim: expect TRISB = 0xE8
' sim: expect TRISC = 0xF8
' sim: expect GV = 0x12
' sim: expect HV = 0x06
DEVICE 16F505
DIM P AS BYTE
DIM GV AS BYTE
DIM HV AS BYTE
P = 1
HIGH P
P = 2
HIGH P
TOGGLE P
P = 4
LOW P
TOGGLE P
P = 5
HIGH P
INPUT P
P = 0
LOW P
OUTPUT P
P = 8
LOW P
P = 9
HIGH P
P = 10
LOW P
TOGGLE P
P = 11
OUTPUT P
INPUT P
GV = PORTB & %00010111
HV = PORTC & %00000111
test_done:
STOP

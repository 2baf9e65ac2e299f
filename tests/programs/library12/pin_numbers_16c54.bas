' Pin numbers on a device with PORTB (pins 0-7) and PORTA (pins 8-11): the
' pin decoder's high port is PORTA and its direction goes through the
' TRISA shadow.
' sim: device 16C54
' sim: expect TRISA = 0xF9
' sim: expect TRISB = 0xFD
' sim: expect AV = 0x02
' sim: expect BV = 0x02
DEVICE 16C54
DIM P AS BYTE
DIM AV AS BYTE
DIM BV AS BYTE
P = 1
HIGH P
P = 9
HIGH P
P = 10
LOW P
P = 11
OUTPUT P
INPUT P
AV = PORTA & %00000110
BV = PORTB & %00000010
test_done:
STOP

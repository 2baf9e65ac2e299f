' HSERIN with even parity and no HSEROUT: the parity routine's own bytes
' are there when nothing sends. The byte 195 arrives as 67 ("C") with its
' parity bit taken off; then HSERIN finds nothing within 5 ms and goes to
' its time-out label.
' sim: device 18F452 18F4520 16F877A
' sim: mhz 4
' sim: cycles 200000
' sim: send rx=portc7 baud=9600 at=2ms "\xC3"
' sim: expect R2 = 67
' sim: expect R3 = 11
DEVICE 18F452
XTAL 4
DECLARE HSERIAL_TXSTA $24
DECLARE HSERIAL_BAUD 9600
DECLARE HSERIAL_PARITY EVEN
DIM R2 AS BYTE
DIM R3 AS BYTE
R2 = 0 : R3 = 0
HSERIN 50, none1, [R2]
R3 = 1
HSERIN 5, none2, [R3]
none1:
R3 = 99
none2:
R3 = R3 + 10
test_done:
STOP

' Pins read what gpsim modules on them drive: a pull-up on RB1, a
' pull-down on RB0.
' sim: device 16F877A 18F452
' sim: cycles 20000
' sim: gpsim module load pullup up1
' sim: gpsim up1.voltage = 5
' sim: gpsim up1.resistance = 10000
' sim: gpsim module load pulldown down0
' sim: gpsim down0.resistance = 10000
' sim: gpsim node n_up
' sim: gpsim attach n_up portb1 up1.pin
' sim: gpsim node n_down
' sim: gpsim attach n_down portb0 down0.pin
' sim: expect PINS = 2
DEVICE 16F877A
DIM PINS AS BYTE
TRISB = 255
DELAYMS 1
PINS = PORTB & 3
test_done:
GOTO test_done

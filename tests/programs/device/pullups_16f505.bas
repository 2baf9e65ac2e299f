' PORTB_PULLUPS on a 12-bit part with two ports: the OPTION shadow's bit 6
' (active low) turns the weak pull-ups of PORTB on and off, and the
' open inputs that have a pull-up (RB0, RB1, RB3, RB4) read high.
' sim: device 16F505
' sim: cycles 5000
' sim: expect UP = 0x1B
' sim: expect OPT_ON = 0
' sim: expect OPT_OFF = 0x40
DEVICE 16F505
DIM UP AS BYTE
DIM OPT_ON AS BYTE
DIM OPT_OFF AS BYTE
PORTB_PULLUPS ON
OPT_ON = OPTION_REG & $40
UP = PORTB & $3F
PORTB_PULLUPS OFF
OPT_OFF = OPTION_REG & $40
test_done:
STOP

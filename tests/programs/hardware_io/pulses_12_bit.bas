' PULSOUT, PWM, SERVO and PULSIN on the 12-bit core, by port bit and by
' pin number (PULSIN_MAXIMUM keeps the waits on the idle pins short).
' sim: device 16F84 12C508 16F505
' sim: cycles 400000
' sim: expect DONE = 1
DEVICE 12C508
DECLARE PULSIN_MAXIMUM 50
DIM WV AS WORD
DIM DONE AS BYTE
DONE = 0
PULSOUT 1, 10
PULSOUT PORTB.1, 10, LOW
PWM PORTB.2, 128, 1
PWM 2, 128, 1
SERVO PORTB.2, 100
PULSIN PORTB.3, 1, WV
WV = PULSIN 3, 0
DONE = 1
test_done:
GOTO test_done

' The pin timing statements and BUTTON on the 12-bit core, whose routines
' are still to come: built there, and run on the 14-bit core meanwhile
' (PULSIN_MAXIMUM keeps the waits on the idle pins short).
' sim: device 16F84
' sim: waits 12C508 16F505
' sim: cycles 400000
' sim: expect DONE = 1
DEVICE 12C508
DECLARE PULSIN_MAXIMUM 50
DIM WS AS BYTE
DIM WV AS WORD
DIM BV AS BYTE
DIM DONE AS BYTE
DONE = 0
WS = 0
PULSOUT 1, 10
PULSOUT PORTB.1, 10, LOW
PWM PORTB.2, 128, 1
PWM 2, 128, 1
SERVO PORTB.2, 100
PULSIN PORTB.3, 1, WV
WV = PULSIN 3, 0
RCIN PORTB.3, 1, WV
COUNT PORTB.3, 1, WV
COUNT 3, 1, WV
POT PORTB.0, 100, BV
BUTTON PORTB.3, 0, 255, 10, WS, 1, pressed
pressed:
DONE = 1
test_done:
GOTO test_done

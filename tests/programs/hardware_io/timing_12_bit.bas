' RCIN, COUNT, POT and BUTTON on the 12-bit core (PULSIN_MAXIMUM keeps the
' waits on the idle pins short).
' sim: device 16F84 12C508 16F505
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
RCIN PORTB.3, 1, WV
COUNT PORTB.3, 1, WV
COUNT 3, 1, WV
POT PORTB.0, 100, BV
BUTTON PORTB.3, 0, 255, 10, WS, 1, pressed
pressed:
DONE = 1
test_done:
GOTO test_done

' The bus statements on a device the 12-bit core shares its pins with: they
' compile on the 12-bit core too, where their library routines are still
' to come.
' sim: device 16F84 16F505
' sim: cycles 100000
' sim: expect DONE = 1
DEVICE 16F84
DECLARE SDA_PIN PORTB.4
DECLARE SCL_PIN PORTB.5
DIM VALUE AS BYTE
DIM DONE AS BYTE
DIM BUF[2] AS BYTE
DONE = 0
VALUE = $A5
SHOUT PORTB.0, PORTB.1, MSBFIRST, [VALUE\5]
OWRITE PORTB.2, 0, [VALUE, STR BUF\2]
BUSOUT $A0, 0, [VALUE]
DONE = 1
test_done:
GOTO test_done

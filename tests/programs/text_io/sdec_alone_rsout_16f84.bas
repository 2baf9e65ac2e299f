' RSOUT of SDEC items with nothing else in the program that uses the
' library's work registers: a WORD, a BYTE and a constant.
' sim: device 16F84
' sim: mhz 4
' sim: cycles 600000
' sim: usart tx=porta1 baud=9600
' sim: expect_usart "-536 32767 -32768|-1 127|-12"
DEVICE 16F84
XTAL 4
DECLARE RSOUT_PIN PORTA.1
DECLARE RSOUT_MODE TRUE
DIM W AS WORD
DIM B AS BYTE
W = 65000
RSOUT SDEC W
W = 32767
RSOUT " ", SDEC W
W = 32768
RSOUT " ", SDEC W
B = 255
RSOUT "|", SDEC B
B = 127
RSOUT " ", SDEC B
RSOUT "|", SDEC -12
test_done:
STOP

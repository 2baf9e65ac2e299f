' RSOUT at 9600 baud on a 20 MHz crystal, true levels on PORTC.1, with a
' pace of 300 microseconds after every byte: HEX and BIN items and text.
' sim: device 16F877A 18F452
' sim: mhz 20
' sim: cycles 3000000
' sim: usart tx=portc1 baud=9600
' sim: expect_usart "AB 1010 -7F|ok"
DEVICE 16F877A
XTAL 20
DECLARE RSOUT_PIN PORTC.1
DECLARE RSOUT_MODE TRUE
DECLARE RSOUT_PACE 300
DIM W AS WORD
DIM B AS BYTE
W = $AB : B = 129
RSOUT HEX W, " ", BIN4 10, " ", SHEX B, "|ok"
test_done:
STOP

' SET_OSCCAL with a value: the word at the top of memory loads it into W,
' the first word at address 0 stores it in OSCCAL.
' sim: device 16F505
' sim: expect OSCCAL = 0x40
' sim: expect TRISB = 0xFF
' sim: expect TRISC = 0xFF
' sim: expect OPTION_REG = 0xFF
DEVICE 16F505
SET_OSCCAL $40
test_done:
STOP

' PRINT on an alphanumeric LCD with an 8-bit bus on PORTD and one line:
' the bytes the display takes, from the writes to PORTD: the initialising
' 0x33 three times, function set 48 (8-bit, one line), 12 and 6, then the
' text; 254 then 1 clears the display (a command), then 'k'.
' sim: device 18F452
' sim: mhz 20
' sim: cycles 500000
' sim: log PORTD
' sim: expect_writes PORTD = 0x33 0x33 0x33 48 12 6 'O' 1 'k'
DEVICE 18F452
XTAL 20
DECLARE LCD_INTERFACE 8
DECLARE LCD_DTPORT PORTD
DECLARE LCD_LINES 1
PRINT "O", 254, 1, "k"
test_done:
STOP

' RSOUT's decimal items in the forms the 12-bit core has (DEC of a byte or
' a word, the "@" prefix), then an expression's character after a number:
' the converter returns to the program. The 12-bit parts wait for the
' division routine.
' sim: device 16F877A 16F505 12C508
' sim: mhz 4
' sim: cycles 300000
' sim: usart tx=portb0 baud=9600 invert
' sim: expect_usart "0 65535 100 65|1234B"
DEVICE 16F877A
XTAL 4
DIM B AS BYTE
DIM W AS WORD
LOW PORTB.0 : DELAYMS 2
B = 65 : W = 1234
RSOUT DEC 0, " ", DEC 65535, " ", DEC 100, " ", DEC B, "|", @W, B + 1
test_done:
STOP

' RSOUT's 12-bit form beside the 14-bit one, default pin PORTB.0 (GP0 on
' the 12C508) at inverted levels: quoted text with a repeated letter,
' constants, a BYTE, the low byte of a WORD, a BIT, array elements with a
' constant and a computed index, expressions and a value function.
' sim: device 16F877A 16F505 12C508
' sim: mhz 4
' sim: cycles 200000
' sim: usart tx=portb0 baud=9600 invert
' sim: expect_usart "Hoop!A|B|\x01|zy|~|E|@7"
DEVICE 16F877A
XTAL 4
DIM B AS BYTE
DIM W AS WORD
DIM T AS BIT
DIM A[2] AS BYTE
' The line idles low before the first start bit reaches the receiver.
LOW PORTB.0 : DELAYMS 2
B = "A" : W = 322 : T = 1
A[0] = "y" : A[1] = "z"
RSOUT "Hoop!", B, "|", W, 124, T, "|", A[1], A[B - 65], "|", 255 - B - 64, "|"
RSOUT B + 4, "|", DCD 6, "7"
test_done:
STOP

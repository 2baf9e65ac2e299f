' RANDOM on the 12-bit core steps a 16-bit shift register kept in PP0H:PP0:
' the old value shifted up with bit 15 ^ bit 4 ^ bit 2 ^ bit 1 entering
' bit 0; a zero value becomes 1 first.
' sim: device 12C508 16F505
' sim: expect16 R1 = 2
' sim: expect16 R2 = 5
' sim: expect16 R3 = 1
' sim: expect16 R4 = 0x24
' sim: expect16 R5 = 0x0049
DEVICE 12C508
DIM R1 AS WORD
DIM R2 AS WORD
DIM R3 AS WORD
DIM R4 AS WORD
DIM R5 AS WORD
@ clrf PP0
@ clrf PP0H
R1 = RANDOM
R2 = RANDOM
@ clrf PP0
@ movlw 128
@ movwf PP0H
R3 = RANDOM
@ movlw 18
@ movwf PP0
@ clrf PP0H
R4 = RANDOM
RANDOM R5
test_done:
STOP

' A macro of in-line assembler with nothing in it, called: the assembler
' is never given an empty macro body.
' sim: device 16F84 18F452 12C508 16F505
' sim: cycles 2000
' sim: expect FINISHED = 1
DEVICE 16F84
DIM FINISHED AS BYTE
ASM
NOTHING macro
 endm
 NOTHING
ENDASM
FINISHED = 1
END

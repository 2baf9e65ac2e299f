' A macro of in-line assembler with nothing in it, called: the assembler
' is never given an empty macro body.
' sim: device 16F84
' sim: cycles 2000
' sim: expect DONE = 1
DEVICE 16F84
DIM DONE AS BYTE
ASM
NOTHING macro
 endm
 NOTHING
ENDASM
DONE = 1
END

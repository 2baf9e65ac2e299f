' sim: expect_fail
' sim: expect_error "Library routine m@py is not supported yet on 12-bit core devices"
' A routine the 12-bit library does not write yet is an error of the
' compile, not a symbol the assembler misses.
DEVICE 12C508
DIM A AS WORD
DIM B AS WORD
A = 300
B = A * 7
STOP

' sim: expect_fail
' sim: expect_error "The 12-bit library routine abs@w is not available yet"
' A routine the 12-bit library does not write yet is an error of the
' compile, not a symbol the assembler misses.
DEVICE 12C508
DIM A AS WORD
DIM B AS WORD
A = 300
B = ABS A
STOP

' sim: expect_fail
' sim: expect_error "Error at Line [8]"
' sim: expect_error "ADIN command not available on 12-bit core devices"
' A routine the 12-bit library does not have is an error at the statement's
' line, not a symbol the assembler misses: there is no 12-bit A/D routine.
DEVICE 16F506
DIM A AS BYTE
A = ADIN 0
STOP

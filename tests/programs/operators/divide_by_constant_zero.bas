' A divisor that is the constant 0 is a compile-time error, for "/" and
' for "//", also where the dividend is a constant.
' sim: device 16F84 18F452 12C508 16F505
' sim: expect_fail
' sim: expect_error "Line [13]"
' sim: expect_error "Line [14]"
' sim: expect_error "Line [15]"
' sim: expect_error "Division by Zero error"
DEVICE 16F84
DIM A AS BYTE
DIM W AS WORD
A = 5
W = A / 0
A = W // 0 + A
W = 7 / 0 + A
A = A / 1

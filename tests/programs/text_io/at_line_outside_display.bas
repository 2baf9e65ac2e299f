' AT with a constant line that no display has is refused when compiled.
' sim: expect_fail
' sim: expect_error "Invalid LCD line 5. 1 to 4 only"
DEVICE 16F877A
PRINT AT 5, 1, "x"

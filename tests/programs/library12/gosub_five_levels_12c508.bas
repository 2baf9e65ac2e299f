' sim: expect_fail
' sim: expect_error "Line [9]"
' sim: expect_error "GOSUB nests deeper than the 4 levels of the 12-bit core's return stack"
' Five GOSUB levels that the program text shows need a fifth entry of the
' 12-bit RAM stack: an error at the outermost GOSUB. Four levels (from
' level2 on) fit.
DEVICE 12C508
DIM X AS BYTE
GOSUB level1
GOSUB level2
STOP
level1:
GOSUB level2
RETURN
level2:
X = 1
GOSUB level3
RETURN
level3:
GOSUB level4
loop3:
RETURN
level4:
GOSUB level5
RETURN
level5:
X = 5
RETURN

' A GOSUB subroutine takes no hardware stack level: inside two nested
' ones, DIG (which calls the division, two levels deep) and SIN (which
' calls its table) still return to their caller.
' sim: device 12C508 16F505 16F877A
' sim: cycles 50000
' sim: expect DG = 3
' sim: expect SN = 127
' sim: expect STEPS = 3
DEVICE 12C508
DIM W AS WORD
DIM N AS BYTE
DIM DG AS BYTE
DIM SN AS BYTE
DIM STEPS AS BYTE
STEPS = 0
W = 4321
N = 2
GOSUB outer
STEPS = STEPS + 1
test_done:
STOP
outer:
STEPS = STEPS + 1
GOSUB inner
RETURN
inner:
DG = W DIG N
SN = SIN 64
STEPS = STEPS + 1
RETURN

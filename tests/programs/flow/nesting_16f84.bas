' GOSUB within GOSUB within GOSUB, each RETURN back to its own caller;
' GOTO over code, CALL of a subroutine by label and by bracketed text;
' POKE into numbered addresses in the one bank. TRAIL keeps the order.
' sim: device 16F84 18F452
' sim: expect TRAIL#0 = 1
' sim: expect TRAIL#1 = 2
' sim: expect TRAIL#2 = 3
' sim: expect TRAIL#3 = 43
' sim: expect TRAIL#4 = 6
' sim: expect TRAIL#5 = 7
' sim: expect TRAIL#6 = 8
' sim: expect TRAIL#7 = 47
' sim: expect TRAIL#8 = 48
' sim: expect TRAIL#9 = 0
' sim: expect NX = 9
' sim: expect FAR2 = 77
' sim: expect FAR1 = 9
DEVICE 16F84
DIM TRAIL[10] AS BYTE
DIM NX AS BYTE
DIM FAR2 AS BYTE AT $40
DIM FAR1 AS BYTE AT $41
NX = 0
TRAIL[9] = 0
TRAIL[NX] = 1 : NX = NX + 1
GOSUB LEVEL1
TRAIL[NX] = 8 : NX = NX + 1
GOTO OVER
TRAIL[NX] = 99 : NX = NX + 1
OVER:
CALL LEVEL3
CALL (LEVEL3)
POKE $40, 77
POKE $41, NX
test_done:
STOP

LEVEL1:
TRAIL[NX] = 2 : NX = NX + 1
GOSUB LEVEL2
TRAIL[NX] = 7 : NX = NX + 1
RETURN

LEVEL2:
TRAIL[NX] = 3 : NX = NX + 1
GOSUB LEVEL3
TRAIL[NX] = 6 : NX = NX + 1
RETURN

LEVEL3:
TRAIL[NX] = NX + 40 : NX = NX + 1
RETURN

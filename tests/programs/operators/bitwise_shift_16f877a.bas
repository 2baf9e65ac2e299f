' "&", "|", "^", "<<", ">>" and REV in assignments, with operands in all
' four RAM banks of the 16F877A: constants above 16 bits, shifts by counts
' in variables into every width, logical right shifts of DWORDs with the
' top bit set, and bit reversals of 8, 16 and 32 bits, and of more bits
' than the value has, where zeros enter.
' sim: device 16F877A 18F452
' sim: cycles 50000
' sim: expect QB1 = 4
' sim: expect QB2 = 58
' sim: expect16 QW1 = 48895
' sim: expect32 QD1 = 305528575
' sim: expect32 QD2 = 65280
' sim: expect32 QD3 = 1193046
' sim: expect16 QW2 = 9029
' sim: expect16 QW3 = 3152
' sim: expect QB3 = 190
' sim: expect32 QD4 = 610839792
' sim: expect16 QW4 = 63357
' sim: expect QB4 = 163
' sim: expect32 QD5 = 510274632
' sim: expect16 QW5 = 1280
' sim: expect32 QD6 = 8388608
' sim: expect16 QW6 = 30672
' sim: expect32 QD7 = 1781286912
' sim: expect32 D2 = 134217728
' sim: expect FLAGS = 1
DEVICE 16F877A
DIM QB1 AS BYTE
DIM QB2 AS BYTE
DIM QB3 AS BYTE
DIM QB4 AS BYTE
DIM QW1 AS WORD
DIM QW2 AS WORD
DIM QW3 AS WORD
DIM QW4 AS WORD
DIM QW5 AS WORD
DIM QW6 AS WORD
DIM QD1 AS DWORD
DIM QD2 AS DWORD
DIM QD3 AS DWORD
DIM QD4 AS DWORD
DIM QD5 AS DWORD
DIM QD6 AS DWORD
DIM QD7 AS DWORD
DIM FLAGS AS BYTE
DIM F1 AS FLAGS.0
DIM B1 AS BYTE AT $A0
DIM B2 AS BYTE AT $A1
DIM W1 AS WORD AT $A2
DIM D1 AS DWORD AT $110
DIM D2 AS DWORD AT $114
DIM N AS BYTE AT $190
B1 = $C5
B2 = $3C
W1 = $BEEF
D1 = $12345678
D2 = $80000000
N = 8
FLAGS = 0
QB1 = B1 & B2
QB2 = B1 ^ 255
QW1 = B2 | W1
QD1 = D1 ^ 65536 | W1
QD2 = 255 << N
QD3 = D1 >> N
QW2 = D1 >> 12
QW3 = B1 << 4
QB3 = W1 >> N
QD4 = D1 << 1
QW4 = W1 REV 16
QB4 = B1 REV 8
QD5 = D1 REV 32
QW6 = W1 REV 20
QD7 = D1 REV 40
QW5 = B1 & 15 << N
QD6 = D2 >> N
D2 = D2 >> 4
F1 = B1 >> 2
test_done:
STOP

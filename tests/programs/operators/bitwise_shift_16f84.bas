' "|", "^", "<<", ">>" and REV on the 16F84 (one RAM bank): constants that
' keep their upper bytes in a DWORD, a DWORD narrowed to a WORD, shifts by
' constant and variable counts that keep every bit the destination holds.
' sim: device 16F84 18F452
' sim: cycles 30000
' sim: expect32 QD1 = 65665
' sim: expect32 QD2 = 16777345
' sim: expect16 QW1 = 4661
' sim: expect32 QD3 = 152698880
' sim: expect QB1 = 15
' sim: expect16 QW2 = 2
' sim: expect32 QD4 = 503316480
' sim: expect16 QW3 = 1032
' sim: expect FLAGS = 4
DEVICE 16F84
DIM B AS BYTE
DIM N AS BYTE
DIM C AS BYTE
DIM W AS WORD
DIM D AS DWORD
DIM QB1 AS BYTE
DIM QW1 AS WORD
DIM QW2 AS WORD
DIM QW3 AS WORD
DIM QD1 AS DWORD
DIM QD2 AS DWORD
DIM QD3 AS DWORD
DIM QD4 AS DWORD
DIM FLAGS AS BYTE
DIM F2 AS FLAGS.2
B = $81
W = $1234
D = $F0000001
N = 3
C = 4
FLAGS = 0
QD1 = B | 65536
QD2 = B ^ 16777216
QW1 = D ^ W
QD3 = W << 15
QB1 = D >> 28
QW2 = W REV C
QD4 = D >> N
F2 = W >> 4
QW3 = B << N
test_done:
STOP

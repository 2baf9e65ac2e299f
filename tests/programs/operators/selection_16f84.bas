' MAX, MIN and DIG on the 16F84: unsigned 16-bit comparisons whose whole
' result reaches a WORD or DWORD, and decimal digits of a WORD.
' sim: device 16F84 18F452
' sim: cycles 30000
' sim: expect16 QW1 = 300
' sim: expect32 QD1 = 300
' sim: expect QB1 = 129
' sim: expect16 QW2 = 65535
' sim: expect QB2 = 4
' sim: expect QB3 = 0
' sim: expect32 QD2 = 6
DEVICE 16F84
DIM B AS BYTE
DIM W AS WORD
DIM QB1 AS BYTE
DIM QB2 AS BYTE
DIM QB3 AS BYTE
DIM QW1 AS WORD
DIM QW2 AS WORD
DIM QD1 AS DWORD
DIM QD2 AS DWORD
B = 129
W = 4660
QW1 = B MAX 300
QD1 = B MAX 300
QB1 = W MIN B
QW2 = 65535 MAX B
QB2 = W DIG 3
QB3 = W DIG 0
QD2 = W DIG 1
test_done:
STOP

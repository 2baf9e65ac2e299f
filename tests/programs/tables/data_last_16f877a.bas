' A DATA table that is the program's last statement: the jump over it lands
' at the end of the program, which runs and assembles.
' sim: device 16F877A 18F452
' sim: cycles 3000
' sim: expect B1 = 7
' sim: expect16 W1 = 300
DEVICE 16F877A
DIM B1 AS BYTE
DIM W1 AS WORD
B1 = 7
W1 = 300
DATA 5, 300

' ABS, MAX and MIN of bytes and words, in the forms the 12-bit core has;
' the 12-bit parts wait for the negation and compare routines.
' sim: device 16F877A 16F505 12C508
' sim: expect A1 = 56
' sim: expect16 A2 = 500
' sim: expect M1 = 7
' sim: expect M2 = 5
' sim: expect16 M3 = 301
DEVICE 16F877A
DIM B AS BYTE
DIM W AS WORD
DIM A1 AS BYTE
DIM A2 AS WORD
DIM M1 AS BYTE
DIM M2 AS BYTE
DIM M3 AS WORD
B = 200 : W = 65036
A1 = ABS B
A2 = ABS W
B = 5
M1 = B MAX 7
M2 = B MIN 7
W = 300
M3 = W MAX 301
test_done:
STOP

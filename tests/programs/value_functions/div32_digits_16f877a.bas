' DIV32 of the product that the multiplication before it leaves, by divisors
' of every kind; DIG of bytes, words, constants and expressions (255 makes
' 256 divisions: 0).
' sim: device 16F877A 18F452
' sim: expect16 Q1 = 777
' sim: expect16 Q2 = 30000
' sim: expect16 Q3 = 2431
' sim: expect16 Q4 = 2429
' sim: expect16 Q5 = 60000
' sim: expect16 Q6 = 3000
' sim: expect H1 = 5
' sim: expect H2 = 1
' sim: expect H3 = 0
' sim: expect H4 = 6
' sim: expect H5 = 3
' sim: expect H6 = 3
' sim: expect H7 = 0
DEVICE 16F877A
DIM A AS WORD AT $A0
DIM B AS WORD AT $120
DIM P AS WORD AT $1A0
DIM DV AS BYTE AT $A2
DIM WD AS WORD AT $122
DIM DD AS DWORD AT $1A2
DIM Q1 AS WORD
DIM Q2 AS WORD AT $A4
DIM Q3 AS WORD AT $124
DIM Q4 AS WORD AT $1A6
DIM Q5 AS WORD
DIM Q6 AS WORD AT $A6
DIM N AS BYTE AT $128
DIM V AS WORD AT $1A8
DIM H1 AS BYTE
DIM H2 AS BYTE AT $A8
DIM H3 AS BYTE AT $129
DIM H4 AS BYTE AT $1AA
DIM H5 AS BYTE
DIM H6 AS BYTE AT $A9
DIM H7 AS BYTE AT $12A
A = 100
B = 70
P = A * B
Q1 = DIV32 9
A = 1000
B = 3000
P = A * B
Q2 = DIV32 100
P = A * B
WD = 1234
Q3 = DIV32 WD
P = A * B
DD = 1234
Q4 = DIV32 DD + 1
P = A * B
DV = 50
Q5 = DIV32 DV
P = A * B
Q6 = DIV32 1000
V = 12345
N = 4
H1 = DIG V, 0
H2 = DIG V, N
H3 = DIG V, 5
H4 = DIG 65432, 4
DV = 236
H5 = DIG DV, 1
H6 = DIG V + 1, N - 2
H7 = DIG 1234, 255
test_done:
END

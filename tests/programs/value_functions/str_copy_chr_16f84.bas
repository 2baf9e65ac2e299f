' STR copies a BYTE array and CHR$ writes a signed decimal and a
' hexadecimal with its prefix into BYTE arrays on a part with one RAM bank.
' sim: device 16F84 18F452
' sim: expect DST#0 = 'p'
' sim: expect DST#1 = 'i'
' sim: expect DST#2 = 'c'
' sim: expect DST#3 = '!'
' sim: expect NUM#0 = '-'
' sim: expect NUM#1 = '3'
' sim: expect NUM#2 = '0'
' sim: expect NUM#3 = '0'
' sim: expect NUM#4 = '0'
' sim: expect NUM#5 = '0'
' sim: expect NUM#6 = 0
' sim: expect HX#0 = '$'
' sim: expect HX#1 = '0'
' sim: expect HX#2 = '0'
' sim: expect HX#3 = 'A'
' sim: expect HX#4 = 'B'
' sim: expect HX#5 = 0
DEVICE 16F84
DIM SRC[3] AS BYTE
DIM DST[4] AS BYTE
DIM NUM[7] AS BYTE
DIM HX[6] AS BYTE
DIM SW AS WORD
DIM B AS BYTE
STR SRC = "pic"
STR DST = "????"
STR DST = STR SRC\3
DST#3 = "!"
SW = -30000
STR NUM = CHR$(SDEC SW)
B = 171
STR HX = CHR$(IHEX4 B)
test_done:
END

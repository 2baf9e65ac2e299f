' STR copies a BYTE array into another (the whole destination, or a given
' length); CHR$ writes numbers as text into a BYTE array, ended by a zero
' byte, in banks 0 to 3. Above address 255 a decimal conversion keeps
' writing there although its divisions clear IRP, and leaves IRP clear:
' an element read through FSR below 256 afterwards finds its own byte.
' sim: device 16F877A 18F452
' sim: expect DST#0 = 'k'
' sim: expect DST#1 = 'e'
' sim: expect DST#2 = 's'
' sim: expect DST#3 = 't'
' sim: expect DST#4 = 'r'
' sim: expect DST#5 = 'a'
' sim: expect DST#6 = 0
' sim: expect CUT#0 = 'k'
' sim: expect CUT#1 = 'e'
' sim: expect CUT#2 = 's'
' sim: expect CUT#3 = 'x'
' sim: expect NUM#0 = '1'
' sim: expect NUM#1 = '2'
' sim: expect NUM#2 = '3'
' sim: expect NUM#3 = '4'
' sim: expect NUM#4 = '5'
' sim: expect NUM#5 = 0
' sim: expect TXT#0 = '$'
' sim: expect TXT#1 = 'F'
' sim: expect TXT#2 = 'E'
' sim: expect TXT#3 = 0
' sim: expect SGN#0 = '-'
' sim: expect SGN#1 = '1'
' sim: expect SGN#2 = '2'
' sim: expect SGN#3 = '3'
' sim: expect SGN#4 = 0
' sim: expect BTX#0 = '0'
' sim: expect BTX#1 = '1'
' sim: expect BTX#2 = '0'
' sim: expect BTX#3 = '1'
' sim: expect BTX#4 = 0
' sim: expect BTX#5 = 'z'
' sim: expect LNG#0 = '4'
' sim: expect LNG#1 = '2'
' sim: expect LNG#2 = '9'
' sim: expect LNG#9 = '5'
' sim: expect LNG#10 = 0
' sim: expect GOT = 'e'
DEVICE 16F877A
DIM SRC[6] AS BYTE AT $110
DIM DST[7] AS BYTE AT $A0
DIM CUT[4] AS BYTE AT $1A0
DIM NUM[8] AS BYTE AT $A8
DIM TXT[8] AS BYTE AT $1A8
DIM SGN[6] AS BYTE AT $118
DIM BTX[6] AS BYTE
DIM LNG[12] AS BYTE AT $B0
DIM W AS WORD AT $120
DIM SW AS WORD AT $1B8
DIM B AS BYTE AT $C0
DIM D AS DWORD
DIM I AS BYTE
DIM GOT AS BYTE
STR SRC = "kestra"
STR DST = 1, 2, 3, 4, 5, 6, 7
DST#6 = 0
STR DST = STR SRC\6
STR CUT = "wxyx"
STR CUT = STR SRC\3
STR NUM = "zzzzzzzz"
W = 12345
STR NUM = CHR$(DEC W)
B = 254
STR TXT = CHR$(IHEX B)
SW = -123
STR SGN = "zzzzzz"
STR SGN = CHR$(SDEC SW)
I = 1
GOT = DST[I]
B = 5
STR BTX = "zzzzzz"
STR BTX = CHR$(BIN4 B)
D = 4294967295
STR LNG = CHR$(DEC D)
test_done:
END

' STR fills a BYTE array in bank 2 from a string literal (a run of one
' character loaded once, an apostrophe), single values of each kind (their
' low byte), a floating constant cut to its integer part, in consecutive
' elements; a second STR starts again at element 0.
' sim: device 16F877A 18F452
' sim: expect TXT#0 = 'H'
' sim: expect TXT#1 = 'e'
' sim: expect TXT#2 = 'l'
' sim: expect TXT#3 = 'l'
' sim: expect TXT#4 = 39
' sim: expect TXT#5 = 200
' sim: expect TXT#6 = 65
' sim: expect TXT#7 = 0x34
' sim: expect TXT#8 = 2
' sim: expect TXT#9 = 1
' sim: expect MSG#0 = 'o'
' sim: expect MSG#1 = 'k'
' sim: expect MSG#2 = 0xEF
DEVICE 16F877A
DIM TXT[10] AS BYTE AT $110
DIM MSG[3] AS BYTE AT $A4
DIM X AS BYTE AT $A0
DIM W AS WORD AT $190
DIM D AS DWORD AT $A1
DIM FLG AS BYTE
DIM T AS FLG.4
X = 200
W = 4660
D = 3735928559
FLG = 16
STR TXT = "Hell'", X, 65, W, 2.9, T
STR MSG = "ok", D
test_done:
END

' DATA of bytes, words, double words, a float and a string read into each
' kind; RESTORE to an entry; READ as a value with an index; a second DATA
' statement continues the table. On the 16-bit core each statement's bytes
' are even: DB pads an odd line.
' sim: device 16F877A 16F84 18F452
' sim: expect B1 = 1
' sim: expect16 W1 = 300
' sim: expect32 D1 = 65536
' sim: expect B2 = 251
' sim: expect16 W2 = 65236
' sim: expect B3 = 'A'
' sim: expect B4 = 'B'
' sim: expect B5 = 7
' sim: expect B6 = 44
' sim: expect32 FG = 0x00002080
' sim: expect FLG = 1
' sim: expect B7 = 212
' sim: expect B8 = 44
' sim: expect16 W3 = 300
DEVICE 16F877A
DIM B1 AS BYTE
DIM B2 AS BYTE
DIM B3 AS BYTE
DIM B4 AS BYTE
DIM B5 AS BYTE
DIM B6 AS BYTE
DIM B7 AS BYTE
DIM W1 AS WORD
DIM W2 AS WORD
DIM D1 AS DWORD
DIM FG AS FLOAT
DIM FLG AS BYTE
DIM AR[4] AS BYTE
DIM WA[3] AS WORD
DIM B8 AS BYTE
DIM W3 AS WORD
DIM IX AS BYTE
DIM T1 AS FLG.0
DATA 1, 300, 65536, 0
DATA -5, -300, "AB", 7
DATA 2.5
B1 = 0
READ B1
READ W1
READ D1
READ B6
READ B2
READ W2
READ B3
READ B4
READ B5
READ FG
RESTORE 1
READ B6
RESTORE
READ T1
B7 = READ 10 - 1
IF FG = 2.5 THEN IX = 2
RESTORE 1
READ AR[IX]
RESTORE 1
READ WA[IX - 1]
B8 = AR[2]
W3 = WA[1]
test_done:
END

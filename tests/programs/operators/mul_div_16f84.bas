' "*", "**", "*/", "/" and "//" on the 16F84 (one RAM bank): BYTE, WORD,
' DWORD and BIT operands, constant shortcuts and routines, and run-time
' division by 0 (a quotient of all ones, the dividend as the remainder).
' sim: device 16F84 18F452
' sim: cycles 300000
' sim: expect16 QW1 = 6989
' sim: expect16 QW2 = 60000
' sim: expect16 QW3 = 65535
' sim: expect16 QW4 = 1
' sim: expect16 QW5 = 4
' sim: expect QB1 = 60
' sim: expect QB2 = 255
' sim: expect QB3 = 13
' sim: expect QB4 = 8
' sim: expect32 QD1 = 3600000000
' sim: expect32 QD2 = 4294967295
' sim: expect32 QD3 = 60000
DEVICE 16F84
DIM A AS BYTE
DIM ZB AS BYTE
DIM FLAGS AS BYTE
DIM F0 AS FLAGS.0
DIM WA AS WORD
DIM WB AS WORD
DIM ZW AS WORD
DIM DWA AS DWORD
DIM ZD AS DWORD
DIM QW1 AS WORD
DIM QW2 AS WORD
DIM QW3 AS WORD
DIM QW4 AS WORD
DIM QW5 AS WORD
DIM QB1 AS BYTE
DIM QB2 AS BYTE
DIM QB3 AS BYTE
DIM QB4 AS BYTE
DIM QD1 AS DWORD
DIM QD2 AS DWORD
DIM QD3 AS DWORD
A = 13
ZB = 0
FLAGS = 1
WA = 60000
WB = 7
ZW = 0
DWA = 60000
ZD = 0
QW1 = WA * 3 / WB
QW2 = WA * F0
QW3 = WB / ZW
QW4 = WA / 32768 * F0
QW5 = WA ** 5
QB1 = A * 300
QB2 = A / ZB
QB3 = A // ZB
QB4 = WA // 4096 / 332
QD1 = DWA * WA
QD2 = DWA / ZD
QD3 = DWA // ZD

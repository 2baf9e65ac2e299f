' "*", "**", "*/", "/" and "//" in assignments on the 16F877A, with the
' operands in banks 0 to 3: chains through temporaries, constants at the
' byte and word boundaries, BIT operands, DWORD routines, a divisor of 0
' at run time (a quotient of all ones, the dividend as the remainder), a
' DWORD divisor above 65535, and "**" into a DWORD whose upper word holds
' an operand.
' sim: device 16F877A 18F452
' sim: cycles 400000
' sim: expect16 QW1 = 42855
' sim: expect16 QW2 = 44320
' sim: expect16 QW3 = 255
' sim: expect16 QW4 = 65535
' sim: expect16 QW5 = 1000
' sim: expect16 QW6 = 57763
' sim: expect16 QW7 = 36000
' sim: expect16 QW8 = 0
' sim: expect QB1 = 3
' sim: expect QB2 = 255
' sim: expect QB3 = 200
' sim: expect QB4 = 1
' sim: expect QB5 = 0
' sim: expect QB6 = 11
' sim: expect32 QD1 = 4294836225
' sim: expect32 QD2 = 4294901759
' sim: expect32 QD3 = 57920
' sim: expect32 QD4 = 327
' sim: expect32 QD5 = 1
' sim: expect32 QD6 = 4
DEVICE 16F877A
DIM A AS BYTE
DIM ZB AS BYTE
DIM C3 AS BYTE
DIM FLAGS AS BYTE
DIM F0 AS FLAGS.0
DIM WA AS WORD AT $A0
DIM WB AS WORD AT $A2
DIM ZW AS WORD AT $A4
DIM QW1 AS WORD AT $A6
DIM QW2 AS WORD AT $A8
DIM QW3 AS WORD AT $AA
DIM QW4 AS WORD AT $AC
DIM QW5 AS WORD AT $AE
DIM QW6 AS WORD AT $B0
DIM QW7 AS WORD AT $B2
DIM QW8 AS WORD AT $B4
DIM DWA AS DWORD AT $110
DIM DWB AS DWORD AT $114
DIM ZD AS DWORD AT $118
DIM QD1 AS DWORD AT $11C
DIM QD2 AS DWORD AT $120
DIM QD3 AS DWORD AT $124
DIM QD4 AS DWORD AT $128
DIM QD5 AS DWORD AT $12C
DIM QD6 AS DWORD AT $130
DIM QB1 AS BYTE AT $190
DIM QB2 AS BYTE AT $191
DIM QB3 AS BYTE AT $192
DIM QB4 AS BYTE AT $193
DIM QB5 AS BYTE AT $194
DIM QB6 AS BYTE AT $195
A = 200
ZB = 0
C3 = 3
FLAGS = 1
WA = 60000
WB = 7
ZW = 0
DWA = 65535
DWB = 65536
ZD = 0
QW1 = WA / WB * 5
QW2 = WA ** WA / 4 * 8
QW3 = WA / 256 * 1 // 256 + 21
QW4 = WA / ZW
QW5 = 1000 // ZW
QW6 = A * 300 */ 5000
QW7 = WA * F0 // 48000 * 3
QW8 = A / DWB
QB1 = C3 * 257
QB2 = A / ZB
QB3 = A // ZB
QB4 = 65541 // A // 10
QB5 = A / 65538
QB6 = F0 * 7 + A // 7
QD1 = DWA * DWA
QD2 = DWA / ZD * 65537
QD3 = 123456 // DWB
QD4 = DWB / A
QD5 = 70000 / WA
QD6 = 2621440000
QD6 = QD6.HIGHWORD ** WB

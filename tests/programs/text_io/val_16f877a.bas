' VAL of texts in BYTE arrays: blanks and a minus sign before the digits,
' hexadecimal with an upper-case and a lower-case letter, binary ended by a
' 2, a minus sign after the digits, and a text without digits that ends at
' its 0 byte although digits follow in RAM. One array lies in bank 2: IRP
' is clear again afterwards for an array in bank 0.
' sim: device 16F877A 18F452
' sim: mhz 4
' sim: cycles 100000
' sim: expect32 D1 = -123
' sim: expect16 W2 = 31
' sim: expect B3 = 1
' sim: expect B4 = 5
' sim: expect16 W5 = 12
' sim: expect B6 = 0
' sim: expect B7 = 'f'
DEVICE 16F877A
XTAL 4
DIM T1[8] AS BYTE
DIM T2[4] AS BYTE AT $120
DIM T3[3] AS BYTE
DIM T4[5] AS BYTE
DIM T5[4] AS BYTE
DIM T6[4] AS BYTE
DIM D1 AS DWORD
DIM W2 AS WORD
DIM W5 AS WORD
DIM B3 AS BYTE
DIM B4 AS BYTE
DIM B6 AS BYTE
DIM B7 AS BYTE
DIM I AS BYTE
T1[0] = " " : T1[1] = " " : T1[2] = "-" : T1[3] = "1" : T1[4] = "2" : T1[5] = "3" : T1[6] = 0
T2[0] = "1" : T2[1] = "F" : T2[2] = " " : T2[3] = 0
T3[0] = "1" : T3[1] = "f" : T3[2] = 0
T4[0] = "1" : T4[1] = "0" : T4[2] = "1" : T4[3] = "2" : T4[4] = 0
T5[0] = "1" : T5[1] = "2" : T5[2] = "-" : T5[3] = 0
T6[0] = "a" : T6[1] = "b" : T6[2] = 0 : T6[3] = "9"
D1 = 0 + VAL(T1, DEC)
W2 = 0 + VAL(T2, HEX)
I = 1
B7 = T3[I]
B3 = 0 + VAL(T3, HEX)
B4 = 0 + VAL(T4, BIN)
W5 = 0 + VAL(T5, DEC)
B6 = 0 + VAL(T6, DEC)
test_done:
STOP

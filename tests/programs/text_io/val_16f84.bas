' VAL on the 16F84: a negative decimal after blanks into a DWORD and a
' binary text into a WORD.
' sim: device 16F84 18F452
' sim: mhz 4
' sim: cycles 50000
' sim: expect32 D1 = -123
' sim: expect16 W2 = 5
DEVICE 16F84
XTAL 4
DIM T1[7] AS BYTE
DIM T2[5] AS BYTE
DIM D1 AS DWORD
DIM W2 AS WORD
T1[0] = " " : T1[1] = " " : T1[2] = "-" : T1[3] = "1" : T1[4] = "2" : T1[5] = "3" : T1[6] = 0
T2[0] = "1" : T2[1] = "0" : T2[2] = "1" : T2[3] = "2" : T2[4] = 0
D1 = 0 + VAL(T1, DEC)
W2 = 0 + VAL(T2, BIN)
test_done:
STOP

' EEPROM data and ID locations placed after the program by ORG lines of
' in-line assembler, the data read back with EREAD.
' sim: device 16F628A 16F877A
' sim: cycles 20000
' sim: expect B1 = 17
' sim: expect B2 = 34
' sim: expect B3 = 'K'
' sim: expect B4 = 99
DEVICE 16F628A
DIM B1 AS BYTE
DIM B2 AS BYTE
DIM B3 AS BYTE
DIM B4 AS BYTE
B1 = EREAD 0
B2 = EREAD 1
B3 = EREAD 2
B4 = EREAD 3
STOP
@ ORG 0x2100
@ DE 17, 34, "K"
@ DE 99
@ ORG 0x2000
@ DW 1, 2, 3, 4

' EDATA bytes placed in the EEPROM and read back with EREAD; EWRITE then
' EREAD of a BYTE, WORD, DWORD and FLOAT up to the EEPROM's last byte,
' and a string.
' sim: device 16F877A 18F452
' sim: cycles 400000
' sim: expect B1 = 1
' sim: expect B2 = 44
' sim: expect B3 = 1
' sim: expect16 W1 = 65531
' sim: expect B4 = 'H'
' sim: expect16 W2 = 1234
' sim: expect32 D1 = 305419896
' sim: expect32 F1 = 0x00002080
' sim: expect B5 = 'i'
' sim: expect B6 = 77
DEVICE 16F877A
DIM B1 AS BYTE
DIM B2 AS BYTE
DIM B3 AS BYTE
DIM B4 AS BYTE
DIM B5 AS BYTE
DIM B6 AS BYTE
DIM W1 AS WORD
DIM W2 AS WORD
DIM D1 AS DWORD
DIM F1 AS FLOAT
DIM F2 AS FLOAT
DIM A AS BYTE
EDATA 1, 300
EDATA WORD -5, "Hi", 0
B1 = EREAD 0
B2 = EREAD 1
B3 = EREAD 2
W1 = EREAD 3
A = 5
B4 = EREAD A
F2 = 2.5
W2 = 1234
D1 = 305419896
EWRITE 245, [W2, D1, F2, 77]
W2 = 0
D1 = 0
W2 = EREAD 245
D1 = EREAD 247
F1 = EREAD 251 - 0
B6 = EREAD 255 - 0
B5 = EREAD A + 1
test_done:
END

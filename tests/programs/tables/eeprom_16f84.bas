' The EEPROM of a device whose EEADR lies in bank 0 and EECON1 in bank 1:
' EDATA read back, EWRITE of a WORD and a FLOAT then EREAD, up to its last
' byte.
' sim: device 16F84 16F877A
' sim: cycles 300000
' sim: expect B1 = 44
' sim: expect16 W1 = 65531
' sim: expect32 F1 = 0x00002080
' sim: expect B2 = 7
DEVICE 16F84
DIM B1 AS BYTE
DIM B2 AS BYTE
DIM W1 AS WORD
DIM W2 AS WORD
DIM F1 AS FLOAT
DIM F2 AS FLOAT
EDATA 1, 300, WORD -5
B1 = EREAD 1
W2 = EREAD 3
F2 = 2.5
EWRITE 57, [W2, F2, 7]
W1 = EREAD 57
F1 = EREAD 59
B2 = EREAD 63
test_done:
END

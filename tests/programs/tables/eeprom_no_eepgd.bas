' EEPROM on parts whose EECON1 reaches data memory only (no EEPGD bit):
' EWRITE of a WORD and a byte, then EREAD, up to the last byte.
' sim: device 16F677 16F687
' sim: cycles 300000
' sim: expect16 W1 = 4660
' sim: expect B1 = 7
' sim: expect B2 = 201
DEVICE 16F677
DIM B1 AS BYTE
DIM B2 AS BYTE
DIM W1 AS WORD
DIM W2 AS WORD
W2 = $1234
EWRITE 10, [W2, 7]
EWRITE 255, [201]
W1 = EREAD 10
B1 = EREAD 12
B2 = EREAD 255
test_done:
END

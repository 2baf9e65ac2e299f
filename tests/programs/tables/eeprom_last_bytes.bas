' Reads and writes that end on the last byte of a 256-byte EEPROM, by a
' number, a named constant and a constant expression: a WORD on 254/255,
' a DWORD on 252 to 255 (its top half then overwritten by the WORD), a
' byte on 255; none wraps onto address 0.
' sim: device 16F877A 18F452
' sim: cycles 400000
' sim: expect16 W2 = 4660
' sim: expect32 D2 = 0x1234CDEF
' sim: expect B2 = 200
' sim: expect B0 = 7
DEVICE 16F877A
LAST CON 255
DIM B0 AS BYTE
DIM B2 AS BYTE
DIM W1 AS WORD
DIM W2 AS WORD
DIM D1 AS DWORD
DIM D2 AS DWORD
EWRITE 0, [7]
D1 = $89ABCDEF
EWRITE LAST - 3, [D1]
W1 = $1234
EWRITE 254, [W1]
D2 = EREAD 252
W2 = EREAD LAST - 1
EWRITE LAST, [200]
B2 = EREAD LAST
B0 = EREAD 0
test_done:
END

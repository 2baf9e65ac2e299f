' EEPROM data and ID locations placed after the program by an ASM block
' and ORG lines, the data read back with EREAD, to the EEPROM's last byte
' (256 bytes). gpsim loads EEPROM bytes from the HEX in pairs: each DE
' line places an even count from an even address.
' sim: device 18F452
' sim: cycles 20000
' sim: expect B1 = 17
' sim: expect B2 = 34
' sim: expect B3 = 'K'
' sim: expect B4 = 99
DEVICE 18F452
DIM B1 AS BYTE
DIM B2 AS BYTE
DIM B3 AS BYTE
DIM B4 AS BYTE
B1 = EREAD 0
B2 = EREAD 1
B3 = EREAD 2
B4 = EREAD 255
STOP
ASM
ORG 0xF00000
 DE 17, 34, "K", 0
ENDASM
@ ORG 0xF000FE
@ DE 98, 99
@ ORG 0x200000
@ DB 1, 2

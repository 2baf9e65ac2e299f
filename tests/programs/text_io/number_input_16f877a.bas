' The number parsers through HSERIN: characters before the digits skipped,
' the one after them consumed; a digit count stops before the next digit;
' upper-case hexadecimal letters only; 32-bit parsers for DWORDs and long
' counts; destinations in banks 1 to 3.
' sim: device 16F877A 18F452
' sim: mhz 4
' sim: cycles 200000
' sim: send rx=portc7 baud=9600 at=2ms "x7y12345,1F 1f1012 12--70000.DEADBEEF1111000011110000;"
' sim: expect _A = 7
' sim: expect _B = 12
' sim: expect16 _W = 345
' sim: expect _H = 31
' sim: expect H2 = 1
' sim: expect _N = 5
' sim: expect _M = 12
' sim: expect32 _D = -70000
' sim: expect32 D2 = 0xDEADBEEF
' sim: expect16 W3 = 0xF0F0
DEVICE 16F877A
XTAL 4
DECLARE HSERIAL_TXSTA $24
DECLARE HSERIAL_BAUD 9600
DIM A AS BYTE
DIM B AS BYTE AT $A0
DIM W AS WORD AT $120
DIM H AS BYTE AT $1A0
DIM H2 AS BYTE
DIM N AS BYTE
DIM M AS BYTE
DIM D AS DWORD AT $C0
DIM D2 AS DWORD AT $130
DIM W3 AS WORD AT $1B0
HSERIN [DEC A, DEC2 B, DEC W, HEX H, HEX H2, BIN N, DEC M, DEC D, HEX8 D2, BIN16 W3]
test_done:
STOP

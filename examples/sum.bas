' Adds up a few numbers on a 16F877A and shows the low byte on PORTB.
' sim: device 16F877A
' sim: cycles 5000
' sim: expect16 TOTAL = 1300
' sim: expect32 BIG = 70000
' sim: expect PORTB = 20
DEVICE 16F877A
XTAL 4

DIM FIRST AS BYTE
DIM SECOND AS WORD
DIM TOTAL AS WORD
DIM BIG AS DWORD

TRISB = 0
FIRST = 200
SECOND = 1100
TOTAL = FIRST + SECOND
BIG = TOTAL + 68700
PORTB = TOTAL - 1280
END

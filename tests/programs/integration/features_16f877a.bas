' Several statements together, as a user writes them: an array filled in a
' FOR loop, IF/ELSE, serial output of numbers, DWORD and FLOAT arithmetic,
' a WHILE loop. (gpsim drives TX only from an output pin: TRISC.6 cleared.)
' sim: device 16F877A 18F452
' sim: mhz 20
' sim: cycles 3000000
' sim: usart tx=portc6 baud=9600
' sim: expect_usart "TOTAL=135\r\n19285 0087\r\n"
' sim: expect16 TOTAL = 0
DEVICE 16F877A
XTAL 20
HSERIAL_BAUD 9600
DIM I AS BYTE
TRISC.6 = 0
PORTC.6 = 1
DIM TOTAL AS WORD
DIM D AS DWORD
DIM F AS FLOAT
DIM A[10] AS BYTE
TOTAL = 0
FOR I = 0 TO 9
  A[I] = I * 3
  TOTAL = TOTAL + A[I]
NEXT
IF TOTAL > 100 AND TOTAL < 200 THEN
  HSEROUT ["TOTAL=", DEC TOTAL, 13, 10]
ELSE
  HSEROUT ["BAD", 13, 10]
ENDIF
D = TOTAL * 1000 / 7
F = TOTAL
F = F / 3.0
HSEROUT [DEC D, " ", HEX4 TOTAL, 13, 10]
WHILE I > 0
  I = I - 1
  TOTAL = TOTAL >> 1
WEND
test_done:
STOP

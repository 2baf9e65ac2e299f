' SEROUT on a pin given by its number (9 is PORTC.1) at 9600 baud, true
' levels, a pace of 1 ms: STR of an array within bank 2 and of one that runs
' from bank 0 into bank 1, number items, text and a raw value.
' sim: device 16F877A 18F452
' sim: mhz 4
' sim: cycles 2000000
' sim: usart tx=portc1 baud=9600
' sim: expect_usart "abcdefghabcdefghabcdefghabcdefghabcdefghabcdefghabcdefghabcdefghabcdefghabcdefgh|xy|65535 -2 !"
DEVICE 16F877A
XTAL 4
DIM PAD[40] AS BYTE
DIM SPAN[80] AS BYTE
DIM NEAR[3] AS BYTE AT $110
DIM PIN AS BYTE
DIM W AS WORD
DIM I AS BYTE
DIM C AS BYTE
I = 0 : C = "a"
again:
SPAN[I] = C
C = C + 1
IF C > "h" THEN C = "a"
I = I + 1
IF I < 80 THEN GOTO again
NEAR[0] = "x" : NEAR[1] = "y" : NEAR[2] = "z"
W = 65535
PIN = 9
HIGH PORTC.1 : DELAYMS 2
SEROUT PIN, 84, 1, [STR SPAN, "|", STR NEAR\2, "|", DEC W, " ", SHEX -2, " ", 33]
test_done:
STOP

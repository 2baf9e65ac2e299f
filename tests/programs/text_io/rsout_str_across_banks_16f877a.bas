' STR of an array that runs from bank 0 into bank 1 through RSOUT
' (mb@strout), true levels on PORTB.1.
' sim: device 16F877A
' sim: mhz 4
' sim: cycles 1000000
' sim: usart tx=portb1 baud=9600
' sim: expect_usart "abcdefghabcdefghabcdefghabcdefghabcdefghabcdefghabcdefghabcdefghabcdefghabcdefghabcdefghab|abc"
DEVICE 16F877A
XTAL 4
DECLARE RSOUT_PIN PORTB.1
DECLARE RSOUT_MODE TRUE
DIM SPAN[90] AS BYTE
DIM I AS BYTE
DIM C AS BYTE
I = 0 : C = "a"
again:
SPAN[I] = C
C = C + 1
IF C > "h" THEN C = "a"
I = I + 1
IF I < 90 THEN GOTO again
HIGH PORTB.1 : DELAYMS 2
RSOUT STR SPAN, "|", STR SPAN\3
test_done:
STOP

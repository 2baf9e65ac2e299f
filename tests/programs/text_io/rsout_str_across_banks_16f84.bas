' STR of an array in the 16F84's one bank through RSOUT, true levels on
' PORTA.1; rsout_str_across_banks_16f877a.bas runs it across two banks.
' sim: device 16F84
' sim: mhz 4
' sim: cycles 1000000
' sim: usart tx=porta1 baud=9600
' sim: expect_usart "abcdefghabcdefghabcdefghabcdefgh|abc"
DEVICE 16F84
XTAL 4
DECLARE RSOUT_PIN PORTA.1
DECLARE RSOUT_MODE TRUE
DIM SPAN[32] AS BYTE
DIM I AS BYTE
DIM C AS BYTE
I = 0 : C = "a"
again:
SPAN[I] = C
C = C + 1
IF C > "h" THEN C = "a"
I = I + 1
IF I < 32 THEN GOTO again
HIGH PORTA.1 : DELAYMS 2
RSOUT STR SPAN, "|", STR SPAN\3
test_done:
STOP

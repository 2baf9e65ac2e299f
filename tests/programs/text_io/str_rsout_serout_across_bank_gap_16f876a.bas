' RSOUT STR and SEROUT STR of an array that steps over the gap between
' banks 2 and 3 (BUF from $15D, its last 11 elements from $190 on).
' sim: device 16F876A
' sim: mhz 4
' sim: cycles 600000
' sim: usart tx=portc1 baud=9600
' sim: expect_usart "0123456789:;<=>?@ABCDEFGHIJKLM|0123456789:;<=>?@ABCDEFGHIJKLM|"
DEVICE 16F876A
XTAL 4
DECLARE RSOUT_PIN PORTC.1
DECLARE RSOUT_MODE TRUE
DECLARE SERIAL_BAUD 9600
DIM A1[60] AS BYTE
DIM A2[80] AS BYTE
DIM A3[98] AS BYTE
DIM BUF[30] AS BYTE
DIM I AS BYTE
FOR I = 0 TO 29
  BUF[I] = "0" + I
NEXT
RSOUT STR BUF\30, "|"
SEROUT PORTC.1, 84, [STR BUF\30, "|"]
test_done:
STOP

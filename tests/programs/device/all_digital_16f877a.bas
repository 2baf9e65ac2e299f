' ALL_DIGITAL on a device with comparators and an A/D converter sets both
' CMCON and ADCON1: 0 with OFF, 7 with ON.
' sim: device 16F877A
' sim: cycles 2000
' sim: expect C0 = 0
' sim: expect A0 = 0
' sim: expect C1 = 7
' sim: expect A1 = 7
DEVICE 16F877A
DIM C0 AS BYTE
DIM A0 AS BYTE
DIM C1 AS BYTE
DIM A1 AS BYTE
ALL_DIGITAL = OFF
C0 = CMCON
A0 = ADCON1
ALL_DIGITAL = ON
C1 = CMCON
A1 = ADCON1
test_done:
STOP

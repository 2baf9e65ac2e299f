' CSTR sends a zero-ended CDATA string from program memory; an empty one
' sends nothing.
' sim: device 16F877A 18F452
' sim: mhz 4
' sim: cycles 200000
' sim: usart tx=portc6 baud=9600
' sim: expect_usart "It's ok|"
DEVICE 16F877A
XTAL 4
DECLARE HSERIAL_TXSTA $24
DECLARE HSERIAL_BAUD 9600
GOTO start
MSG:
CDATA "It's ok", 0
EMPTY:
CDATA 0
start:
TRISC.6 = 0 : PORTC.6 = 1
HRSOUT CSTR MSG, CSTR EMPTY, "|"
test_done:
END

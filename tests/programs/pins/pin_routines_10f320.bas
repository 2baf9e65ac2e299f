' The library's pin routines on the 10F320, whose TRISA lies one above
' PORTA (128 above it the part has nothing): HIGH and LOW of a variable
' pin, PULSOUT of a pin number and of a port bit make each pin an output
' and drive it. The port and direction register are copied after each;
' PULSOUT inverts its pin and puts it back.
' sim: device 10F320
' sim: cycles 4000
' sim: log PORTA
' sim: expect_writes PORTA = 1 1 5 1 0 1
' sim: expect T1 = 0x0E
' sim: expect L1 = 0x01
' sim: expect T2 = 0x0C
' sim: expect L2 = 0x01
' sim: expect T3 = 0x08
' sim: expect L3 = 0x01
' sim: expect T4 = 0x08
' sim: expect L4 = 0x01
DEVICE 10F320
DIM PIN AS BYTE
DIM T1 AS BYTE
DIM L1 AS BYTE
DIM T2 AS BYTE
DIM L2 AS BYTE
DIM T3 AS BYTE
DIM L3 AS BYTE
DIM T4 AS BYTE
DIM L4 AS BYTE
PIN = 0
HIGH PIN
T1 = TRISA : L1 = LATA
PIN = 1
LOW PIN
T2 = TRISA : L2 = LATA
PULSOUT PORTA.2, 5
T3 = TRISA : L3 = LATA
PIN = 0
PULSOUT PIN, 5
T4 = TRISA : L4 = LATA
test_done:
GOTO test_done

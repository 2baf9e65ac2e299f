' CLEAR alone zeroes the 16F84's RAM from its first byte to its last.
' sim: device 16F84 18F452
' sim: cycles 20000
' sim: expect V0 = 0
' sim: expect V1 = 0
' sim: expect V2 = 0
' sim: expect FINISHED = 0xA5
DEVICE 16F84
DIM V0 AS BYTE AT $0C
DIM V1 AS BYTE AT $30
DIM V2 AS BYTE AT $4F
DIM FINISHED AS BYTE AT $20
V0 = $55
V1 = $55
V2 = $55
CLEAR
FINISHED = $A5
test_done:
STOP

' CLEAR alone zeroes the general-purpose RAM of all four banks, first and
' last bytes included.
' sim: device 16F877A 18F452
' sim: cycles 20000
' sim: expect V0 = 0
' sim: expect V1 = 0
' sim: expect V2 = 0
' sim: expect V3 = 0
' sim: expect V4 = 0
' sim: expect V5 = 0
' sim: expect FINISHED = 0xA5
DEVICE 16F877A
DIM V0 AS BYTE AT $7E
DIM V1 AS BYTE AT $A0
DIM V2 AS BYTE AT $EF
DIM V3 AS BYTE AT $110
DIM V4 AS BYTE AT $190
DIM V5 AS BYTE AT $1EF
DIM FINISHED AS BYTE
V0 = $55
V1 = $55
V2 = $55
V3 = $55
V4 = $55
V5 = $55
CLEAR
FINISHED = $A5
test_done:
STOP

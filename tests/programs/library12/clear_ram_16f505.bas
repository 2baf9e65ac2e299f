' CLEAR alone zeroes the 16F505's four general-purpose blocks, one in each
' RAM bank.
' sim: device 16F505
' sim: expect V0 = 0
' sim: expect V1 = 0
' sim: expect V2 = 0
' sim: expect V3 = 0
' sim: expect DONE = 0xA5
DEVICE 16F505
DIM V0 AS BYTE AT $10
DIM V1 AS BYTE AT $30
DIM V2 AS BYTE AT $5F
DIM V3 AS BYTE AT $70
DIM DONE AS BYTE AT $0F
V0 = $55
V1 = $55
V2 = $55
V3 = $55
CLEAR
DONE = $A5
test_done:
STOP

' CLEAR alone zeroes the 12C508's general-purpose block from 16 to 31 and
' leaves the system variables below it.
' sim: device 12C508
' sim: expect V0 = 0
' sim: expect V1 = 0
' sim: expect DONE = 0xA5
' sim: expect TRISB = 0xFF
DEVICE 12C508
DIM V0 AS BYTE AT $10
DIM V1 AS BYTE AT $1F
DIM DONE AS BYTE AT $0F
V0 = $55
V1 = $55
CLEAR
DONE = $A5
test_done:
STOP

' BSTART, BUSACK and BSTOP alone: BUSACK brings in the read block that
' holds bus@ack, so the program assembles and runs without a BUSIN.
' sim: device 12C508 16F505 16F877A 18F452
' sim: expect REACHED = 1
DEVICE 12C508
DIM REACHED AS BYTE
REACHED = 0
BSTART
BUSACK
BSTOP
REACHED = 1
test_done:
STOP

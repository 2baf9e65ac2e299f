' NCD, SQR and DCD on the 12-bit core beside the 14- and 16-bit ones: the
' byte and word entries of each, from variables and constants.
' sim: device 16F877A 18F452 16F505 12C508
' sim: expect N1 = 8
' sim: expect N2 = 16
' sim: expect N3 = 1
' sim: expect S1 = 255
' sim: expect S2 = 14
' sim: expect S3 = 15
' sim: expect16 C1 = 512
DEVICE 16F877A
DIM B AS BYTE
DIM W AS WORD
DIM N1 AS BYTE
DIM N2 AS BYTE
DIM N3 AS BYTE
DIM S1 AS BYTE
DIM S2 AS BYTE
DIM S3 AS BYTE
DIM C1 AS WORD
B = 128 : W = 65535
N1 = NCD B
N2 = NCD W
W = 1
N3 = NCD W
W = 65535
S1 = SQR W
S2 = SQR 200
B = 255
S3 = SQR B
B = 9
C1 = DCD B
test_done:
STOP

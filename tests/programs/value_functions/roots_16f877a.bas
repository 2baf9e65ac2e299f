' NCD, SQR and DCD over their edge values, from bytes, words, constants,
' bits and expressions, into BYTE, WORD and DWORD destinations spread over
' the banks; the one-byte results of NCD and SQR widen with zeros.
' sim: device 16F877A 18F452
' sim: expect N1 = 0
' sim: expect N2 = 8
' sim: expect N3 = 16
' sim: expect16 N4 = 9
' sim: expect32 N5 = 16
' sim: expect N6 = 1
' sim: expect S1 = 255
' sim: expect S2 = 6
' sim: expect S3 = 7
' sim: expect S4 = 14
' sim: expect16 S5 = 100
' sim: expect32 S6 = 255
' sim: expect S7 = 100
' sim: expect16 C1 = 32768
' sim: expect16 C2 = 2
' sim: expect C3 = 8
' sim: expect C4 = 1
' sim: expect16 C5 = 2
' sim: expect32 C6 = 512
DEVICE 16F877A
DIM B1 AS BYTE AT $A0
DIM B3 AS BYTE AT $120
DIM W1 AS WORD AT $1A0
DIM W2 AS WORD AT $A2
DIM FLG AS BYTE AT $122
DIM T1 AS FLG.2
DIM T2 AS FLG.5
DIM N1 AS BYTE
DIM N2 AS BYTE AT $1A2
DIM N3 AS BYTE AT $A4
DIM N4 AS WORD AT $124
DIM N5 AS DWORD AT $1A4
DIM N6 AS BYTE
DIM S1 AS BYTE AT $A6
DIM S2 AS BYTE AT $126
DIM S3 AS BYTE AT $1A8
DIM S4 AS BYTE
DIM S5 AS WORD AT $A8
DIM S6 AS DWORD AT $128
DIM S7 AS BYTE AT $1AA
DIM C1 AS WORD
DIM C2 AS WORD AT $AA
DIM C3 AS BYTE AT $12C
DIM C4 AS BYTE AT $1AC
DIM C5 AS WORD
DIM C6 AS DWORD AT $AC
B1 = 200
B3 = 3
W1 = 65535
W2 = 10000
FLG = 32
N1 = NCD 0
N2 = NCD B1
N3 = NCD W1
N4 = NCD 300
N5 = NCD W1
N6 = NCD T2
S1 = SQR 65535
S2 = SQR 48
S3 = SQR 49
S4 = SQR B1
S5 = SQR W2
S6 = SQR W1
S7 = SQR W2 + 24
C1 = DCD 15
C2 = DCD 17
C3 = DCD B3
C4 = DCD T1
C5 = DCD T2
C6 = DCD 9
test_done:
END

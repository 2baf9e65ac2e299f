' SWAP, SET and CLEAR on the 16F84, FLOAT operands among them.
' sim: device 16F84 18F452
' sim: cycles 20000
' sim: expect32 F1 = 0x00002080
' sim: expect32 F2 = 0x0000407F
' sim: expect32 F3 = 0x0000009E
' sim: expect B1 = 0xCD
' sim: expect16 W1 = 0x0012
' sim: expect32 D1 = 0x0000FFFF
' sim: expect16 W2 = 0x5678
' sim: expect R1 = 0xFC
' sim: expect B2 = 0x01
' sim: expect16 S2 = 65535
' sim: expect32 C3 = 0
' sim: expect SL = 255
DEVICE 16F84
DIM F1 AS FLOAT
DIM F2 AS FLOAT
DIM F3 AS FLOAT
DIM B1 AS BYTE
DIM W1 AS WORD
DIM D1 AS DWORD
DIM W2 AS WORD
DIM B2 AS BYTE
DIM FB AS BIT
DIM R1 AS BYTE
DIM S2 AS WORD
DIM C3 AS DWORD
DIM SL AS BYTE AT $40
F1 = 1.5
F2 = 2.5
SWAP F1, F2
SET F3
B1 = $12
W1 = $ABCD
SWAP B1, W1
D1 = $12345678
W2 = $FFFF
SWAP W2, D1
B2 = $FE
FB = 1
SWAP FB, B2
R1 = $FF
R1.0 = FB
R1.1 = FB
SET S2
C3 = $10000
CLEAR C3
SET 64
test_done:
STOP

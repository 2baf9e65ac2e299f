' SWAP between every pair of kinds with the operands in different banks,
' bits in one 128-byte block and in two, and SET and CLEAR of every kind,
' a RAM location named by its address among them.
' sim: device 16F877A 18F452
' sim: cycles 20000
' sim: expect _A = 200
' sim: expect BB = 10
' sim: expect16 W1 = 0x0056
' sim: expect B2 = 0x34
' sim: expect32 D1 = 0x0000ABCD
' sim: expect16 W2 = 0x3344
' sim: expect32 D2 = 0xA0B0C0D0
' sim: expect32 D3 = 0x01020304
' sim: expect B3 = 0
' sim: expect16 W3 = 1
' sim: expect R1 = 0x02
' sim: expect R2 = 0x00
' sim: expect BX = 0x01
' sim: expect BY = 0x28
' sim: expect BQ = 0x00
' sim: expect S1 = 255
' sim: expect16 S2 = 65535
' sim: expect32 S3 = 2147483647
' sim: expect SL = 255
' sim: expect C1 = 0
' sim: expect16 C2 = 0
' sim: expect32 C3 = 0
' sim: expect CL = 0
' sim: expect R3 = 0x01
' sim: expect R4 = 0x00
DEVICE 16F877A
DIM A AS BYTE AT $A0
DIM BB AS BYTE AT $110
DIM W1 AS WORD AT $190
DIM B2 AS BYTE
DIM D1 AS DWORD AT $112
DIM W2 AS WORD AT $A2
DIM D2 AS DWORD AT $194
DIM D3 AS DWORD
DIM B3 AS BYTE AT $A4
DIM W3 AS WORD AT $116
DIM F1 AS BIT
DIM F2 AS BIT
DIM F3 AS BIT
DIM R1 AS BYTE
DIM R2 AS BYTE
DIM BX AS BYTE AT $A6
DIM BY AS BYTE AT $118
DIM BQ AS BYTE AT $A7
DIM S1 AS BYTE AT $198
DIM S2 AS WORD AT $A8
DIM S3 AS DWORD AT $11A
DIM SL AS BYTE AT $1A8
DIM C1 AS BYTE AT $199
DIM C2 AS WORD AT $AA
DIM C3 AS DWORD AT $11E
DIM CL AS BYTE AT $1A9
DIM R3 AS BYTE
DIM R4 AS BYTE
A = 10
BB = 200
SWAP A, BB
W1 = $1234
B2 = $56
SWAP W1, B2
D1 = $11223344
W2 = $ABCD
SWAP D1, W2
D2 = $01020304
D3 = $A0B0C0D0
SWAP D3, D2
B3 = 7
F1 = 0
SWAP B3, F1
W3 = $0102
F2 = 1
SWAP F2, W3
' F1 = 1, F2 = 0: one holder byte, one block
SWAP F1, F2
R1 = 0
R2 = 0
R1.1 = F2
R2.0 = F1
' bits of bank 1 and bank 2
BX = $08
BY = $20
SWAP BX.3, BY.3
' bits of one block, in two bytes
BQ = $20
SWAP BQ.5, BX.0
F3 = 1
SET F3
R3.0 = F3
CLEAR F3
R4.0 = F3
SET S1
SET S2
SET S3
SET 424
C1 = 9
C2 = 9
C3 = 9
CL = 9
CLEAR C1
CLEAR C2
CLEAR C3
CLEAR 425
test_done:
STOP

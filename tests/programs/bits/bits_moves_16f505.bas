' The bit commands, the in-line move statements, SWAP, SET and CLEAR on
' the 12-bit core, with their variables in banks 1, 2 and 3 and the code
' on both pages of the 16F505 (the library calls reach back to the first).
' sim: device 16F505
' sim: cycles 50000
' sim: expect R1 = 0x2C
' sim: expect R2 = 0x59
' sim: expect16 R3 = 0x0002
' sim: expect16 R4 = 0x0005
' sim: expect R7 = 0xAC
' sim: expect R8 = 0x59
' sim: expect16 R10 = 0x0200
' sim: expect R12 = 0xF8
' sim: expect R13 = 0xFD
' sim: expect16 R14 = 0x1000
' sim: expect R15 = 0xFE
' sim: expect R17 = 1
' sim: expect R18 = 1
' sim: expect R19 = 0
' sim: expect R20 = 1
' sim: expect R21 = 0
' sim: expect16 R22 = 0x0800
' sim: expect R23 = 0xF7
' sim: expect16 R24 = 0x0010
' sim: expect M1 = 200
' sim: expect16 M2 = 200
' sim: expect M3 = 5
' sim: expect M4 = 1
' sim: expect M5 = 86
' sim: expect16 M6 = 4660
' sim: expect16 M7 = 4660
' sim: expect M8 = 0x34
' sim: expect M9 = 1
' sim: expect S1 = 200
' sim: expect S2 = 10
' sim: expect16 S3 = 0x0056
' sim: expect S4 = 0x34
' sim: expect S5 = 0
' sim: expect S6 = 0x03
' sim: expect S7 = 0x28
' sim: expect C1 = 255
' sim: expect16 C2 = 65535
' sim: expect C3 = 0
' sim: expect16 C4 = 0
' sim: expect C5 = 0x01
' sim: expect16 WV = 0x00FF
DEVICE 16F505
DIM BV AS BYTE AT $30
DIM WV AS WORD AT $50
DIM R1 AS BYTE AT $70
DIM R2 AS BYTE AT $71
DIM R3 AS WORD AT $72
DIM R4 AS WORD AT $74
DIM R7 AS BYTE AT $76
DIM R8 AS BYTE AT $77
DIM R10 AS WORD AT $78
DIM R12 AS BYTE AT $7A
DIM R13 AS BYTE AT $7B
DIM R14 AS WORD AT $7C
DIM R15 AS BYTE AT $7E
DIM R17 AS BYTE AT $7F
DIM R18 AS BYTE AT $31
DIM R19 AS BYTE AT $32
DIM R20 AS BYTE AT $33
DIM R21 AS BYTE AT $34
DIM R22 AS WORD AT $35
DIM R23 AS BYTE AT $37
DIM R24 AS WORD AT $38
DIM M1 AS BYTE AT $3A
DIM M2 AS WORD AT $52
DIM M3 AS BYTE AT $54
DIM M4 AS BYTE AT $3B
DIM M5 AS BYTE AT $55
DIM M6 AS WORD AT $56
DIM M7 AS WORD AT $3C
DIM M8 AS BYTE AT $58
DIM M9 AS BYTE AT $3E
DIM S1 AS BYTE AT $3F
DIM S2 AS BYTE AT $59
DIM S3 AS WORD AT $5A
DIM S4 AS BYTE AT $5C
DIM S5 AS BYTE AT $5D
DIM S6 AS BYTE AT $5E
DIM S7 AS BYTE AT $5F
DIM C1 AS BYTE
DIM C2 AS WORD
DIM C3 AS BYTE
DIM C4 AS WORD
DIM C5 AS BYTE
DIM IX AS BYTE
DIM XV AS BYTE
DIM F0 AS BIT
DIM F1 AS BIT
DIM F2 AS BIT
XV = 2
F0 = 0
F1 = 1
BV = %10010110
ROL BV, CLEAR
R1 = BV
ROL BV, SET
R2 = BV
WV = $8001
ROL WV, 0
R3 = WV
ROL WV, 1
R4 = WV
ROR BV, F1
R7 = BV
ROL BV, XV + 1
R8 = BV
WV = 0
IX = 9
SETBIT WV, IX
R10 = WV
BV = $F0
IX = 31
SETBIT BV, IX - 31 + 3
R12 = BV
BV = $FF
CLEARBIT BV, F1
R13 = BV
WV = 0
LOADBIT WV, 12, XV + 1
R14 = WV
BV = $FF
LOADBIT BV, 0, F0
R15 = BV
GOTO second_page
@ org 600
second_page:
WV = $0200
R17 = 0 + GETBIT(WV, 9)
IX = 13
R18 = 0 + GETBIT(WV, IX - 4)
R19 = 0 + GETBIT(WV, IX)
BV = 8
R20 = 0 + GETBIT(BV, 3 + 0)
R21 = 0 + GETBIT(BV, F1)
WV = 0
IX = 11
LOADBIT WV, IX, 1
R22 = WV
BV = $FF
IX = 3
LOADBIT BV, IX, F0
R23 = BV
SETBIT WV, IX + 1
CLEARBIT WV, IX + 8
R24 = WV
' The in-line move statements.
NUM_BYTE 200, M1
BYTE_WORD M1, M2
NUM_BYTE 0, M3
BIT_BIT M1, 3, M3, 0
NUM_BIT 1, M3, 2
BYTE_BIT M3, M4, 0
NUM_WREG 86
WREG_BYTE M5
NUM_WORD 4660, M6
WORD_WORD M6, M7
WORD_BYTE M6, M8
BIT_BYTE M3, 2, M9
' SWAP between banks.
S1 = 10
S2 = 200
SWAP S1, S2
S3 = $1234
S4 = $56
SWAP S3, S4
S5 = 7
F2 = 0
SWAP S5, F2
S6 = $02
S7 = $29
SWAP S6.0, S7.0
' SET and CLEAR.
C1 = 9
SET C1
C2 = 9
SET C2
C3 = 9
CLEAR C3
C4 = 9
CLEAR C4
F2 = 0
SET F2
C5.0 = F2
' WV's low byte, by its address.
SET 80
test_done:
STOP

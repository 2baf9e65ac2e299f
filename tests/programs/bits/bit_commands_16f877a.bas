' ROL, ROR, SETBIT, CLEARBIT, LOADBIT and GETBIT with the variables in
' banks 1, 2 and 3 and the bit numbers in bank 0: constant bit numbers,
' bit numbers in BYTE and BIT variables and expressions, and the carry
' given by SET, CLEAR, constants, variables, BITs and expressions.
' sim: device 16F877A 18F452
' sim: cycles 20000
' sim: expect R1 = 0x2C
' sim: expect R2 = 0x59
' sim: expect16 R3 = 0x0002
' sim: expect16 R4 = 0x0005
' sim: expect32 R5 = 0xC0000000
' sim: expect32 R6 = 0x60000000
' sim: expect R7 = 0xAC
' sim: expect R8 = 0x59
' sim: expect32 R9 = 0x00100000
' sim: expect16 R10 = 0x0200
' sim: expect32 R11 = 0x7FFFFFFF
' sim: expect R12 = 0xF8
' sim: expect R13 = 0xFD
' sim: expect16 R14 = 0x1000
' sim: expect R15 = 0xFE
' sim: expect32 R16 = 0x7FFFFFE0
' sim: expect R17 = 1
' sim: expect R18 = 1
' sim: expect R19 = 0
' sim: expect R20 = 1
' sim: expect R21 = 0
' sim: expect32 R22 = 0x00020000
' sim: expect R23 = 0xF7
DEVICE 16F877A
DIM B AS BYTE AT $A0
DIM WW AS WORD AT $110
DIM D AS DWORD AT $190
DIM I AS BYTE
DIM X AS BYTE
DIM F0 AS BIT
DIM F1 AS BIT
DIM R1 AS BYTE
DIM R2 AS BYTE
DIM R3 AS WORD
DIM R4 AS WORD
DIM R5 AS DWORD
DIM R6 AS DWORD
DIM R7 AS BYTE
DIM R8 AS BYTE
DIM R9 AS DWORD
DIM R10 AS WORD
DIM R11 AS DWORD
DIM R12 AS BYTE
DIM R13 AS BYTE
DIM R14 AS WORD
DIM R15 AS BYTE
DIM R16 AS DWORD
DIM R17 AS BYTE
DIM R18 AS BYTE
DIM R19 AS BYTE
DIM R20 AS BYTE
DIM R21 AS BYTE
DIM R22 AS DWORD
DIM R23 AS BYTE
X = 2
F0 = 0
F1 = 1
B = %10010110
ROL B, CLEAR
R1 = B
ROL B, SET
R2 = B
WW = $8001
ROL WW, 0
R3 = WW
ROL WW, 1
R4 = WW
D = $80000001
ROR D, SET
R5 = D
ROR D, X
R6 = D
ROR B, F1
R7 = B
ROL B, X + 1
R8 = B
D = 0
SETBIT D, 20
R9 = D
WW = 0
I = 9
SETBIT WW, I
R10 = WW
D = $FFFFFFFF
I = 31
CLEARBIT D, I
R11 = D
B = $F0
SETBIT B, I - 31 + 3
R12 = B
B = $FF
CLEARBIT B, F1
R13 = B
WW = 0
LOADBIT WW, 12, X + 1
R14 = WW
B = $FF
LOADBIT B, 0, F0
R15 = B
D = $7FFFFFFF
LOADBIT D, 4, 0
LOADBIT D, 3, X
LOADBIT D, 2, F0
LOADBIT D, 1, WW
LOADBIT D, 0, B
R16 = D
WW = $0200
R17 = 0 + GETBIT(WW, 9)
I = 29
R18 = 0 + GETBIT(D, I)
R19 = 0 + GETBIT(D, I + 2)
B = 8
R20 = 0 + GETBIT(B, 3 + 0)
R21 = 0 + GETBIT(B, F1)
D = 0
I = 17
LOADBIT D, I, 1
R22 = D
B = $FF
I = 3
LOADBIT B, I, F0
R23 = B
test_done:
STOP

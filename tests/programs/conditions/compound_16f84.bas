' Compound conditions on the 16F84: AND binding more tightly than OR and
' XOR, NOT on its own factor, bare operands tested against 0, negative and
' named constants, character constants, expressions and BIT operands, in
' IF, WHILE and UNTIL. Each result records which way its condition went.
' sim: device 16F84 18F452 16F505
' sim: cycles 200000
' sim: expect R1 = 1
' sim: expect R2 = 0
' sim: expect R3 = 1
' sim: expect R4 = 2
' sim: expect R5 = 0
' sim: expect R6 = 1
' sim: expect R7 = 1
' sim: expect R8 = 5
' sim: expect R9 = 1
' sim: expect R10 = 3
' sim: expect R11 = 3
' sim: expect R12 = 3
' sim: expect R13 = 1
' sim: expect R14 = 3
' sim: expect R15 = 1
' sim: expect AV = 15
' sim: expect BV = 10
DEVICE 16F84
DIM AV AS BYTE
DIM BV AS BYTE
DIM NEGB AS BYTE
DIM W AS WORD
DIM FLAGS AS BYTE
DIM F0 AS FLAGS.0
DIM F1 AS FLAGS.1
DIM R1 AS BYTE
DIM R2 AS BYTE
DIM R3 AS BYTE
DIM R4 AS BYTE
DIM R5 AS BYTE
DIM R6 AS BYTE
DIM R7 AS BYTE
DIM R8 AS BYTE
DIM R9 AS BYTE
DIM R10 AS BYTE
DIM R11 AS BYTE
DIM R12 AS BYTE
DIM R13 AS BYTE
DIM R14 AS BYTE
DIM R15 AS BYTE
SYMBOL LIMIT = 50
SYMBOL MINUS5 = -5
AV = 10
BV = 20
NEGB = 251
W = 300
FLAGS = 1
IF AV = 10 AND BV = 20 THEN R1 = 1
IF AV = 10 AND BV = 21 THEN R2 = 1
IF AV = 11 OR BV = 20 THEN R3 = 1
IF AV = 10 XOR BV = 20 THEN R4 = 1
IF AV = 10 XOR BV = 21 THEN R4 = R4 + 2
IF AV = 1 AND NOT BV = 2 THEN R5 = 1
IF AV = 10 AND NOT BV = 2 THEN R6 = 1
IF NOT AV = 10 XOR BV = 20 THEN R7 = 1
IF F0 THEN R8 = 1
IF F1 THEN R8 = R8 + 2
IF NOT F1 THEN R8 = R8 + 4
IF W THEN R9 = 1
IF AV = LIMIT OR AV < LIMIT THEN R10 = 1
IF AV = -5 OR BV < LIMIT THEN R10 = R10 + 2
IF NEGB = -5 THEN R11 = 1
IF NEGB = MINUS5 AND "A" = 65 THEN R11 = R11 + 2
IF AV + 1 = 11 THEN R12 = 1
IF AV + BV = W - 270 THEN R12 = R12 + 2
IF AV < BV AND BV < W AND W > 299 THEN R13 = 1
IF AV > BV OR AV = 10 AND BV = 20 THEN R14 = 1
IF AV = 10 OR AV = 11 AND BV = 0 THEN R14 = R14 + 2
IF NOT AV > BV AND NOT BV > W OR F1 THEN R15 = 1
WHILE AV < 15 AND BV > 15 : AV = AV + 1 : WEND
REPEAT : BV = BV - 1 : UNTIL BV = 10 OR BV < 5
test_done:
STOP

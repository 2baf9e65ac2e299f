' CALL on the 12-bit core reaches the first 256 words of each code page:
' assembler routines at the start of page 0 and of page 1, called from
' code in both pages, run and come back.
' sim: device 16F505 12F509
' sim: expect R0 = 2
' sim: expect R1 = 3
' sim: expect R2 = 11
' sim: expect R3 = 32
DEVICE 16F505
DIM R0 AS BYTE
DIM R1 AS BYTE
DIM R2 AS BYTE
DIM R3 AS BYTE
R0 = 0 : R1 = 0
GOTO MAIN
BUMP0:
@ incf R0, f
@ retlw 0
FROM0:
CALL BUMP1
CALL BUMP0
R2 = R0 * 10 + R1
GOTO BACK
' The second page starts at 512 on both parts.
@ ORG 520
BUMP1:
@ incf R1, f
@ retlw 0
MAIN:
GOTO FROM0
BACK:
CALL BUMP1
CALL BUMP0
CALL BUMP1
R3 = R1 * 10 + R0
STOP

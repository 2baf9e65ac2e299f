' A macro of an assembler include file after a skip, in an "@" line and
' in an ASM block: one instruction, which the skip passes over with Z set
' and not with Z clear; the statement after it runs both ways.
' sim: device 16F877A 16F505 18F452
' sim: expect TK = 9
' sim: expect RN = 11
DEVICE 16F877A
DIM TK AS BYTE
DIM RN AS BYTE
#INCLUDE "SKIPMACS.INC"
TK = 7
RN = 7
SETZ
SKPZ
@ INCM TK
INC TK
CLRZ
SKPZ
@ INCM RN
INC RN
SETZ
ASM
  btfss STATUS, Z
  INCM TK
ENDASM
INC TK
CLRZ
ASM
  btfss STATUS, Z
INCM RN
ENDASM
INC RN
test_done:
STOP

' A macro of an assembler include file after a skip, in an "@" line and
' in an ASM block: one instruction, which the skip passes over with Z set
' and not with Z clear; the statement after it runs both ways.
' sim: device 16F877A 16F505 18F452
' sim: expect TK = 9
' sim: expect RN = 11
' sim: expect I1T = 7
' sim: expect I1N = 8
' sim: expect I2T = 7
' sim: expect I2N = 8
' sim: expect I3T = 7
' sim: expect I3N = 8
' sim: expect I4T = 7
' sim: expect I4N = 8
' sim: expect I5T = 7
' sim: expect I5N = 8
DEVICE 16F877A
DIM TK AS BYTE
DIM RN AS BYTE
DIM RO AS BYTE
DIM I1T AS BYTE
DIM I1N AS BYTE
DIM I2T AS BYTE
DIM I2N AS BYTE
DIM I3T AS BYTE
DIM I3N AS BYTE
DIM I4T AS BYTE
DIM I4N AS BYTE
DIM I5T AS BYTE
DIM I5N AS BYTE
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
RO = 7
SETZ
SKPZ
@ include "SKIPONE.INC"
I1T = RO
RO = 7
CLRZ
SKPZ
@ include "SKIPONE.INC"
I1N = RO
RO = 7
SETZ
SKPZ
@ #include "SKIPONE.INC"
I2T = RO
RO = 7
CLRZ
SKPZ
@ #include "SKIPONE.INC"
I2N = RO
RO = 7
SETZ
SKPZ
#INCLUDE "SKIPONE.INC"
I3T = RO
RO = 7
CLRZ
SKPZ
#INCLUDE "SKIPONE.INC"
I3N = RO
RO = 7
SETZ
SKPZ
ASM
  include "SKIPONE.INC"
ENDASM
I4T = RO
RO = 7
CLRZ
SKPZ
ASM
  include "SKIPONE.INC"
ENDASM
I4N = RO
RO = 7
SETZ
SKPZ
@ include "SKIPNONE.INC"
INC RO
I5T = RO
RO = 7
CLRZ
SKPZ
@ include "SKIPNONE.INC"
INC RO
I5N = RO
test_done:
STOP

' In-line mnemonics, "@" lines, an ASM block and the assembler's
' conditional directives, with operands in all four banks of the 16F877A.
' The compiler's own code before an in-line instruction leaves bank 0
' selected, so a mnemonic on a bank-0 variable after a statement on a
' bank-2 one reaches the right byte.
' sim: device 16F877A
' sim: cycles 20000
' sim: expect V0 = 7
' sim: expect V0B = 12
' sim: expect VB2 = 5
' sim: expect SUM = 10
' sim: expect UPS = 6
' sim: expect HITS = 4
' sim: expect BITS = 0x81
' sim: expect ASMV = 33
' sim: expect PICK = 1
' sim: expect SHIFTED = 0x0C
' sim: expect CNT1 = 0
' sim: expect PASTV = 1
DEVICE 16F877A
CONFIG WDT_OFF
DIM V0 AS BYTE
DIM V0B AS BYTE
DIM SUM AS BYTE
DIM UPS AS BYTE
DIM HITS AS BYTE
DIM BITS AS BYTE
DIM ASMV AS BYTE
DIM PICK AS BYTE
DIM SHIFTED AS BYTE
DIM PASTV AS BYTE
DIM CNT1 AS BYTE AT $A0
DIM CNT2 AS BYTE AT $120
DIM CNT3 AS BYTE AT $1A0
DIM VB2 AS BYTE AT $121
V0 = 5 : V0B = 10 : HITS = 0 : BITS = 0
VB2 = 5
INCF V0, F : INCF V0, 1
MOVF V0B, W : ADDLW 2 : MOVWF V0B
BSF BITS, 0 : BSF BITS, 7
MOVLW 3 : MOVWF SHIFTED : RLF SHIFTED, F : RLF SHIFTED, F
' Loop mnemonics on BYTE variables in banks 1 to 3.
CNT1 = 5 : SUM = 0
Again:
SUM = SUM + 2
DJNZ CNT1, Again
CNT2 = 250 : UPS = 0
Up:
UPS = UPS + 1
IJNZ CNT2, Up
CNT3 = 1
DJZ CNT3, Zero
HITS = 100
Zero:
HITS = HITS + 1
CNT3 = 0
DJNC CNT3, Borrow
HITS = 100
Borrow:
HITS = HITS + 1
CNT3 = 255
IJC CNT3, Carry
HITS = 100
Carry:
HITS = HITS + 1
CNT3 = 3
IJNC CNT3, NoCarry
HITS = 100
NoCarry:
HITS = HITS + 1
ASM
  movlw 33
  movwf ASMV
ENDASM
' A jump after a statement on bank 2 arrives in bank 0.
PASTV = 0
VB2 = 5
JUMP Past
PASTV = 99
Past:
PASTV = PASTV + 1
#IF 1 == 2
PICK = 2
#ELSE
PICK = 1
#ENDIF
test_done:
STOP

' Loop mnemonics on a one-page device: DJNZ and IJNZ skip over a Goto;
' the others count through W or in place and jump on a STATUS flag.
' sim: device 16F84 12C508 16F505
' sim: cycles 20000
' sim: expect SUM = 10
' sim: expect UPS = 6
' sim: expect HITS = 4
' sim: expect SETS = 0xFF
' sim: expect TESTED = 1
DEVICE 16F84
CONFIG WDT_OFF
DIM CNT AS BYTE
DIM SUM AS BYTE
DIM UPS AS BYTE
DIM HITS AS BYTE
DIM SETS AS BYTE
DIM TESTED AS BYTE
CNT = 5 : SUM = 0 : HITS = 0 : TESTED = 0
Again:
SUM = SUM + 2
DJNZ CNT, Again
CNT = 250 : UPS = 0
Up:
UPS = UPS + 1
IJNZ CNT, Up
CNT = 1
DJZ CNT, Zero
HITS = 100
Zero:
HITS = HITS + 1
CNT = 0
DJC CNT, Wrong
HITS = HITS + 1
CNT = 5
IJZ CNT, Wrong
HITS = HITS + 1
CNT = 0
IJNC CNT, NoCarry
HITS = 100
NoCarry:
HITS = HITS + 1
SETF SETS
CLRF CNT : TSTF CNT : SKPNZ : INCF TESTED, F
JUMP Done
Wrong:
HITS = 200
Done:
test_done:
STOP

' Plain jumps in code past the first code page, where a call or a jump
' test has left the page bits on another page, and where code runs on
' across a page boundary: in-line DELAYUS, and BZ and BNZ (a skip and a
' jump) to labels in another page. The loop starts 12 words before the
' middle of program memory (a page boundary on both devices) and ends
' past it; the rest lies past it.
' sim: device 16F877A 16F505
' sim: cycles 100000
' sim: expect LOOPED = 12
' sim: expect CALLED = 6
' sim: expect HOPS = 7
DEVICE 16F877A
DIM IX AS BYTE
DIM LOOPED AS BYTE
DIM CALLED AS BYTE
DIM HOPS AS BYTE
LOOPED = 0 : CALLED = 0 : HOPS = 0
GOTO START
back_in_page_0:
HOPS = HOPS + 2
@ bcf STATUS, Z
BNZ back_past
HOPS = 0
@ ORG _MAXMEM / 2 - 12
START:
FOR IX = 1 TO 3
  DELAYUS 5 : INC LOOPED : DELAYUS 10 : INC LOOPED : DELAYUS 2 : INC LOOPED : DELAYUS 15 : INC LOOPED
NEXT
DELAYMS 1 : INC CALLED : DELAYUS 10 : INC CALLED : DELAYUS 2 : INC CALLED
DELAYMS 1 : INC CALLED : DELAYUS 3 : INC CALLED : DELAYUS 1 : INC CALLED
HOPS = HOPS + 1
@ bsf STATUS, Z
BZ back_in_page_0
HOPS = 0
back_past:
HOPS = HOPS + 4
test_done:
STOP

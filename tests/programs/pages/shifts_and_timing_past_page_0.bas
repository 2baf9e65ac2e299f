' Past the first code page of a 16F877A: a DWORD shifted by a variable
' count after a division (the shift loop's first jump to its test), and
' in-line DELAYUS after a call, timed with Timer 1: each takes the cycles
' it takes in the first page (T0x there, T1x past it), Timer 1 read 1
' cycle after its clear.
' sim: device 16F877A
' sim: cycles 100000
' sim: expect32 XD8 = 12500
' sim: expect32 XD9 = 48
' sim: expect16 QUO = 33
' sim: expect T01 = 2
' sim: expect T11 = 2
' sim: expect T02 = 3
' sim: expect T12 = 3
' sim: expect T03 = 4
' sim: expect T13 = 4
' sim: expect T05 = 6
' sim: expect T15 = 6
' sim: expect T07 = 8
' sim: expect T17 = 8
' sim: expect T010 = 11
' sim: expect T110 = 11
' sim: expect T023 = 24
' sim: expect T123 = 24
DEVICE 16F877A
DIM XD8 AS DWORD
DIM XD9 AS DWORD
DIM DCNT AS BYTE
DIM N16 AS WORD
DIM QUO AS WORD
DIM T01 AS BYTE
DIM T11 AS BYTE
DIM T02 AS BYTE
DIM T12 AS BYTE
DIM T03 AS BYTE
DIM T13 AS BYTE
DIM T05 AS BYTE
DIM T15 AS BYTE
DIM T07 AS BYTE
DIM T17 AS BYTE
DIM T010 AS BYTE
DIM T110 AS BYTE
DIM T023 AS BYTE
DIM T123 AS BYTE
T1CON = 1
TMR1L = 0 : DELAYUS 1 : T01 = TMR1L
TMR1L = 0 : DELAYUS 2 : T02 = TMR1L
TMR1L = 0 : DELAYUS 3 : T03 = TMR1L
TMR1L = 0 : DELAYUS 5 : T05 = TMR1L
TMR1L = 0 : DELAYUS 7 : T07 = TMR1L
TMR1L = 0 : DELAYUS 10 : T010 = TMR1L
TMR1L = 0 : DELAYUS 23 : T023 = TMR1L
GOTO START
@ ORG 2100
START:
XD8 = 100000 : XD9 = 3 : DCNT = 3 : N16 = 4
QUO = 100 / DCNT
XD8 = XD8 >> DCNT
XD9 = XD9 << N16
DELAYMS 1 : TMR1L = 0 : DELAYUS 1 : T11 = TMR1L
DELAYMS 1 : TMR1L = 0 : DELAYUS 2 : T12 = TMR1L
DELAYMS 1 : TMR1L = 0 : DELAYUS 3 : T13 = TMR1L
DELAYMS 1 : TMR1L = 0 : DELAYUS 5 : T15 = TMR1L
DELAYMS 1 : TMR1L = 0 : DELAYUS 7 : T17 = TMR1L
DELAYMS 1 : TMR1L = 0 : DELAYUS 10 : T110 = TMR1L
DELAYMS 1 : TMR1L = 0 : DELAYUS 23 : T123 = TMR1L
test_done:
STOP

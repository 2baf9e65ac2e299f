' Block statements on the 16F877A with their operands in all four RAM
' banks: nested IF/ELSE/ENDIF, one-line IF with and without ELSE, WHILE and
' REPEAT in block and one-line forms, and a one-line IF that a WEND ends.
' Each branch records that it ran.
' sim: device 16F877A 18F452
' sim: cycles 200000
' sim: expect P1 = 1
' sim: expect P2 = 4
' sim: expect P3 = 8
' sim: expect P4 = 7
' sim: expect N1 = 10
' sim: expect16 N2 = 400
' sim: expect N3 = 21
' sim: expect C3 = 4
' sim: expect Q1 = 6
' sim: expect Q2 = 10
DEVICE 16F877A
DIM A0 AS BYTE
DIM P4 AS BYTE
DIM B1 AS BYTE AT $A0
DIM P1 AS BYTE AT $A1
DIM N1 AS BYTE AT $A2
DIM W2 AS WORD AT $110
DIM P2 AS BYTE AT $112
DIM N2 AS WORD AT $113
DIM Q1 AS BYTE AT $115
DIM C3 AS BYTE AT $190
DIM FLAGS AS BYTE AT $191
DIM P3 AS BYTE AT $192
DIM N3 AS BYTE AT $193
DIM Q2 AS BYTE AT $194
DIM F0 AS FLAGS.0
A0 = 5
B1 = 200
W2 = 1000
C3 = 0
FLAGS = 1
P4 = 0
IF A0 = 5 THEN
  IF B1 > 100 THEN
    P1 = 1
  ELSE
    P1 = 2
  ENDIF
  IF W2 < 1000 THEN
    P2 = 3
  ELSE
    IF C3 = 0 THEN P2 = 4 ELSE P2 = 5
  ENDIF
ELSE
  P1 = 9
  P2 = 9
ENDIF
IF A0 <> 5 THEN P3 = 7 ELSE P3 = 8
IF F0 = 1 THEN P4 = P4 + 1
IF F0 = 0 THEN P4 = P4 + 10
IF A0 = 5 THEN P4 = P4 + 2 : P4 = P4 + 4 : ENDIF
IF A0 = 6 THEN P4 = P4 + 100 : P4 = P4 + 100
N1 = 0
WHILE N1 < 10
  N1 = N1 + 1
WEND
N2 = 0
WHILE N2 <= 300 : N2 = N2 + 100 : WEND
N3 = 0
REPEAT
  N3 = N3 + 3
UNTIL N3 >= 20
REPEAT : C3 = C3 + 1 : UNTIL C3 = 4
WHILE A0 > 5 : P3 = 99 : WEND
Q1 = 0
Q2 = 0
WHILE Q1 < 6 : Q1 = Q1 + 1 : IF Q1 = 3 THEN Q2 = Q2 + 10 : WEND
test_done:
STOP

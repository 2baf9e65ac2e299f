' Every byte of the 16F877A's RAM in use. W1 would span the gap between
' banks 0 and 1 ($7F/$A0), W4 the one between banks 1 and 2 ($EF/$110) and
' the DWORD D1 the one between banks 2 and 3: each starts the next bank and
' the one-byte variables after it take the bytes it leaves. LOOKUPL and
' LOOKDOWNL reach the WORDs through FSR; moves and arithmetic use them too,
' and every array is read back.
' sim: device 16F877A
' sim: expect ERRS = 0
' sim: expect16 RW1 = 2000
' sim: expect KD = 1
' sim: expect16 RW4 = 5000
' sim: expect KD4 = 1
' sim: expect16 W1 = 2345
' sim: expect16 W2 = 4690
' sim: expect16 W4 = 1666
' sim: expect16 W5 = 5666
' sim: expect32 D1 = 212345
' sim: expect B1 = 11
DEVICE 16F877A
DIM ARR[67] AS BYTE
DIM W0 AS WORD
DIM W1 AS WORD
DIM KD AS BYTE
DIM W2 AS WORD
DIM RW1 AS WORD
DIM BUF[71] AS BYTE
DIM W3 AS WORD
DIM W4 AS WORD
DIM KD4 AS BYTE
DIM W5 AS WORD
DIM RW4 AS WORD
DIM D0 AS DWORD
DIM PAD[83] AS BYTE
DIM D1 AS DWORD
DIM I AS BYTE
DIM ERRS AS BYTE
DIM B1 AS BYTE
DIM TAIL[92] AS BYTE
FOR I = 0 TO 66
  ARR[I] = I + 100
NEXT
FOR I = 0 TO 70
  BUF[I] = I + 50
NEXT
FOR I = 0 TO 82
  PAD[I] = I + 150
NEXT
FOR I = 0 TO 91
  TAIL[I] = I + 20
NEXT
B1 = 11
W0 = 1000
W1 = 2000
W2 = 3000
W3 = 4000
W4 = 5000
W5 = 6000
I = 1
LOOKUPL I, [W0, W1, W2], RW1
KD = 9
LOOKDOWNL 2000, [W0, W1, W2], KD
LOOKUPL I, [W3, W4, W5], RW4
KD4 = 9
LOOKDOWNL 5000, [W3, W4, W5], KD4
W1 = W1 + 345
W2 = W1 * 2
W4 = W4 / 3
W5 = W4 + W3
D0 = 70000
D1 = D0 * 3
D1 = D1 + W1
ERRS = 0
FOR I = 0 TO 66
  IF ARR[I] <> I + 100 THEN INC ERRS
NEXT
FOR I = 0 TO 70
  IF BUF[I] <> I + 50 THEN INC ERRS
NEXT
FOR I = 0 TO 82
  IF PAD[I] <> I + 150 THEN INC ERRS
NEXT
FOR I = 0 TO 91
  IF TAIL[I] <> I + 20 THEN INC ERRS
NEXT
IF B1 <> 11 THEN INC ERRS
test_done:
STOP

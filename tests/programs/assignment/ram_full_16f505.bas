' Every byte of the 16F505's RAM in use: a 29-byte array first, then WORDs,
' of which W3 would span the gap between banks 2 and 3; it starts the next
' bank and KD takes the byte it leaves. Each value is written, the shadow
' registers and the library's registers are used, and each value is read
' back. LOOKUPL and LOOKDOWNL reach the WORDs through FSR.
' sim: device 16F505
' sim: expect ERRS = 0
' sim: expect16 RW = 2000
' sim: expect16 RW3 = 4000
' sim: expect KD = 1
' sim: expect KD3 = 3
DEVICE 16F505
DIM ARR[29] AS BYTE
DIM W0 AS WORD
DIM W1 AS WORD
DIM W2 AS WORD
DIM W3 AS WORD
DIM RW AS WORD
DIM RW3 AS WORD
DIM KD AS BYTE
DIM KD3 AS BYTE
DIM I AS BYTE
DIM ERRS AS BYTE
DIM B1 AS BYTE
DIM B2 AS BYTE
DIM PAD[5] AS BYTE
FOR I = 0 TO 28
  ARR[I] = I + 100
NEXT
FOR I = 0 TO 4
  PAD[I] = I + 200
NEXT
B1 = 11
B2 = 12
W0 = 1000
W1 = 2000
W2 = 3000
W3 = 4000
HIGH PORTB.0
OUTPUT PORTC.1
I = 3
LOOKUPL I, [W0, W1, W2, W3], RW3
LOOKUPL 1, [W0, W1, W2, W3], RW
KD = 9
LOOKDOWNL 2000, [W0, W1, W2, W3], KD
KD3 = 9
LOOKDOWNL 4000, [W0, W1, W2, W3], KD3
ERRS = 0
FOR I = 0 TO 28
  IF ARR[I] <> I + 100 THEN INC ERRS
NEXT
FOR I = 0 TO 4
  IF PAD[I] <> I + 200 THEN INC ERRS
NEXT
IF W0 <> 1000 THEN INC ERRS
IF W1 <> 2000 THEN INC ERRS
IF W2 <> 3000 THEN INC ERRS
IF W3 <> 4000 THEN INC ERRS
IF B1 <> 11 THEN INC ERRS
IF B2 <> 12 THEN INC ERRS
test_done:
STOP

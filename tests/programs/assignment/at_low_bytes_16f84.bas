' FLAGS AT $20 stands in the way of a 40-byte buffer: the buffer goes above
' it and the variables that no longer fit there take the bytes below it,
' so the program fits the 16F84's RAM and every byte keeps its value.
' sim: device 16F84
' sim: cycles 60000
' sim: expect FLAGS = 165
' sim: expect BAD = 0
' sim: expect TOTAL = 120
DEVICE 16F84
DIM FLAGS AS BYTE AT $20
DIM BUF[40] AS BYTE
DIM I AS BYTE
DIM BAD AS BYTE
DIM TOTAL AS BYTE
DIM V0 AS BYTE
DIM V1 AS BYTE
DIM V2 AS BYTE
DIM V3 AS BYTE
DIM V4 AS BYTE
DIM V5 AS BYTE
DIM V6 AS BYTE
DIM V7 AS BYTE
DIM V8 AS BYTE
DIM V9 AS BYTE
DIM V10 AS BYTE
DIM V11 AS BYTE
DIM V12 AS BYTE
DIM V13 AS BYTE
DIM V14 AS BYTE
FLAGS = 165
FOR I = 0 TO 39
  BUF[I] = I + 100
NEXT
V0 = 1 : V1 = 2 : V2 = 3 : V3 = 4 : V4 = 5 : V5 = 6 : V6 = 7 : V7 = 8
V8 = 9 : V9 = 10 : V10 = 11 : V11 = 12 : V12 = 13 : V13 = 14 : V14 = 15
BAD = 0
FOR I = 0 TO 39
  IF BUF[I] <> I + 100 THEN BAD = BAD + 1
NEXT
IF FLAGS <> 165 THEN BAD = BAD + 1
TOTAL = V0 + V1 + V2 + V3 + V4 + V5 + V6 + V7 + V8 + V9 + V10 + V11 + V12 + V13 + V14
END

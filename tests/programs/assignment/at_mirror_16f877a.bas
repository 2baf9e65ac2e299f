' A variable AT 240 is a window onto 112 (the common RAM): the program's
' own variables keep off 112 as they keep off an AT byte, so writing FLAGS
' leaves them as they were.
' sim: device 16F877A
' sim: cycles 20000
' sim: expect FLAGS = 165
' sim: expect CHECK = 90
' sim: expect LASTV = 33
DEVICE 16F877A
DIM FLAGS AS BYTE AT 240
DIM BUF[75] AS BYTE
DIM LASTV AS BYTE
DIM CHECK AS BYTE
DIM I AS BYTE
FOR I = 0 TO 74
  BUF[I] = I
NEXT
LASTV = 33
FLAGS = 165
CHECK = 0
FOR I = 0 TO 74
  IF BUF[I] <> I THEN CHECK = CHECK + 1
NEXT
CHECK = CHECK + 90
END

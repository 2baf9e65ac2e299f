' One code page, loop variables outside bank 0 and in the RAM every bank
' reaches, bodies that leave another bank selected: NEXT steps by
' increment-and-skip only from bank 0, so every loop runs its count.
' sim: device 16F628A
' sim: expect R1 = 10
' sim: expect R2 = 10
' sim: expect R3 = 6
' sim: expect R4 = 10
DEVICE 16F628A
DIM I AS BYTE AT $A0
DIM J AS BYTE AT $70
DIM W1 AS WORD AT $A2
DIM W2 AS WORD AT $72
DIM C AS BYTE AT $A4
DIM R1 AS BYTE
DIM R2 AS BYTE
DIM R3 AS BYTE
DIM R4 AS BYTE
C = 0
FOR I = 246 TO 255
  C = C + 1
NEXT
R1 = C
C = 0
FOR J = 246 TO 255
  C = C + 1
NEXT
R2 = C
C = 0
FOR W1 = 65530 TO 65535
  C = C + 1
NEXT
R3 = C
C = 0
FOR W2 = 65526 TO 65535
  C = C + 1
NEXT
R4 = C
test_done:
END

' A conversion into FLOAT needs the floating-point routines, which this
' build does not ship yet: the library reports the missing support file.
' sim: device 16F877A
' sim: expect_fail
' sim: expect_error "Cannot find FL14SC.INC file. Make sure it's in the INC folder"
DEVICE 16F877A
DIM B1 AS BYTE
DIM F1 AS FLOAT
B1 = 3
F1 = B1
STOP

' SQR of a DWORD inside an expression keeps its 16-bit root.
' sim: device 18F452
' sim: expect16 R1 = 1000
' sim: expect16 R2 = 1001
' sim: expect16 R3 = 65535
DEVICE 18F452
DIM D1 AS DWORD
DIM D2 AS DWORD
DIM R1 AS WORD
DIM R2 AS WORD
DIM R3 AS WORD
D1 = 1000000
D2 = 4294836225
R1 = SQR D1
R2 = 1 + SQR D1
R3 = 0 + SQR D2
test_done:
END

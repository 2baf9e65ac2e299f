' Arrays AT an address, NON_BANKED, that run on over the SFRs into the next
' bank: an element written with a variable index is read back with a
' constant one and the other way round, on both sides of each gap.
' sim: device 16F877A 18F452
' sim: cycles 20000
' sim: expect16 R1 = 1111
' sim: expect16 R2 = 2222
' sim: expect16 R3 = 3333
' sim: expect VB1 = 55
' sim: expect VB2 = 66
' sim: expect VC1 = 77
' sim: expect VC2 = 88
DEVICE 16F877A
DIM Y[20] AS WORD AT $E0 NON_BANKED
DIM BA[20] AS BYTE AT $70 NON_BANKED
DIM CA[20] AS BYTE AT $160 NON_BANKED
DIM IX AS BYTE
DIM R1 AS WORD
DIM R2 AS WORD
DIM R3 AS WORD
DIM VB1 AS BYTE
DIM VB2 AS BYTE
DIM VC1 AS BYTE
DIM VC2 AS BYTE
IX = 7
Y[IX] = 1111
IX = 8
Y[IX] = 2222
Y[9] = 3333
R1 = Y[7]
R2 = Y[8]
IX = 9
R3 = Y[IX]
IX = 16
BA[IX] = 55
VB1 = BA[16]
BA[17] = 66
IX = 17
VB2 = BA[IX]
IX = 16
CA[IX] = 77
VC1 = CA[16]
CA[15] = 88
IX = 15
VC2 = CA[IX]
END

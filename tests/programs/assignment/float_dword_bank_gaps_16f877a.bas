' The FLOAT F1 would span the gap between banks 0 and 1 of the 16F877A
' ($7E-$A1), the DWORD D2 the one between banks 1 and 2 ($EF-$112): each
' starts the next bank and the bytes after take what it leaves. FLOAT and
' DWORD arithmetic on them, and LOOKUPL reads D2's low word through FSR.
' sim: device 16F877A
' sim: expect16 R1 = 33
' sim: expect16 R2 = 35698
' sim: expect32 R3 = 202476
' sim: expect32 D2 = 202468
' sim: expect K1 = 1
' sim: expect K2 = 2
' sim: expect K3 = 3
' sim: expect16 W0 = 7
DEVICE 16F877A
DIM ARR[63] AS BYTE
DIM F1 AS FLOAT
DIM K1 AS BYTE
DIM K2 AS BYTE
DIM BUF[75] AS BYTE
DIM D2 AS DWORD
DIM K3 AS BYTE
DIM W0 AS WORD
DIM R1 AS WORD
DIM R2 AS WORD
DIM R3 AS DWORD
K1 = 1
K2 = 2
K3 = 3
W0 = 7
F1 = 2.5
F1 = F1 * 3.5
F1 = F1 - 0.5
R1 = F1 * 4
D2 = 100000
D2 = D2 + 1234
LOOKUPL 0, [D2, W0], R2
D2 = D2 * 2
F1 = F1 + D2
R3 = F1
test_done:
STOP

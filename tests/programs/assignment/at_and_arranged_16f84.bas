' Variables placed AT addresses at the start of RAM, where the compiler's
' own variables and the program's others are placed too: these go round
' the AT bytes, a WORD kept whole.
' sim: device 16F84 18F452 12C508 16F505
' sim: cycles 20000
' sim: expect V0 = 1
' sim: expect V1 = 4
' sim: expect FINISHED = 2
' sim: expect16 WV = 1000
' sim: expect16 TV = 1021
DEVICE 16F84
DIM V0 AS BYTE AT $0C
DIM V1 AS BYTE AT $0F
DIM FINISHED AS BYTE
DIM WV AS WORD
DIM TV AS WORD
V0 = 1
V1 = 4
FINISHED = 2
WV = 1000
TV = WV + 24 - V0 - FINISHED
END

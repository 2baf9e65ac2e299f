' ADIN in 10-bit mode reads the voltages of pull-up modules on AN0 (2.5 V
' of 5) and AN1 (1 V): as a statement into a WORD and a WORD array
' element, a FLOAT and a BIT, and as a value, in an assignment and in a
' condition.
' sim: device 16F877A 18F452
' sim: cycles 200000
' sim: gpsim module load pullup a0
' sim: gpsim a0.voltage = 2.5
' sim: gpsim a0.resistance = 1000
' sim: gpsim node n_a0
' sim: gpsim attach n_a0 porta0 a0.pin
' sim: gpsim module load pullup a1
' sim: gpsim a1.voltage = 1.0
' sim: gpsim a1.resistance = 1000
' sim: gpsim node n_a1
' sim: gpsim attach n_a1 porta1 a1.pin
' sim: expect16 VOLTS = 511
' sim: expect16 LOW_IN = 205
' sim: expect16 SUM = 205
' sim: expect16 AVAL = 511
' sim: expect16 FROM_FLOAT = 511
' sim: expect ABOVE = 1
' sim: expect LOW_BIT = 1
DEVICE 16F877A
DECLARE ADIN_RES 10
DIM VOLTS AS WORD
DIM LOW_IN AS WORD
DIM SUM AS WORD
DIM AVAL AS WORD
DIM A[3] AS WORD
DIM CH AS BYTE
DIM F AS FLOAT
DIM FROM_FLOAT AS WORD
DIM ABOVE AS BYTE
DIM LOW_BIT AS BYTE
DIM BT AS BIT
ADCON1 = %10000100
TRISA = 255
ADIN 0, VOLTS
CH = 1
ADIN CH, LOW_IN
SUM = ADIN CH
ADIN 0, A[2]
AVAL = A[2]
ADIN 0, F
FROM_FLOAT = F
ABOVE = 0
IF ADIN 0 > 500 THEN ABOVE = 1
ADIN 0, BT
LOW_BIT = BT
test_done:
GOTO test_done

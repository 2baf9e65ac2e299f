' ADIN in 8-bit mode (a left-justified result, its high byte) of the
' voltages of pull-up modules on AN0 (2.5 V of 5) and AN1 (1 V), into a
' BYTE, a WORD (its high byte cleared) and a BYTE array element.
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
' sim: expect HALF = 127
' sim: expect16 FIFTH = 51
' sim: expect ELEMENT = 127
DEVICE 16F877A
DECLARE ADIN_RES 8
DIM HALF AS BYTE
DIM FIFTH AS WORD
DIM ELEMENT AS BYTE
DIM B[2] AS BYTE
ADCON1 = %00000100
TRISA = 255
FIFTH = 65535
ADIN 0, HALF
ADIN 1, FIFTH
ADIN 0, B[1]
ELEMENT = B[1]
test_done:
GOTO test_done

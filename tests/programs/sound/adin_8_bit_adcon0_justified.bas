' ADIN in 8-bit mode on a device whose justification bit sits in ADCON0
' (as on the 12F752 and 16F753): the high byte of the left-justified
' result of a pull-up module on AN1 (2.5 V of 5), not the low bits.
' sim: device 16F684
' sim: cycles 200000
' sim: gpsim module load pullup a1
' sim: gpsim a1.voltage = 2.5
' sim: gpsim a1.resistance = 1000
' sim: gpsim node n_a1
' sim: gpsim attach n_a1 porta1 a1.pin
' sim: expect KNOB = 127
DEVICE 16F684
DECLARE ADIN_RES 8
DIM KNOB AS BYTE
ADCON0 = %00000000
ANSEL = %00000010
TRISA = 255
KNOB = ADIN 1
test_done:
GOTO test_done

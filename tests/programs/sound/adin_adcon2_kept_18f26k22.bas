' ADIN on the 18F26K22: five channel bits in ADCON0, the clock in ADCON2
' beside the program's right justification, which stays. 10 bits of
' pull-up modules on AN0 (1.25 V of 5), AN1 (3.75 V) and channel 16 (RC4,
' 2.5 V), a number past the four bits of the older layouts.
' sim: device 18F26K22
' sim: cycles 200000
' sim: gpsim module load pullup a0
' sim: gpsim a0.voltage = 1.25
' sim: gpsim a0.resistance = 1000
' sim: gpsim node n_a0
' sim: gpsim attach n_a0 porta0 a0.pin
' sim: gpsim module load pullup a1
' sim: gpsim a1.voltage = 3.75
' sim: gpsim a1.resistance = 1000
' sim: gpsim node n_a1
' sim: gpsim attach n_a1 porta1 a1.pin
' sim: gpsim module load pullup c4
' sim: gpsim c4.voltage = 2.5
' sim: gpsim c4.resistance = 1000
' sim: gpsim node n_c4
' sim: gpsim attach n_c4 portc4 c4.pin
' sim: expect16 QUARTER = 256
' sim: expect16 THREE_QUARTERS = 767
' sim: expect16 HALF = 511
DEVICE 18F26K22
DECLARE ADIN_RES 10
DIM QUARTER AS WORD
DIM THREE_QUARTERS AS WORD
DIM HALF AS WORD
ADCON2 = %10000000
ADIN 0, QUARTER
ADIN 1, THREE_QUARTERS
HALF = ADIN 16
test_done:
GOTO test_done

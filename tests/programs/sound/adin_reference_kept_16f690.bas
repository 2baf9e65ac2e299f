' ADIN on the 16F690, whose ADCON0 holds the justification and reference
' beside the channel: the program's right justification stays, and the
' clock goes to ADCON1. 10 bits of pull-up modules on AN0 (1.25 V of 5)
' and AN1 (3.75 V). (gpsim's model takes the inputs as analogue once ANSEL
' is written.)
' sim: device 16F690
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
' sim: expect16 QUARTER = 256
' sim: expect16 THREE_QUARTERS = 767
' sim: expect CONTROL = 128
DEVICE 16F690
DECLARE ADIN_RES 10
DIM QUARTER AS WORD
DIM THREE_QUARTERS AS WORD
DIM CONTROL AS BYTE
ANSEL = 255
ADCON0 = %10000000
ADIN 0, QUARTER
ADIN 1, THREE_QUARTERS
CONTROL = ADCON0 & %11000000
test_done:
GOTO test_done

' ADIN where ADCON0 holds the channel in bits 2-5 (16F882-887), with the
' reference and justification beside it and the clock in ADCON1 (16F690):
' 8 bits (the high byte of the reset's left-justified result) of pull-up
' modules on AN0 (1.25 V of 5) and AN1 (3.75 V), and of channel 11 (2.5 V;
' RB4, RB5 on the 16F690), a number past the three bits of the older
' layouts. (gpsim's models take the inputs as analogue once ANSEL is
' written.)
' sim: device 16F887 16F690
' sim: cycles 300000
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
' sim: gpsim module load pullup b5
' sim: gpsim b5.voltage = 2.5
' sim: gpsim b5.resistance = 1000
' sim: gpsim node n_b5
' sim: gpsim attach n_b5 portb5 b5.pin
' sim: gpsim module load pullup b4
' sim: gpsim b4.voltage = 2.5
' sim: gpsim b4.resistance = 1000
' sim: gpsim node n_b4
' sim: gpsim attach n_b4 portb4 b4.pin
' sim: expect QUARTER = 64
' sim: expect THREE_QUARTERS = 191
' sim: expect HALF = 127
DEVICE 16F887
DECLARE ADIN_RES 8
DIM QUARTER AS BYTE
DIM THREE_QUARTERS AS BYTE
DIM HALF AS BYTE
ANSEL = 255
ANSELH = 255
ADIN 0, QUARTER
ADIN 1, THREE_QUARTERS
HALF = ADIN 11
test_done:
GOTO test_done

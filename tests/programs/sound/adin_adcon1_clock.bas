' ADIN on a device with ANSEL at 145 and the A/D clock in ADCON1: 10 bits
' of the voltage of a pull-up module on AN1 (2.5 V of 5).
' sim: device 16F684
' sim: cycles 200000
' sim: gpsim module load pullup a1
' sim: gpsim a1.voltage = 2.5
' sim: gpsim a1.resistance = 1000
' sim: gpsim node n_a1
' sim: gpsim attach n_a1 porta1 a1.pin
' sim: expect16 VOLTS = 511
DEVICE 16F684
DIM VOLTS AS WORD
ADCON0 = %10000000
ANSEL = %00000010
TRISA = 255
ADIN 1, VOLTS
test_done:
GOTO test_done

' ADIN on a device whose A/D clock bits sit in ANSEL (no ADCON1): 10 bits
' of the voltage of a pull-up module on AN1 (2.5 V of 5).
' sim: device 12F675
' sim: cycles 200000
' sim: gpsim module load pullup a1
' sim: gpsim a1.voltage = 2.5
' sim: gpsim a1.resistance = 1000
' sim: gpsim node n_a1
' sim: gpsim attach n_a1 gpio1 a1.pin
' sim: expect16 VOLTS = 511
DEVICE 12F675
DIM VOLTS AS WORD
ADCON0 = %10000000
ANSEL = %00000010
TRISIO = 255
ADIN 1, VOLTS
test_done:
GOTO test_done

' BUSOUT and BUSIN with no SDA_PIN or SCL_PIN on parts whose one port is
' GPIO: the bus takes GPIO.0 (SDA) and GPIO.1 (SCL), where the other
' 14-bit parts have PORTA.0 and PORTA.1. Bytes and a WORD written at a
' WORD address, the pointer set again, then read back in one transfer.
' sim: device 12F675 12F683
' sim: cycles 300000
' sim: gpsim module load e24xx256 ee
' sim: gpsim module load pullup pu_sda
' sim: gpsim pu_sda.voltage = 5
' sim: gpsim pu_sda.resistance = 10000
' sim: gpsim module load pullup pu_scl
' sim: gpsim pu_scl.voltage = 5
' sim: gpsim pu_scl.resistance = 10000
' sim: gpsim node n_sda
' sim: gpsim attach n_sda gpio0 ee.SDA pu_sda.pin
' sim: gpsim node n_scl
' sim: gpsim attach n_scl gpio1 ee.SCL pu_scl.pin
' sim: expect BYTE_IN = 0x41
' sim: expect16 WORD_IN = 0x1234
' sim: expect_gpsim ee.eeData[$110] = 0x41
' sim: expect_gpsim ee.eeData[$111] = 0x12
' sim: expect_gpsim ee.eeData[$112] = 0x34
DEVICE 12F675
ANSEL = 0
CMCON = 7
DIM BYTE_IN AS BYTE
DIM WORD_IN AS WORD
DIM WORD_OUT AS WORD
DIM ADDRESS AS WORD
WORD_OUT = $1234
ADDRESS = $0110
BUSOUT $A0, ADDRESS, [$41, WORD_OUT]
DELAYMS 10
BUSOUT $A0, [ADDRESS]
BUSIN $A0, [BYTE_IN, WORD_IN]
test_done:
GOTO test_done

' The software bus on a part whose direction register lies in bank 0 with
' its port (10F320: PORTA $05, TRISA $06): a byte written at a WORD
' address, the pointer set again, then read back.
' sim: device 10F320
' sim: cycles 200000
' sim: gpsim module load e24xx256 ee
' sim: gpsim module load pullup pu_sda
' sim: gpsim pu_sda.voltage = 5
' sim: gpsim pu_sda.resistance = 10000
' sim: gpsim module load pullup pu_scl
' sim: gpsim pu_scl.voltage = 5
' sim: gpsim pu_scl.resistance = 10000
' sim: gpsim node n_sda
' sim: gpsim attach n_sda ra0 ee.SDA pu_sda.pin
' sim: gpsim node n_scl
' sim: gpsim attach n_scl ra1 ee.SCL pu_scl.pin
' sim: expect BYTE_IN = 0x41
' sim: expect_gpsim ee.eeData[$110] = 0x41
DEVICE 10F320
CONFIG FOSC_INTOSC, WDTE_OFF
ANSELA = 0
DIM BYTE_IN AS BYTE
DIM ADDRESS AS WORD
ADDRESS = $0110
BUSOUT $A0, ADDRESS, [$41]
DELAYMS 10
BUSOUT $A0, [ADDRESS]
BUSIN $A0, [BYTE_IN]
test_done:
GOTO test_done

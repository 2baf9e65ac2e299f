' HBUSOUT and HBUSIN on a part whose MSSP lines are RB1 (SCL) and RB0
' (SDA), with the rest of PORTB made outputs first: the bus's start makes
' its own two lines inputs again. A write of three bytes at a WORD
' address, a read of them back, and HBUSIN as a value.
' sim: device 18F2550
' sim: cycles 300000
' sim: gpsim module load e24xx256 ee
' sim: gpsim module load pullup pu_sda
' sim: gpsim pu_sda.voltage = 5
' sim: gpsim pu_sda.resistance = 10000
' sim: gpsim module load pullup pu_scl
' sim: gpsim pu_scl.voltage = 5
' sim: gpsim pu_scl.resistance = 10000
' sim: gpsim node n_sda
' sim: gpsim attach n_sda portb0 ee.SDA pu_sda.pin
' sim: gpsim node n_scl
' sim: gpsim attach n_scl portb1 ee.SCL pu_scl.pin
' sim: expect BYTE_IN = 0x5A
' sim: expect16 WORD_IN = 0xBEEF
' sim: expect BYTE_VALUE = 0xEF
' sim: expect_gpsim ee.eeData[$120] = 0x5A
' sim: expect_gpsim ee.eeData[$121] = 0xBE
' sim: expect_gpsim ee.eeData[$122] = 0xEF
DEVICE 18F2550
DIM BYTE_OUT AS BYTE
DIM WORD_OUT AS WORD
DIM BYTE_IN AS BYTE
DIM WORD_IN AS WORD
DIM BYTE_VALUE AS BYTE
DIM ADDRESS AS WORD
TRISB = 0
BYTE_OUT = $5A
WORD_OUT = $BEEF
ADDRESS = $0120
HBUSOUT $A0, ADDRESS, [BYTE_OUT, WORD_OUT]
DELAYMS 10
HBUSIN $A0, ADDRESS, [BYTE_IN, WORD_IN]
BYTE_VALUE = HBUSIN $A0, ADDRESS + 2
test_done:
GOTO test_done

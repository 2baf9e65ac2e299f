' BUSOUT and BUSIN on the 16F505 against an I2C EEPROM model: a byte and a
' WORD written at a WORD address, read back after a write that only sets
' the address; then the raw forms: two bytes read with BUSACK between them,
' and BUSIN as a value.
' sim: device 16F505
' sim: cycles 400000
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
' sim: expect BYTE_IN = 0x41
' sim: expect16 WORD_IN = 0x1234
' sim: expect RAW_1 = 0x41
' sim: expect RAW_2 = 0x12
' sim: expect_gpsim ee.eeData[$110] = 0x41
' sim: expect_gpsim ee.eeData[$111] = 0x12
' sim: expect_gpsim ee.eeData[$112] = 0x34
DEVICE 16F505
DECLARE SDA_PIN PORTB.0
DECLARE SCL_PIN PORTB.1
DIM BYTE_OUT AS BYTE
DIM WORD_OUT AS WORD
DIM BYTE_IN AS BYTE
DIM WORD_IN AS WORD
DIM RAW_1 AS BYTE
DIM RAW_2 AS BYTE
DIM ADDRESS AS WORD
BYTE_OUT = $41
WORD_OUT = $1234
ADDRESS = $0110
BUSOUT $A0, ADDRESS, [BYTE_OUT, WORD_OUT]
DELAYMS 10
BUSOUT $A0, [ADDRESS]
BUSIN $A0, [BYTE_IN, WORD_IN]
BUSOUT $A0, [ADDRESS]
BSTART
BUSOUT $A1
RAW_1 = BUSIN
BUSACK
RAW_2 = BUSIN
BSTOP
test_done:
GOTO test_done

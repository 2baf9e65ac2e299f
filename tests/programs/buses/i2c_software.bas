' BUSOUT writes bytes, a WORD, a DWORD and a quoted text into an I2C
' EEPROM module at a WORD address, and a STR array at another; BUSIN reads
' them back (after a write that only sets the address) in one transfer,
' and the raw forms read a WORD one byte at a time and three bytes into a
' STR array, acknowledging each byte but the last. Last, bytes into
' registers named by address: $A1A2 is the register pair $A1, $A2.
' The model misreads the first byte after a repeated start on the software
' bus (0x41 comes back as 0x08), so the reads here start afresh.
' sim: device 16F877A 18F452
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
' sim: expect32 DWORD_IN = 0xCAFEF00D
' sim: expect TEXT_IN#0 = 'O'
' sim: expect TEXT_IN#1 = 'K'
' sim: expect16 RAW_IN = 0x4112
' sim: expect RAW_STR#0 = 0x41
' sim: expect AT_A0 = 0x41
' sim: expect AT_A1 = 0x12
' sim: expect AT_A2 = 0x34
' sim: expect RAW_STR#1 = 0x12
' sim: expect RAW_STR#2 = 0x34
' sim: expect_gpsim ee.eeData[$110] = 0x41
' sim: expect_gpsim ee.eeData[$111] = 0x12
' sim: expect_gpsim ee.eeData[$112] = 0x34
' sim: expect_gpsim ee.eeData[$113] = 0xCA
' sim: expect_gpsim ee.eeData[$116] = 0x0D
' sim: expect_gpsim ee.eeData[$117] = 'O'
' sim: expect_gpsim ee.eeData[$118] = 'K'
' sim: expect_gpsim ee.eeData[$20] = 7
' sim: expect_gpsim ee.eeData[$21] = 8
' sim: expect_gpsim ee.eeData[$22] = 9
' sim: expect_gpsim ee.eeData[$23] = 0
DEVICE 16F877A
DECLARE SDA_PIN PORTB.0
DECLARE SCL_PIN PORTB.1
DIM BYTE_OUT AS BYTE
DIM WORD_OUT AS WORD
DIM DWORD_OUT AS DWORD
DIM BYTE_IN AS BYTE
DIM WORD_IN AS WORD
DIM DWORD_IN AS DWORD
DIM RAW_IN AS WORD
DIM TEXT_IN[2] AS BYTE
DIM RAW_STR[3] AS BYTE
DIM AT_A0 AS BYTE AT $A0
DIM AT_A1 AS BYTE AT $A1
DIM AT_A2 AS BYTE AT $A2
DIM BUF[4] AS BYTE
DIM ADDRESS AS WORD
BYTE_OUT = $41
WORD_OUT = $1234
DWORD_OUT = $CAFEF00D
ADDRESS = $0110
BUF[0] = 7
BUF[1] = 8
BUF[2] = 9
BUF[3] = 10
BUSOUT $A0, ADDRESS, [BYTE_OUT, WORD_OUT, DWORD_OUT, "OK"]
DELAYMS 10
ADDRESS = $20
BUSOUT $A0, ADDRESS, [STR BUF\3]
ADDRESS = $0110
DELAYMS 10
BUSOUT $A0, [ADDRESS]
BUSIN $A0, [BYTE_IN, WORD_IN, DWORD_IN, STR TEXT_IN\2]
BUSOUT $A0, [ADDRESS]
BSTART
BUSOUT $A1
RAW_IN = BUSIN
BSTOP
BUSOUT $A0, [ADDRESS]
BSTART
BUSOUT $A1
BUSIN STR RAW_STR
BSTOP
BUSOUT $A0, [ADDRESS]
BUSIN $A0, [$A0, $A1A2]
test_done:
GOTO test_done

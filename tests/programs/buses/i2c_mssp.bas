' HBUSOUT and HBUSIN through the MSSP module: a write at a WORD address,
' a read of the same bytes after a repeated start (STR as the last item),
' and HBUSIN as a value into a WORD and a BYTE, with an address expression;
' the raw form reads three bytes into a STR array, acknowledging each byte
' but the last; a byte goes to a register named by its address. Two raw
' reads with HBUSACK between them read two bytes in a row.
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
' sim: gpsim attach n_sda portc4 ee.SDA pu_sda.pin
' sim: gpsim node n_scl
' sim: gpsim attach n_scl portc3 ee.SCL pu_scl.pin
' sim: expect BYTE_IN = 0x41
' sim: expect16 WORD_IN = 0x1234
' sim: expect32 DWORD_IN = 0xCAFEF00D
' sim: expect TEXT_IN#0 = 'O'
' sim: expect TEXT_IN#1 = 'K'
' sim: expect16 VALUE_IN = 0x1234
' sim: expect BYTE_VALUE = 0xFE
' sim: expect RAW_STR#0 = 0x41
' sim: expect AT_A0 = 0x12
' sim: expect RAW_STR#1 = 0x12
' sim: expect RAW_STR#2 = 0x34
' sim: expect ACKED_1 = 0x41
' sim: expect ACKED_2 = 0x12
' sim: expect_gpsim ee.eeData[$110] = 0x41
' sim: expect_gpsim ee.eeData[$111] = 0x12
' sim: expect_gpsim ee.eeData[$112] = 0x34
' sim: expect_gpsim ee.eeData[$115] = 0xF0
' sim: expect_gpsim ee.eeData[$118] = 'K'
DEVICE 16F877A
DIM BYTE_OUT AS BYTE
DIM WORD_OUT AS WORD
DIM DWORD_OUT AS DWORD
DIM BYTE_IN AS BYTE
DIM WORD_IN AS WORD
DIM DWORD_IN AS DWORD
DIM VALUE_IN AS WORD
DIM BYTE_VALUE AS BYTE
DIM TEXT_IN[2] AS BYTE
DIM RAW_STR[3] AS BYTE
DIM AT_A0 AS BYTE AT $A0
DIM ACKED_1 AS BYTE
DIM ACKED_2 AS BYTE
DIM ADDRESS AS WORD
BYTE_OUT = $41
WORD_OUT = $1234
DWORD_OUT = $CAFEF00D
ADDRESS = $0110
HBUSOUT $A0, ADDRESS, [BYTE_OUT, WORD_OUT, DWORD_OUT, "OK"]
DELAYMS 10
HBUSIN $A0, ADDRESS, [BYTE_IN, WORD_IN, DWORD_IN, STR TEXT_IN\2]
VALUE_IN = HBUSIN $A0, ADDRESS + 1
BYTE_VALUE = HBUSIN $A0, ADDRESS + 4
HBUSOUT $A0, [ADDRESS]
HBSTART
HBUSOUT $A1
HBUSIN STR RAW_STR\3
HBSTOP
HBUSIN $A0, ADDRESS + 1, [$A0]
HBUSOUT $A0, [ADDRESS]
HBSTART
HBUSOUT $A1
ACKED_1 = HBUSIN
HBUSACK
ACKED_2 = HBUSIN
HBSTOP
test_done:
GOTO test_done

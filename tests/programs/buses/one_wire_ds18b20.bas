' OWRITE and OREAD against a DS18B20 model: reset with the presence test,
' skip ROM, convert, read the scratchpad (25 degrees in half degrees); a
' pin without a device takes the presence jump. OREAD as a value reads
' the first byte again, with its presence tests. The configuration byte
' goes to a register named by its address.
' sim: device 16F877A 18F452 16F505
' sim: cycles 2000000
' sim: gpsim module library libgpsim_extras
' sim: gpsim module load ds18b20 ds
' sim: gpsim ds.temperature = 25
' sim: gpsim module load pullup pu
' sim: gpsim pu.voltage = 5
' sim: gpsim pu.resistance = 4700
' sim: gpsim module load pullup pu2
' sim: gpsim pu2.voltage = 5
' sim: gpsim pu2.resistance = 4700
' sim: gpsim node n_ow
' sim: gpsim attach n_ow portb0 ds.pin pu.pin
' sim: gpsim node n_none
' sim: gpsim attach n_none portb1 pu2.pin
' sim: expect TEMP_LO = 50
' sim: expect TEMP_HI = 0
' sim: expect CONFIG_IN = 0x7F
' sim: expect PRESENT = 1
' sim: expect16 TEMP_WORD = 50
' sim: expect ABSENT = 1
DEVICE 16F877A
DIM TEMP_LO AS BYTE
DIM TEMP_HI AS BYTE
DIM CONFIG_IN AS BYTE AT $7A
DIM PRESENT AS BYTE
DIM ABSENT AS BYTE
DIM SKIPPED AS BYTE
DIM TEMP_WORD AS WORD
PRESENT = 0
ABSENT = 0
OWRITE PORTB.0, 1, NO_DEVICE, [$CC, $44]
DELAYMS 800
OWRITE PORTB.0, 1, [$CC, $BE]
OREAD PORTB.0, 2, [TEMP_LO, TEMP_HI, SKIP 2, $7A]
OWRITE PORTB.0, 1, [$CC, $BE]
TEMP_WORD = OREAD PORTB.0, 2, NO_DEVICE
PRESENT = 1
OREAD PORTB.1, 1, NOTHING_THERE, [SKIPPED]
GOTO test_done
NOTHING_THERE:
ABSENT = 1
GOTO test_done
NO_DEVICE:
PRESENT = 2
test_done:
GOTO test_done

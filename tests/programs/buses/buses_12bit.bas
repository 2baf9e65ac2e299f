' SHOUT and SHIN, OWRITE and OREAD on the 16F505, against gpsim's models.
' SHOUT fills a 74HC595 whose outputs are the parallel inputs of a
' 74HC165 (the two share the clock on RC1; the 165's serial input is
' pulled high), and SHIN reads them back: most significant first puts the
' value's bit k on Qk, least significant first the mirror image; the 165
' shows D7 first, and after its eight bits the pulled-up serial input.
' OWRITE and OREAD start a DS18B20's conversion and read its scratchpad
' (25 degrees in half degrees). The I2C bus is in i2c_software_12bit.bas:
' the library of both would not fit the first 256 words.
' sim: device 16F505
' sim: cycles 2000000
' sim: gpsim module library libgpsim_extras
' sim: gpsim module load TTL595 sr
' sim: gpsim module load TTL165 si
' sim: gpsim module load ds18b20 ds
' sim: gpsim ds.temperature = 25
' sim: gpsim module load pullup pu
' sim: gpsim pu.voltage = 5
' sim: gpsim module load pulldown pd
' sim: gpsim module load pullup pu_ow
' sim: gpsim pu_ow.voltage = 5
' sim: gpsim pu_ow.resistance = 4700
' sim: gpsim node n_ds
' sim: gpsim attach n_ds portc0 sr.Ds
' sim: gpsim node n_clk
' sim: gpsim attach n_clk portc1 sr.SCK si.CP
' sim: gpsim node n_rck
' sim: gpsim attach n_rck portc2 sr.RCK
' sim: gpsim node n_pl
' sim: gpsim attach n_pl portc3 si.PL
' sim: gpsim node n_q7
' sim: gpsim attach n_q7 si.Q7 portc4
' sim: gpsim node n_high
' sim: gpsim attach n_high pu.pin sr.MR si.Ds
' sim: gpsim node n_low
' sim: gpsim attach n_low pd.pin sr.OE si.CE
' sim: gpsim node n_p0
' sim: gpsim attach n_p0 sr.Q0 si.D0
' sim: gpsim node n_p1
' sim: gpsim attach n_p1 sr.Q1 si.D1
' sim: gpsim node n_p2
' sim: gpsim attach n_p2 sr.Q2 si.D2
' sim: gpsim node n_p3
' sim: gpsim attach n_p3 sr.Q3 si.D3
' sim: gpsim node n_p4
' sim: gpsim attach n_p4 sr.Q4 si.D4
' sim: gpsim node n_p5
' sim: gpsim attach n_p5 sr.Q5 si.D5
' sim: gpsim node n_p6
' sim: gpsim attach n_p6 sr.Q6 si.D6
' sim: gpsim node n_p7
' sim: gpsim attach n_p7 sr.Q7 si.D7
' sim: gpsim node n_ow
' sim: gpsim attach n_ow portb2 ds.pin pu_ow.pin
' sim: expect MSB_MSB = 0xB1
' sim: expect MSB_LSB = 0x8D
' sim: expect LSB_MSB = 0x8D
' sim: expect16 WIDE_IN = 0x8DFF
' sim: expect NIBBLE_IN = 0xF3
' sim: expect TEMP_LO = 50
' sim: expect TEMP_HI = 0
' sim: expect PRESENT = 1
DEVICE 16F505
DIM VALUE AS BYTE
DIM MSB_MSB AS BYTE
DIM MSB_LSB AS BYTE
DIM LSB_MSB AS BYTE
DIM WIDE_IN AS WORD
DIM NIBBLE_IN AS BYTE
DIM TEMP_LO AS BYTE
DIM TEMP_HI AS BYTE
DIM PRESENT AS BYTE
PRESENT = 0
LOW PORTC.2
HIGH PORTC.3
VALUE = $B1
SHOUT PORTC.0, PORTC.1, MSBFIRST, [VALUE]
HIGH PORTC.2
LOW PORTC.2
LOW PORTC.3
HIGH PORTC.3
SHIN PORTC.4, PORTC.1, MSBPRE, [MSB_MSB]
LOW PORTC.3
HIGH PORTC.3
SHIN PORTC.4, PORTC.1, LSBPRE, [MSB_LSB]
SHOUT PORTC.0, PORTC.1, LSBFIRST, [VALUE\8]
HIGH PORTC.2
LOW PORTC.2
LOW PORTC.3
HIGH PORTC.3
SHIN PORTC.4, PORTC.1, MSBPRE, [LSB_MSB]
LOW PORTC.3
HIGH PORTC.3
SHIN PORTC.4, PORTC.1, MSBPRE, [WIDE_IN\16]
' SHIN's clocks shift the 595 as well, with RC0 high from the last bit
' sent: its stages hold ones, and four more bits push them up by four.
SHOUT PORTC.0, PORTC.1, MSBFIRST, [$3\4]
HIGH PORTC.2
LOW PORTC.2
LOW PORTC.3
HIGH PORTC.3
SHIN PORTC.4, PORTC.1, MSBPRE, [NIBBLE_IN]
OWRITE PORTB.2, 1, NO_DEVICE, [$CC, $44]
DELAYMS 800
OWRITE PORTB.2, 1, [$CC, $BE]
OREAD PORTB.2, 2, [TEMP_LO, TEMP_HI]
PRESENT = 1
GOTO test_done
NO_DEVICE:
PRESENT = 2
test_done:
GOTO test_done

' PULSIN against gpsim's pulse generator on RB0 (high for 300 of every
' 1000 cycles), by port bit and by pin number, as a statement and a value;
' PULSOUT and SERVO on RB1 and RB2 from the writes to the port (their
' widths: PulsesSim).
' sim: device 16F505
' sim: cycles 400000
' sim: gpsim module load pulsegen pg
' sim: gpsim pg.period = 1000
' sim: gpsim pg.set = 0
' sim: gpsim pg.clear = 300
' sim: gpsim node n_pg
' sim: gpsim attach n_pg portb0 pg.pin
' sim: log PORTB
' sim: expect OK = 7
' RB3 is the 16F505's MCLR input and reads 1 in the port's read-modify-
' writes: each PULSOUT inverts RB1 and puts it back, the inverted form
' after a low latch; SERVO sets RB2 and clears it.
' sim: expect_writes PORTB = 0 10 8 8 10 8 10 8 12 8
DEVICE 16F505
DECLARE PULSIN_MAXIMUM 1000
DIM HI AS WORD
DIM LO AS WORD
DIM HB AS BYTE
DIM OK AS BYTE
OK = 0
PULSIN PORTB.0, 1, HI
IF HI >= 28 AND HI <= 31 THEN OK = OK | 1
LO = PULSIN 0, 0
IF LO >= 68 AND LO <= 71 THEN OK = OK | 2
HB = PULSIN PORTB.0, HIGH
IF HB >= 28 AND HB <= 31 THEN OK = OK | 4
PORTB = 0
PULSOUT PORTB.1, 10
PULSOUT PORTB.1, 10, HIGH
PULSOUT 1, 10
SERVO PORTB.2, 100
test_done:
GOTO test_done

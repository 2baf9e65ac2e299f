' ALL_DIGITAL ON makes every analogue input digital: RA0 (AN0) and RB1
' (AN10 where PORTB has inputs), pulled up, read 1 whether the part selects
' its inputs with ANSEL and ANSELH (16F88, 16F887) or a PCFG code whose
' all-digital value is 15 (18F2620).
' gpsim's models of ANSEL parts take the reset's analogue inputs as digital
' until ANSEL is written: OFF writes them analogue first.
' sim: device 16F88 16F887 18F2620
' sim: cycles 5000
' sim: gpsim module load pullup a0
' sim: gpsim a0.voltage = 5
' sim: gpsim a0.resistance = 10000
' sim: gpsim node n_a0
' sim: gpsim attach n_a0 porta0 a0.pin
' sim: gpsim module load pullup b1
' sim: gpsim b1.voltage = 5
' sim: gpsim b1.resistance = 10000
' sim: gpsim node n_b1
' sim: gpsim attach n_b1 portb1 b1.pin
' sim: expect RA0_IN = 1
' sim: expect RB1_IN = 1
' sim: expect RA0_OFF = 0
DEVICE 16F88
DIM RA0_IN AS BYTE
DIM RB1_IN AS BYTE
DIM RA0_OFF AS BYTE
ALL_DIGITAL = OFF
RA0_OFF = PORTA.0
ALL_DIGITAL = ON
RA0_IN = PORTA.0
RB1_IN = PORTB.1
test_done:
GOTO test_done

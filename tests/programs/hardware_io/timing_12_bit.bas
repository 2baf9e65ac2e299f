' RCIN, POT and COUNT on the 12-bit core against gpsim's modules: RCIN
' times a capacitor charged high discharging through 10k (100 nF on RC0,
' 1 uF on RC1: ten times as long); POT reads 0 from a line pulled low and
' saturates at 255 on a line pulled high; COUNT counts a 1 kHz pulse
' generator on RB0, by port bit and by pin number.
' sim: device 16F505
' sim: cycles 400000
' sim: gpsim module load pulsegen pg
' sim: gpsim pg.period = 1000
' sim: gpsim pg.set = 0
' sim: gpsim pg.clear = 500
' sim: gpsim node n_pg
' sim: gpsim attach n_pg portb0 pg.pin
' sim: gpsim module load pulldown pd1
' sim: gpsim pd1.resistance = 10000
' sim: gpsim node n1
' sim: gpsim attach n1 portb1 pd1.pin
' sim: gpsim module load pullup pu2
' sim: gpsim pu2.voltage = 5
' sim: gpsim pu2.resistance = 10000
' sim: gpsim node n2
' sim: gpsim attach n2 portb2 pu2.pin
' sim: gpsim module load pulldown pdc0
' sim: gpsim pdc0.resistance = 10000
' sim: gpsim pdc0.capacitance = 100e-9
' sim: gpsim node nc0
' sim: gpsim attach nc0 portc0 pdc0.pin
' sim: gpsim module load pulldown pdc1
' sim: gpsim pdc1.resistance = 10000
' sim: gpsim pdc1.capacitance = 1e-6
' sim: gpsim node nc1
' sim: gpsim attach nc1 portc1 pdc1.pin
' sim: expect P1 = 0
' sim: expect P2 = 255
' sim: expect PN = 255
' sim: expect OK = 7
DEVICE 16F505
DIM P1 AS BYTE
DIM P2 AS BYTE
DIM PN AS BYTE
DIM QUICK AS WORD
DIM SLOW AS WORD
DIM CT AS WORD
DIM CB AS BYTE
DIM OK AS BYTE
OK = 0
P1 = POT PORTB.1, 255
POT PORTB.2, 255, P2
POT 2, 100, PN
' Both capacitors charge at once.
PORTC = 3
TRISC = %11111100
DELAYMS 20
RCIN PORTC.0, HIGH, QUICK
SLOW = RCIN 9, 1
IF QUICK > 100 AND QUICK < 250 THEN
  IF SLOW > QUICK * 9 AND SLOW < QUICK * 11 THEN OK = OK | 1
ENDIF
COUNT PORTB.0, 20, CT
IF CT >= 19 AND CT <= 21 THEN OK = OK | 2
CB = COUNT 0, 5
IF CB >= 4 AND CB <= 6 THEN OK = OK | 4
test_done:
GOTO test_done

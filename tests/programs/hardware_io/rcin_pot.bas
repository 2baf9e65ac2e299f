' RCIN and POT on lines that gpsim's resistor modules pull: RCIN times a
' capacitor charged high discharging through 10k (100 nF on RB2, 1 uF on
' RB3: ten times as long); POT reads 0 from a line pulled low and
' saturates at 255 on a line pulled high, by port bit and by pin number.
' sim: device 16F877A 18F452
' sim: cycles 400000
' sim: gpsim module load pulldown pd0
' sim: gpsim pd0.resistance = 10000
' sim: gpsim node n0
' sim: gpsim attach n0 portb0 pd0.pin
' sim: gpsim module load pullup pu1
' sim: gpsim pu1.voltage = 5
' sim: gpsim pu1.resistance = 10000
' sim: gpsim node n1
' sim: gpsim attach n1 portb1 pu1.pin
' sim: gpsim module load pulldown pd2
' sim: gpsim pd2.resistance = 10000
' sim: gpsim pd2.capacitance = 100e-9
' sim: gpsim node n2
' sim: gpsim attach n2 portb2 pd2.pin
' sim: gpsim module load pulldown pd3
' sim: gpsim pd3.resistance = 10000
' sim: gpsim pd3.capacitance = 1e-6
' sim: gpsim node n3
' sim: gpsim attach n3 portb3 pd3.pin
' sim: expect P0 = 0
' sim: expect P1 = 255
' sim: expect PN = 255
' sim: expect OK = 1
DEVICE 16F877A
DIM P0 AS BYTE
DIM P1 AS BYTE
DIM PN AS BYTE
DIM QUICK AS WORD
DIM SLOW AS WORD
DIM OK AS BYTE
P0 = POT PORTB.0, 255
POT PORTB.1, 255, P1
POT 1, 100, PN
' Both capacitors charge at once: a bit set while the other still reads
' low would clear that one's latch.
PORTB = 12
TRISB = %11110011
DELAYMS 20
RCIN PORTB.2, HIGH, QUICK
SLOW = RCIN 3, 1
OK = 0
IF QUICK > 100 THEN
  IF QUICK < 250 THEN
    IF SLOW > QUICK * 9 THEN
      IF SLOW < QUICK * 11 THEN OK = 1
    ENDIF
  ENDIF
ENDIF
test_done:
GOTO test_done

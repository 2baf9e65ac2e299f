' COUNT on the 12-bit core against gpsim's pulse generator (1 kHz on RB0),
' as on the 14-bit core: about one rising edge a millisecond, by port.bit
' and by pin number, and none in 0 ms.
' sim: device 16F505 16F877A
' sim: cycles 200000
' sim: gpsim module load pulsegen pg
' sim: gpsim pg.period = 1000
' sim: gpsim pg.set = 0
' sim: gpsim pg.clear = 500
' sim: gpsim node n_pg
' sim: gpsim attach n_pg portb0 pg.pin
' sim: expect OK = 7
DEVICE 16F505
DIM CT AS WORD
DIM CB AS BYTE
DIM OK AS BYTE
OK = 0
COUNT PORTB.0, 20, CT
IF CT >= 19 AND CT <= 21 THEN OK = OK | 1
CT = COUNT 0, 5
IF CT >= 4 AND CT <= 6 THEN OK = OK | 2
CB = 9
COUNT PORTB.0, 0, CB
IF CB = 0 THEN OK = OK | 4
test_done:
GOTO test_done

' The 10F322's TRISA lies just above PORTA: SERIN, SEROUT, RSIN and RSOUT
' reach it. SERIN first makes RA2 an input again (OUTPUT left it driven),
' SEROUT makes RA0 an output, RSIN reads RA2 after another OUTPUT, and
' RSOUT makes RA1 an output; the bytes come back on RA0.
' sim: device 10F322
' sim: mhz 4
' sim: cycles 200000
' sim: usart tx=ra0 baud=9600
' sim: send rx=ra2 baud=9600 at=3ms gap=4ms "ab"
' sim: expect_usart "[a][b]"
' sim: expect TRISA = 12
DEVICE 10F322
XTAL 4
DECLARE RSIN_PIN PORTA.2
DECLARE RSIN_MODE TRUE
DECLARE RSOUT_PIN PORTA.1
DIM B AS BYTE
OUTPUT PORTA.2
SERIN PORTA.2, 84, [B]
SEROUT PORTA.0, 84, ["[", B, "]"]
OUTPUT PORTA.2
B = RSIN
RSOUT B
SEROUT PORTA.0, 84, ["[", B, "]"]
test_done:
STOP

' HRSIN with even parity: the byte 195 arrives as 67 ("C") with a good
' parity bit, 67 with a bad one jumps to the parity label; then HRSIN with
' a time-out of 5 ms finds nothing and goes to its label; the value
' function HRSIN in an expression; a number in hexadecimal into a DWORD in
' bank 3. HRSOUT sends with even parity in bit 7 as well.
' sim: device 16F877A 18F452
' sim: mhz 4
' sim: cycles 300000
' sim: usart tx=portc6 baud=9600
' sim: send rx=portc7 baud=9600 at=2ms "\xC3\x43"
' sim: send rx=portc7 at=40ms "Zx1FF1."
' sim: expect_usart "\xC3\xFC\xF0\xE1rit\xF9\xFCti\xEDeo\xF5t\xFC\xB1\xC6\xC6\xB1\xFCZ"
DEVICE 16F877A
XTAL 4
DECLARE HSERIAL_TXSTA $24
DECLARE HSERIAL_BAUD 9600
DECLARE HSERIAL_PARITY EVEN
DIM B AS BYTE AT $A0
DIM D AS DWORD AT $1A0
TRISC.6 = 0 : PORTC.6 = 1
HRSIN {bad}, B
HSEROUT [B, "|"]
HRSIN {bad}, B
HSEROUT ["good|"]
GOTO timed
bad:
HSEROUT ["parity|"]
timed:
HRSIN {5, none}, B
HSEROUT ["arrived|"]
none:
HSEROUT ["timeout|"]
DELAYMS 10
B = 0 + HRSIN
HRSIN HEX D
HSEROUT [HEX D, "|", B]
test_done:
STOP

' PRINT on an alphanumeric LCD, 4-bit bus on PORTB.4-7, RS PORTB.3, EN
' PORTB.2 (the defaults), decoded from the writes to PORTB. Each strobe is
' four writes: EN high, data bits cleared, the nibble, EN low. The first
' call initialises: the nibble 3 three times, 2, then 40 (0x28), 12 (0x0C)
' and 6 as commands (RS low, high nibble first); then 'H' (0x48) and 'i'
' (0x69) with RS high; each call starts with EN and RS low.
' sim: device 18F452
' sim: mhz 4
' sim: cycles 100000
' sim: log PORTB
' sim: expect_writes PORTB = 0 0 4 4 52 48 52 4 52 48 52 4 52 48 52 4 36 32 32 36 4 36 32 36 4 132 128 128 132 4 4 0 4 4 196 192 192 196 4 4 0 4 4 100 96 104 108 12 76 72 76 12 140 136 136 128 136 140 12 108 104 108 12 156 152
DEVICE 18F452
XTAL 4
PRINT "Hi"
test_done:
STOP

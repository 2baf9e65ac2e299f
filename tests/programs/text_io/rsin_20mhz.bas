' RSIN on a 20 MHz crystal at true levels on PORTB.1 with operands in banks 1 to 3: WAIT for a
' byte equal to a bit in bank 1 (1 here; 0 and 2 do not match), then a
' byte into a WORD array element with an expression for its index, a
' decimal number into a DWORD, a byte through the RSIN value function. The
' HSERIN with a time-out, never run, makes the parsers leave on a clear
' carry: the plain RSIN routine sets it with every byte.
' sim: device 16F877A 18F452
' sim: mhz 20
' sim: cycles 1500000
' sim: send rx=portb1 baud=9600 at=3ms gap=500us "\x00\x02\x01Z4000000000 !"
' sim: expect16 COPY = 'Z'
' sim: expect32 BIG = 4000000000
' sim: expect LAST = '!'
DEVICE 16F877A
XTAL 20
DECLARE RSIN_MODE TRUE
DIM FLAGS AS BYTE AT $A0
DIM VALUES[3] AS WORD AT $120
DIM BIG AS DWORD AT $1A0
DIM LAST AS BYTE AT $1A8
DIM I AS BYTE
DIM COPY AS WORD AT $C0
FLAGS = 8
I = 0
RSIN WAIT(FLAGS.3), VALUES[I + 1], DEC BIG
LAST = 0 + RSIN
COPY = VALUES[1]
test_done:
STOP
never:
HSERIN 5, never, [DEC I]

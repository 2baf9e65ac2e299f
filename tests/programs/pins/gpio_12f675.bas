' Pin commands on a 14-bit device whose port is GPIO: its direction
' register is TRISIO, for a port bit, a pin number and the whole port
' (gpsim keeps the two unimplemented bits that INPUT GPIO sets).
' sim: device 12F675
' sim: cycles 2000
' sim: expect TRISIO = 0xD8
' sim: expect DONE = 1
DEVICE 12F675
DIM DONE AS BYTE
INPUT GPIO
HIGH GPIO.0
LOW GPIO.1
TOGGLE GPIO.2
INPUT GPIO.4
OUTPUT 5
DONE = 1
END

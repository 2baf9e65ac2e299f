' HIGH, LOW, TOGGLE, INPUT and OUTPUT with the pin number in a variable:
' the pin decoder finds GPIO and the mask, and the direction goes through
' the TRIS shadow. GP0, GP1 and GP4 end as outputs at 0, 1 and 1, GP2 as
' an output at 0 after a toggle, GP5 as an input.
' sim: device 12C508
' sim: expect TRISB = 0xE8
' sim: expect GV = 0x12
DEVICE 12C508
DIM P AS BYTE
DIM GV AS BYTE
P = 1
HIGH P
P = 2
HIGH P
TOGGLE P
P = 4
LOW P
TOGGLE P
P = 5
HIGH P
INPUT P
P = 0
LOW P
OUTPUT P
GV = GPIO & %00010111
test_done:
STOP

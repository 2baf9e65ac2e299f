' SOUND with a pin number: a note, a rest, noise and a duration of 0 each
' return, and the program goes on after them.
' sim: device 16F877A 18F452 12C508
' sim: cycles 200000
' sim: expect AFTER = 4
DEVICE 16F877A
DIM AFTER AS BYTE
DIM NOTE AS BYTE
AFTER = 0
NOTE = 120
SOUND 0, [NOTE, 1]
AFTER = AFTER + 1
SOUND 0, [0, 1, 250, 1]
AFTER = AFTER + 1
SOUND 0, [NOTE, 0]
AFTER = AFTER + 1
SOUND 0, [NOTE + 1, 1]
AFTER = AFTER + 1
test_done:
GOTO test_done

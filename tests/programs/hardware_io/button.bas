' BUTTON polled while a pulse generator on RB0 holds the line high
' (released), pulls it low from 5 ms to 100 ms (pressed) and lets it go.
' Delay 255 reports the press once; delay 10 with rate 3 reports it, then
' again after 10 polls and every 3 polls after that; target 0 jumps on
' every poll without a report; a release clears the workspaces.
' sim: device 16F877A 18F452 16F505
' sim: cycles 600000
' sim: gpsim module load pulsegen pg
' sim: gpsim pg.period = 1000000
' sim: gpsim pg.set = 100000
' sim: gpsim pg.clear = 5000
' sim: gpsim node n_pg
' sim: gpsim attach n_pg portb0 pg.pin
' sim: expect ONCE = 1
' sim: expect WS1 = 0
' sim: expect WS2 = 0
' sim: expect OK = 1
' sim: expect IDLE = 199
DEVICE 16F877A
DECLARE BUTTON_DELAY 5
DIM WS1 AS BYTE
DIM WS2 AS BYTE
DIM WS3 AS BYTE
DIM ONCE AS BYTE
DIM MANY AS BYTE
DIM IDLE AS BYTE
DIM POLLS AS BYTE
DIM OK AS BYTE
DIM PIN AS BYTE
WS1 = 0
WS2 = 0
WS3 = 0
ONCE = 0
MANY = 0
IDLE = 0
OK = 0
PIN = 0
FOR POLLS = 1 TO 200
  BUTTON PORTB.0, 0, 255, 3, WS1, 1, pressed1
back1:
  BUTTON PIN, 0, 10, 3, WS2, 1, pressed2
back2:
  BUTTON PORTB.0, 0, 255, 3, WS3, 0, not_pressed
back3:
  DELAYUS 500
NEXT
' About 150 polls pressed: 1 + (150 - 10) / 3 reports, less the polls of
' the debounce waits.
IF MANY > 30 THEN
  IF MANY < 60 THEN OK = 1
ENDIF
test_done:
GOTO test_done
pressed1:
  INC ONCE
  GOTO back1
pressed2:
  INC MANY
  GOTO back2
not_pressed:
  INC IDLE
  GOTO back3

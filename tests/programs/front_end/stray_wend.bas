' A block end without its block
' sim: expect_error "Misplaced or Incorrect 'WEND'"
START:
WEND
FINISH:

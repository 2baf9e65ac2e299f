' For the line-loop tests' own statements: WHILE, WEND, EMIT
WHILE
  EMIT nop
  WHILE
    EMIT clrw
  WEND
WEND
EMIT clrw

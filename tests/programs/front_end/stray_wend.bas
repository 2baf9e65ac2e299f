' A block end without its block
START:
WEND
FINISH:

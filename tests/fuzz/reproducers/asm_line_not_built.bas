@ nop

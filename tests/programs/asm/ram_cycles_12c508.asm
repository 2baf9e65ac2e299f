; RAM by symbol (one and two bytes) and a cycle count on the 12-bit core.
; Cycles: 4 to set up, 49 loops of 7, a last loop of 6, 2 to store X, and 1
; for the word at the reset vector (0x1FF) before the count wraps to 0.
; sim: device 12C508
; sim: mhz 4
; sim: cycles 10000
; sim: expect COUNT = 0
; sim: expect X = 0x3C
; sim: expect16 SUM = 1275
; sim: expect W = 0x3C
; sim: expect_cycles 356
    list p=12c508
    #include <p12c508.inc>
    __config _IntRC_OSC & _WDT_OFF & _CP_OFF & _MCLRE_OFF
    radix dec

    cblock 0x07
      COUNT
      X
      SUM, SUMH
    endc

    org 0
; SUM = 1 + 2 + ... + 50, COUNT counting down to 0.
    clrf SUM
    clrf SUMH
    movlw 50
    movwf COUNT
add:
    movf COUNT, w
    addwf SUM, f
    btfsc STATUS, C
    incf SUMH, f
    decfsz COUNT, f
    goto add
    movlw 0x3C
    movwf X
test_done:
    goto test_done
    end

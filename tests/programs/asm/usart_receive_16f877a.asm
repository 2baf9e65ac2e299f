; Bytes sent into RC7 reach the USART's receiver: stored and echoed. The
; second group comes after a gap and its own start time.
; sim: device 16F877A
; sim: mhz 4
; sim: cycles 60000
; sim: usart tx=portc6 baud=9600
; sim: send rx=portc7 baud=9600 at=2000 "Ok"
; sim: send rx=RC7 gap=3ms "\x00\xFF"
; sim: expect_usart "Ok\x00\xFF"
; sim: expect COUNT = 4
; sim: expect BUF = 'O'
; sim: expect BUF3 = 0xFF
    list p=16f877a
    #include <p16f877a.inc>
    __config _HS_OSC & _WDT_OFF & _LVP_OFF & _PWRTE_OFF
    radix dec

    cblock 0x20
      COUNT
      BUF, BUF1, BUF2, BUF3
    endc

    org 0
    bsf STATUS, RP0
    movlw 25               ; 9600 baud at 4 MHz with BRGH = 1
    movwf SPBRG
    movlw b'00100100'      ; TXEN, BRGH
    movwf TXSTA
    bcf TRISC, 6
    bcf STATUS, RP0
    bsf PORTC, 6
    movlw b'10010000'      ; SPEN, CREN
    movwf RCSTA
    clrf COUNT
    movlw BUF
    movwf FSR
next:
    btfss PIR1, RCIF
    goto next
    movf RCREG, w
    movwf INDF
    incf FSR, f
    movwf TXREG
    incf COUNT, f
    movlw 4
    subwf COUNT, w
    btfss STATUS, Z
    goto next
wait:
    btfss PIR1, TXIF
    goto wait
test_done:
    goto test_done
    end

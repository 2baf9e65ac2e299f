; Hardware USART, RAM in banks 0 and 1, W and a port on the 14-bit core.
; sim: device 16F877A
; sim: mhz 4
; sim: cycles 100000
; sim: usart tx=portc6 baud=9600
; sim: expect_usart "OK\r\n"
; sim: expect IDX = 4
; sim: expect16 TOTAL = 1000
; sim: expect32 BIG = 0x12345678
; sim: expect W = 0x3C
; sim: expect PORTB = 0xA5
; sim: expect_writes PORTB = 0x0F 0xA5
    list p=16f877a
    #include <p16f877a.inc>
    __config _HS_OSC & _WDT_OFF & _LVP_OFF & _PWRTE_OFF
    radix dec

    cblock 0x20
      IDX
      TOTAL, TOTALH
    endc
    cblock 0xA0            ; bank 1
      BIG, BIGH, BIGHH, BIGHHH
    endc

    org 0
    movlw low 1000
    movwf TOTAL
    movlw high 1000
    movwf TOTALH
    bsf STATUS, RP0
    movlw 0x78
    movwf BIG
    movlw 0x56
    movwf BIGH
    movlw 0x34
    movwf BIGHH
    movlw 0x12
    movwf BIGHHH
    clrf TRISB
    movlw 25               ; 9600 baud at 4 MHz with BRGH = 1
    movwf SPBRG
    movlw b'00100100'      ; TXEN, BRGH
    movwf TXSTA
    bcf TRISC, 6           ; gpsim drives TX only when the pin is an output
    bcf STATUS, RP0
    bsf PORTC, 6           ; idle high before the USART takes the pin
    movlw b'10000000'      ; SPEN
    movwf RCSTA
    movlw 0x0F
    movwf PORTB
    clrf IDX
next:
    movf IDX, w
    call msg
    iorlw 0
    btfsc STATUS, Z
    goto finish
wait:
    btfss PIR1, TXIF
    goto wait
    movwf TXREG
    incf IDX, f
    goto next
finish:
    movlw 0xA5
    movwf PORTB
    movlw 0x3C
test_done:
    goto test_done

msg:
    addwf PCL, f
    dt "OK\r\n", 0
    end

; Hardware USART, access and banked RAM, W and LATB on the 16-bit core.
; gpsim does not copy PORTB writes to LATB, so the port is written by LATB.
; sim: device 18F452
; sim: mhz 4
; sim: cycles 100000
; sim: usart tx=RC6 baud=9600
; sim: expect_usart "OK\r\n"
; sim: expect COUNT = 4
; sim: expect16 TOTAL = 0xBEEF
; sim: expect32 BIG = -2
; sim: expect W = 0x3C
; sim: expect LATB = 0x5A
; sim: expect PORTB = 0x5A
    list p=18f452
    #include <p18f452.inc>
    CONFIG OSC = HS, WDT = OFF, LVP = OFF, PWRT = OFF
    radix dec

    cblock 0x00            ; access RAM
      COUNT
      TOTAL, TOTALH
    endc
    cblock 0x120           ; bank 1
      BIG, BIGH, BIGHH, BIGHHH
    endc

    org 0
    movlw 0xEF
    movwf TOTAL
    movlw 0xBE
    movwf TOTALH
    movlb 1
    setf BIG, BANKED
    setf BIGHH, BANKED
    setf BIGHHH, BANKED
    movlw 0xFE
    movwf BIG, BANKED
    setf BIGH, BANKED
    clrf TRISB
    movlw 0x5A
    movwf LATB
    movlw 25               ; 9600 baud at 4 MHz with BRGH = 1
    movwf SPBRG
    movlw b'00100100'      ; TXEN, BRGH
    movwf TXSTA
    bsf LATC, 6            ; idle high before the USART takes the pin
    bcf TRISC, 6           ; gpsim drives TX only when the pin is an output
    movlw b'10000000'      ; SPEN
    movwf RCSTA
    clrf COUNT
    movlw upper msg
    movwf TBLPTRU
    movlw high msg
    movwf TBLPTRH
    movlw low msg
    movwf TBLPTRL
next:
    tblrd*+
    movf TABLAT, w
    bz finish
wait:
    btfss PIR1, TXIF
    bra wait
    movwf TXREG
    incf COUNT, f
    bra next
finish:
    movlw 0x3C
test_done:
    bra test_done

msg:
    db "OK\r\n", 0
    end

; Bit-banged serial out of GP0 at 9600 baud (4 MHz), read by the usart
; module. Define INVERTED for an idle-low line.
; sim: device 12C508
; sim: mhz 4
; sim: cycles 100000
; sim: usart tx=GP0 baud=9600
; sim: expect_usart "Hi\r\n"
; sim: expect IDX = 4
    list p=12c508
    #include <p12c508.inc>
    __config _IntRC_OSC & _WDT_OFF & _CP_OFF & _MCLRE_OFF
    radix dec

#ifdef INVERTED
#define MARK bcf GPIO, 0
#define SPACE bsf GPIO, 0
#else
#define MARK bsf GPIO, 0
#define SPACE bcf GPIO, 0
#endif

    cblock 0x07
      TXB, BITS, CNT, IDX
    endc

    org 0
    goto start
; The 12-bit core's computed goto must stay in the first 256 words.
msg:
    addwf PCL, f
    dt "Hi\r\n", 0
start:
    MARK
    movlw b'11111110'
    tris GPIO
    clrf IDX
next:
    movf IDX, w
    call msg
    iorlw 0
    btfsc STATUS, Z
    goto test_done
    call putc
    incf IDX, f
    goto next

; One 8N1 frame of W; about 104 cycles a bit.
putc:
    movwf TXB
    SPACE
    call bitdelay
    movlw 8
    movwf BITS
bit:
    rrf TXB, f
    btfsc STATUS, C
    MARK
    btfss STATUS, C
    SPACE
    call bitdelay
    decfsz BITS, f
    goto bit
    MARK
    call bitdelay
    retlw 0

bitdelay:
    movlw 30
    movwf CNT
wait:
    decfsz CNT, f
    goto wait
    retlw 0

test_done:
    goto test_done
    end

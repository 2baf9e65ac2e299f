// POT, PULSIN, PULSOUT, RCIN and software PWM of the 12-bit library, on a
// pin given as FSR = its port and W = its mask (the pin-number entries
// decode a number 0-15 through c@pin and run in). GENH keeps the mask.
// Every counting loop takes the same cycles on all its paths, so that a
// count is a time: 10 cycles a pass (17 for PWM).
#include <string>

#include "library/writer_12.h"
#include "state/context.h"
#include "state/settings.h"

namespace kestra {

namespace {

void pin_number_entry(Writer12& w, const char* label) { w.entry(label, "call c@pin"); }

// PP1 := the complement of the level PP0 bit 0 names, as fl@st wants it.
void level_to_time(Writer12& w, const char* label) {
  const std::string genh = w.reg("GENH"), pp1 = w.reg("PP1");
  w.entry(label, "movwf " + genh);
  w.ins("call i@bi");
  w.ins("movfw " + genh);
  w.ins("movwf " + pp1);
  w.ins("btfsc " + w.reg("PP0") + ",0");
  w.ins("clrf " + pp1);
}

}  // namespace

void Write_potn_12(Writer12& w) { pin_number_entry(w, "potn"); }

// The capacitor is charged for 10 ms, then the pin, an input, is timed
// until it reads 0, PP2 added to PP0H:PP0 each pass; PP0H is the reading.
// Its latch is left 0, so the next charge starts from a discharged pin.
void Write_pot_12(Writer12& w) {
  const std::string genh = w.reg("GENH"), pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"),
                    indf = w.reg("INDF");
  w.entry("pot", "movwf " + genh);
  w.ins("call b@hi");
  w.ins("movlw 39");
  w.ins("movwf " + pp0h);
  w.ins("movlw 16");
  w.ins("call dlus@w");
  w.ins("movfw " + genh);
  w.ins("call i@bi");
  w.ins("movfw " + genh);
  w.ins("xorwf " + indf + ",f");
  w.ins("clrf " + pp0h);
  w.ins("clrf " + pp0);
  w.ins("movfw " + genh);
  w.ins("andwf " + indf + ",w");
  w.ins("btfsc " + w.zero());
  w.ins("retlw 0");
  w.ins("movfw " + w.reg("PP2"));
  w.ins("addwf " + pp0 + ",f");
  w.ins("btfsc " + w.carry());
  w.ins("incfsz " + pp0h + ",f");
  w.ins("goto $ - 8");
  w.ins("decf " + pp0h + ",f");
  w.ins("retlw 0");
}

void Write_p_inn_12(Writer12& w) { pin_number_entry(w, "p@inn"); }

// A pulse already under way is waited out, then the next one timed.
void Write_p_in_12(Writer12& w) {
  level_to_time(w, "p@in");
  for (int i = 0; i < 2; ++i) {
    w.ins("call fl@st");
    w.ins("btfsc " + w.zero());
    w.ins("goto i@nt");
  }
  w.ins("call fl@st");
  w.ins("goto i@nt");
}

void Write_p_outn_12(Writer12& w) { pin_number_entry(w, "p@outn"); }

void Write_p_out_12(Writer12& w) {
  const std::string genh = w.reg("GENH"), pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"),
                    indf = w.reg("INDF");
  w.entry("p@out", "movwf " + genh);
  w.ins("xorlw 255");
  w.ins("call o@bi");
  w.ins("movf " + pp0 + ",w");
  w.ins("iorwf " + pp0h + ",w");
  w.ins("btfsc " + w.zero());
  w.ins("goto i@nt");
  w.ins("call n@gt");
  w.ins("movfw " + genh);
  w.ins("xorwf " + indf + ",f");
  w.ins("goto $ + 1");
  w.ins(w.fill());
  w.ins("goto $ + 1");
  w.ins("incf " + pp0 + ",f");
  w.ins("btfsc " + w.zero());
  w.ins("incfsz " + pp0h + ",f");
  w.ins("goto $ - 6");
  w.ins("movfw " + genh);
  w.ins("xorwf " + indf + ",f");
  w.ins("goto i@nt");
}

void Write_rc_inn_12(Writer12& w) { pin_number_entry(w, "rc@inn"); }

void Write_rc_in_12(Writer12& w) {
  level_to_time(w, "rc@in");
  w.ins("call fl@st");
  w.ins("goto i@nt");
}

// Samples while the pin holds the level; PP0H:PP0 counts from 1, Z set on
// a time-out (PULSIN_MAXIMUM samples, or 65535 without it).
void Write_fl_st_12(Writer12& w) {
  const std::string genh = w.reg("GENH"), pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"),
                    pp1 = w.reg("PP1");
  // M passes at most, M = PULSIN_MAXIMUM; a maximum of 1 gives up after
  // one pass as 2 does.
  const uint32_t m = Pulse_Limit_Of(w.ctx.settings.Pulsin_Maximum).add_back;
  w.entry("fl@st", "movfw " + genh);
  w.ins("xorwf " + pp1 + ",f");
  if (m >= 1) {
    const std::string ms = std::to_string(m);
    w.ins("movlw low ((-(" + ms + ")) + 1)");
    w.ins("movwf " + pp0);
    w.ins("movlw low (((-(" + ms + ")) + 1) >> 8)");
    w.ins("movwf " + pp0h);
  } else {
    w.ins("clrf " + pp0h);
    w.ins("movlw 1");
    w.ins("movwf " + pp0);
  }
  w.ins("movfw " + genh);
  w.ins("andwf " + w.reg("INDF") + ",w");
  w.ins("xorwf " + pp1 + ",w");
  w.ins("btfss " + w.zero());
  w.ins(m >= 1 ? "goto $ + 6" : "retlw 0");
  w.ins("incf " + pp0 + ",f");
  w.ins("btfsc " + w.zero());
  w.ins("incfsz " + pp0h + ",f");
  w.ins("goto $ - 8");
  w.ins("retlw 0");
  if (m < 1) return;
  // The count back from 1 - M.
  w.ins("movlw " + std::to_string(m & 255));
  w.ins("addwf " + pp0 + ",f");
  w.ins("movlw " + std::to_string((m >> 8) & 255));
  w.ins("btfsc " + w.carry());
  w.ins("movlw " + std::to_string(((m >> 8) + 1) & 255));
  w.ins("addwf " + pp0h + ",f");
  w.ins("bcf " + w.zero());
  w.ins("retlw 0");
}

void Write_pwm_n_12(Writer12& w) { pin_number_entry(w, "pwm@n"); }

// 256 passes a cycle; the pin is 1 on the passes where the accumulator
// PP1H + duty overflows.
void Write_pwm_12(Writer12& w) {
  const std::string genh = w.reg("GENH"), pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"),
                    pp1h = w.reg("PP1H"), pp2 = w.reg("PP2"), indf = w.reg("INDF");
  w.entry("pwm", "movwf " + genh);
  w.ins("movf " + pp0 + ",w");
  w.ins("iorwf " + pp0h + ",w");
  w.ins("btfsc " + w.zero());
  w.ins("goto i@nt");
  w.ins("call n@gt");
  w.ins("clrf " + pp1h);
  w.ins("clrf " + pp2);
  w.ins("comf " + genh + ",w");
  w.ins("call o@bi");
  w.ins(w.fill());
  w.ins("goto $ + 1");
  w.ins("movfw " + w.reg("PP1"));
  w.ins("addwf " + pp1h + ",f");
  w.ins("movfw " + genh);
  w.ins("iorwf " + indf + ",w");
  w.ins("btfss " + w.carry());
  w.ins("xorwf " + genh + ",w");
  w.ins("movwf " + indf);
  w.ins("incf " + pp2 + ",f");
  w.ins("btfsc " + w.zero());
  w.ins("incf " + pp0 + ",f");
  w.ins("btfsc " + w.zero());
  w.ins("incfsz " + pp0h + ",f");
  w.ins("goto $ - 14");
  w.ins("movfw " + genh);
  w.ins("goto i@bi");
}

}  // namespace kestra

// POT, PULSIN, PULSOUT, RCIN, software PWM, COUNT's edge counter and
// BUTTON of the 12-bit library, on a pin given as FSR = its port and W =
// its mask (the pin-number entries decode a number 0-15 through c@pin and
// run in). GENH keeps the mask. Every counting loop takes the same cycles
// on all its paths, so that a count is a time: 10 cycles a pass (17 for
// PWM). The core's stack is two deep: COUNT and BUTTON are called from the
// program's level and call only routines that call nothing.
#include <string>
#include <vector>

#include "library/frame/writer_12.h"
#include "state/context.h"
#include "state/settings.h"
#include "library/pulses/pulses_steps.h"
#include "state/compile_state.h"
#include "state/device.h"

namespace kestra {

namespace {

void pin_number_entry_12(Writer12& w, const char* label) { w.entry(label, "call c@pin"); }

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

void Write_potn_12(Writer12& w) { pin_number_entry_12(w, "potn"); }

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

void Write_p_inn_12(Writer12& w) { pin_number_entry_12(w, "p@inn"); }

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

void Write_p_outn_12(Writer12& w) { pin_number_entry_12(w, "p@outn"); }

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

void Write_rc_inn_12(Writer12& w) { pin_number_entry_12(w, "rc@inn"); }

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

void Write_pwm_n_12(Writer12& w) { pin_number_entry_12(w, "pwm@n"); }

// 256 passes a cycle; the pin is 1 on the passes where the accumulator
// PP1H + duty overflows.
void Write_pwm_12(Writer12& w) {
  const std::string genh = w.reg("GENH"), pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"),
                    pp1h = w.reg("PP1H"), pp2 = w.reg("PP2"), indf = w.reg("INDF");
  w.entry("p@wm", "movwf " + genh);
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

namespace kestra {

// W = pin number: its port and mask, then on into c@nt.
void Write_c_ntn_12(Writer12& w) { w.entry("c@ntn", "call c@pin"); }

// FSR = the port, W = the pin's mask, PP1H:PP1 = milliseconds: PP1H:PP1 :=
// the rising edges seen in that time. The countdown P = ms x passes runs
// in PP0:PP2H:PP2 (PP2 every pass, the next byte when the one below
// reaches 0); the bytes above the lowest are first raised so that it runs
// exactly P passes, none for P = 0.
namespace {
// The passes of one millisecond, 20 cycles a pass, count in a byte.
uint32_t count_passes_per_ms(uint32_t xtal) { return xtal * 50 / 4; }
}  // namespace

bool Count_Serves_Crystal_12(const CoreTarget&, uint32_t xtal) {
  return count_passes_per_ms(xtal) <= 255;
}

void Write_c_nt_12(Writer12& w) {
  // A statement that takes c@nt in is refused at its line on a crystal it
  // does not serve (kCountCrystals12).
  const uint32_t k = count_passes_per_ms(w.ctx.dev.Xtal_Mhz) & 255;
  const std::string genh = w.reg("GENH"), indf = w.reg("INDF"), pp0 = w.reg("PP0"),
                    pp1 = w.reg("PP1"), pp1h = w.reg("PP1H"), pp2 = w.reg("PP2"),
                    pp2h = w.reg("PP2H"), pp3 = w.reg("PP3"), pp3h = w.reg("PP3H");
  w.entry("c@nt", "movwf " + genh);
  w.ins("call i@bi");
  w.ins("movlw " + std::to_string(k));
  w.ins("movwf " + pp3);
  w.ins("clrf " + pp3h);
  w.ins("call m@py");
  w.ins("clrf " + pp1);
  w.ins("clrf " + pp1h);
  // The middle byte counts one round more when the low byte is not 0; the
  // top byte when the two below are not both 0. P = 0 counts nothing.
  w.ins("movf " + pp2 + ",f");
  w.ins("skpz");
  w.ins("incf " + pp2h + ",f");
  w.ins("movfw " + pp2);
  w.ins("iorwf " + pp2h + ",w");
  w.ins("skpz");
  w.ins("incf " + pp0 + ",f");
  w.ins("iorwf " + pp0 + ",w");
  w.ins("skpnz");
  w.ins("goto i@nt");
  w.ins("movfw " + indf);
  w.ins("andwf " + genh + ",w");
  w.ins("movwf " + pp3);
  // 20 cycles on every path.
  w.ins(w.fill());
  w.ins("movfw " + indf);
  w.ins("andwf " + genh + ",w");
  w.ins("movwf " + pp3h);
  w.ins("xorwf " + pp3 + ",w");
  w.ins("andwf " + pp3h + ",w");
  w.ins("xorwf " + genh + ",w");
  w.ins("skpnz");
  w.ins("incf " + pp1 + ",f");
  w.ins("skpnz");
  w.ins("incf " + pp1h + ",f");
  w.ins("movfw " + pp3h);
  w.ins("movwf " + pp3);
  w.ins("decf " + pp2 + ",f");
  w.ins("skpnz");
  w.ins("decf " + pp2h + ",f");
  w.ins("skpnz");
  w.ins("decfsz " + pp0 + ",f");
  w.ins("goto $ - 18");
  w.ins("goto i@nt");
}

// W = workspace, GEN = port, GENH = mask, PP3 bit 0 = the pressed level,
// PP2 = delay, PP2H = rate, PP3H bit 0 = the target state: PP0 := the new
// workspace, C set when the program jumps. The debounce pause calls the
// microsecond delay once a millisecond from here, so that it takes no third
// stack level.
void Write_but_n_12(Writer12& w) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp1 = w.reg("PP1"),
                    pp1h = w.reg("PP1H"), pp2 = w.reg("PP2"), pp3h = w.reg("PP3H"),
                    genh = w.reg("GENH"), status = w.reg("STATUS");
  const std::string zero = status + ",2", carry = status + ",0";
  const uint32_t delay = w.ctx.settings.Button_Delay, k = w.Ms_Delay;

  // The pause: `delay` passes of about a millisecond.
  std::vector<std::string> pause;
  if (delay > 0) {
    pause = {"movlw " + std::to_string(delay & 255), "movwf " + pp1};
    const std::vector<std::string> millisecond = {"movlw " + std::to_string(k >> 8),
                                                  "movwf " + pp0h,
                                                  "movlw " + std::to_string(k & 255),
                                                  "call dlus@w"};
    if (delay > 255) {
      // PP1H:PP1 counted down as DELAYMS counts.
      pause.insert(pause.end(), {"movlw " + std::to_string(delay >> 8), "movwf " + pp1h,
                                 "movlw 255", "addwf " + pp1 + ",f", "btfss " + carry,
                                 "addwf " + pp1h + ",f", "btfss " + carry, "goto $ + 6"});
      pause.insert(pause.end(), millisecond.begin(), millisecond.end());
      pause.push_back("goto $ - 10");
    } else {
      pause.insert(pause.end(), millisecond.begin(), millisecond.end());
      pause.push_back("decfsz " + pp1 + ",f");
      pause.push_back("goto $ - 5");
    }
  }
  const int d = int(pause.size());

  w.entry("but@n", "movwf " + pp0);
  w.ins("movfw " + w.reg("GEN"));
  w.ins("movwf " + w.reg("FSR"));
  w.ins("movfw " + genh);
  w.ins("call i@bi");
  // W non-zero exactly when the pin is at the pressed level.
  w.ins("movfw " + w.reg("INDF"));
  w.ins("andwf " + genh + ",w");
  w.ins("btfss " + w.reg("PP3") + ",0");
  w.ins("xorwf " + genh + ",w");
  w.ins("btfsc " + zero);
  w.ins(jump_ahead(18 + d));  // not pressed: no event, W = 0
  w.ins("movf " + pp0 + ",f");
  w.ins("btfss " + zero);
  w.ins(jump_ahead(7 + d));  // held
  // A new press: W = 255 + delay, C set when the delay is not 0.
  w.ins("movlw 255");
  w.ins("addwf " + pp2 + ",w");
  w.ins("btfss " + carry);
  w.ins(jump_ahead(12 + d));  // delay 0: an event, W = 255
  for (const std::string& line : pause) w.ins(line);
  w.ins("movfw " + pp2);
  w.ins(jump_ahead(10));  // an event, W = the delay
  // Held: 255 stays; otherwise count down, the rate again at 0.
  w.ins("incf " + pp0 + ",w");
  w.ins("movlw 255");
  w.ins("btfsc " + zero);
  w.ins(jump_ahead(5));
  w.ins("decfsz " + pp0 + ",w");
  w.ins(jump_ahead(3));
  w.ins("movfw " + w.reg("PP2H"));
  w.ins(jump_ahead(2));
  // No event: the target state inverted, so that C is its complement.
  w.ins("comf " + pp3h + ",f");
  w.ins("rrf " + pp3h + ",f");
  w.ins("movwf " + pp0);
  w.ins("goto i@nt");
}

}  // namespace kestra

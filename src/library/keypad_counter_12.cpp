// INKEY's keypad scan, COUNT's edge counter and BUTTON of the 12-bit
// library. The core's stack is two deep: each routine is called from the
// program's level and calls only routines that call nothing.
#include <string>
#include <vector>

#include "library/writer_12.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/device.h"
#include "state/settings.h"

namespace kestra {

namespace {

std::string jump_ahead(int words) { return "goto $ + " + std::to_string(words); }

}  // namespace

// A 4 x 4 matrix on the keypad port: rows on bits 0-3 driven low in turn,
// columns on bits 4-7 read. PP0 := 4 x row + column of the first key down,
// 16 when none is.
void Write_inkey_12(Writer12& w) {
  const std::string port = w.ctx.settings.Keypad_Port, pp0 = w.reg("PP0"),
                    carry = w.reg("STATUS") + ",0";
  // The macro is three words for the one port it matches.
  w.label("inkey");
  w.counted("\ttris_num_byte 240," + port, 3);
  w.ins("clrf " + pp0);
  const char* const rows[] = {"00001110b", "00001101b", "00001011b", "00000111b"};
  for (int r = 0; r < 4; ++r) {
    w.ins(std::string("movlw ") + rows[r]);
    w.ins("call scan@row");
    if (r < 3) {
      w.ins("btfsc " + carry);
      w.ins(jump_ahead(4 * (3 - r) - 1));
    }
  }
  w.ins("goto i@nt");
  w.label("scan@row");
  if (w.ctx.settings.Watchdog_Enabled != 0) w.ins("clrwdt");
  w.ins("bsf " + carry);
  w.ins("movwf " + port);
  for (int column = 4; column < 8; ++column) {
    w.ins("btfss " + port + "," + std::to_string(column));
    w.ins("retlw 0");
    w.ins("incf " + pp0 + ",f");
  }
  w.ins("bcf " + carry);
  w.ins("retlw 0");
}

// W = pin number: its port and mask, then on into c@nt.
void Write_c_ntn_12(Writer12& w) { w.entry("c@ntn", "call c@pin"); }

// FSR = the port, W = the pin's mask, PP1H:PP1 = milliseconds: PP1H:PP1 :=
// the rising edges seen in that time. The countdown P = ms x passes runs
// in PP0:PP2H:PP2 (PP2 every pass, the next byte when the one below
// reaches 0); the bytes above the lowest are first raised so that it runs
// exactly P passes, none for P = 0.
void Write_c_nt_12(Writer12& w) {
  // The passes of one millisecond: 20 cycles a pass.
  const uint32_t k = w.ctx.dev.Xtal_Mhz * 50 / 4;
  if (k > 255) {
    w.ctx.buf.ErrorMemo.push_back("Crystal Frequency of " + std::to_string(w.ctx.dev.Xtal_Mhz) +
                                  "MHz not supported by the COUNT routine");
    w.ctx.drv.Error_Count++;
    w.stopped = true;
    return;
  }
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

// INKEY's keypad scan of the 12-bit library.
#include <string>

#include "library/frame/writer_12.h"
#include "library/pulses/pulses_steps.h"
#include "state/context.h"
#include "state/settings.h"

namespace kestra {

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

}  // namespace kestra

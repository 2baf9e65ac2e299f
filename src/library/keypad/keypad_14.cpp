// INKEY's keypad scan: a 4 x 4 matrix on one port, rows on bits 0 to 3
// driven low one at a time, columns on bits 4 to 7 read. The key number is
// 4 * row + column, 16 when no key is down; the first key found wins.
#include <string>

#include "front_end/operand_lookup.h"
#include "state/context.h"
#include "state/settings.h"
#include "library/frame/writer_14.h"

namespace kestra {

void Write_inkey(Writer14& w) {
  const std::string port = w.ctx.settings.Keypad_Port, pp7 = w.reg("PP7");
  const RoutineWriter::Direction direction = w.direction_of(port);
  int bank = 0;
  w.label_next("inkey");
  w.select_bank(bank, direction.bank);
  w.ins("movlw 240");
  w.ins("movwf " + direction.reg);
  // PORTB's weak pull-ups hold the columns high.
  if (port == "PORTB") {
    w.select_bank(bank, w.bank_needed(Variable_Address(w.ctx, "OPTION_REG")));
    w.ins("bcf Option_Reg,7");
  }
  w.select_bank(bank, 0);
  w.ins("clrf " + pp7);
  // Rows 0 to 3 driven low in turn; a key found jumps to the result.
  const char* const rows[] = {"14", "13", "11", "7"};
  for (int r = 0; r < 4; ++r) {
    w.ins(std::string("movlw ") + rows[r]);
    w.ins("call Scan@row");
    if (r < 3) {
      w.ins("skpnc");
      w.ins("goto $ + " + std::to_string(4 * (3 - r) - 1));
    }
  }
  w.ins("movfw " + pp7);
  w.ins("goto i@nt");

  // W = the row pattern; carry set when a key of the row is down, with PP7
  // at its number, else PP7 advanced by 4.
  if (w.ctx.settings.Watchdog_Enabled) w.entry("Scan@row", "clrwdt"), w.ins("setc");
  else w.entry("Scan@row", "setc");
  w.ins("movwf " + port);
  for (int column = 4; column < 8; ++column) {
    w.ins("btfss " + port + "," + std::to_string(column));
    w.ins("return");
    w.ins("incf " + pp7 + ",f");
  }
  w.ins("clrc");
  w.ins("return");
}

}  // namespace kestra

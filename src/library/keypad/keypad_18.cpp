// INKEY's keypad scan of the 16-bit library.
#include <string>

#include "library/frame/writer_18.h"
#include "state/context.h"
#include "state/settings.h"

namespace kestra {

// A 4 x 4 keypad on one port: rows on bits 0 to 3 driven low one at a
// time, columns on bits 4 to 7 read. W = 4 * row + column of the first key
// found, 16 when none is down.
void Write_inkey_18(Writer18& w) {
  const std::string& port = w.ctx.settings.Keypad_Port;
  const std::string pp7 = w.reg("PP7");
  w.entry("inkey", "movlw 11110000b");
  w.ins("movwf " + w.direction_of(port).reg);
  if (port == "PORTB") w.ins("bcf " + w.reg("INTCON2") + ",7");
  w.ins("clrf " + pp7);
  for (const char* row : {"00001110b", "00001101b", "00001011b", "00000111b"}) {
    w.ins(std::string("movlw ") + row);
    w.ins("rcall scan@row");
    w.ins("bc ink@ex");
  }
  w.entry("ink@ex", "movfw " + pp7);
  w.ins("goto i@nt");
  w.label("scan@row");
  if (w.ctx.settings.Watchdog_Enabled != 0) w.ins("clrwdt");
  w.ins("movwf " + port);
  for (int bit = 4; bit < 8; ++bit) {
    w.ins("btfss " + port + "," + std::to_string(bit));
    w.ins("bra setc@ret");
    w.ins("incf " + pp7 + ",f");
  }
  w.ins("clrc");
  w.ins("return");
  w.entry("setc@ret", "setc");
  w.ins("return");
}

}  // namespace kestra

// Sine and cosine of the 16-bit library.
#include <cmath>
#include <string>

#include "library/frame/writer_18.h"
#include "state/context.h"
#include "state/device.h"

namespace kestra {

// cos(a) = sin(a + 64), the angle wrapping at 256.
void Write_cos_18(Writer18& w) { w.entry("cos", "addlw 64"); }

// A quarter wave of 65 entries, 127 * sin(i * 90 / 64 degrees) rounded,
// read by a table read at its full address, so the table may lie anywhere.
// Every angle takes the same time.
void Write_sin_18(Writer18& w) {
  const std::string pp0 = w.reg("PP0"), tblptrh = w.reg("TBLPTRH"),
                    tblptru = w.reg("TBLPTRU"), wreg = w.reg("WREG");
  w.entry("sin", "movwf " + pp0);
  w.entry("sin@", "andlw 127");
  w.ins("btfsc " + pp0 + ",6");
  w.ins("sublw 128");
  w.ins("addlw low si@g");
  w.ins("movwf " + w.reg("TBLPTRL"));
  w.ins("movlw upper si@g");
  w.ins("movwf " + tblptru);
  w.ins("movlw high si@g");
  w.ins("movwf " + tblptrh);
  w.ins("movlw 0");
  w.ins("addwfc " + tblptrh + ",f");
  w.ins("addwfc " + tblptru + ",f");
  w.ins("tblrd*");
  w.ins("movfw " + w.reg("TABLAT"));
  w.ins("btfsc " + pp0 + ",7");
  w.ins("negf " + wreg);
  w.ins("return");
  const double kPi = 3.14159265358979323846;
  std::string line;
  int in_line = 0;
  w.label("si@g");
  auto flush = [&] {
    if (in_line == 0) return;
    w.counted("\tdb " + line, uint32_t(in_line + 1) / 2);
    line.clear();
    in_line = 0;
  };
  for (int i = 0; i <= 64; ++i) {
    const long v = std::lround(127.0 * std::sin(i * kPi / 128.0));
    line += (in_line ? "," : "") + std::to_string(v);
    if (++in_line == 8) flush();
  }
  flush();
}

}  // namespace kestra

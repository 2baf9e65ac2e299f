// Sine and cosine, the bit-array helpers and INKEY's keypad scan of the
// 16-bit library.
#include <cmath>
#include <string>

#include "library/writer_18.h"
#include "state/context.h"
#include "state/settings.h"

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

// FSR0 := the byte of bit W of the field at FSR0 (the carry of the offset
// taken into FSR0H), PP4 := the bit's mask, W := the byte AND the mask.
void Write_a_bit_18(Writer18& w) {
  const std::string pp4 = w.reg("PP4"), wreg = w.reg("WREG");
  w.entry("a@bit", "movwf " + pp4);
  w.ins("andlw 248");
  for (int i = 0; i < 3; ++i) w.ins("rrncf " + wreg + ",f");
  w.ins("addwf " + w.reg("FSR0L") + ",f");
  w.ins("movlw 0");
  w.ins("addwfc " + w.reg("FSR0H") + ",f");
  w.ins("call c@bt");
  w.ins("movwf " + pp4);
  w.ins("andwf " + w.reg("INDF0") + ",w");
  w.ins("return");
}

// The bit a@bit found takes the carry; the others stay.
void Write_c2_fb_18(Writer18& w) {
  const std::string pp4 = w.reg("PP4"), indf0 = w.reg("INDF0");
  w.entry("c2@fb", "movfw " + pp4);
  w.ins("skpc");
  w.ins("clrf " + w.reg("WREG"));
  w.ins("xorwf " + indf0 + ",w");
  w.ins("andwf " + pp4 + ",w");
  w.ins("xorwf " + indf0 + ",f");
  w.ins("goto i@nt");
}

// A 4 x 4 keypad on one port: rows on bits 0 to 3 driven low one at a
// time, columns on bits 4 to 7 read. W = 4 * row + column of the first key
// found, 16 when none is down.
void Write_inkey_18(Writer18& w) {
  const std::string& port = w.ctx.settings.Keypad_Port;
  const std::string pp7 = w.reg("PP7");
  w.entry("inkey", "movlw 11110000b");
  w.ins("movwf " + port + " + 18");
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

// Indirect access of the 16-bit library: the LOOKUPL entry reader and the
// bit-array helpers.
#include <string>

#include "library/frame/writer_18.h"
#include "state/context.h"
#include "state/device.h"
#include "state/settings.h"

namespace kestra {

// PP0H:PP0 = an entry's two bytes, W = its code: 0 the value itself, 1 a
// BYTE's address, 2 a WORD's, 128 + b bit b of a byte.
void Write_l_kl_18(Writer18& w) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp4 = w.reg("PP4");
  w.entry("l@kl", "iorlw 0");
  w.ins("skpnz");
  w.ins("goto i@nt");
  w.ins("movwf " + pp4);
  w.ins("movff " + pp0 + "," + w.reg("FSR0L"));
  w.ins("movff " + pp0h + "," + w.reg("FSR0H"));
  w.ins("clrf " + pp0h);
  w.ins("clrf " + pp0);
  w.ins("btfsc " + pp4 + ",7");
  w.ins("bra lk@b");
  w.ins("movfw " + w.reg("POSTINC0"));
  w.ins("movwf " + pp0);
  w.ins("btfss " + pp4 + ",1");
  w.ins("goto i@nt");
  w.ins("movfw " + w.reg("INDF0"));
  w.ins("movwf " + pp0h);
  w.ins("goto i@nt");
  w.entry("lk@b", "call c@bt");
  w.ins("andwf " + w.reg("INDF0") + ",w");
  w.ins("skpz");
  w.ins("incf " + pp0 + ",f");
  w.ins("goto i@nt");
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

}  // namespace kestra

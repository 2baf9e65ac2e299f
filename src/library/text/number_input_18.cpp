// The number input readers of the 16-bit library: BIN, HEX and DEC text read
// one character at a time through ch@rcv into a 16-bit (PP2, PP2H) or a
// 32-bit value (PP2 .. PP2HHH), and the VAL entries that point ch@rcv's
// memory source at a BYTE array (FSR0, loaded by the caller). Characters
// before the first digit are skipped (a minus sign among them makes the
// value negative); the first character after the digits ends the number and
// is lost. GEN4H limits the digits; 0 allows 256.
#include <string>
#include <vector>

#include "library/frame/writer_18.h"
#include "state/context.h"
#include "state/operand.h"
#include "library/text/text_steps.h"
#include "state/request_flags.h"

namespace kestra {

namespace {

using Base = Number_Base;
using Reader = Number_Reader;

// A character from the source; with a time-out source in the program, a
// clear carry (the time-out) returns at once.
void receive_18(Writer18& w) {
  w.ins("call ch@rcv");
  if (Input_Carry_18(w)) {
    w.ins("skpc");
    w.ins("return");
  }
}

// A jump on the carry (`when_set`) that reaches any distance.
void jump_on_carry(Writer18& w, bool when_set, const std::string& target) {
  w.ins(when_set ? "skpnc" : "skpc");
  w.ins("goto " + target);
}

// W = the character: to `digit` with W = its value, else to `other`. HEX
// takes the capital letters A to F as 10 to 15.
void digit_test_18(Writer18& w, const Reader& r, const std::string& other, int n) {
  const std::string digit = r.digit_loop();
  switch (r.base) {
    case Base::Bin:
      w.ins("addlw 206");  // c - 50: carry from '2' up
      jump_on_carry(w, true, other);
      w.ins("addlw 2");  // c - 48: carry for '0' and '1'
      break;
    case Base::Dec:
      w.ins("addlw 198");  // c - 58: carry above '9'
      jump_on_carry(w, true, other);
      w.ins("addlw 10");  // c - 48: carry from '0' up
      break;
    case Base::Hex: {
      const std::string letter = "in@hxa" + std::to_string(n) + r.suffix();
      w.ins("addlw 198");  // c - 58: carry from ':' up
      w.ins("bc " + letter);
      w.ins("addlw 10");
      jump_on_carry(w, false, other);
      w.ins("bra " + digit);
      w.entry(letter, "addlw 243");  // c - 71: carry from 'G' up
      jump_on_carry(w, true, other);
      w.ins("addlw 6");  // c - 65: carry for 'A' to 'F'
      jump_on_carry(w, false, other);
      w.ins("addlw 10");
      return;
    }
  }
  jump_on_carry(w, false, other);
}

// The value := value * base + the digit in W (kept in PP1).
void accumulate_18(Writer18& w, const Reader& r) {
  const auto v = Reader_Value_Bytes(w, "PP2", r.bytes);
  const std::string pp1 = w.reg("PP1");
  w.entry(r.digit_loop(), "movwf " + pp1);
  auto shift_left = [&](const std::vector<std::string>& bytes) {
    w.ins("clrc");
    for (const auto& b : bytes) w.ins("rlcf " + b + ",f");
  };
  switch (r.base) {
    case Base::Bin:
      w.ins("rrcf " + pp1 + ",f");  // the digit into the carry
      for (const auto& b : v) w.ins("rlcf " + b + ",f");
      break;
    case Base::Hex: {
      const std::string pp1h = w.reg("PP1H");
      w.ins("movlw 4");
      w.ins("movwf " + pp1h);
      w.label("in@hxm" + r.suffix());
      shift_left(v);
      w.ins("decfsz " + pp1h + ",f");
      w.ins("bra in@hxm" + r.suffix());
      w.ins("movfw " + pp1);
      w.ins("iorwf " + v[0] + ",f");
      break;
    }
    case Base::Dec: {
      // 4 * value in PP0.., added to the value (5 *), doubled (10 *): no
      // multiplication call, quick enough between two characters of a
      // software serial line.
      const auto four = Reader_Value_Bytes(w, "PP0", r.bytes);
      w.ins("clrc");
      for (int i = 0; i < r.bytes; ++i) {
        w.ins("rlcf " + v[i] + ",w");
        w.ins("movwf " + four[i]);
      }
      shift_left(four);
      for (int i = 0; i < r.bytes; ++i) {
        w.ins("movfw " + four[i]);
        w.ins((i == 0 ? "addwf " : "addwfc ") + v[i] + ",f");
      }
      shift_left(v);
      w.ins("movfw " + pp1);
      w.ins("addwf " + v[0] + ",f");
      w.ins("movlw 0");
      for (int i = 1; i < r.bytes; ++i) w.ins("addwfc " + v[i] + ",f");
      break;
    }
  }
}

// A 0 byte of a VAL text ends the skip loop: the text held no digit, and
// the reader never runs past the array.
bool zero_ends_text_18(const Writer18& w, const Reader& r) {
  const auto& n = w.need;
  return r.bytes == 4 && (n.Need_valdec_32 || n.Need_valhex_32 || n.Need_valbin_32);
}

void write_reader_18(Writer18& w, const Reader& r) {
  const auto v = Reader_Value_Bytes(w, "PP2", r.bytes);
  w.entry(r.entry(), "clrf " + v[0]);
  for (int i = 1; i < r.bytes; ++i) w.ins("clrf " + v[i]);
  const std::string gpr = w.reg("GPR");
  w.ins("bcf " + gpr + ",5");

  // Skip loop: up to the first digit; a minus sign on the way is noted.
  w.label(r.skip_loop());
  receive_18(w);
  if (zero_ends_text_18(w, r)) {
    w.ins("iorlw 0");
    w.ins("skpnz");
    w.ins("goto " + r.finish());
  }
  w.ins("addlw 211");  // c - 45: zero for '-'
  w.ins("skpnz");
  w.ins("bsf " + gpr + ",5");
  w.ins("addlw 45");
  digit_test_18(w, r, r.skip_loop(), 1);
  accumulate_18(w, r);
  w.ins("decf " + w.reg("GEN4H") + ",f");
  w.ins("skpnz");
  w.ins("goto " + r.finish());
  receive_18(w);
  digit_test_18(w, r, r.finish(), 2);
  w.ins("bra " + r.digit_loop());
}

// A minus sign seen: the value negated. W = the low byte.
void write_finish_18(Writer18& w, int bytes) {
  const auto v = Reader_Value_Bytes(w, "PP2", bytes);
  const std::string done = bytes == 4 ? "in@bnw32" : "in@bnw";
  w.entry(bytes == 4 ? "in@bnf32" : "in@bnf", "btfss " + w.reg("GPR") + ",5");
  w.ins("bra " + done);
  for (const auto& b : v) w.ins("comf " + b + ",f");
  w.ins("incf " + v[0] + ",f");
  w.ins("movlw 0");
  for (int i = 1; i < bytes; ++i) w.ins("addwfc " + v[i] + ",f");
  w.entry(done, "movfw " + v[0]);
  if (Input_Carry_18(w)) w.ins("setc");
  w.ins("goto i@nt");
}

void write_val_18(Writer18& w, const std::string& label, const std::string& reader) {
  w.entry(label, "clrf " + w.reg("GEN4H"));
  w.ins("movlw 128");
  w.ins("movwf " + w.address_of("RPFH"));
  w.ins("goto " + reader);
}

}  // namespace

void Write_valdec_32_18(Writer18& w) { write_val_18(w, "valdec@32", "in@dec32"); }
void Write_valhex_32_18(Writer18& w) { write_val_18(w, "valhex@32", "in@hex32"); }
void Write_valbin_32_18(Writer18& w) { write_val_18(w, "valbin@32", "in@bin32"); }
void Write_in_bin_18(Writer18& w) { write_reader_18(w, {Base::Bin, 2}); }
void Write_in_hex_18(Writer18& w) { write_reader_18(w, {Base::Hex, 2}); }
void Write_in_dec_18(Writer18& w) { write_reader_18(w, {Base::Dec, 2}); }
void Write_in_bnf_18(Writer18& w) { write_finish_18(w, 2); }
void Write_in_bin32_18(Writer18& w) { write_reader_18(w, {Base::Bin, 4}); }
void Write_in_hex32_18(Writer18& w) { write_reader_18(w, {Base::Hex, 4}); }
void Write_in_dec32_18(Writer18& w) { write_reader_18(w, {Base::Dec, 4}); }
void Write_in_bnf32_18(Writer18& w) { write_finish_18(w, 4); }

}  // namespace kestra

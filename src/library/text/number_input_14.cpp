// The number input parsers of the 14-bit library: BIN, HEX and DEC text read
// one character at a time through ch@rcv into a 16-bit (PP2, PP2H) or a
// 32-bit value (PP2 .. PP2HHH), and the VAL entries that point ch@rcv's
// memory channel at a BYTE array. Characters before the first digit are
// skipped (a minus sign among them makes the value negative); the first
// character after the digits ends the number and is lost. GEN4H limits the
// digits; 0 allows 256.
#include <string>
#include <vector>

#include "state/context.h"
#include "state/operand.h"
#include "library/text/text_steps.h"
#include "library/frame/writer_14.h"

namespace kestra {

namespace {

using Base = Number_Base;
using Parser = Number_Reader;

// A character from the input; with a time-out input in the program, a
// clear carry (the time-out) returns at once.
void receive(Writer14& w) {
  w.ins("call ch@rcv");
  if (Input_Carry_14(w)) {
    w.ins("skpc");
    w.ins("return");
  }
}

// W = the character: to `digit` with W = its value, else to `other`. HEX
// takes the upper-case letters A to F as 10 to 15.
void digit_test(Writer14& w, Base base, const std::string& digit, const std::string& other) {
  switch (base) {
    case Base::Bin:
      w.ins("addlw 206");  // c - 50: carry from '2' up
      w.ins("skpnc");
      w.ins("goto " + other);
      w.ins("addlw 2");  // c - 48: carry for '0' and '1'
      break;
    case Base::Dec:
      w.ins("addlw 198");  // c - 58: carry above '9'
      w.ins("skpnc");
      w.ins("goto " + other);
      w.ins("addlw 10");  // c - 48: carry from '0' up
      break;
    case Base::Hex:
      w.ins("addlw 185");  // c - 71: carry above 'F'
      w.ins("skpnc");
      w.ins("goto " + other);
      w.ins("addlw 6");  // c - 65: carry for 'A' to 'F'
      w.ins("skpc");
      w.ins("goto $ + 3");
      w.ins("addlw 10");
      w.ins("goto " + digit);
      w.ins("addlw 7");  // c - 58: carry for ':' to '@'
      w.ins("skpnc");
      w.ins("goto " + other);
      w.ins("addlw 10");
      break;
  }
}

// The value := value * base + the digit in W (kept in PP1).
void accumulate(Writer14& w, const Parser& p) {
  const auto v = Reader_Value_Bytes(w, "PP2", p.bytes);
  const std::string pp1 = w.reg("PP1");
  w.entry(p.digit_loop(), "movwf " + pp1);
  auto shift_left = [&](const std::vector<std::string>& bytes) {
    w.ins("clrc");
    for (const auto& b : bytes) w.ins("rlf " + b + ",f");
  };
  switch (p.base) {
    case Base::Bin:
      w.ins("rrf " + pp1 + ",w");  // the digit into the carry
      for (const auto& b : v) w.ins("rlf " + b + ",f");
      break;
    case Base::Hex: {
      const std::string pp1h = w.reg("PP1H");
      w.ins("movlw 4");
      w.ins("movwf " + pp1h);
      w.label("in@hxm" + p.suffix());
      shift_left(v);
      w.ins("decfsz " + pp1h + ",f");
      w.ins("goto in@hxm" + p.suffix());
      w.ins("movfw " + pp1);
      w.ins("iorwf " + v[0] + ",f");
      break;
    }
    case Base::Dec: {
      // 4 * value in PP0.., added to the value (5 *), doubled (10 *).
      const auto four = Reader_Value_Bytes(w, "PP0", p.bytes);
      w.ins("clrc");
      for (int i = 0; i < p.bytes; ++i) {
        w.ins("rlf " + v[i] + ",w");
        w.ins("movwf " + four[i]);
      }
      shift_left(four);
      w.ins("movfw " + four[0]);
      w.ins("addwf " + v[0] + ",f");
      for (int i = 1; i < p.bytes; ++i) {
        w.ins("movfw " + four[i]);
        w.ins("skpnc");
        w.ins("incfsz " + four[i] + ",w");
        w.ins("addwf " + v[i] + ",f");
      }
      shift_left(v);
      w.ins("movfw " + pp1);
      w.ins("addwf " + v[0] + ",f");
      if (p.bytes == 2) {
        w.ins("skpnc");
        w.ins("incf " + v[1] + ",f");
        break;
      }
      // incf leaves the carry alone: each byte that wraps to 0 carries on.
      w.ins("skpc");
      w.ins("goto $ + " + std::to_string(2 * (p.bytes - 1)));
      for (int i = 1; i < p.bytes; ++i) {
        if (i > 1) w.ins("skpnz");
        w.ins("incf " + v[i] + ",f");
      }
      break;
    }
  }
}

// A 0 byte of a VAL text ends the skip loop: the text held no digit.
bool zero_ends_text(const Writer14& w, const Parser& p) {
  const auto& n = w.need;
  return p.bytes == 4 && (n.Need_valdec_32 || n.Need_valhex_32 || n.Need_valbin_32);
}

void write_parser(Writer14& w, const Parser& p) {
  const auto v = Reader_Value_Bytes(w, "PP2", p.bytes);
  w.entry(p.entry(), "clrf " + v[0]);
  for (int i = 1; i < p.bytes; ++i) w.ins("clrf " + v[i]);
  const std::string gpr = w.reg("GPR"), pp1 = w.reg("PP1");
  w.ins("bcf " + gpr + ",5");

  // Skip loop: up to the first digit; a minus sign on the way is noted.
  w.label(p.skip_loop());
  receive(w);
  if (zero_ends_text(w, p)) {
    w.ins("iorlw 0");
    w.ins("skpnz");
    w.ins("goto " + p.finish());
  }
  w.ins("movwf " + pp1);
  w.ins("xorlw 45");
  w.ins("skpnz");
  w.ins("bsf " + gpr + ",5");
  w.ins("movfw " + pp1);
  digit_test(w, p.base, p.digit_loop(), p.skip_loop());
  w.ins("skpc");
  w.ins("goto " + p.skip_loop());

  accumulate(w, p);
  w.ins("decfsz " + w.reg("GEN4H") + ",f");
  w.ins("goto $ + 2");
  w.ins("goto " + p.finish());
  receive(w);
  digit_test(w, p.base, p.digit_loop(), p.finish());
  if (p.base == Base::Dec) {
    // Runs on into the finish, written next.
    w.ins("skpnc");
    w.ins("goto " + p.digit_loop());
  } else {
    w.ins("skpc");
    w.ins("goto " + p.finish());
    w.ins("goto " + p.digit_loop());
  }
}

// A minus sign seen: the value negated. W = the low byte.
void write_finish(Writer14& w, int bytes) {
  const auto v = Reader_Value_Bytes(w, "PP2", bytes);
  w.entry(bytes == 4 ? "in@bnf32" : "in@bnf", "btfss " + w.reg("GPR") + ",5");
  w.ins("goto $ + " + std::to_string(bytes + 1 + 2 * (bytes - 1) + 1));
  for (const auto& b : v) w.ins("comf " + b + ",f");
  w.ins("incf " + v[0] + ",f");
  for (int i = 1; i < bytes; ++i) {
    w.ins("skpnz");
    w.ins("incf " + v[i] + ",f");
  }
  w.ins("movfw " + v[0]);
  if (Input_Carry_14(w)) w.ins("setc");
  w.ins("goto i@nt");
}

void write_val(Writer14& w, const std::string& label, const std::string& parser) {
  w.entry(label, "movwf " + w.reg("FSR"));
  w.ins("clrf " + w.reg("GEN4H"));
  w.ins("movlw 128");
  w.ins("movwf RPFH");
  // The parsers stand in the first code page.
  if (w.words() > 2047) w.ins("clrf " + w.reg("PCLATH"));
  w.ins("goto " + parser);
}

}  // namespace

void Write_in_bin(Writer14& w) { write_parser(w, {Base::Bin, 2}); }
void Write_in_hex(Writer14& w) { write_parser(w, {Base::Hex, 2}); }
void Write_in_dec(Writer14& w) { write_parser(w, {Base::Dec, 2}); }
void Write_in_bnf(Writer14& w) { write_finish(w, 2); }
void Write_in_bin32(Writer14& w) { write_parser(w, {Base::Bin, 4}); }
void Write_in_hex32(Writer14& w) { write_parser(w, {Base::Hex, 4}); }
void Write_in_dec32(Writer14& w) { write_parser(w, {Base::Dec, 4}); }
void Write_in_bnf32(Writer14& w) { write_finish(w, 4); }
void Write_valdec_32(Writer14& w) { write_val(w, "valdec@32", "in@dec32"); }
void Write_valhex_32(Writer14& w) { write_val(w, "valhex@32", "in@hex32"); }
void Write_valbin_32(Writer14& w) { write_val(w, "valbin@32", "in@bin32"); }

}  // namespace kestra

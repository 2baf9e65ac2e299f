// Arithmetic of the 12-bit library: the decimal digit (dig), the 32-by-16
// and 16-bit divisions, the 16-bit multiplication, bit reversal, the
// shifts by a count in W, negation and the 16-bit increment, and the jump
// of the lookup tables (v@g). Values are PPnH:PPn pairs.
#include "library/writer_12.h"

namespace kestra {

namespace {

// The high byte of PP1H:PP1 added into (or taken from) `dest_high`, with
// the carry (or borrow) of the low bytes: PP1H + 1 when `carry_skip` does
// not skip, and no change at all when that sum wraps to 0.
void high_byte_with_carry(Writer12& w, const std::string& op, const std::string& dest_high,
                          const std::string& carry_skip) {
  w.ins("movfw " + w.reg("PP1H"));
  w.ins(carry_skip);
  w.ins("incfsz " + w.reg("PP1H") + ",w");
  w.ins(op + " " + dest_high + ",f");
}

}  // namespace

// PP0H:PP0 = value, W = digit position: PP2 := the digit, after position + 1
// divisions by 10.
void Write_dig_12(Writer12& w) {
  const std::string pp3h = w.reg("PP3H");
  w.entry("dig", "movwf " + pp3h);
  w.ins("incf " + pp3h + ",f");
  w.ins("movlw 10");
  w.entry("d@b", "movwf " + w.reg("PP1"));
  w.ins("clrf " + w.reg("PP1H"));
  w.ins("call d@vd");
  w.ins("decfsz " + pp3h + ",f");
  w.ins("goto $ - 2");
  w.ins("retlw 0");
}

void Write_dv_32_12(Writer12& w) { w.entry("dv@32", "clrf " + w.reg("PP1H")); }

// The dividend's words swapped so that its high word is the starting
// remainder; then on into d@vd2, past d@vd's two clearing lines.
void Write_dv_32w_12(Writer12& w) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp2 = w.reg("PP2"),
                    pp2h = w.reg("PP2H"), pp3 = w.reg("PP3");
  w.entry("dv@32w", "movwf " + w.reg("PP1"));
  w.entry("dv@32p", "movfw " + pp0);
  for (const auto& [a, b] : {std::pair{pp0, pp2}, std::pair{pp0h, pp2h}}) {
    if (a != pp0) w.ins("movfw " + a);
    w.ins("movwf " + pp3);
    w.ins("movfw " + b);
    w.ins("movwf " + a);
    w.ins("movfw " + pp3);
    w.ins("movwf " + b);
  }
  w.ins("goto $ + 3");
}

// PP0H:PP0 / PP1H:PP1: quotient in PP0H:PP0, remainder in PP2H:PP2 (from
// d@vd2, PP2H:PP2 is the dividend's high word). Restoring, 16 steps.
void Write_d_vd_12(Writer12& w) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp1 = w.reg("PP1"),
                    pp2 = w.reg("PP2"), pp2h = w.reg("PP2H"), pp3 = w.reg("PP3");
  w.entry("d@vd", "clrf " + pp2h);
  w.ins("clrf " + pp2);
  w.entry("d@vd2", "movlw 16");
  w.ins("movwf " + pp3);
  w.ins("rlf " + pp0h + ",w");
  w.ins("rlf " + pp2 + ",f");
  w.ins("rlf " + pp2h + ",f");
  w.ins("movfw " + pp1);
  w.ins("subwf " + pp2 + ",f");
  high_byte_with_carry(w, "subwf", pp2h, "skpc");
  w.ins("skpnc");
  w.ins("goto $ + 8");
  w.ins("movfw " + pp1);
  w.ins("addwf " + pp2 + ",f");
  high_byte_with_carry(w, "addwf", pp2h, "skpnc");
  w.ins("clrc");
  w.ins("rlf " + pp0 + ",f");
  w.ins("rlf " + pp0h + ",f");
  w.ins("decfsz " + pp3 + ",f");
  w.ins("goto $ - 21");
  w.ins("goto i@nt");
}

// PP3H:PP3 x PP1H:PP1: bits 16-31 in PP0H:PP0, bits 0-15 in PP2H:PP2.
void Write_m_py_12(Writer12& w) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp1 = w.reg("PP1"),
                    pp2 = w.reg("PP2"), pp2h = w.reg("PP2H"), pp4 = w.reg("PP4");
  w.entry("m@py", "movlw 16");
  w.ins("movwf " + pp4);
  w.ins("clrf " + pp0h);
  w.ins("clrf " + pp0);
  w.ins("rrf " + w.reg("PP3H") + ",f");
  w.ins("rrf " + w.reg("PP3") + ",f");
  w.ins("skpc");
  w.ins("goto $ + 7");
  w.ins("movfw " + pp1);
  w.ins("addwf " + pp0 + ",f");
  high_byte_with_carry(w, "addwf", pp0h, "skpnc");
  for (const std::string& r : {pp0h, pp0, pp2h, pp2}) w.ins("rrf " + r + ",f");
  w.ins("decfsz " + pp4 + ",f");
  w.ins("goto $ - 15");
  w.ins("goto i@nt");
}

// The low W bits of PP0H:PP0 in reverse order, the others 0: past the
// value's 16 bits zeros enter (the carry cleared each step), whatever the
// result's top bit was.
void Write_r_bs_12(Writer12& w) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp1 = w.reg("PP1"),
                    pp1h = w.reg("PP1H"), pp4 = w.reg("PP4");
  w.entry("r@bs", "movwf PP4");
  w.ins("incf " + pp4 + ",f");
  w.ins("clrf " + pp1);
  w.ins("clrf " + pp1h);
  w.ins("goto $ + 6");
  w.ins("clrc");
  w.ins("rrf " + pp0h + ",f");
  w.ins("rrf " + pp0 + ",f");
  w.ins("rlf " + pp1 + ",f");
  w.ins("rlf " + pp1h + ",f");
  w.ins("decfsz " + pp4 + ",f");
  w.ins("goto $ - 6");
  w.ins("movfw " + pp1h);
  w.ins("movwf " + pp0h);
  w.ins("movfw " + pp1);
  w.ins("movwf " + pp0);
  w.ins("goto i@nt");
}

namespace {

// PP0H:PP0 shifted W times, a 0 entering each time.
void shift(Writer12& w, const std::string& label, bool left) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp2 = w.reg("PP2");
  w.entry(label, "movwf " + pp2);
  w.ins("incf " + pp2 + ",f");
  w.ins("goto $ + 4");
  w.ins("clrc");
  if (left) {
    w.ins("rlf " + pp0 + ",f");
    w.ins("rlf " + pp0h + ",f");
  } else {
    w.ins("rrf " + pp0h + ",f");
    w.ins("rrf " + pp0 + ",f");
  }
  w.ins("decfsz " + pp2 + ",f");
  w.ins("goto $ - 4");
  w.ins("goto i@nt");
}

}  // namespace

void Write_l_sh_12(Writer12& w) { shift(w, "l@sh", true); }
void Write_r_sh_12(Writer12& w) { shift(w, "r@sh", false); }

// Two's complement of PP0H:PP0, on into i@pp0.
void Write_n_gt_12(Writer12& w) {
  w.entry("n@gt", "comf " + w.reg("PP0") + ",f");
  w.ins("comf " + w.reg("PP0H") + ",f");
}

void Write_i_pp0_12(Writer12& w) {
  w.entry("i@pp0", "incf " + w.reg("PP0") + ",f");
  w.ins("skpnz");
  w.ins("incf " + w.reg("PP0H") + ",f");
  w.ins("retlw 0");
}

// W = the table's page bits for STATUS, PP4 = its low address byte: the
// write of PCL jumps there, and the table's retlw returns to v@g's caller.
void Write_v_g_12(Writer12& w) {
  w.entry("v@g", "movwf " + w.reg("STATUS"));
  w.ins("movfw " + w.reg("PP4"));
  w.ins("movwf " + w.reg("PCL"));
}

}  // namespace kestra

// Arithmetic of the 12-bit library: the decimal digit (dig), the 32-by-16
// and 16-bit divisions, the 16-bit multiplication, bit reversal, the
// shifts by a count in W, negation and the 16-bit increment, and the jump
// of the lookup tables (v@g). Values are PPnH:PPn pairs.
#include "library/arithmetic_steps.h"
#include "library/writer_12.h"

namespace kestra {

// PP0H:PP0 = value, W = digit position: PP2 := the digit, after position + 1
// divisions by 10.
void Write_dig_12(Writer12& w) { Digit(w); }

void Write_dv_32_12(Writer12& w) { w.entry("dv@32", "clrf " + w.reg("PP1H")); }

// The dividend's words swapped so that its high word is the starting
// remainder; then on into d@vd2, past d@vd's two clearing lines.
void Write_dv_32w_12(Writer12& w) { Exchange_Dividend_Words(w); }

// PP0H:PP0 / PP1H:PP1: quotient in PP0H:PP0, remainder in PP2H:PP2 (from
// d@vd2, PP2H:PP2 is the dividend's high word). Restoring, 16 steps.
void Write_d_vd_12(Writer12& w) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp2 = w.reg("PP2"),
                    pp2h = w.reg("PP2H"), pp3 = w.reg("PP3");
  const std::array<std::string, 2> divisor{w.reg("PP1"), w.reg("PP1H")}, remainder{pp2, pp2h};
  Divide_Start(w, "");
  Carry_Chain(w, "subwf", divisor, remainder);
  w.ins("skpnc");
  w.ins("goto $ + 8");
  Carry_Chain(w, "addwf", divisor, remainder);
  w.ins("clrc");
  Rotate(w, true, {pp0, pp0h});
  w.ins("decfsz " + pp3 + ",f");
  w.ins("goto $ - 21");
  w.ins("goto i@nt");
}

// PP3H:PP3 x PP1H:PP1: bits 16-31 in PP0H:PP0, bits 0-15 in PP2H:PP2.
void Write_m_py_12(Writer12& w) { Shift_Add_Multiply(w, w.reg("PP4")); }

// The low W bits of PP0H:PP0 in reverse order, the others 0: past the
// value's 16 bits zeros enter (the carry cleared each step), whatever the
// result's top bit was.
void Write_r_bs_12(Writer12& w) { Reverse_Word(w, "PP4"); }

namespace {

// PP0H:PP0 shifted W times, a 0 entering each time.
void shift(Writer12& w, const std::string& label, bool left) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp2 = w.reg("PP2");
  w.entry(label, "movwf " + pp2);
  w.ins("incf " + pp2 + ",f");
  w.ins("goto $ + 4");
  w.ins("clrc");
  if (left) Rotate(w, true, {pp0, pp0h});
  else Rotate(w, false, {pp0h, pp0});
  w.ins("decfsz " + pp2 + ",f");
  w.ins("goto $ - 4");
  w.ins("goto i@nt");
}

}  // namespace

void Write_l_sh_12(Writer12& w) { shift(w, "l@sh", true); }
void Write_r_sh_12(Writer12& w) { shift(w, "r@sh", false); }

// Two's complement of PP0H:PP0, on into i@pp0.
void Write_n_gt_12(Writer12& w) { Negate_Word(w); }
void Write_i_pp0_12(Writer12& w) { Increment_Pp0(w); }

// W = the table's page bits for STATUS, PP4 = its low address byte: the
// write of PCL jumps there, and the table's retlw returns to v@g's caller.
void Write_v_g_12(Writer12& w) {
  w.entry("v@g", "movwf " + w.reg("STATUS"));
  w.ins("movfw " + w.reg("PP4"));
  w.ins("movwf " + w.reg("PCL"));
}

}  // namespace kestra

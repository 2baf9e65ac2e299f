// Multiply, divide and DIG blocks of the 16-bit library. Values are held
// low byte first in a register and its "H", "HH" and "HHH" bytes; the
// multiplications use the hardware multiplier.
#include "library/arithmetic_steps.h"
#include "library/writer_18.h"
#include "state/context.h"

namespace kestra {

namespace {

// DIV32_SRC.INC is counted at this size on the 16-bit core; the file pads
// itself to it.
constexpr uint32_t kDiv32IncludeWords = 64;

// One byte product added in: PRODL to `low`, PRODH with the carry to
// `high` (none: PRODL alone), and a carry out of `high` into `carry`.
void product(Writer18& w, const std::string& a, const std::string& b, const std::string& low,
             const std::string& high, const std::string& carry = "") {
  w.ins("movfw " + a);
  w.ins("mulwf " + b);
  w.ins("movfw PRODL");
  w.ins("addwf " + low + ",f");
  if (high.empty()) return;
  w.ins("movfw PRODH");
  w.ins("addwfc " + high + ",f");
  if (carry.empty()) return;
  w.ins("clrf " + w.reg("WREG"));
  w.ins("addwfc " + carry + ",f");
}

}  // namespace

// n + 1 divisions by 10; d@vd keeps the divisor and leaves the quotient in
// PP0H:PP0 for the next one, the remainder in PP2.
void Write_dig_18(Writer18& w) { Digit(w); }

// l@div leaves the remainder in PP2..PP2HHH: the divisor 10 is loaded
// again before every division.
void Write_dig_32_18(Writer18& w) {
  w.label_next("dig@32");
  Dword_Digit(w);
}

void Write_l_div_18(Writer18& w) { Div32_Include(w, kDiv32IncludeWords); }

// Signed 32-bit division; a divisor of 0 gives 0.
void Write_l_div_signed_18(Writer18& w) {
  const std::string pp3 = w.reg("PP3");
  Signed_Divide_Operands(w, true);
  Zero_Dword_Result(w);
  w.ins("bra exit@ldiv");
  Signed_Divide_Loop(w);
  w.ins("btfss " + pp3 + ",7");
  w.ins("bra exit@ldiv");
  Negate_Dword(w, Dword_Bytes_Of(w, "PP0", true));
  w.entry("exit@ldiv", "goto i@nt");
}

// W (and PP1H) the divisor; PP0H:PP0 the upper and PP2H:PP2 the lower word
// of the dividend, exchanged so that the upper word starts as remainder;
// then into d@vd2, past d@vd's two clears.
void Write_dv_32_18(Writer18& w) { w.entry("dv@32", "clrf " + w.reg("PP1H")); }

void Write_dv_32w_18(Writer18& w) { Exchange_Dividend_Words(w); }

// A divisor of 0 gives the quotient 65535 and the dividend as remainder;
// DIV32 is exact for every 16-bit divisor.
void Write_d_vd_18(Writer18& w) { Divide_Word(w); }

// The low 32 bits of the product, the same for signed and unsigned terms:
// ten byte products on the hardware multiplier.
void Write_al_mul_signed_18(Writer18& w) {
  const Dword_Bytes p0 = Dword_Bytes_Of(w, "PP0", true), p2 = Dword_Bytes_Of(w, "PP2", true),
                    pz = Dword_Bytes_Of(w, "PPZ", true);
  w.label("al@mul");
  for (int i = 0; i < 4; ++i) w.copy(p0[i], pz[i]);
  w.ins("clrf " + p0[2]);
  w.ins("clrf " + p0[3]);
  w.ins("movfw " + pz[0]);
  w.ins("mulwf " + p2[0]);
  w.ins("movff PRODL," + p0[0]);
  w.ins("movff PRODH," + p0[1]);
  product(w, pz[0], p2[1], p0[1], p0[2]);
  product(w, pz[1], p2[0], p0[1], p0[2], p0[3]);
  product(w, pz[0], p2[2], p0[2], p0[3]);
  product(w, pz[1], p2[1], p0[2], p0[3]);
  product(w, pz[2], p2[0], p0[2], p0[3]);
  product(w, pz[0], p2[3], p0[3], "");
  product(w, pz[1], p2[2], p0[3], "");
  product(w, pz[2], p2[1], p0[3], "");
  product(w, pz[3], p2[0], p0[3], "");
  w.ins("goto i@nt");
}

// Unsigned: PPZ:PP0 ends as the 64-bit product.
void Write_al_mul_18(Writer18& w) { Unsigned_Dword_Multiply(w, true); }

// 16 x 16 bits on the hardware multiplier: PP1H:PP1 times PP3H:PP3 into
// PP0H:PP0:PP2H:PP2.
void Write_m_py_18(Writer18& w) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp1 = w.reg("PP1"),
                    pp1h = w.reg("PP1H"), pp2 = w.reg("PP2"), pp2h = w.reg("PP2H"),
                    pp3 = w.reg("PP3"), pp3h = w.reg("PP3H");
  w.entry("m@py", "movfw " + pp1);
  w.ins("mulwf " + pp3);
  w.ins("movff PRODH," + pp2h);
  w.ins("movff PRODL," + pp2);
  w.ins("movfw " + pp1h);
  w.ins("mulwf " + pp3h);
  w.ins("movff PRODH," + pp0h);
  w.ins("movff PRODL," + pp0);
  product(w, pp1, pp3h, pp2h, pp0, pp0h);
  product(w, pp1h, pp3, pp2h, pp0, pp0h);
  w.ins("movfw " + pp2);
  w.ins("goto i@nt");
}

}  // namespace kestra

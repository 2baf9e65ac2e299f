// Multiply and divide blocks of the 14-bit library. Values are held low
// byte first in a register and its "H", "HH" and "HHH" bytes.
#include "library/arithmetic_steps.h"
#include "library/writer_14.h"
#include "state/context.h"

namespace kestra {

namespace {

// DIV32_SRC.INC is counted at this size, whatever it holds; the file pads
// itself to it so that the count stays the address of the next word.
constexpr uint32_t kDiv32IncludeWords = 86;

}  // namespace

// 16 x 16 bits: PP3:PP3H times PP1:PP1H into PP2, PP2H, PP0, PP0H. Each pass
// shifts a multiplier bit out of PP3 and, when set, adds the multiplicand
// into the high word before the running product shifts right.
void Write_m_py(Writer14& w) { Shift_Add_Multiply(w, w.reg("PP6H")); }

// W times PP6 into PP6H:PP6.
void Write_mul_8x8(Writer14& w) {
  const std::string pp0 = w.reg("PP0"), pp6 = w.reg("PP6"), pp6h = w.reg("PP6H");
  w.label("mul@8x8");
  w.ins("clrf " + pp6h);
  w.ins("clrf " + pp0);
  w.ins("bsf " + pp0 + ",3");
  w.ins("rrf " + pp6 + ",f");
  w.label("mpy@lp1");
  w.ins("skpnc");
  w.ins("addwf " + pp6h + ",f");
  Rotate(w, false, {pp6h, pp6});
  w.ins("decfsz " + pp0 + ",f");
  w.ins("goto mpy@lp1");
  w.ins("return");
}

// PP1:PP1H of W (and PP1H), then the product of m@py, high word first in
// PP2:PP2H, divided through d@vd2, which follows d@vd's two clears.
void Write_dv_32(Writer14& w) { w.entry("dv@32", "clrf " + w.reg("PP1H")); }

void Write_dv_32w(Writer14& w) { Exchange_Dividend_Words(w); }

// A divisor of 0 gives the quotient 65535 and the remainder equal to the
// dividend; DIV32 is exact for every 16-bit divisor.
void Write_d_vd(Writer14& w) { Divide_Word(w); }

void Write_l_div(Writer14& w) { Div32_Include(w, kDiv32IncludeWords); }

// Signed 32-bit division; a divisor of 0 gives 0.
void Write_l_div_signed(Writer14& w) {
  const std::string pp3 = w.reg("PP3");
  Signed_Divide_Operands(w, false);
  Signed_Divide_Loop(w);
  w.ins("btfss " + pp3 + ",7");
  w.ins("goto i@nt");
  Negate_Dword(w, Dword_Bytes_Of(w, "PP0", true));
  w.ins("goto i@nt");
  Zero_Dword_Result(w);
  w.ins("goto i@nt");
}

// Unsigned: PPZ:PP0 ends as the 64-bit product.
void Write_al_mul(Writer14& w) { Unsigned_Dword_Multiply(w, false); }

// Signed terms: the low 32 bits are the two's-complement product; the loop
// stops as soon as no multiplier bits are left.
void Write_al_mul_signed(Writer14& w) {
  const Dword_Bytes p0 = Dword_Bytes_Of(w, "PP0", true), p2 = Dword_Bytes_Of(w, "PP2", true),
                    pz = Dword_Bytes_Of(w, "PPZ", true);
  w.label("al@mul");
  for (int i = 0; i < 4; ++i) w.copy(p0[i], pz[i]);
  for (int i = 0; i < 4; ++i) w.ins("clrf " + p0[i]);
  w.entry("m@loopm", "clrc");
  Rotate(w, false, {pz[3], pz[2], pz[1], pz[0]});
  w.ins("skpc");
  w.ins("goto m@lop1");
  Carry_Chain(w, "addwf", p2, p0);
  w.entry("m@lop1", "movfw " + pz[0]);
  for (int i = 1; i < 4; ++i) w.ins("iorwf " + pz[i] + ",w");
  w.ins("skpnz");
  w.ins("goto i@nt");
  w.ins("clrc");
  Rotate(w, true, p2);
  w.ins("goto m@loopm");
}

}  // namespace kestra

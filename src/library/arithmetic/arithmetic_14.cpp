// Arithmetic of the 14-bit library: multiply and divide; ABS and negation,
// DCD, NCD, SQR and DIG; the shifts, bit reversal, MAX and MIN; RANDOM's
// generator. Values are held low byte first in a register and its "H",
// "HH" and "HHH" bytes. Byte and word entries of one routine are separate
// blocks that run into each other; what each block requests is in the
// order. The counted loops of l@sh, r@sh, r@bs and r@bs32 count with W
// itself: "addlw 255" takes 1 off and leaves the carry set while W was at
// least 1, so the body runs exactly count times and a count of 0 changes
// nothing.
#include "library/arithmetic/arithmetic_steps.h"
#include "library/frame/writer_14.h"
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

namespace kestra {

// The byte as both bytes of a word: negative exactly when the byte is, and
// the low byte of the word's magnitude is the byte's. Runs into abs@w.
void Write_ab_s(Writer14& w) { w.entry("ab@s", "movwf " + w.reg("PP0H")); }

void Write_abs_w(Writer14& w) { Abs_Entries(w, "", w.reg("PP0H") + ",7"); }
void Write_abs_w32(Writer14& w) { Abs_Entries(w, "32", "PP0HHH,7"); }

// Two's complement of PP0..PP0HHH in place; W unchanged.
// The 14-bit core's incf leaves only Z on a byte that wraps.
void Write_n_gt32(Writer14& w) { Negate_Dword_Value(w, "skpnz"); }

// Two's complement of PP0:PP0H in place; runs into i@pp0.
void Write_n_gt(Writer14& w) { Negate_Word(w); }
void Write_i_pp0(Writer14& w) { Increment_Pp0(w); }

void Write_dc_d(Writer14& w) { Decode_Word(w); }

void Write_nc_d(Writer14& w) { w.entry("nc@d", "clrf " + w.reg("PP0H")); }

// The carry of the count feeds ones in from below, which never overtake
// the value's own bits.
void Write_ncd_w(Writer14& w) { Encode_Word(w, ""); }

void Write_sq_r(Writer14& w) { w.entry("sq@r", "clrf " + w.reg("PP0H")); }

// Two bits of the value per pass enter the remainder PP2:PP2H; PP1:PP1H
// holds twice the root so far, and shifted left with a 1 below it is the
// trial that the remainder is compared with.
void Write_sqr_w(Writer14& w) {
  const std::string pp1 = w.reg("PP1"), pp1h = w.reg("PP1H"), pp2 = w.reg("PP2"),
                    pp2h = w.reg("PP2H"), pp3 = w.reg("PP3");
  // Loop: 31 words from the setc up to the decfsz. Remainder - trial into
  // W; the trial stays below 512, so PP1H + 1 never wraps.
  Square_Root_Head(w);
  w.ins("addlw 1");
  w.ins("subwf " + pp2h + ",w");
  w.ins("skpc");
  w.ins("goto $ + 8");
  // Not smaller: the trial comes off and the root's new bit is 1.
  w.ins("movwf " + pp2h);
  w.ins("movfw " + pp1);
  w.ins("subwf " + pp2 + ",f");
  w.ins("incf " + pp1 + ",f");
  w.ins("skpnz");
  w.ins("incf " + pp1h + ",f");
  w.ins("goto $ + 5");
  // Smaller: the new bit is 0.
  w.ins("movf " + pp1 + ",f");
  w.ins("skpnz");
  w.ins("decf " + pp1h + ",f");
  w.ins("decf " + pp1 + ",f");
  w.ins("decfsz " + pp3 + ",f");
  w.ins("goto $ - 31");
  w.ins("rrf " + pp1h + ",w");
  w.ins("rrf " + pp1 + ",w");
  w.ins("goto i@nt");
}

// n + 1 divisions by 10; d@vd keeps the divisor and leaves the quotient in
// PP0:PP0H for the next one, the remainder in PP2.
void Write_dig(Writer14& w) { Digit(w); }

// l@div leaves the remainder in PP2..PP2HHH, so the divisor 10 is loaded
// again before every division; PP3 is l@div's own, GEN3H counts.
void Write_dig_32(Writer14& w) {
  w.label("dig@32");
  Dword_Digit(w);
}

}  // namespace kestra

namespace kestra {

void Write_l_sh(Writer14& w) { Word_Shift(w, "sh@lp", "l@sh", true, '\t'); }
void Write_r_sh(Writer14& w) { Word_Shift(w, "sr@lp", "r@sh", false, '\t'); }
// The Incf before the loop makes the first Decf test the count itself.
void Write_ll_sll(Writer14& w) { Dword_Shift(w, "ll@sll", true, "clrc"); }
void Write_ll_slr(Writer14& w) { Dword_Shift(w, "ll@slr", false, "clrc"); }

// The result is built in PP1:PP1H, then copied over the value.
void Write_r_bs(Writer14& w) { Reverse_Word(w, ""); }
void Write_r_bs32(Writer14& w) { Reverse_Dword(w); }

void Write_max_b(Writer14& w) { w.entry("max@b", "clrf " + w.reg("PP0H")); }
void Write_max_w(Writer14& w) { w.entry("max@w", "clrf " + w.reg("PP1H")); }
void Write_min_b(Writer14& w) { w.entry("min@b", "clrf " + w.reg("PP0H")); }
void Write_min_w(Writer14& w) { w.entry("min@w", "clrf " + w.reg("PP1H")); }

void Write_ma_x(Writer14& w) { Max_Entry(w); }
void Write_mi_n(Writer14& w) { w.entry("mi@n", "call t@gt"); }
void Write_max_min(Writer14& w) { Max_Min_Tail(w, false); }

}  // namespace kestra

namespace kestra {

void Write_rn_dm(Writer14& w) { Write_Random_Step(w); }

}  // namespace kestra

// Arithmetic of the 16-bit library: multiply, divide and DIG; REV, ABS,
// negation, DCD, NCD, MAX, MIN, SQR and the variable shifts; RANDOM's
// generator. Values are held low byte first in a register and its "H",
// "HH" and "HHH" bytes; the multiplications use the hardware multiplier.
// Byte and word entries of one routine are separate blocks that run into
// each other; what each requests is in the order. The counted loops count
// with W itself: "addlw 255" takes 1 off and leaves the carry set while W
// was at least 1.
#include "library/arithmetic/arithmetic_steps.h"
#include "library/frame/writer_18.h"
#include "state/context.h"

namespace kestra {

namespace {

// DIV32_SRC.INC is counted at this size on the 16-bit core; the file pads
// itself to it.
constexpr uint32_t kDiv32IncludeWords18 = 64;

// One byte product added in: PRODL to `low`, PRODH with the carry to
// `high` (none: PRODL alone), and a carry out of `high` into `carry`.
void product_18(Writer18& w, const std::string& a, const std::string& b, const std::string& low,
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

void Write_l_div_18(Writer18& w) { Div32_Include(w, kDiv32IncludeWords18); }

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
  product_18(w, pz[0], p2[1], p0[1], p0[2]);
  product_18(w, pz[1], p2[0], p0[1], p0[2], p0[3]);
  product_18(w, pz[0], p2[2], p0[2], p0[3]);
  product_18(w, pz[1], p2[1], p0[2], p0[3]);
  product_18(w, pz[2], p2[0], p0[2], p0[3]);
  product_18(w, pz[0], p2[3], p0[3], "");
  product_18(w, pz[1], p2[2], p0[3], "");
  product_18(w, pz[2], p2[1], p0[3], "");
  product_18(w, pz[3], p2[0], p0[3], "");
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
  product_18(w, pp1, pp3h, pp2h, pp0, pp0h);
  product_18(w, pp1h, pp3, pp2h, pp0, pp0h);
  w.ins("movfw " + pp2);
  w.ins("goto i@nt");
}

}  // namespace kestra

namespace kestra {

void Write_r_bs32_18(Writer18& w) { Reverse_Dword(w); }

// The result is built in PP1H:PP1, then copied over the value.
void Write_r_bs_18(Writer18& w) { Reverse_Word(w, ""); }

void Write_abs_w32_18(Writer18& w) { Abs_Entries(w, "32", "PP0HHH,7"); }

// The byte as both bytes of a word: negative exactly when the byte is, and
// the low byte of the word's magnitude is the byte's. Runs into abs@w.
void Write_ab_s_18(Writer18& w) { w.entry("ab@s", "movwf " + w.reg("PP0H")); }

void Write_abs_w_18(Writer18& w) { Abs_Entries(w, "", w.reg("PP0H") + ",7"); }

// The 16-bit core's incf carries out of a byte that wraps.
void Write_n_gt32_18(Writer18& w) { Negate_Dword_Value(w, "skpnc"); }

// Runs into i@pp0.
void Write_n_gt_18(Writer18& w) { Negate_Word(w); }
void Write_i_pp0_18(Writer18& w) { Increment_Pp0(w); }

void Write_dc_d_18(Writer18& w) { Decode_Word(w); }

void Write_nc_d_18(Writer18& w) { w.entry("nc@d", "clrf " + w.reg("PP0H")); }
void Write_ncd_w_18(Writer18& w) { Encode_Word(w, ""); }

void Write_max_b_18(Writer18& w) { w.entry("max@b", "clrf " + w.reg("PP0H")); }
void Write_max_w_18(Writer18& w) { w.entry("max@w", "clrf " + w.reg("PP1H")); }
void Write_min_b_18(Writer18& w) { w.entry("min@b", "clrf " + w.reg("PP0H")); }
void Write_min_w_18(Writer18& w) { w.entry("min@w", "clrf " + w.reg("PP1H")); }

void Write_ma_x_18(Writer18& w) { Max_Entry(w); }
void Write_mi_n_18(Writer18& w) { w.entry("mi@n", "call t@gt"); }
void Write_max_min_18(Writer18& w) { Max_Min_Tail(w, false); }

void Write_sq_r_18(Writer18& w) { w.entry("sq@r", "clrf " + w.reg("PP0H")); }

// Two bits of the value per pass enter the remainder PP2H:PP2; PP1H:PP1
// holds twice the root so far, and with a 1 appended it is the trial the
// remainder is compared with.
void Write_sqr_w_18(Writer18& w) {
  const std::string pp1 = w.reg("PP1"), pp1h = w.reg("PP1H"), pp2 = w.reg("PP2"),
                    pp2h = w.reg("PP2H"), pp3 = w.reg("PP3");
  Square_Root_Head(w);
  w.ins("incfsz " + pp1h + ",w");
  w.ins("subwf " + pp2h + ",w");
  w.ins("skpc");
  w.ins("bnc sq@e");
  w.ins("movwf " + pp2h);
  w.ins("movfw " + pp1);
  w.ins("subwf " + pp2 + ",f");
  w.ins("incf " + pp1 + ",f");
  w.ins("skpnz");
  w.ins("incf " + pp1h + ",f");
  w.ins("bra sq@i");
  w.entry("sq@e", "movlw 1");
  w.ins("subwf " + pp1 + ",f");
  w.ins("skpc");
  w.ins("subwf " + pp1h + ",f");
  w.entry("sq@i", "decfsz " + pp3 + ",f");
  w.ins("bra sq@lp");
  w.ins("rrcf " + pp1h + ",w");
  w.ins("rrcf " + pp1 + ",w");
  w.ins("bra i@nt");
}

// The root of PP0..PP0HHH, two value bits per pass as in sqr@w, with a
// 24-bit remainder PP4H:PP2H:PP2 and twice the root in PP3H:PP1H:PP1:
// floor(sqrt(n)) for every n. PP1H:PP1 = the root, W = PP1.
void Write_sqr_32_18(Writer18& w) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp1 = w.reg("PP1"),
                    pp1h = w.reg("PP1H"), pp2 = w.reg("PP2"), pp2h = w.reg("PP2H"),
                    pp3 = w.reg("PP3"), pp3h = w.reg("PP3H"), pp4h = w.reg("PP4H");
  const std::string trial[] = {pp1, pp1h, pp3h}, rest[] = {pp2, pp2h, pp4h};
  auto compare = [&](const char* dest) {
    for (int i = 0; i < 3; ++i) {
      w.ins("movfw " + trial[i]);
      w.ins(std::string(i == 0 ? "subwf " : "subwfb ") + rest[i] + "," + dest);
    }
  };
  w.entry("sqr@32", "movwf " + pp0);
  w.entry("sqr@32l", "clrf " + pp1);
  for (const auto& r : {pp1h, pp3h, pp2, pp2h, pp4h}) w.ins("clrf " + r);
  Watchdog_Clear(w);
  w.ins("movlw 16");
  w.ins("movwf " + pp3);
  w.entry("sq32@lp", "setc");
  for (const auto& r : trial) w.ins("rlcf " + r + ",f");
  for (int twice = 0; twice < 2; ++twice) {
    w.ins("clrc");
    for (const auto& r : {pp0, pp0h, std::string("PP0HH"), std::string("PP0HHH"), pp2, pp2h, pp4h})
      w.ins("rlcf " + r + ",f");
  }
  compare("w");
  w.ins("bnc sq32@e");
  compare("f");
  w.ins("incf " + pp1 + ",f");
  w.ins("bra sq32@i");
  w.entry("sq32@e", "decf " + pp1 + ",f");
  w.entry("sq32@i", "decfsz " + pp3 + ",f");
  w.ins("bra sq32@lp");
  w.ins("rrcf " + pp3h + ",f");
  w.ins("rrcf " + pp1h + ",f");
  w.ins("rrcf " + pp1 + ",f");
  w.ins("movfw " + pp1);
  w.ins("goto i@nt");
}

// The loop's clear of the carry names the flag.
void Write_ll_sll_18(Writer18& w) {
  Dword_Shift(w, "ll@sll", true, "bcf\t" + w.reg("STATUS") + ",C");
}
void Write_ll_slr_18(Writer18& w) {
  Dword_Shift(w, "ll@slr", false, "bcf\t" + w.reg("STATUS") + ",C");
}
void Write_l_sh_18(Writer18& w) { Word_Shift(w, "sh@lp", "l@sh", true, ' '); }
void Write_r_sh_18(Writer18& w) { Word_Shift(w, "sr@lp", "r@sh", false, ' '); }

}  // namespace kestra

namespace kestra {

// One step of a 16-bit shift register over KVL@RNDH:KVL@RND: the state
// shifts left with V15 ^ V14 ^ V12 ^ V3 entering bit 0 (period 65535); a
// zero state becomes 1 first. W = the new low byte.
void Write_rn_dm_18(Writer18& w) {
  const std::string wreg = w.reg("WREG");
  w.entry("rn@dm", "movf KVL@RNDH,w");
  w.ins("iorwf KVL@RND,w");
  w.ins("skpnz");
  w.ins("incf KVL@RND,f");
  // Carry := V15 ^ V14.
  w.ins("rlcf KVL@RNDH,w");
  w.ins("xorwf KVL@RNDH,w");
  w.ins("rlcf " + wreg + ",f");
  // W bit 0 := V12 ^ V3, the high byte swapped and back.
  w.ins("swapf KVL@RNDH,f");
  w.ins("swapf KVL@RND,w");
  w.ins("rlncf " + wreg + ",f");
  w.ins("xorwf KVL@RNDH,w");
  w.ins("andlw 1");
  w.ins("swapf KVL@RNDH,f");
  w.ins("rlcf KVL@RND,f");
  w.ins("xorwf KVL@RND,f");
  w.ins("rlcf KVL@RNDH,f");
  w.ins("movf KVL@RND,w");
  w.ins("goto i@nt");
}

}  // namespace kestra

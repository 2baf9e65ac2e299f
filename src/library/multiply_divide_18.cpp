// Multiply, divide and DIG blocks of the 16-bit library. Values are held
// low byte first in a register and its "H", "HH" and "HHH" bytes; the
// multiplications use the hardware multiplier.
#include <array>
#include <span>

#include "library/library_frame.h"
#include "library/writer_18.h"
#include "state/context.h"

namespace kestra {

namespace {

// DIV32_SRC.INC is counted at this size on the 16-bit core; the file pads
// itself to it.
constexpr uint32_t kDiv32IncludeWords = 64;

using Bytes = std::array<std::string, 4>;

// The four bytes of a 32-bit register: by name, or with `addresses` as
// their addresses looked up now.
Bytes bytes_of(Writer18& w, const std::string& name, bool addresses) {
  Bytes b{name, name + "H", name + "HH", name + "HHH"};
  for (auto& n : b) n = w.has_register(n) ? w.reg(n) : addresses ? w.address_of(n) : n;
  return b;
}

// to := to + from (addwf) or to - from (subwf), the carry passed upward.
void carry_chain(Writer18& w, const std::string& op, std::span<const std::string> from,
                 std::span<const std::string> to) {
  const std::string chained = op == "addwf" ? "addwfc" : "subwfb";
  for (size_t i = 0; i < from.size(); ++i) {
    w.ins("movfw " + from[i]);
    w.ins((i == 0 ? op : chained) + " " + to[i] + ",f");
  }
}

void rotate(Writer18& w, const char* op, std::initializer_list<std::string> regs) {
  for (const auto& r : regs) w.ins(std::string(op) + " " + r + ",f");
}

// Two's complement, as subtract one then complement, byte by byte.
void negate_32(Writer18& w, const Bytes& v) {
  w.ins("clrc");
  w.ins("movlw 255");
  for (int i = 0; i < 4; ++i) {
    if (i > 0) w.ins("skpc");
    w.ins("addwf " + v[i] + ",f");
    w.ins("comf " + v[i] + ",f");
  }
}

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
void Write_dig_18(Writer18& w) {
  const std::string pp3h = w.reg("PP3H");
  w.entry("dig", "addlw 1");
  w.ins("movwf " + pp3h);
  w.ins("movlw 10");
  w.entry("d@b", "movwf " + w.reg("PP1"));
  w.ins("clrf " + w.reg("PP1H"));
  w.entry("dig@lp", "call d@vd");
  w.ins("decfsz " + pp3h + ",f");
  w.ins("bra dig@lp");
  w.ins("movfw " + w.reg("PP2"));
  w.ins("return");
}

// l@div leaves the remainder in PP2..PP2HHH: the divisor 10 is loaded
// again before every division.
void Write_dig_32_18(Writer18& w) {
  const std::string gen3h = w.reg("GEN3H");
  w.entry("dig@32", "addlw 1");
  w.ins("movwf " + gen3h);
  w.label("dg32@lp");
  w.ins("movlw 10");
  w.entry("d@b32", "movwf " + w.reg("PP2"));
  w.ins("clrf " + w.reg("PP2H"));
  w.ins("clrf PP2HH");
  w.ins("clrf PP2HHH");
  w.ins("call l@div");
  w.ins("decfsz " + gen3h + ",f");
  w.ins("bra dg32@lp");
  w.ins("movfw " + w.reg("PP2"));
  w.ins("return");
}

void Write_l_div_18(Writer18& w) {
  const std::string path = Support_File_Path(w.ctx, "DIV32_SRC.INC");
  if (path.empty()) {
    Report_Missing_Support_File(w.ctx, "DIV32_SRC.INC");
    w.stopped = true;
    return;
  }
  w.counted(Include_Line(path), kDiv32IncludeWords);
}

// Signed 32-bit division: both operands made positive, the divisor shifted
// up until its top bit is set (PP3's low six bits count the passes), then
// one quotient bit per pass into PPZ. PP3 bit 7 is the quotient's sign, bit
// 6 the dividend's, which the remainder takes. A divisor of 0 gives 0.
void Write_l_div_signed_18(Writer18& w) {
  const Bytes p0 = bytes_of(w, "PP0", true), p2 = bytes_of(w, "PP2", true),
              pz = bytes_of(w, "PPZ", true);
  const std::string pp3 = w.reg("PP3");
  w.label("l@div");
  w.entry("l@mod", "clrf " + pp3);
  w.ins("btfss " + p0[3] + ",7");
  w.ins("bra chk@vis");
  negate_32(w, p0);
  w.ins("bsf " + pp3 + ",6");
  w.ins("bsf " + pp3 + ",7");
  w.entry("chk@vis", "movfw " + p2[3]);
  w.ins("andlw 128");
  w.ins("xorwf " + pp3 + ",f");
  w.ins("btfss " + p2[3] + ",7");
  w.ins("bra do@ldiv");
  negate_32(w, p2);
  w.entry("do@ldiv", "clrf " + pz[0]);
  for (int i = 1; i < 4; ++i) w.ins("clrf " + pz[i]);
  w.ins("movfw " + p2[0]);
  for (int i = 1; i < 4; ++i) w.ins("iorwf " + p2[i] + ",w");
  w.ins("bz ret@zero");
  w.ins("movlw 192");
  w.ins("andwf " + pp3 + ",f");
  w.ins("bra s@lop1");
  w.entry("ret@zero", "clrf " + p0[0]);
  for (int i = 1; i < 4; ++i) w.ins("clrf " + p0[i]);
  w.ins("bra exit@ldiv");
  w.entry("s@loop", "clrc");
  rotate(w, "rlcf", {p2[0], p2[1], p2[2], p2[3]});
  w.ins("incf " + pp3 + ",f");
  w.entry("s@lop1", "btfss " + p2[3] + ",7");
  w.ins("bra s@loop");
  w.ins("incf " + pp3 + ",f");
  w.entry("d@loop", "clrc");
  rotate(w, "rlcf", {pz[0], pz[1], pz[2], pz[3]});
  for (int i = 3; i > 0; --i) {
    w.ins("movfw " + p2[i]);
    w.ins("subwf " + p0[i] + ",w");
    w.ins("bnz tes@ted");
  }
  w.ins("movfw " + p2[0]);
  w.ins("subwf " + p0[0] + ",w");
  w.entry("tes@ted", "bnc next@one");
  w.ins("bsf " + pz[0] + ",0");
  carry_chain(w, "subwf", p2, p0);
  w.entry("next@one", "clrc");
  rotate(w, "rrcf", {p2[3], p2[2], p2[1], p2[0]});
  w.ins("decf " + pp3 + ",f");
  w.ins("movfw " + pp3);
  w.ins("andlw 63");
  w.ins("bnz d@loop");
  w.ins("btfss " + pp3 + ",6");
  w.ins("goto neg@quot");
  negate_32(w, p0);
  w.label("neg@quot");
  for (int i = 0; i < 4; ++i) w.ins("movff " + p0[i] + "," + p2[i]);
  for (int i = 0; i < 4; ++i) w.ins("movff " + pz[i] + "," + p0[i]);
  w.ins("btfss " + pp3 + ",7");
  w.ins("bra exit@ldiv");
  negate_32(w, p0);
  w.entry("exit@ldiv", "goto i@nt");
}

// W (and PP1H) the divisor; PP0H:PP0 the upper and PP2H:PP2 the lower word
// of the dividend, exchanged so that the upper word starts as remainder;
// then into d@vd2, past d@vd's two clears.
void Write_dv_32_18(Writer18& w) { w.entry("dv@32", "clrf " + w.reg("PP1H")); }

void Write_dv_32w_18(Writer18& w) {
  const std::string pp3 = w.reg("PP3");
  w.entry("dv@32w", "movwf " + w.reg("PP1"));
  bool first = true;
  for (const char* half : {"", "H"}) {
    const std::string low = w.reg(std::string("PP0") + half);
    const std::string high = w.reg(std::string("PP2") + half);
    const std::string text = "movff " + low + "," + pp3;
    if (first) w.entry("dv@32p", text);
    else w.ins(text);
    first = false;
    w.ins("movff " + high + "," + low);
    w.ins("movff " + pp3 + "," + high);
  }
  w.ins("bra $ + 6");
}

// Restoring division, 16 passes: the dividend's top bit into the partial
// remainder PP2H:PP2, the divisor subtracted, added back on a borrow; the
// carry is the quotient bit shifted into PP0H:PP0. A bit shifted out of
// PP2H makes the remainder a 17-bit value above any divisor: it is
// subtracted without a test, so DIV32 is exact for every 16-bit divisor.
// A divisor of 0 gives the quotient 65535 and the dividend as remainder.
void Write_d_vd_18(Writer18& w) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp1 = w.reg("PP1"),
                    pp1h = w.reg("PP1H"), pp2 = w.reg("PP2"), pp2h = w.reg("PP2H"),
                    pp3 = w.reg("PP3");
  const std::array<std::string, 2> divisor{pp1, pp1h}, remainder{pp2, pp2h};
  w.entry("d@vd", "clrf " + pp2h);
  w.ins("clrf " + pp2);
  w.entry("d@vd2", "movlw 16");
  w.ins("movwf " + pp3);
  w.entry("dv@lp", "rlcf " + pp0h + ",w");
  rotate(w, "rlcf", {pp2, pp2h});
  w.ins("bc dv@big");
  carry_chain(w, "subwf", divisor, remainder);
  w.ins("bc d@k");
  carry_chain(w, "addwf", divisor, remainder);
  w.ins("clrc");
  w.ins("bra d@k");
  w.label("dv@big");
  carry_chain(w, "subwf", divisor, remainder);
  w.ins("setc");
  w.entry("d@k", "rlcf " + pp0 + ",f");
  w.ins("rlcf " + pp0h + ",f");
  w.ins("decfsz " + pp3 + ",f");
  w.ins("bra dv@lp");
  w.ins("movfw " + pp0);
  w.ins("goto i@nt");
}

// The low 32 bits of the product, the same for signed and unsigned terms:
// ten byte products on the hardware multiplier.
void Write_al_mul_signed_18(Writer18& w) {
  const Bytes p0 = bytes_of(w, "PP0", true), p2 = bytes_of(w, "PP2", true),
              pz = bytes_of(w, "PPZ", true);
  w.label("al@mul");
  for (int i = 0; i < 4; ++i) w.ins("movff " + p0[i] + "," + pz[i]);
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

// Unsigned: 33 rotations of PP0 through the carry, 32 of them with the
// multiplicand added into PPZ when the bit that left was set; PPZ:PP0 ends
// as the 64-bit product.
void Write_al_mul_18(Writer18& w) {
  const Bytes p0 = bytes_of(w, "PP0", false), p2 = bytes_of(w, "PP2", false),
              pz = bytes_of(w, "PPZ", false);
  w.entry("al@mul", "clrf " + pz[0]);
  for (int i = 1; i < 4; ++i) w.ins("clrf " + pz[i]);
  w.ins("movlw 33");
  w.ins("movwf " + w.reg("PP3"));
  w.entry("mul32@1", "rrcf " + p0[3] + ",f");
  rotate(w, "rrcf", {p0[2], p0[1], p0[0]});
  w.ins("dcfsnz " + w.reg("PP3") + ",f");
  w.ins("goto i@nt");
  w.ins("bnc mul32@2");
  carry_chain(w, "addwf", p2, pz);
  w.entry("mul32@2", "rrcf " + pz[3] + ",f");
  rotate(w, "rrcf", {pz[2], pz[1], pz[0]});
  w.ins("bra mul32@1");
}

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

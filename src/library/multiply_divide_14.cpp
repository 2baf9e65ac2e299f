// Multiply and divide blocks of the 14-bit library. Values are held low
// byte first in a register and its "H", "HH" and "HHH" bytes.
#include <array>
#include <span>

#include "state/context.h"
#include "library/writer_14.h"

namespace kestra {

namespace {

// DIV32_SRC.INC is counted at this size, whatever it holds; the file pads
// itself to it so that the count stays the address of the next word.
constexpr uint32_t kDiv32IncludeWords = 86;

using Bytes = std::array<std::string, 4>;

// The four bytes of a 32-bit register, written by name (resolved by the
// library's equates) or, with `addresses`, as their addresses looked up now.
Bytes bytes_of(Writer14& w, const std::string& name, bool addresses) {
  Bytes b{name, name + "H", name + "HH", name + "HHH"};
  for (auto& n : b) n = w.has_register(n) ? w.reg(n) : addresses ? w.address_of(n) : n;
  return b;
}

// to := to + from (addwf) or to - from (subwf), byte by byte from the
// lowest: each higher byte takes the carry or borrow of the one below, and
// a carry into a byte of 255 skips its add and carries on.
void carry_chain(Writer14& w, const std::string& op, std::span<const std::string> from,
                 std::span<const std::string> to) {
  w.ins("movfw " + from[0]);
  w.ins(op + " " + to[0] + ",f");
  for (size_t i = 1; i < from.size(); ++i) {
    w.ins("movfw " + from[i]);
    w.ins(op == "subwf" ? "skpc" : "skpnc");
    w.ins("incfsz " + from[i] + ",w");
    w.ins(op + " " + to[i] + ",f");
  }
}

// The same on the 16-bit registers from:fromH and to:toH.
void add_16(Writer14& w, const std::string& op, const std::string& from,
            const std::string& to) {
  const std::array<std::string, 2> f{w.reg(from), w.reg(from + "H")}, t{w.reg(to), w.reg(to + "H")};
  carry_chain(w, op, f, t);
}

void rotate(Writer14& w, const char* op, std::initializer_list<std::string> regs) {
  for (const auto& r : regs) w.ins(std::string(op) + " " + r + ",f");
}

// Two's complement, as subtract one then complement, byte by byte: a byte
// that was not 0 leaves the carry set, and no byte above it changes.
void negate_32(Writer14& w, const Bytes& v) {
  w.ins("clrc");
  w.ins("movlw 255");
  for (int i = 0; i < 4; ++i) {
    if (i > 0) w.ins("skpc");
    w.ins("addwf " + v[i] + ",f");
    w.ins("comf " + v[i] + ",f");
  }
}

void copy_32(Writer14& w, const Bytes& from, const Bytes& to) {
  for (int i = 0; i < 4; ++i) {
    w.ins("movfw " + from[i]);
    w.ins("movwf " + to[i]);
  }
}

}  // namespace

// 16 x 16 bits: PP3:PP3H times PP1:PP1H into PP2, PP2H, PP0, PP0H. Each pass
// shifts a multiplier bit out of PP3 and, when set, adds the multiplicand
// into the high word before the running product shifts right.
void Write_m_py(Writer14& w) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp1 = w.reg("PP1"),
                    pp1h = w.reg("PP1H"), pp2 = w.reg("PP2"), pp2h = w.reg("PP2H"),
                    pp3 = w.reg("PP3"), pp3h = w.reg("PP3H"), pp6h = w.reg("PP6H");
  w.entry("m@py", "movlw 16");
  w.ins("movwf " + pp6h);
  w.ins("clrf " + pp0h);
  w.ins("clrf " + pp0);
  rotate(w, "rrf", {pp3h, pp3});
  w.ins("skpc");
  w.ins("goto $ + 7");
  add_16(w, "addwf", "PP1", "PP0");
  rotate(w, "rrf", {pp0h, pp0, pp2h, pp2});
  w.ins("decfsz " + pp6h + ",f");
  w.ins("goto $ - 15");
  w.ins("movfw " + pp2);
  w.ins("goto i@nt");
}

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
  rotate(w, "rrf", {pp6h, pp6});
  w.ins("decfsz " + pp0 + ",f");
  w.ins("goto mpy@lp1");
  w.ins("return");
}

// PP1:PP1H of W (and PP1H), then the product of m@py, high word first in
// PP2:PP2H, divided through d@vd2, which follows d@vd's two clears.
void Write_dv_32(Writer14& w) { w.entry("dv@32", "clrf " + w.reg("PP1H")); }

void Write_dv_32w(Writer14& w) {
  const std::string pp3 = w.reg("PP3");
  w.entry("dv@32w", "movwf " + w.reg("PP1"));
  bool first = true;
  for (const char* half : {"", "H"}) {
    const std::string low = w.reg(std::string("PP0") + half);
    const std::string high = w.reg(std::string("PP2") + half);
    if (first) w.entry("dv@32p", "movfw " + low);
    else w.ins("movfw " + low);
    first = false;
    w.ins("movwf " + pp3);
    w.ins("movfw " + high);
    w.ins("movwf " + low);
    w.ins("movfw " + pp3);
    w.ins("movwf " + high);
  }
  w.ins("goto $ + 3");
}

// Restoring division, 16 passes: the dividend's top bit into the partial
// remainder PP2:PP2H, the divisor subtracted, added back on a borrow; the
// carry is the quotient bit shifted into PP0:PP0H. A bit shifted out of
// PP2H makes the remainder a 17-bit value above any divisor: it is
// subtracted without a test, so DIV32 is exact for every 16-bit divisor.
// A divisor of 0 gives the quotient 65535 and the remainder equal to the
// dividend.
void Write_d_vd(Writer14& w) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp2 = w.reg("PP2"),
                    pp2h = w.reg("PP2H"), pp3 = w.reg("PP3");
  w.entry("d@vd", "clrf " + pp2h);
  w.ins("clrf " + pp2);
  w.entry("d@vd2", "movlw 16");
  w.ins("movwf " + pp3);
  w.entry("dv@lp", "rlf " + pp0h + ",w");
  rotate(w, "rlf", {pp2, pp2h});
  w.ins("skpnc");
  w.ins("goto dv@big");
  add_16(w, "subwf", "PP1", "PP2");
  w.ins("skpnc");
  w.ins("goto d@k");
  add_16(w, "addwf", "PP1", "PP2");
  w.ins("clrc");
  w.ins("goto d@k");
  w.label("dv@big");
  add_16(w, "subwf", "PP1", "PP2");
  w.ins("setc");
  w.entry("d@k", "rlf " + pp0 + ",f");
  w.ins("rlf " + pp0h + ",f");
  w.ins("decfsz " + pp3 + ",f");
  w.ins("goto dv@lp");
  w.ins("movfw " + pp0);
  w.ins("goto i@nt");
}

void Write_l_div(Writer14& w) {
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
// 6 the dividend's, which the remainder takes.
void Write_l_div_signed(Writer14& w) {
  const Bytes p0 = bytes_of(w, "PP0", true), p2 = bytes_of(w, "PP2", true),
              pz = bytes_of(w, "PPZ", true);
  const std::string pp3 = w.reg("PP3");
  w.label("l@div");
  w.label("l@mod");
  w.ins("clrf " + pp3);
  w.ins("btfss " + p0[3] + ",7");
  w.ins("goto chk@vis");
  negate_32(w, p0);
  w.ins("bsf " + pp3 + ",6");
  w.ins("bsf " + pp3 + ",7");
  w.entry("chk@vis", "movfw " + p2[3]);
  w.ins("andlw 128");
  w.ins("xorwf " + pp3 + ",f");
  w.ins("btfss " + p2[3] + ",7");
  w.ins("goto do@ldiv");
  negate_32(w, p2);
  w.entry("do@ldiv", "clrf " + pz[0]);
  for (int i = 1; i < 4; ++i) w.ins("clrf " + pz[i]);
  w.ins("movfw " + p2[0]);
  for (int i = 1; i < 4; ++i) w.ins("iorwf " + p2[i] + ",w");
  w.ins("skpnz");
  w.ins("goto ret@zero");
  w.ins("movlw 192");
  w.ins("andwf " + pp3 + ",f");
  w.ins("goto s@lop1");
  w.entry("s@loop", "clrc");
  rotate(w, "rlf", {p2[0], p2[1], p2[2], p2[3]});
  w.ins("incf " + pp3 + ",f");
  w.entry("s@lop1", "btfss " + p2[3] + ",7");
  w.ins("goto s@loop");
  w.ins("incf " + pp3 + ",f");
  w.entry("d@loop", "clrc");
  rotate(w, "rlf", {pz[0], pz[1], pz[2], pz[3]});
  for (int i = 3; i > 0; --i) {
    w.ins("movfw " + p2[i]);
    w.ins("subwf " + p0[i] + ",w");
    w.ins("skpz");
    w.ins("goto tes@ted");
  }
  w.ins("movfw " + p2[0]);
  w.ins("subwf " + p0[0] + ",w");
  w.entry("tes@ted", "skpc");
  w.ins("goto next@one");
  w.ins("bsf " + pz[0] + ",0");
  carry_chain(w, "subwf", p2, p0);
  w.entry("next@one", "clrc");
  rotate(w, "rrf", {p2[3], p2[2], p2[1], p2[0]});
  w.ins("decf " + pp3 + ",f");
  w.ins("movfw " + pp3);
  w.ins("andlw 63");
  w.ins("skpz");
  w.ins("goto d@loop");
  w.ins("btfss " + pp3 + ",6");
  w.ins("goto neg@quot");
  negate_32(w, p0);
  w.label("neg@quot");
  copy_32(w, p0, p2);
  copy_32(w, pz, p0);
  w.ins("btfss " + pp3 + ",7");
  w.ins("goto i@nt");
  negate_32(w, p0);
  w.ins("goto i@nt");
  w.entry("ret@zero", "clrf " + p0[0]);
  for (int i = 1; i < 4; ++i) w.ins("clrf " + p0[i]);
  w.ins("goto i@nt");
}

// Unsigned: 33 rotations of PP0 through the carry, 32 of them with the
// multiplicand added into PPZ when the bit that left was set; PPZ:PP0 ends
// as the 64-bit product.
void Write_al_mul(Writer14& w) {
  const Bytes p0 = bytes_of(w, "PP0", false), p2 = bytes_of(w, "PP2", false),
              pz = bytes_of(w, "PPZ", false);
  const std::string pp3 = w.reg("PP3");
  w.entry("al@mul", "clrf " + pz[0]);
  for (int i = 1; i < 4; ++i) w.ins("clrf " + pz[i]);
  w.ins("movlw 33");
  w.ins("movwf " + pp3);
  w.label("mul32@1");
  rotate(w, "rrf", {p0[3], p0[2], p0[1], p0[0]});
  // decf keeps the carry the rotation left.
  w.ins("decf " + pp3 + ",f");
  w.ins("skpnz");
  w.ins("goto i@nt");
  w.ins("skpc");
  w.ins("goto mul32@2");
  carry_chain(w, "addwf", p2, pz);
  w.label("mul32@2");
  rotate(w, "rrf", {pz[3], pz[2], pz[1], pz[0]});
  w.ins("goto mul32@1");
}

// Signed terms: the low 32 bits are the two's-complement product; the loop
// stops as soon as no multiplier bits are left.
void Write_al_mul_signed(Writer14& w) {
  const Bytes p0 = bytes_of(w, "PP0", true), p2 = bytes_of(w, "PP2", true),
              pz = bytes_of(w, "PPZ", true);
  w.label("al@mul");
  copy_32(w, p0, pz);
  for (int i = 0; i < 4; ++i) w.ins("clrf " + p0[i]);
  w.entry("m@loopm", "clrc");
  rotate(w, "rrf", {pz[3], pz[2], pz[1], pz[0]});
  w.ins("skpc");
  w.ins("goto m@lop1");
  carry_chain(w, "addwf", p2, p0);
  w.entry("m@lop1", "movfw " + pz[0]);
  for (int i = 1; i < 4; ++i) w.ins("iorwf " + pz[i] + ",w");
  w.ins("skpnz");
  w.ins("goto i@nt");
  w.ins("clrc");
  rotate(w, "rlf", {p2[0], p2[1], p2[2], p2[3]});
  w.ins("goto m@loopm");
}

}  // namespace kestra

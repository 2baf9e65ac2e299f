#include "operators/operator_steps.h"

#include <algorithm>

#include "state/context.h"
#include "emit/emitter_state.h"
#include "state/device.h"
#include "state/symbol_tables.h"
#include "emit/bank_select.h"
#include "emit/byte_parts.h"
#include "emit/calls_jumps_labels.h"
#include "state/diagnostics.h"
#include "emit/instructions.h"
#include "emit/operand_lookup.h"
#include "emit/shared_sequences.h"
#include "emit/typed_moves.h"

namespace kestra {

namespace {

const std::string& constant_text(const Arith_Key& key, const Member_Operands& ops) {
  static const std::string none;
  if (key.left == Operand_Tag::NM) return ops.left;
  if (key.right == Operand_Tag::NM) return ops.right;
  return none;
}

}  // namespace

Member_Steps::Member_Steps(CompileContext& c, const Arith_Key& k_, const Member_Operands& ops)
    : ctx(c),
      key(k_),
      L(ops.left),
      R(ops.right),
      D(ops.dest),
      bL(ops.left_bit),
      bR(ops.right_bit),
      bD(ops.dest_bit),
      K(constant_text(k_, ops)) {
  k = Decimal_Text_Value(K);
  lo = k & 255;
  b1 = (k >> 8) & 255;
  b2 = (k >> 16) & 255;
  b3 = k >> 24;
  hi = (k & 65535) >> 8;
}

int Member_Steps::core() const { return ctx.dev.Device_Core; }
bool Member_Steps::one_page() const { return ctx.dev.Code_Page_Count <= 1; }

bool Member_Steps::same_address(const std::string& a, const std::string& b) {
  return Variable_Address(ctx, a) == Variable_Address(ctx, b);
}

bool Member_Steps::same_bank(const std::string& a, const std::string& b) {
  return Same_Ram_Bank(ctx, a, b);
}

bool Member_Steps::bit_reachable_from(const std::string& bit_byte, const std::string& reg) {
  if (Is_Unbanked_Register(ctx, bit_byte)) return true;
  return Ram_Bank_Of_Address(core(), Variable_Address(ctx, bit_byte)) ==
         Ram_Bank_Of_Address(core(), Variable_Address(ctx, reg));
}

// ---- instructions ----------------------------------------------------------------

void Member_Steps::Movfw(const std::string& r) { Emit_Movfw(ctx, r); }
void Member_Steps::Movwf(const std::string& r) { Emit_Movwf(ctx, r); }
void Member_Steps::Clrf(const std::string& r) { Emit_Clrf(ctx, r); }
void Member_Steps::Clrw() { Emit_Clrw(ctx); }
void Member_Steps::Comf_W(const std::string& r) { Emit_Comf_W(ctx, r); }
void Member_Steps::Rlf_F(const std::string& r) { Emit_Rlf_F(ctx, r); }
void Member_Steps::Rrf_W(const std::string& r) { Emit_Rrf_W(ctx, r); }
void Member_Steps::Addwf_W(const std::string& r) { Emit_Addwf_W(ctx, r); }
void Member_Steps::Addwf_F(const std::string& r) { Emit_Addwf_F(ctx, r); }
void Member_Steps::Subwf_W(const std::string& r) { Emit_Subwf_W(ctx, r); }
void Member_Steps::Subwf_F(const std::string& r) { Emit_Subwf_F(ctx, r); }
void Member_Steps::Incf_W(const std::string& r) { Emit_Incf_W(ctx, r); }
void Member_Steps::Incf_F(const std::string& r) { Emit_Incf_F(ctx, r); }
void Member_Steps::Decf_W(const std::string& r) { Emit_Decf_W(ctx, r); }
void Member_Steps::Decf_F(const std::string& r) { Emit_Decf_F(ctx, r); }
void Member_Steps::Addwfc_W(const std::string& r) { Emit_Addwfc_W(ctx, r); }
void Member_Steps::Addwfc_F(const std::string& r) { Emit_Addwfc_F(ctx, r); }
void Member_Steps::Subwfb_F(const std::string& r) {
  Select_Ram_Bank(ctx, r);
  line("\tSubwfb " + r + ",F");
}
void Member_Steps::Movlw(const std::string& text) { Emit_Movlw(ctx, text); }
void Member_Steps::Addlw(const std::string& text) { Emit_Addlw(ctx, text); }
void Member_Steps::Sublw(const std::string& text) { Emit_Sublw(ctx, text); }
void Member_Steps::Xorlw(int64_t v) { Emit_Xorlw(ctx, dec(v)); }
void Member_Steps::Btfsc(const std::string& r, int bit) { Emit_Btfsc(ctx, r, bit); }
void Member_Steps::Btfss(const std::string& r, int bit) { Emit_Btfss(ctx, r, bit); }
void Member_Steps::Btfsc_Nobank(const std::string& r, int bit) { Emit_Btfsc_Nobank(ctx, r, bit); }
void Member_Steps::Btfss_Nobank(const std::string& r, int bit) { Emit_Btfss_Nobank(ctx, r, bit); }
void Member_Steps::Bsf_Nobank(const std::string& r, int bit) { Emit_Bsf_Nobank(ctx, r, bit); }
void Member_Steps::Bcf_Nobank(const std::string& r, int bit) { Emit_Bcf_Nobank(ctx, r, bit); }
void Member_Steps::Btfsc_C() { Emit_Btfsc_Nobank(ctx, "STATUS", 0); }
void Member_Steps::Btfss_C() { Emit_Btfss_Nobank(ctx, "STATUS", 0); }
void Member_Steps::Skpc() { Emit_Skpc(ctx); }
void Member_Steps::Skpnc() { Emit_Skpnc(ctx); }
void Member_Steps::Skpz() { Emit_Skpz(ctx); }
void Member_Steps::Skpnz() { Emit_Skpnz(ctx); }
void Member_Steps::Skpdc() { Emit_Skpdc(ctx); }
void Member_Steps::Skpndc() { Emit_Skpndc(ctx); }
void Member_Steps::Clrc() { Emit_Clrc(ctx); }
void Member_Steps::Setc() { Emit_Setc(ctx); }
void Member_Steps::Clrz() { Emit_Clrz(ctx); }
void Member_Steps::Clrdc() { Emit_Clrdc(ctx); }
void Member_Steps::Setdc() { Emit_Setdc(ctx); }
void Member_Steps::line(const std::string& text) { Emit_Asm_Line(ctx, text); }

// ---- named steps -------------------------------------------------------------------

void Member_Steps::declare(const std::string& name) { Declare_System_Variable(ctx, name); }
void Member_Steps::declare_pp2_dword() { Declare_PP2_Dword(ctx); }
void Member_Steps::select_bank(const std::string& r) { Select_Ram_Bank(ctx, r); }
void Member_Steps::store_byte(const std::string& x) { Store_W_To_Byte(ctx, x); }
void Member_Steps::store_bit(const std::string& x, int b) { Store_W_To_Bit(ctx, x, b); }
void Member_Steps::store_word(const std::string& x) { Store_W_To_Word(ctx, x); }
void Member_Steps::store_result() {
  switch (key.result) {
    case Result_Tag::WR: return;
    case Result_Tag::BT: return store_byte(D);
    case Result_Tag::BI: return store_bit(D, bD);
    case Result_Tag::WD: return store_word(D);
    case Result_Tag::DW: return;  // no W form has a DWORD destination
  }
}

void Member_Steps::copy(const std::string& s, const std::string& t) {
  Move_Byte_To_Byte(ctx, s, t);
}
void Member_Steps::load_byte(uint32_t value, const std::string& x) {
  Load_Const_To_Byte(ctx, dec(value), x);
}

Jump_Labels Member_Steps::draw(int n) {
  Make_Jump_Labels(ctx, n);
  return ctx.emit.Jump_Label_Buffers;
}

void Member_Steps::place(const std::string& label) { Place_Label(ctx, label); }

// On the 16-bit core a branch keeps the bank, so it leaves from bank 0 like
// the jumps of the other cores: both paths then agree at the label.
void Member_Steps::jnc(const std::string& l) {
  if (!core18()) return Emit_Jump_If_Bit(ctx, false, "STATUS", 0, l);
  Reset_Ram_Bank(ctx);
  Emit_Bnc(ctx, l);
}

void Member_Steps::jc(const std::string& l) {
  if (!core18()) return Emit_Jump_If_Bit(ctx, true, "STATUS", 0, l);
  Reset_Ram_Bank(ctx);
  Emit_Bc(ctx, l);
}

void Member_Steps::jz(const std::string& l) {
  if (!core18()) return Emit_Jump_If_Bit(ctx, true, "STATUS", 2, l);
  Reset_Ram_Bank(ctx);
  Emit_Bz(ctx, l);
}

void Member_Steps::incjz(const std::string& s, const std::string& l) {
  Incf_W(s);
  jz(l);
}

// The 16-bit core adds the carry itself. Elsewhere the carry goes into S
// first; S + 1 = 0 leaves T alone with the carry still set.
void Member_Steps::carry_add(const std::string& s, const std::string& t, const std::string& la,
                             const std::string& lb) {
  if (core18()) return Addwfc_F(t);
  if (same_bank(s, t)) {
    select_bank(s);
    Btfsc_C();
    Emit_Incfsz_W(ctx, s);
    Addwf_F(t);
    return;
  }
  jnc(la);
  incjz(s, lb);
  place(la);
  Addwf_F(t);
  place(lb);
}

void Member_Steps::carry_add(const std::string& s, const std::string& t) {
  if (core18() || same_bank(s, t)) return carry_add(s, t, "", "");
  const Jump_Labels l = draw(2);
  carry_add(s, t, l[0], l[1]);
}

void Member_Steps::carry_in(const std::string& t) {
  Movlw(0);
  Btfsc_C();
  Movlw(1);
  Addwf_F(t);
}

void Member_Steps::carry_link(const std::string& src, const std::string& dst,
                              const std::string& la, const std::string& lb) {
  Movfw(src);
  carry_add(src, dst, la, lb);
}

void Member_Steps::borrow_link(const std::string& src, const std::string& dst,
                               const std::string& la, const std::string& lb) {
  Movfw(src);
  if (core18()) return Subwfb_F(dst);
  if (same_bank(src, dst)) {
    select_bank(src);
    Btfss_C();
    Emit_Incfsz_W(ctx, src);
    Subwf_F(dst);
    return;
  }
  jc(la);
  incjz(src, lb);
  place(la);
  Subwf_F(dst);
  place(lb);
}

void Member_Steps::borrow_only(const std::string& dst) {
  Clrw();
  Btfss_C();
  Movlw(1);
  Subwf_F(dst);
}

void Member_Steps::add_const_with_carry(const std::string& t, uint32_t c) {
  if (c == 255) {
    // 255 + carry is 256: T unchanged, carry still set.
    select_bank(t);
    Movlw(255);
    Btfss_C();
    line("\tAddwf " + t + ",F");
    return;
  }
  Movlw(c);
  Btfsc_C();
  Movlw(c + 1);
  Addwf_F(t);
}

void Member_Steps::sign_step(const std::string& dh, const std::string& dhh) {
  if (same_bank(dh, dhh)) {
    Btfsc(dh, 7);
    Decf_F(dhh);
    return;
  }
  Clrw();
  Btfsc(dh, 7);
  Movlw(255);
  Movwf(dhh);
}

void Member_Steps::sign_fill(const std::string& dh, const std::string& dhh,
                             const std::string& dhhh) {
  Clrf(dhh);
  sign_step(dh, dhh);
  copy(dhh, dhhh);
}

std::string Member_Steps::negated(std::string_view pattern, const std::string& n, uint32_t value,
                                  int shift, int add) {
  if (n.find('-') != std::string::npos) return dec((((0u - value) >> shift) & 255) + add);
  std::string out;
  for (char c : pattern) {
    if (c == 'N') out += n;
    else out += c;
  }
  return out;
}

std::string Member_Steps::neg(std::string_view pattern, int shift, int add) const {
  return negated(pattern, K, k, shift, add);
}

}  // namespace kestra

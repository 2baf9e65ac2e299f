/*
 * Builds the code of one binary operation as a chain of small steps, each returning the Member so
 * that a unit's table row reads as one expression. The constructor fixes operands, destination and
 * the constant's bytes; the steps then emit instructions in call order, and store_result or finish
 * brings the value to the destination. Steps talk to each other through W, the carry and zero
 * flags and the selected RAM bank, so their order matters. Many have separate forms for cores
 * without Addlw and for cores with Addwfc, and a skip must always be followed by exactly one
 * instruction.
 */
#include "operators/operator_steps.h"

#include <algorithm>

#include "state/compile_state.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/emitter_state.h"
#include "state/request_flags.h"
#include "state/symbol_tables.h"
#include "emit/bank_select.h"
#include "emit/byte_parts.h"
#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "front_end/operand_lookup.h"
#include "emit/shared_sequences.h"
#include "emit/typed_moves.h"

namespace kestra {

namespace {

// With two constants the left one is taken. The empty text is static because the function returns
// a reference, which must outlive the call.
const std::string& constant_of(const Operation_Key& key, const Operand& l, const Operand& r) {
  static const std::string none;
  if (key.left == Tag::NM) return l.name;
  if (key.right == Tag::NM) return r.name;
  return none;
}

}  // namespace

// Members are initialised in the order the class declares them, so K has to be declared before k,
// and k before lo and hi. For the constant 1000, lo is 232 and hi is 3, as 3 * 256 + 232 = 1000.
Member::Member(CompileContext& c, const Unit& u, const Operation_Key& key_, const Operand& left,
               const Operand& right, const Operand& dest)
    : InstructionSteps(c),
      unit(u),
      key(key_),
      L(left),
      R(right),
      D(dest),
      K(constant_of(key_, left, right)),
      k(Decimal_Text_Value(K)),
      lo(k & 255),
      hi((k & 65535) >> 8) {}

bool Member::adds() const { return unit.properties().byte_op == ByteOp::Add; }
bool Member::one_page() const { return ctx.dev.Code_Page_Count <= 1; }

// Compares addresses, not names, so a destination that reaches the operand's storage under another
// name still counts as in place.
bool Member::dest_at(const Operand& operand) {
  return Variable_Address(ctx, D.name) == Variable_Address(ctx, operand.name);
}

bool Member::dest_at(const Reg& byte) {
  return Variable_Address(ctx, D.name) == Variable_Address(ctx, byte.name);
}

bool Member::same_bank(const Reg& a, const Reg& b) { return Same_Ram_Bank(ctx, a.name, b.name); }

// Tests two half-open address ranges for overlap. A word at 32 and a dword at 33 share byte 33; a
// word at 32 and a byte at 34 share nothing. An operand of width 0 returns early, before its
// address is looked up.
bool Member::shares_bytes(const Operand& a, const Operand& b) {
  if (a.width() == 0 || b.width() == 0) return false;
  const uint32_t x = Variable_Address(ctx, a.name), y = Variable_Address(ctx, b.name);
  return x < y + uint32_t(b.width()) && y < x + uint32_t(a.width());
}

Member& Member::warning(Warning_Kind code, const std::string& text) {
  Report_Warning(ctx, code, text);
  return *this;
}

// ---- declarations, moves and stores --------------------------------------------------

Member& Member::declare(const std::string& name) {
  Declare_System_Variable(ctx, name);
  return *this;
}
Member& Member::select_bank(const Reg& r) { Select_Ram_Bank(ctx, r.name); return *this; }
Member& Member::store_byte(const Reg& x) { Store_W_To_Byte(ctx, x.name); return *this; }
Member& Member::store_bit(const Operand& x) { Store_W_To_Bit(ctx, x.name, x.bit); return *this; }
Member& Member::store_word(const Operand& x) { Store_W_To_Word(ctx, x.name); return *this; }

Member& Member::store_dword(const Operand& x) { Store_W_To_Dword(ctx, x.name); return *this; }

// Where the unit names a wide result, word and dword destinations are filled from it, while byte
// and bit destinations still take W alone. A WR destination emits nothing, so W must hold the
// result already.
Member& Member::store_result() {
  const std::string wide(unit.properties().wide_result);
  switch (key.result) {
    case Tag::BT: return store_byte(D);
    case Tag::BI: return store_bit(D);
    case Tag::WD:
      if (wide.empty()) return store_word(D);
      Store_Wide_W_To_Word(ctx, wide, D.name);
      return *this;
    case Tag::DW:
      if (wide.empty()) return store_dword(D);
      Move_Word_To_Dword(ctx, wide, D.name);
      return *this;
    default: return *this;  // W holds it
  }
}

Member& Member::move(const Operand& s, const Operand& d) {
  Typed_Move(ctx, s, d);
  return *this;
}

Member& Member::copy(const Reg& s, const Reg& t) {
  Move_Byte_To_Byte(ctx, s.name, t.name);
  return *this;
}
Member& Member::load_register(uint32_t value, const Reg& x) {
  Emit_Load_Register_Constant(ctx, dec(value), x.name);
  return *this;
}
Member& Member::load_byte(uint32_t value, const Reg& x) { return load_byte(dec(value), x); }
Member& Member::load_byte(const std::string& text, const Reg& x) {
  Load_Const_To_Byte(ctx, text, x.name);
  return *this;
}
Member& Member::load_w(const std::string& text) { Load_Const_To_W(ctx, text); return *this; }
Member& Member::load_word(const std::string& text, const Operand& x) {
  Load_Const_To_Word(ctx, text, x.name);
  return *this;
}
Member& Member::load_dword(const std::string& text, const Operand& x) {
  Load_Const_To_Dword(ctx, text, x.name);
  return *this;
}
Member& Member::bit_to_byte(const Operand& b, const Reg& x) {
  Move_Bit_To_Byte(ctx, b.name, b.bit, x.name);
  return *this;
}
Member& Member::byte_to_bit(const Reg& s, const Operand& b) {
  Move_Byte_To_Bit(ctx, s.name, b.name, b.bit);
  return *this;
}
Member& Member::bit_to_bit(const Operand& s, const Operand& b) {
  Move_Bit_To_Bit(ctx, s.name, s.bit, b.name, b.bit);
  return *this;
}
Member& Member::word_from_byte(const Reg& s, const Operand& x) {
  Move_Byte_To_Word(ctx, s.name, x.name);
  return *this;
}
Member& Member::word_to_word(const Operand& s, const Operand& x) {
  Move_Word_To_Word(ctx, s.name, x.name);
  return *this;
}
Member& Member::word_to_dword(const Operand& s, const Operand& x) {
  Move_Word_To_Dword(ctx, s.name, x.name);
  return *this;
}
Member& Member::dword_to_dword(const Operand& s, const Operand& x) {
  Move_Dword_To_Dword(ctx, s.name, x.name);
  return *this;
}
// The upper limit is fixed at byte 3, so x must be a dword: from = 2 clears its upper word.
Member& Member::clear_bytes(const Operand& x, int from) {
  for (int i = from; i < 4; ++i) Clrf(x.byte(i));
  return *this;
}

// Gives the place where a dword result is built: D itself, or PP2 when writing D early would spoil
// an operand still to be read. Pair it with finish, which copies only if the names differ.
Operand Member::work_place(bool temporary) {
  if (!temporary) return D;
  Declare_PP2_Dword(ctx);
  return Operand_For(Tag::DW, "PP2");
}

Member& Member::finish(const Operand& work) {
  if (work.name != D.name) dword_to_dword(work, D);
  return *this;
}

// ---- the unit's operation on bytes ----------------------------------------------------

Member& Member::w_form() {
  // Runs the same unit's row for these operand tags with a W destination, in the form for this
  // core. The member's own key is unchanged, so a following store_result still stores to the real
  // destination.
  const Row& row = unit.member({key.left, key.right, Tag::WR});
  return row.code_on(target())(*this);
}

// The 12-bit core has no Addlw: the bit goes into W and the register onto it.
Member& Member::with_bit(const Reg& reg, const Operand& b) {
  if (!has(Op::Addlw)) {
    Clrw().Btfsc(b).Movlw(1);
    return adds() ? Addwf_W(reg) : Subwf_W(reg);
  }
  // Adding 255 subtracts 1 in a byte: 5 + 255 = 260, which leaves 4.
  return Movfw(reg).Btfsc(b).Addlw(adds() ? 1 : 255);
}

// W must already hold x. An adding unit raises it by 1 on carry; a subtracting unit raises it by 1
// on borrow (carry clear), because W is then the value to be subtracted. The flag tab changes only
// the white space of the written line.
Member& Member::carry_into_w(const Reg& x, bool tab) {
  if (adds()) Skpnc();
  else Skpc();
  // Incf x,W reloads x and adds 1 in a single instruction, which equals W + 1 only because W was
  // x.
  if (!has(Op::Addlw)) return line((tab ? "\tIncf\t" : "\tIncf ") + x.name + ",W");
  return Addlw(1);
}

// The bank is selected before the test, since the skip covers one instruction and must not hit a
// bank selection. Incf and Decf leave the carry alone outside the 16-bit core, so this suits the
// last byte of a chain.
Member& Member::pass_carry_to(const Reg& x) {
  select_bank(x);
  if (adds()) return Skpnc().line("\tIncf " + x.name + ",F");
  return Skpc().Decf_F(x);
}

Member& Member::op_wf(const Reg& r, bool to_f) {
  switch (unit.properties().byte_op) {
    case ByteOp::And: Emit_Andwf(ctx, r.name, to_f); break;
    case ByteOp::Or: Emit_Iorwf(ctx, r.name, to_f); break;
    default: Emit_Xorwf(ctx, r.name, to_f); break;
  }
  return *this;
}

Member& Member::op_lw(int64_t v) {
  switch (unit.properties().byte_op) {
    case ByteOp::And: Emit_Andlw(ctx, dec(v)); break;
    case ByteOp::Or: Emit_Iorlw(ctx, dec(v)); break;
    default: Emit_Xorlw(ctx, dec(v)); break;
  }
  return *this;
}

// The bit becomes 0 when the zero flag is set and 1 otherwise. Bcf and Bsf keep the flags, so the
// second test sees the same state and the bit is written once, with its final value.
Member& Member::zero_into_bit() {
  return select_bank(D).Skpnz().Bcf_Nobank(D).Skpz().Bsf_Nobank(D);
}

Member& Member::zero_into_bit_inverted() {
  return select_bank(D).Skpnz().Bsf_Nobank(D).Skpz().Bcf_Nobank(D);
}

// ---- counts and loops -------------------------------------------------------------------

// Movlw leaves the zero flag of the upper bytes' test; the low byte is
// loaded only when they were all 0.
Member& Member::count_into_w(const Operand& count) {
  switch (count.kind) {
    case kind::CONSTANT: return load_w(dec(std::min<uint32_t>(count.value, 255)));
    case kind::BIT: Move_Bit_To_W(ctx, count.name, count.bit); return *this;
    case kind::WORD:
    case kind::DWORD:
      // ORs the upper bytes together to learn whether the count exceeds 255. A count of 300 has
      // byte 1 = 1, so W stays 255; a count of 44 has zeros there and W becomes 44.
      Movfw(count.byte(1));
      if (count.kind == kind::DWORD)
        for (int i = 2; i < 4; ++i) Emit_Iorwf_W(ctx, count.byte(i));
      // The bank is selected ahead of the skip so that the load of the low byte is the one
      // instruction being skipped.
      Movlw(255).select_bank(count).Skpnz();
      Emit_Movfw(ctx, count.name);
      return *this;
    default: return Movfw(count);
  }
}

// Every call uses up a number, so the text must be kept and given to both the label and its jump.
std::string Member::loop_label(const std::string& prefix) {
  return prefix + std::to_string(ctx.counters.Local_Label_Counter++);
}

// A loop's labels stand in bank 0, and every way to them arrives there.
Member& Member::label_line(const std::string& label) {
  Reset_Ram_Bank(ctx);
  return line(label);
}

// Page-aware where the device has several pages: the label may lie past a
// page boundary, and the page bits hold any page after a call.
Member& Member::jump(const std::string& label) {
  Reset_Ram_Bank(ctx);
  if (target().branches()) Emit_Bra(ctx, label);
  else Emit_Jump(ctx, label);
  return *this;
}

bool Member::reached_from_bank_0(const Reg& r) {
  return Is_Unbanked_Register(ctx, r.name) ||
         target().bank_of(Variable_Address(ctx, r.name)) == 0;
}

// Decfsz skips the jump, so nothing may stand between them: it serves a
// counter that bank 0 reaches; the page-aware form tests the zero flag
// after a bank reset.
Member& Member::dec_jump(const Reg& c, const std::string& label) {
  Reset_Ram_Bank(ctx);
  if (one_page() && reached_from_bank_0(c)) return Decfsz_F(c).jump(label);
  if (has(Op::Addwfc)) {
    Decf_F(c);
    Reset_Ram_Bank(ctx);  // Movlb keeps the flags
    Emit_Bnz(ctx, label);
    return *this;
  }
  Emit_Decf_Jump_Not_Zero(ctx, c.name, label, true);
  return *this;
}

// The counter is loaded before the label and tested after the body, so the body runs at least
// once. n = 8 gives 8 passes, while n = 0 would give 256, as the first decrement wraps to 255. The
// body must leave c alone.
Member& Member::counted_loop(const Reg& c, uint32_t n, const std::string& label,
                             Member& (*body)(Member&)) {
  Movlw(n).Movwf(c).label_line(label);
  return body(*this).dec_jump(c, label);
}

Member& Member::call_routine(const std::string& name) {
  Emit_Call(ctx, name);
  return *this;
}

Member& Member::error(Error_Code code, const std::string& text) {
  Report_Error(ctx, code, text);
  return *this;
}

Member& Member::error(Message message) {
  Report_Error(ctx, message);
  return *this;
}

// ---- core choices --------------------------------------------------------------------

Member& Member::add_to_literal_w(int64_t delta, int64_t sum) {
  // W must hold a known literal, and sum must be that literal plus delta. Both forms are one
  // instruction, so the step may follow a skip.
  return !has(Op::Addlw) ? Movlw(sum) : Addlw(delta);
}

Member& Member::add_to_literal_w(int64_t delta, const std::string& sum) {
  return !has(Op::Addlw) ? Movlw(sum) : Addlw(delta);
}

Member& Member::add_literal_to(const Reg& reg, const std::string& c) {
  return !has(Op::Addlw) ? Movlw(c).Addwf_W(reg) : Addlw(c);
}

// Leaves c - reg in W, with the carry set when there is no borrow: 10 - 3 gives 7 and carry. Subwf
// subtracts W from a register, so without Addlw the constant has to sit in PP4 first. The text and
// the number must be the same value, as each form uses just one of them.
Member& Member::constant_minus(const Reg& reg, const std::string& c_text, uint32_t c) {
  if (!has(Op::Addlw)) return declare("PP4").load_byte(c_text, "PP4").Movfw(reg).Subwf_W("PP4");
  return Movfw(reg).Sublw(c);
}

// Without Addlw, t is loaded before reg is read, so the two must be different bytes.
Member& Member::constant_minus_into(uint32_t c, const Reg& reg, const Reg& t) {
  if (!has(Op::Addlw)) return load_byte(c, t).Movfw(reg).Subwf_F(t);
  return Movfw(reg).Sublw(c).Movwf(t);
}

// Meant for a higher byte in a subtracting unit: the borrow is added to reg and the sum is taken
// from c. With c = 5, reg = 2 and a borrow, 5 - 3 gives 2. PP4 is not declared here;
// constant_minus does that for the lower byte.
Member& Member::constant_minus_borrow(const Reg& reg, uint32_t c) {
  if (!has(Op::Addlw)) return load_byte(c, "PP4").Movfw(reg).carry_into_w(reg, true).Subwf_W("PP4");
  return Movfw(reg).carry_into_w(reg).Sublw(c);
}

// Takes a bit or a constant only: for any kind but BIT the name is loaded as constant text.
Member& Member::minuend_in_pp4(const Operand& x) {
  declare("PP4");
  if (x.kind == kind::BIT) return bit_to_byte(x, "PP4");
  return load_byte(x.name, "PP4");
}

// Clrw sets the zero flag and Addlw(1) clears it, so with Addlw the flag tells the bit as well as
// W does. Movlw leaves the flag set, and there only W counts.
Member& Member::bit_into_w(const Operand& b) {
  Clrw().Btfsc(b);
  return !has(Op::Addlw) ? Movlw(1) : Addlw(1);
}

// Counterpart of bit_into_w: stores from W on the core without Addlw, and from the zero flag
// elsewhere.
Member& Member::store_bit_from_z() {
  if (!has(Op::Addlw)) return store_bit(D);
  return select_bank(D).Skpnz().Bcf_Nobank(D).Skpz().Bsf_Nobank(D);
}

Member& Member::load_plus_carry(const Reg& reg) {
  if (has(Op::Addwfc)) return Clrf("WREG").Addwfc_W(reg);
  return Movfw(reg).carry_into_w(reg, true);
}

// Without Addlw the byte is stored first and raised in place; Movwf keeps the carry for the test.
Member& Member::store_w_plus_carry(const Reg& dh) {
  if (!has(Op::Addlw)) return Movwf(dh).Btfsc_C().line("\tIncf\t" + dh.name + ",F");
  return Skpnc().Addlw(1).Movwf(dh);
}

// The 16-bit core clears DH with the store and adds hi with the carry.
Member& Member::store_low_carry_high(uint32_t high) {
  // On entry W holds the low sum and the carry belongs to it. For 100 + 1000 the low bytes give
  // 332, so 76 is stored with carry, and the high byte becomes 3 + 1 = 4: 4 * 256 + 76 = 1100.
  const std::string DH = D.byte(1);
  if (has(Op::Addwfc)) {
    store_word(D);
    return high == 0 ? Rlf_F(DH) : Movlw(high).Addwfc_F(DH);
  }
  store_byte(D);
  // Rotating a cleared byte left moves the carry into bit 0, so DH becomes 0 or 1. Clrf does not
  // touch the carry.
  if (high == 0) return Clrf(DH).Rlf_F(DH);
  return Movlw(high).Skpnc().add_to_literal_w(1, int64_t(high) + 1).Movwf(DH);
}

// Gives t + c + carry in t. Outside the 16-bit core the carry left behind is not that of the whole
// sum, so a chain that goes on needs add_byte_with_carry.
Member& Member::add_carry_to(const Reg& t, uint32_t c) {
  if (has(Op::Addwfc)) return Movlw(c).Addwfc_F(t);
  if (c == 0) return pass_carry_to(t);
  return select_bank(t).Movlw(c).Skpnc().add_to_literal_w(1, int64_t(c) + 1).Addwf_F(t);
}

// Incf sets the zero flag, not the carry, except on the 16-bit core.
Member& Member::carry_after_incf(const Reg& t) {
  if (has(Op::Addwfc)) return Clrw().Addwfc_F(t);
  // A low byte that went from 255 to 0 set the zero flag, and only then is t raised. If t wraps
  // too, the flag stays set for the next byte.
  return select_bank(t).Skpnz().line("\tIncf " + t.name + ",F");
}

// Adding 255 takes 1 off when the carry is clear. The other form relies on pass_carry_to, which
// decrements only in a subtracting unit.
Member& Member::high_byte_less_borrow(const Reg& lh, const Reg& dh) {
  if (!has(Op::Addlw)) return Movfw(lh).Movwf(dh).pass_carry_to(dh);
  return Movfw(lh).Skpc().Addlw(255).Movwf(dh);
}

// W := c + C; when that wraps to 0 the add is skipped and the carry of
// Addlw carries on. The 12-bit core, without Addlw, picks c or c + 1.
Member& Member::add_byte_with_carry(const Reg& t, const std::string& c_text, uint32_t c,
                                    const std::string& label, bool skip_form) {
  if (!has(Op::Addlw)) {
    if (c == 255) {  // 255 + carry is 256: T unchanged, carry still set
      select_bank(t).Movlw(255).Btfss_C();
      return line("\tAddwf " + t.name + ",F");
    }
    return Movlw(c).Btfsc_C().Movlw(c + 1).Addwf_F(t);
  }
  // Clrz is needed because Movlw sets no flags: if Addlw is skipped, an old zero flag would
  // suppress the add. With c = 255 and carry, W wraps to 0, t keeps its value and the carry stays
  // set, which equals adding 256.
  Movlw(c_text).Clrz().Btfsc_C().Addlw(1);
  if (skip_form) return select_bank(t).Btfss_Nobank("STATUS", 2).Addwf_F(t);
  return jz(label).Addwf_F(t).place(label);
}

// The bit is tested in D's bank, so it must be reachable from there (the
// 12-bit core selects banks by address bits 5 and 6).
bool Member::step_by_bit_in_place(const Operand& b) {
  // Returns false before emitting anything, so the caller can go on with its general form.
  if (has(Op::Addwfc) || !dest_at(L)) return false;
  if (!Is_Unbanked_Register(ctx, b.name) &&
      target().bank_of(Variable_Address(ctx, b.name)) !=
          target().bank_of(Variable_Address(ctx, D.name)))
    return false;
  select_bank(D).Btfsc_Nobank(b).line((adds() ? "\tIncf " : "\tDecf ") + D.name + ",F");
  return true;
}

// ---- labels, jumps and carry chains -----------------------------------------------------

JumpLabels Member::draw(int n) {
  // Returned by value, so the caller keeps its labels when a later draw changes the shared
  // buffers.
  Make_Jump_Labels(ctx, n);
  return ctx.emit.Jump_Label_Buffers;
}

Member& Member::place(const std::string& label) { Place_Label(ctx, label); return *this; }

// On the 16-bit core a branch keeps the bank, so it leaves from bank 0 like
// the jumps of the other cores: both paths then agree at the label.
Member& Member::jump_on_status(bool set, int bit, const std::string& l) {
  if (!has(Op::Addwfc)) {
    Emit_Jump_If_Bit(ctx, set, "STATUS", bit, l);
    return *this;
  }
  Reset_Ram_Bank(ctx);
  // For the zero flag the argument set is not looked at; jz, the caller for that bit, passes true.
  if (bit == 2) Emit_Bz(ctx, l);
  else if (set) Emit_Bc(ctx, l);
  else Emit_Bnc(ctx, l);
  return *this;
}

Member& Member::jnc(const std::string& l) { return jump_on_status(false, 0, l); }
Member& Member::jc(const std::string& l) { return jump_on_status(true, 0, l); }
Member& Member::jz(const std::string& l) { return jump_on_status(true, 2, l); }

Member& Member::incjz(const Reg& s, const std::string& l) { return Incf_W(s).jz(l); }

// The 16-bit core adds the carry itself. Elsewhere the carry goes into S
// first; S + 1 = 0 leaves T alone with the carry still set.
Member& Member::carry_add(const Reg& s, const Reg& t, const std::string& la,
                          const std::string& lb) {
  if (has(Op::Addwfc)) return Addwfc_F(t);
  // W must hold s on entry. Incfsz can follow the test directly only if s and t share a bank, with
  // no selection between the skips. For s = 255, t = 7 and carry, W becomes 0 and the add is
  // skipped: 7 + 256 is 7 with the carry still set.
  if (same_bank(s, t)) {
    select_bank(s).Btfsc_C();
    Emit_Incfsz_W(ctx, s.name);
    return Addwf_F(t);
  }
  return jnc(la).incjz(s, lb).place(la).Addwf_F(t).place(lb);
}

// Links count from 1 and use two labels each: i = 3 takes l[4] and l[5]. A chain of n links
// therefore needs 2 * n labels drawn.
Member& Member::carry_add(const Reg& s, const Reg& t, const JumpLabels& l, int i) {
  return carry_add(s, t, l[2 * i - 2], l[2 * i - 1]);
}

Member& Member::carry_add(const Reg& s, const Reg& t) {
  // The empty labels are never written, because the same two tests choose a form without labels in
  // the called overload.
  if (has(Op::Addwfc) || same_bank(s, t)) return carry_add(s, t, "", "");
  const JumpLabels l = draw(2);
  return carry_add(s, t, l[0], l[1]);
}

// Unlike pass_carry_to, this adds 0 or 1 with Addwf, so the carry out is valid for the next byte.
Member& Member::carry_in(const Reg& t) { return Movlw(0).Btfsc_C().Movlw(1).Addwf_F(t); }
Member& Member::carry_in_clrw(const Reg& t) { return Clrw().Btfsc_C().Movlw(1).Addwf_F(t); }

Member& Member::carry_byte_into(const Reg& t, const std::string& l) {
  Movlw(0);
  if (one_page()) Btfsc_C().Movlw(1);
  else jnc(l).Movlw(1).place(l);
  return Addwf_F(t);
}

Member& Member::carry_link(const Reg& src, const Reg& dst, const JumpLabels& l, int i) {
  return Movfw(src).carry_add(src, dst, l, i);
}

Member& Member::borrow_link(const Reg& src, const Reg& dst, const JumpLabels& l, int i) {
  // Subtracts src and the pending borrow from dst, mirroring carry_add. With src = 255, dst = 7
  // and a borrow, src + 1 wraps to 0 and the subtraction is skipped: 7 - 256 is 7 with the borrow
  // still pending.
  Movfw(src);
  if (has(Op::Addwfc)) {
    select_bank(dst);
    return line("\tSubwfb " + dst.name + ",F");
  }
  if (same_bank(src, dst)) {
    select_bank(src).Btfss_C();
    Emit_Incfsz_W(ctx, src.name);
    return Subwf_F(dst);
  }
  const std::string &la = l[2 * i - 2], &lb = l[2 * i - 1];
  return jc(la).incjz(src, lb).place(la).Subwf_F(dst).place(lb);
}

// Subwf sets the carry anew, so the borrow travels on: 0 - 1 gives 255 with carry clear.
Member& Member::borrow_only(const Reg& dst) { return Clrw().Btfss_C().Movlw(1).Subwf_F(dst); }

// Copies the sign in bit 7 of byte 1 through bytes 2 and 3, so d must be a dword with its low word
// already stored. In one bank, Decf turns the cleared byte into 255; across banks the value is
// built in W, because a skip cannot span a bank selection.
Member& Member::sign_fill(const Operand& d) {
  const std::string dh = d.byte(1), dhh = d.byte(2);
  Clrf(dhh);
  if (same_bank(dh, dhh)) Btfsc(dh, 7).Decf_F(dhh);
  else Clrw().Btfsc(dh, 7).Movlw(255).Movwf(dhh);
  return copy(dhh, d.byte(3));
}

// ---- routines and folding --------------------------------------------------------------

Member& Member::by_routine() {
  // A key without a routine is reported as an internal error naming the member, and no call is
  // emitted.
  const Routine_Call* routine = Routine_For(unit.properties(), key, L, R);
  if (!routine) {
    Report_Error(ctx, Message::Internal_Compiler_Error_No_Routine, {Member_Name(unit.properties().id, key)});
    return *this;
  }
  return call_routine(*routine).routine_result(*routine);
}

Member& Member::call_routine(const Routine_Call& routine) {
  Call_Routine(ctx, routine, L, R);
  return *this;
}

Member& Member::routine_result(const Routine_Call& routine) {
  Take_Routine_Result(ctx, routine, D);
  return *this;
}

Member& Member::fold() {
  Load_Folded(ctx, unit.properties(), L, R, D);
  return *this;
}

bool Member::hardware_multiplier() const {
  // Depends on the requests made so far, so a division request between two calls can change the
  // answer.
  return has(Op::Mulwf) && ctx.requests.Need_DIV32 == 0 && ctx.requests.Need_dv_32w == 0;
}

Member& Member::call(const Operation_Key& k_, const Operand& left, const Operand& right,
                     const Operand& dest) {
  Run_Member(ctx, unit, k_, left, right, dest);
  return *this;
}

std::string Member::negated(std::string_view pattern, const std::string& n, uint32_t value,
                            int shift, int add) {
  // For a negative text the byte is computed here: "-300" with shift 8 gives 300 >> 8 = 1. The
  // value add comes after the mask and is not masked again. For other texts shift and add are
  // ignored, so the pattern must express the same byte.
  if (n.find('-') != std::string::npos) return dec((((0u - value) >> shift) & 255) + add);
  std::string out;
  for (char c : pattern) {
    if (c == 'N') out += n;
    else out += c;
  }
  return out;
}

std::string Member::neg(std::string_view pattern, int shift, int add) const {
  return negated(pattern, K, k, shift, add);
}

// ---- members several units share ------------------------------------------------------

Member& word_doubled(Member& m) { return m.Clrc().Rlf_F(m.D).Rlf_F(m.D.byte(1)); }
// Works on the value already in D. The high byte goes first so that its lowest bit passes through
// the carry into the low byte: 300 is 1 and 44, which become 0 and 22 + 128 = 150. Clearing the
// carry first shifts a 0 in at the top.
Member& word_halved(Member& m) { return m.Clrc().Rrf_F(m.D.byte(1)).Rrf_F(m.D); }

Member& bit_step_or_w_form(Member& m) {
  // When the in-place step was emitted the result is already in D, so nothing more is stored.
  if (m.step_by_bit_in_place(m.R)) return m;
  return m.w_form().store_result();
}

// The digit carry holds the inverted bit across the bank selection.
Member& parity_into_bit(Member& m) {
  const Operand& b = m.key.left == Tag::BI ? m.L : m.R;
  // The lowest bit of a sum or difference depends only on the parity of both operands, so an even
  // constant leaves the bit as it is and an odd one inverts it: 1 + 3 = 4 gives 0.
  if (m.k % 2 == 0) return m.bit_to_bit(b, m.D);
  return m.Clrdc().Btfss(b).Setdc().select_bank(m.D).Skpndc().Bsf_Nobank(m.D).Skpdc().Bcf_Nobank(
      m.D);
}

Member& bits_xor_into_bit(Member& m) {
  // Xorlw(1) flips W and updates the zero flag with it, so store_bit_from_z finds the right value
  // whichever of the two it reads.
  return m.bit_into_w(m.L).Btfsc(m.R).Xorlw(1).store_bit_from_z();
}

}  // namespace kestra

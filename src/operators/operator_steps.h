// The step layer of the operator members.
//
// A member's own code is a short function on a Member: its operands (L, R,
// D as Operands, a BIT with its bit number) and one call per step of the
// member's sequence, chained as the sequence is written:
//
//   m.Movfw(m.L).Addwf_W(m.R).store_byte(m.D);     // Movfw L / Addwf R,W / Movwf D
//
// A step is one instruction (Movfw, Addwf_W, Skpnc ...) or a named step
// (store_byte, carry_add, borrow_link ...). What differs between the cores
// is decided here, never in a member: a step writes the core's form (Addwfc
// or a skip and an increment for a carry, Movlw in place of the 12-bit
// core's missing Addlw, Movff for a byte copy). Where a member has a whole
// sequence per core, the unit's row names the 12-bit (or 16-bit) code apart
// (operator_unit.h).
//
// Skip rule: a skip is followed directly by the instruction it skips, never
// by a bank switch. Steps that skip select the skipped register's bank
// first, test Same_Ram_Bank, or jump.
//
// Shared bytes: a member whose destination is an operand (the same bytes,
// under its name or an alias) reads every operand byte before it writes
// the destination byte at that address, or builds the result in a
// temporary (work_place / finish). A WORD or DWORD destination that shares
// only part of an operand's bytes never reaches a member's own code: the
// unit builds that result apart (Run_Member).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "state/diagnostics.h"
#include <string_view>
#include <utility>

#include "emit/instruction_steps.h"
#include "operators/operator_unit.h"

namespace kestra {

struct CompileContext;

using JumpLabels = std::array<std::string, 6>;

class Member : public InstructionSteps<Member> {
 public:
  Member(CompileContext& ctx, const Unit& unit, const Operation_Key& key, const Operand& left,
         const Operand& right, const Operand& dest);

  const Unit& unit;
  const Operation_Key key;
  const Operand L, R, D;
  // The constant operand (the left one of two): its text as passed, its
  // value modulo 2^32, the low byte, and hi = (k & 65535) >> 8.
  const std::string K;
  const uint32_t k, lo, hi;
  uint32_t k_byte(int i) const { return (k >> (8 * i)) & 255; }

  // Same RAM address (aliases included), same bank of the device.
  bool dest_at(const Operand& operand);
  bool dest_at(const Reg& byte);
  bool same_bank(const Reg& a, const Reg& b);
  // Some byte of a lies at the address of some byte of b.
  bool shares_bytes(const Operand& a, const Operand& b);
  // Bank 0 reaches the register (bank 0, or a register every bank has).
  bool reached_from_bank_0(const Reg& r);
  bool one_page() const;

  // The instruction steps (Movfw, Addwf_W, Skpnc ...) come from
  // InstructionSteps; Btfsc_C / Btfss_C test the carry on every core.
  Member& warning(Warning_Kind code, const std::string& text);  // Report_Warning

  // ---- declarations, moves and stores ----
  Member& declare(const std::string& name);
  Member& select_bank(const Reg& r);
  Member& store_byte(const Reg& x);       // Store_W_To_Byte
  Member& store_bit(const Operand& x);    // bit 0 of W
  Member& store_word(const Operand& x);   // Clrf xH / Movwf x
  Member& store_dword(const Operand& x);  // Clrf xHHH, xHH, xH / Movwf x
  // W holds the result: nothing for WR, else the destination's store (a
  // unit with a wide result takes the high bytes from its register).
  Member& store_result();
  // Any operand into any destination by the move family (Typed_Move).
  Member& move(const Operand& s, const Operand& d);
  Member& copy(const Reg& s, const Reg& t);       // Move_Byte_To_Byte
  Member& load_register(uint32_t value, const Reg& x);  // Movlw value / Movwf x, also for 0
  Member& load_byte(uint32_t value, const Reg& x);  // Load_Const_To_Byte
  Member& load_byte(const std::string& text, const Reg& x);
  Member& load_w(const std::string& text);         // Load_Const_To_W
  Member& load_word(const std::string& text, const Operand& x);
  Member& load_dword(const std::string& text, const Operand& x);
  Member& bit_to_byte(const Operand& b, const Reg& x);
  Member& byte_to_bit(const Reg& s, const Operand& b);
  Member& bit_to_bit(const Operand& s, const Operand& b);
  Member& word_from_byte(const Reg& s, const Operand& x);  // Move_Byte_To_Word
  Member& word_to_word(const Operand& s, const Operand& x);
  Member& word_to_dword(const Operand& s, const Operand& x);
  Member& dword_to_dword(const Operand& s, const Operand& x);
  Member& clear_bytes(const Operand& x, int from);  // Clrf of bytes from..3

  // Where a multi-byte result is built: the destination, or "PP2" to
  // "PP2HHH" (declared here) when the destination holds operand bytes the
  // member reads after writing there; finish() then copies it over. A new
  // member asks work_place(m.shares_bytes(m.D, operand)).
  Operand work_place(bool temporary);
  Member& finish(const Operand& work);

  // ---- the unit's operation on bytes ----
  // The unit's W form of these operands (its row for the same operands into W).
  Member& w_form();
  // W := reg op bit (the bit adds or subtracts 1).
  Member& with_bit(const Reg& reg, const Operand& b);
  // W holds x: W := x plus the carry (addition) or the borrow (subtraction);
  // `tab` writes the 12-bit core's "Incf" with a tab.
  Member& carry_into_w(const Reg& x, bool tab = false);
  // x := x plus the carry, or minus the borrow, in place.
  Member& pass_carry_to(const Reg& x);
  // Andwf, Iorwf or Xorwf of the unit, into W or the register; Andlw,
  // Iorlw or Xorlw.
  Member& op_wf(const Reg& r, bool to_f);
  Member& op_lw(int64_t v);
  // The zero flag into the destination bit, every core: set when W was not
  // zero (ZS), or when it was (ZS'). The bit lines follow the skips with no
  // bank line between.
  Member& zero_into_bit();
  Member& zero_into_bit_inverted();

  // ---- counts and loops ----
  // A shift or reversal count into W: a BYTE as it is, a WORD or DWORD as
  // 255 when its upper bytes are not all 0 (every count of 255 or more
  // shifts every bit out), a constant at most 255, a BIT as 0 or 1.
  Member& count_into_w(const Operand& count);
  // A loop label: prefix ("SL@LB", "M@LB", "D@LB") and the next number of
  // Local_Label_Counter, drawn now.
  std::string loop_label(const std::string& prefix);
  // The label alone, entered in bank 0 like every label.
  Member& label_line(const std::string& label);
  Member& jump(const std::string& label);        // Goto, or Bra on the 16-bit core
  // Decrement c and jump to the label while it is not 0: Decfsz and a jump
  // on one code page, the page-aware form on several (Bnz on the 16-bit
  // core).
  Member& dec_jump(const Reg& c, const std::string& label);
  // c := n (1 to 255), then the body n times in a loop at the label.
  Member& counted_loop(const Reg& c, uint32_t n, const std::string& label,
                       Member& (*body)(Member&));
  // The Call line alone (Emit_Call); call_routine(Routine_Call) below also
  // moves the operands into the routine's registers.
  Member& call_routine(const std::string& name);
  Member& error(Error_Code code, const std::string& text);  // Report_Error
  Member& error(Message message);

  // ---- core choices ----
  // W holds a literal: add delta (the 12-bit core, without Addlw, loads the
  // sum instead).
  Member& add_to_literal_w(int64_t delta, int64_t sum);
  Member& add_to_literal_w(int64_t delta, const std::string& sum);
  // W holds reg: W := W + c (12-bit core: Movlw c / Addwf reg,W).
  Member& add_literal_to(const Reg& reg, const std::string& c);
  // W := c - reg (12-bit core: c from "PP4"); t := c - reg.
  Member& constant_minus(const Reg& reg, const std::string& c_text, uint32_t c);
  Member& constant_minus_into(uint32_t c, const Reg& reg, const Reg& t);
  // After constant_minus: W := c - reg - borrow.
  Member& constant_minus_borrow(const Reg& reg, uint32_t c);
  // Declares "PP4" and loads a BIT or constant into it, for the 12-bit
  // core's Subwf PP4,W.
  Member& minuend_in_pp4(const Operand& x);
  // W := b (0 or 1): Clrw / Btfsc b / Movlw 1 (12-bit core) or Addlw 1.
  Member& bit_into_w(const Operand& b);
  // W is 0 or 1 with the zero flag from it: into the destination bit.
  Member& store_bit_from_z();
  // W := reg + C (W free): the core's shortest form.
  Member& load_plus_carry(const Reg& reg);
  // DH := W + C, W stored first on the 12-bit core.
  Member& store_w_plus_carry(const Reg& dh);
  // Stores W into D and D's high byte := high + C.
  Member& store_low_carry_high(uint32_t high);
  // t := t + c + C in place; after Incf of the byte below, t := t + Z.
  Member& add_carry_to(const Reg& t, uint32_t c);
  Member& carry_after_incf(const Reg& t);
  // DH := LH minus the borrow.
  Member& high_byte_less_borrow(const Reg& lh, const Reg& dh);
  // t := t + c + C for the constant byte c, whose text is `c_text`; C the
  // carry out. With `skip_form` the add is skipped instead of jumped over.
  Member& add_byte_with_carry(const Reg& t, const std::string& c_text, uint32_t c,
                              const std::string& label, bool skip_form);
  // In place on L: D := D plus or minus 1 when the bit is set, the bit tested
  // in D's bank. False, writing nothing, where the core (16-bit) or the
  // banks do not allow it.
  bool step_by_bit_in_place(const Operand& b);

  // ---- labels, jumps and carry chains ----
  // n fresh "E@LB" labels (the rest bare), copied out of the shared buffers.
  JumpLabels draw(int n);
  Member& place(const std::string& label);
  Member& jnc(const std::string& l);
  Member& jc(const std::string& l);
  Member& jz(const std::string& l);
  Member& incjz(const Reg& s, const std::string& l);  // Incf S,W then jz l
  // W holds S, C the carry in: T := T + S + C, C := carry out.
  Member& carry_add(const Reg& s, const Reg& t, const std::string& la, const std::string& lb);
  // The same, labels of byte i (pairs of a draw(6)).
  Member& carry_add(const Reg& s, const Reg& t, const JumpLabels& l, int i);
  // The same, drawing its two labels only when it needs the jump form.
  Member& carry_add(const Reg& s, const Reg& t);
  // T := T + C (Movlw 0 / Btfsc STATUS,0 / Movlw 1 / Addwf T,F; or Clrw first).
  Member& carry_in(const Reg& t);
  Member& carry_in_clrw(const Reg& t);
  // Movlw 0, then 1 when C, with a jump over it when the code spans pages;
  // Addwf T,F.
  Member& carry_byte_into(const Reg& t, const std::string& l);
  // Movfw src, then dst := dst + src + C (carry link) or dst - src - borrow
  // (borrow link), labels of byte i; C the carry or no-borrow out.
  Member& carry_link(const Reg& src, const Reg& dst, const JumpLabels& l, int i);
  Member& borrow_link(const Reg& src, const Reg& dst, const JumpLabels& l, int i);
  // dst := dst - borrow.
  Member& borrow_only(const Reg& dst);
  // Bytes 2 and 3 of D := copies of bit 7 of byte 1.
  Member& sign_fill(const Operand& d);

  // ---- routines and folding (operator_unit.h) ----
  // The routine form of the key: the routine its unit's properties give.
  Member& by_routine();
  // The operands into a routine's registers and its call; then its result.
  Member& call_routine(const Routine_Call& routine);
  Member& routine_result(const Routine_Call& routine);
  // The two constants folded by the unit and loaded into D.
  Member& fold();
  // The 16-bit core's multiplier serves while no DIV32 routine is
  // requested: a DIV32 divides the product that m@py leaves.
  bool hardware_multiplier() const;

  // The member of another key of the unit.
  Member& call(const Operation_Key& key, const Operand& left, const Operand& right,
               const Operand& dest);

  // The text of a byte of the negated constant: the pattern with N replaced
  // by the constant's text ("low ((-N) >> 8)"), or, for a negative text,
  // where "--5" would be no expression, the decimal value of byte shift / 8
  // of the negated value plus `add`.
  std::string neg(std::string_view pattern, int shift, int add = 0) const;
  static std::string negated(std::string_view pattern, const std::string& n, uint32_t value,
                             int shift, int add);

 private:
  bool adds() const;
  Member& jump_on_status(bool set, int bit, const std::string& l);
};

// ---- members several units share ----
// D's WORD shifted one place in place, a 0 entering: left, right.
Member& word_doubled(Member& m);
Member& word_halved(Member& m);
// BYTE op BIT into a BYTE: in place when it can, otherwise the W form.
Member& bit_step_or_w_form(Member& m);
// Bit 0 of a sum or difference of a BIT and a constant: the bit, inverted
// when the constant is odd.
Member& parity_into_bit(Member& m);
// Bit 0 of a sum or difference of two BITs: their exclusive or.
Member& bits_xor_into_bit(Member& m);

}  // namespace kestra

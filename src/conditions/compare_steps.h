// The step layer of the compare members.
//
// A member's own code is a short function on a Cmp: its operands (L, R as
// Operands, a BIT with its bit number, the target label T of a jump member)
// and one call per step of its sequence, chained as the sequence reads:
//
//   m.Clrwdt().Movfw(m.L).Subwf(m.R).jump_if_z(m.eq());   // Movfw / Subwf / on Z or NZ
//
// What differs between the cores is decided here, never in a member: the
// NZ-skip (Bnz on the 16-bit core), the 12-bit core's missing Sublw and
// Addlw, the flag-to-W steps, the truth value after a library test.
//
// Bank rule: every path that reaches a skip label arrives in bank 0, so
// place() returns the fall-through path to bank 0 before the label (a bank
// switch keeps the flags). A 16-bit skip instruction is followed directly by
// its jump (far_jump), never by a bank switch.
#pragma once

#include <cstdint>
#include <string>

#include "conditions/compare_members.h"
#include "emit/instruction_steps.h"

namespace kestra {

struct CompileContext;

class Cmp : public InstructionSteps<Cmp> {
 public:
  Cmp(CompileContext& ctx, const Compare_Call& call);

  const Operand& L;
  const Operand& R;
  const std::string& T;  // the jump member's target
  const Compare_Key key;

  // A constant operand's value as an unsigned 32-bit number.
  static uint32_t value(const Operand& o);

  // The 16-bit core's skip forms: all variables in one bank.
  bool fast() const;
  bool same_bank(const std::string& a, const std::string& b);
  // The relation is = (not <>) / the jump-when-equal flag of the family.
  bool eq() const { return key.family.relation == Relation::Equal; }

  // The instruction steps (Movfw, Subwf_W, Cpfseq ...) come from
  // InstructionSteps.
  // Btfsc STATUS,2 then "\t<mnemonic> <r>,W", neither selecting a bank: for
  // two bytes known to share one.
  Cmp& z_then_raw(const std::string& mnemonic, const std::string& r);

  // ---- jumps and labels ----
  Cmp& on_z(const std::string& l);
  Cmp& on_nz(const std::string& l);
  Cmp& on_c(const std::string& l);
  Cmp& on_nc(const std::string& l);
  Cmp& on_set(const std::string& r, int bit, const std::string& l);
  Cmp& on_clear(const std::string& r, int bit, const std::string& l);
  Cmp& on_set(const Operand& b, const std::string& l) { return on_set(b.name, b.bit, l); }
  Cmp& on_clear(const Operand& b, const std::string& l) { return on_clear(b.name, b.bit, l); }
  // Jump to T when Z is set (want true) or clear; when C is set or clear.
  Cmp& jump_if_z(bool want) { return want ? on_z(T) : on_nz(T); }
  Cmp& jump_if_c(bool want) { return want ? on_c(T) : on_nc(T); }
  // Bnz on the 16-bit core, on NZ elsewhere.
  Cmp& nz_skip(const std::string& s);
  // Bz on the 16-bit core, on Z elsewhere.
  Cmp& z_skip(const std::string& s);
  Cmp& far_jump(const std::string& l);
  Cmp& jump(const std::string& l);
  // The label on a line of its own; on the 16-bit core with variables in
  // several banks a Movlb 0 follows it, for the branches (Bra, Bnz) that
  // reach it keep their bank.
  Cmp& place(const std::string& s);
  // A label heading a line with more on it: rest is "\tClrw" or " Movlw 5".
  Cmp& place_with(const std::string& s, const std::string& rest);
  std::string label();  // a fresh skip label

  // ---- moves ----
  Cmp& declare(const std::string& name);
  Cmp& bit_to_w(const Operand& b);  // W := b (0 or 1)
  Cmp& load_w(const std::string& text);  // Load_Const_To_W
  // The operand of the tag into "PP2".."PP2HHH", zero-extended (a constant:
  // its 32-bit pattern).
  Cmp& to_pp2(const Operand& o, Tag tag);

  // ---- truth values in W ----
  Cmp& z_to_w();             // W := Z
  Cmp& c_to_w();             // W := C
  Cmp& not_equal_tail();     // W := 1 unless Z (W already 0 when Z)
  Cmp& no_carry_tail();      // W := not C
  Cmp& truth(bool holds);    // Movlw 1 or Clrw

  // ---- shapes ----
  // DWORD equality: d against the four-byte p, then on Z or on NZ to T.
  Cmp& dword_equality(const std::string& d, const std::string& p, const std::string& s);
  // Signed 32-bit m against s: on C (m >= s) or on NC (m < s) to T.
  Cmp& dword_ordering(const std::string& m, const std::string& s, const std::string& skip,
                      bool on_carry);
  // FLOAT: A and B filled by `fill`, the routine, W = 1 / 0; a jump member
  // then jumps to T when W is 1.
  Cmp& float_call(Relation routine, void (*fill)(Cmp&));
  // Jump to T when W is 1 (want) or 0.
  Cmp& jump_if_w_one(bool want = true);
  // Library test of the relation ("ge", "lt", ...): the entry for the
  // widths of the operands, the loads, the call, W = 1 or 0.
  Cmp& library_test(const std::string& relation, Tag left, Tag right);
};

// A member written on the steps: By_Steps<fn> is the registry's member.
template <void (*F)(Cmp&)>
void By_Steps(CompileContext& ctx, const Compare_Call& call) {
  Cmp m(ctx, call);
  F(m);
}
// The cell of a member of its own code.
template <void (*F)(Cmp&)>
inline constexpr Compare_Cell Code = Own(By_Steps<F>);

// ---- shapes several families share ----
// A BYTE, BIT or WORD on the left into "PP2".."PP2HHH", then the DWORD
// equality chain with the DWORD on the right.
void Narrow_Dword_Equality(Cmp& m);
// Signed 32-bit ordering of the two operands, a narrower one zero-extended
// into "PP2": the chain with m minuend and s subtrahend, where
// left_minuend says which operand is m; on C or NC to T.
void Dword_Ordering(Cmp& m, bool left_minuend, bool on_carry);
// 12-bit core, bits of different numbers: PP4 gets the right bit at the
// left bit's place; W := (x xor PP4) masked, Z when they are equal.
void Pp4_Bit_Difference(Cmp& m, const std::string& skip);
// W := left bit + right bit modulo 2, Z when they are equal.
void Bit_Parity(Cmp& m);
// A value member of the library-test form, its constants range-tested: a
// constant beyond the variable's range decides the relation at compile
// time.
void Library_Test_Member(Cmp& m);
// The member of another key with these operands.
void Call_Member(Cmp& m, Compare_Key key, const Operand& left, const Operand& right,
                 const std::string& label);
// The FLOAT loads of A (left) and B (right), in the order the accumulators
// need.
void Fill_Float_Operands(Cmp& m);
// Two constants compared at compile time: integers exactly, floating
// texts as doubles.
bool Constants_Hold(Relation r, const Operand& left, const Operand& right);
// Two constants: the jump member jumps to the target when the relation
// holds; the value member's W is its truth.
inline void Jump_If_Constants_Hold(Cmp& m) {
  if (Constants_Hold(m.key.family.relation, m.L, m.R)) m.jump(m.T);
}
inline void Constants_Truth(Cmp& m) { m.truth(Constants_Hold(m.key.family.relation, m.L, m.R)); }

}  // namespace kestra

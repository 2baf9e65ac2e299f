// The members a unit's properties derive, and running a member: swap,
// narrowing, BIT widening, folding and the routine form are written once
// here for every unit.
#include "target/core_target.h"
#include "operators/operator_unit.h"

#include <string_view>

#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/expression_state.h"
#include "state/symbol_tables.h"
#include "emit/calls_jumps_labels.h"
#include "front_end/operand_lookup.h"
#include "emit/typed_moves.h"
#include "operators/operator_steps.h"

namespace kestra {

namespace {

// The order a commutative unit puts its operands in.
int rank(Tag t) {
  switch (t) {
    case Tag::BT: return 0;
    case Tag::NM: return 1;
    case Tag::BI: return 2;
    case Tag::WD: return 3;
    case Tag::DW: return 4;
    default: return 5;
  }
}

bool integer_operand(Tag t) { return rank(t) < 5; }
bool integer_result(Tag t) { return t == Tag::WR || (t != Tag::NM && integer_operand(t)); }

Tag byte_for_bit(Tag t) { return t == Tag::BI ? Tag::BT : t; }

// A BIT operand becomes a byte of 0 or 1 in "PP3" (the second in "PP3H").
void widen(CompileContext& ctx, const Unit& unit, const Row& row, const Operand& l,
           const Operand& r, const Operand& d) {
  const bool left = row.key.left == Tag::BI, right = row.key.right == Tag::BI;
  Declare_System_Variable(ctx, "PP3");
  if (left && right) Declare_System_Variable(ctx, "PP3H");
  Operand nl = l, nr = r;
  if (left) {
    Move_Bit_To_Byte(ctx, l.name, l.bit, "PP3");
    nl = Operand_For(Tag::BT, "PP3");
  }
  if (right) {
    const std::string byte = left ? "PP3H" : "PP3";
    Move_Bit_To_Byte(ctx, r.name, r.bit, byte);
    nr = Operand_For(Tag::BT, byte);
  }
  Run_Member(ctx, unit, row.target, nl, nr, d);
}

// A destination that shares some but not all of an operand's bytes
// (D = X + D.LOWWORD, D = D.BYTE1 + 5, a WORD over a DWORD's middle
// bytes). The same bytes under another name, or an alias, is in place.
bool shares_part(CompileContext& ctx, const Operand& d, const Operand& o) {
  if (o.width() == 0) return false;
  const uint32_t x = Variable_Address(ctx, d.name), y = Variable_Address(ctx, o.name);
  const bool overlap = x < y + uint32_t(o.width()) && y < x + uint32_t(d.width());
  return overlap && !(x == y && d.width() == o.width());
}

constexpr std::string_view kPartTemporary = "KVL@PART";

// A WORD or DWORD result to be built apart. The part temporary itself is
// never one: no operand is a piece of it, whatever the provisional
// addresses of the early passes say, so a member running into it (or a
// member it calls) cannot ask for it again.
bool builds_apart(CompileContext& ctx, const Operation_Key& key, const Operand& l,
                  const Operand& r, const Operand& d) {
  if (key.result != Tag::WD && key.result != Tag::DW) return false;
  if (d.name == kPartTemporary) return false;
  return shares_part(ctx, d, l) || shares_part(ctx, d, r);
}

// Where such a result is built: "KVL@PART" and its parts to the width.
Operand part_temporary(CompileContext& ctx, const Operation_Key& key) {
  const Operand t = Operand_For(key.result, std::string(kPartTemporary));
  for (int i = 0; i < t.width(); ++i) Declare_System_Variable(ctx, t.byte(i));
  return t;
}

void run_own(CompileContext& ctx, const Unit& unit, const Row& row, const Operation_Key& key,
             const Operand& l, const Operand& r, const Operand& d) {
  Member m(ctx, unit, key, l, r, d);
  row.code_on(Core_Target(ctx))(m);
}

// The member into the part temporary, then the temporary into D. The
// member runs directly, not through Run_Member: this guard never re-enters.
void run_own_apart(CompileContext& ctx, const Unit& unit, const Row& row,
                   const Operation_Key& key, const Operand& l, const Operand& r,
                   const Operand& d) {
  const Operand t = part_temporary(ctx, key);
  run_own(ctx, unit, row, key, l, r, t);
  if (key.result == Tag::WD) return Move_Word_To_Word(ctx, t.name, d.name);
  Move_Dword_To_Dword(ctx, t.name, d.name);
}

}  // namespace

void Require_MULTIPLY(CompileContext& ctx) {
  for (const char* name : {"PP0", "PP0H", "PP1", "PP1H", "PP2", "PP2H", "PP3", "PP3H"})
    Declare_System_Variable(ctx, name);
  Declare_System_Variable(ctx, Core_Target(ctx).multiply_counter);
  ctx.requests.Need_MULTIPLY = 1;
}

OwnCode Row::code_on(const CoreTarget& core) const {
  if (without_literal_math && !core.has(Op::Addlw)) return without_literal_math;
  if (with_carry_math && core.has(Op::Addwfc)) return with_carry_math;
  return code;
}

Unit::Unit(const UnitProperties& properties) : properties_(properties) {
  for (size_t i = 0; i < kOperationKeyCount; ++i) members_[i] = {Key_At(i)};
  for (const Row& row : properties_.rows) members_[Key_Index(row.key)] = row;

  const UnitProperties& p = properties_;
  for (Row& m : members_) {
    const Operation_Key k = m.key;
    if (m.shape != Shape::None) {
      if (m.shape == Shape::Widen)
        m.target = {byte_for_bit(k.left), byte_for_bit(k.right), k.result};
      continue;
    }
    if (!integer_operand(k.left) || !integer_operand(k.right) || !integer_result(k.result))
      continue;
    const bool into_dword = k.result == Tag::DW;
    const auto narrowed = [&](Tag t) {
      return p.narrows && !into_dword && t == Tag::DW ? Tag::WD : t;
    };
    const Operation_Key narrow{narrowed(k.left), narrowed(k.right), k.result};
    if (k.left == Tag::NM && k.right == Tag::NM && p.fold) {
      m.shape = Shape::Fold;
    } else if (p.widens_bits && into_dword && (k.left == Tag::BI || k.right == Tag::BI)) {
      m = {k, Shape::Widen};
      m.target = {byte_for_bit(k.left), byte_for_bit(k.right), k.result};
    } else if (p.commutative && rank(narrow.left) > rank(narrow.right)) {
      m = Calls(k, {k.right, k.left, k.result}, Order::Swapped);
    } else if (!(narrow == k)) {
      m = Calls(k, narrow);
    } else if ((!into_dword || p.w_form_into_dword) && k.result != Tag::WR &&
               member({k.left, k.right, Tag::WR}).shape == Shape::W_Form) {
      m.shape = Shape::W_Form;
    } else if (p.word_routine || p.dword_routine) {
      m.shape = Shape::Routine;
    }
  }
}

const Row& Unit::member(const Operation_Key& key) const { return members_[Key_Index(key)]; }

namespace {

using Flag = uint8_t LibraryRequestFlags::*;

// The routines that work on 32-bit and FLOAT values.
constexpr Flag kWideRoutines[] = {
    &LibraryRequestFlags::Need_LONG_MULTIPLY, &LibraryRequestFlags::Need_LONG_DIVIDE,
    &LibraryRequestFlags::Need_LONG_MODULUS,  &LibraryRequestFlags::Need_REVERSE32,
    &LibraryRequestFlags::Need_LEFTSHIFT32,   &LibraryRequestFlags::Need_RIGHTSHIFT32,
    &LibraryRequestFlags::Need_NEGATE32,      &LibraryRequestFlags::Need_ABS32,
    &LibraryRequestFlags::Need_DIG32,         &LibraryRequestFlags::Need_sqr_32,
    &LibraryRequestFlags::Need_FP_ADD,        &LibraryRequestFlags::Need_FP_SUB,
    &LibraryRequestFlags::Need_FP_MULTIPLY,   &LibraryRequestFlags::Need_FP_DIVIDE,
    &LibraryRequestFlags::Need_BYTE_TO_FLOAT, &LibraryRequestFlags::Need_WORD_TO_FLOAT,
    &LibraryRequestFlags::Need_DWORD_TO_FLOAT, &LibraryRequestFlags::Need_FLOAT_TO_DWORD,
    &LibraryRequestFlags::Need_TANEB_32,      &LibraryRequestFlags::Need_TAEQB_32,
    &LibraryRequestFlags::Need_TAGEB_32,      &LibraryRequestFlags::Need_TALEB_32,
    &LibraryRequestFlags::Need_TAGTB_32,      &LibraryRequestFlags::Need_TALTB_32,
};

void run_member(CompileContext& ctx, const Unit& unit, const Operation_Key& key,
                const Operand& left, const Operand& right, const Operand& dest);

}  // namespace

// A core without 32-bit values has no library routine for them either: a
// member (a 32-bit constant among its operands) that would call one is
// refused, and the request taken back.
void Run_Member(CompileContext& ctx, const Unit& unit, const Operation_Key& key,
                const Operand& left, const Operand& right, const Operand& dest) {
  if (Core_Target(ctx).dword_and_float || ctx.expr.Member_Depth > 0)
    return run_member(ctx, unit, key, left, right, dest);
  bool before[std::size(kWideRoutines)];
  for (size_t i = 0; i < std::size(kWideRoutines); ++i) before[i] = ctx.requests.*kWideRoutines[i];
  run_member(ctx, unit, key, left, right, dest);
  bool wide = false;
  for (size_t i = 0; i < std::size(kWideRoutines); ++i)
    if (ctx.requests.*kWideRoutines[i] && !before[i]) {
      ctx.requests.*kWideRoutines[i] = 0;
      wide = true;
    }
  if (wide) Report_Error(ctx, Message::Unrecognised_Unsupported_Expression_Type);
}

namespace {

void run_member(CompileContext& ctx, const Unit& unit, const Operation_Key& key,
                const Operand& left, const Operand& right, const Operand& dest) {
  const UnitProperties& p = unit.properties();
  const Row& row = unit.member(key);
  const Nesting_Level level(ctx, ctx.expr.Member_Depth, kMaxMemberNesting,
                            Error_Code::Members_Nested_Too_Deep);
  if (!level.entered()) return;
  const Operand l = Operand_For(key.left, left.name, left.bit);
  const Operand r = Operand_For(key.right, right.name, right.bit);
  const Operand d = Operand_For(key.result, key.result == Tag::WR ? "" : dest.name, dest.bit);
  if (p.divides && key.right == Tag::NM && r.value == 0 && row.shape != Shape::Refusal) {
    Report_Error(ctx, Message::Division_Zero_Error);
    return;
  }
  switch (row.shape) {
    case Shape::None:
      Report_Error(ctx, Message::Internal_Compiler_Error_No_Member, {Member_Name(p.id, key)});
      return;
    case Shape::Own:
      // Members order their reads for a destination at an operand's
      // address; one that shares only part of an operand's bytes gets the
      // result built apart, every operand byte read before it is written.
      if (builds_apart(ctx, key, l, r, d)) return run_own_apart(ctx, unit, row, key, l, r, d);
      return run_own(ctx, unit, row, key, l, r, d);
    case Shape::W_Form: {
      Member m(ctx, unit, key, l, r, d);
      m.w_form().store_result();
      return;
    }
    case Shape::Call:
      if (row.order == Order::Swapped) return Run_Member(ctx, unit, row.target, r, l, d);
      return Run_Member(ctx, unit, row.target, l, r, d);
    case Shape::Widen: return widen(ctx, unit, row, l, r, d);
    case Shape::Fold: return Load_Folded(ctx, p, l, r, d);
    case Shape::Routine: {
      const Routine_Call* routine = Routine_For(p, key, l, r);
      if (!routine) {
        Report_Error(ctx, Message::Internal_Compiler_Error_No_Routine, {Member_Name(p.id, key)});
        return;
      }
      Call_Routine(ctx, *routine, l, r);
      return Take_Routine_Result(ctx, *routine, d);
    }
    case Shape::Refusal:
      if (p.refusal_message) Report_Error(ctx, *p.refusal_message);
      else Report_Error(ctx, p.refusal_code, std::string(p.refusal_text));
      return;
  }
}

}  // namespace

const Routine_Call* Routine_For(const UnitProperties& p, const Operation_Key& key, const Operand& l,
                           const Operand& r) {
  const auto wide = [&](const Operand& o) { return o.kind == kind::CONSTANT && o.value > 65535; };
  const bool dword = key.left == Tag::DW || key.right == Tag::DW || key.result == Tag::DW ||
                     (p.divides && (wide(l) || wide(r)));
  return dword && p.dword_routine ? p.dword_routine : p.word_routine;
}

void Call_Routine(CompileContext& ctx, const Routine_Call& routine, const Operand& l, const Operand& r) {
  Request_Routine(ctx, routine);
  Typed_Move(ctx, l, Operand{routine.width, std::string(routine.left)});
  Typed_Move(ctx, r, Operand{routine.width, std::string(routine.right)});
  Emit_Call(ctx, std::string(routine.name));
}

void Take_Routine_Result(CompileContext& ctx, const Routine_Call& routine, const Operand& d) {
  const std::string result(routine.result);
  if (routine.result_in_w && Core_Target(ctx).results_in_w) {
    switch (d.kind) {
      case kind::BYTE: return Store_W_To_Byte(ctx, d.name);
      case kind::BIT: return Store_W_To_Bit(ctx, d.name, d.bit);
      case kind::WORD: return Store_Wide_W_To_Word(ctx, result, d.name);
      case kind::DWORD: return Store_Wide_W_To_Dword(ctx, result, d.name);
      default: return;
    }
  }
  Typed_Move(ctx, Operand{routine.width, result}, d);
}

void Load_Folded(CompileContext& ctx, const UnitProperties& p, const Operand& l, const Operand& r,
                 const Operand& d) {
  const std::string text = std::to_string(int32_t(p.fold(l.value, r.value)));
  switch (d.kind) {
    case kind::BYTE: return Load_Const_To_Byte(ctx, text, d.name);
    case kind::BIT: return Load_Const_To_Bit(ctx, text, d.name, d.bit);
    case kind::WORD: return Load_Const_To_Word(ctx, text, d.name);
    case kind::DWORD: return Load_Const_To_Dword(ctx, text, d.name);
    default: return Load_Const_To_W(ctx, text);
  }
}

const std::array<Operation_Key, 125>& Integer_Unit_Keys() {
  using namespace keys;
  static const std::array<Operation_Key, 125> list = [] {
    std::array<Operation_Key, 125> out{};
    size_t n = 0;
    for (Tag l : {Tag::BT, Tag::NM, Tag::BI, Tag::WD})
      for (Tag r : {Tag::BT, Tag::NM, Tag::BI, Tag::WD})
        for (Tag d : {Tag::WR, Tag::BT, Tag::BI, Tag::WD}) out[n++] = {l, r, d};
    for (const Operation_Key& k :
         {BTDWWR, NMDWWR, WDDWWR, DWBTWR, DWNMWR, DWWDWR, DWDWWR,
          BTBTDW, BTNMDW, BTBIDW, BTWDDW, BTDWBT, BTDWBI, BTDWWD, BTDWDW,
          NMBTDW, NMNMDW, NMBIDW, NMWDDW, NMDWBT, NMDWBI, NMDWWD, NMDWDW,
          BIBTDW, BINMDW, BIBIDW, BIWDDW,
          WDBTDW, WDNMDW, WDBIDW, WDWDDW, WDDWBT, WDDWBI, WDDWWD, WDDWDW,
          DWBTBT, DWBTBI, DWBTWD, DWBTDW,
          BIDWWR, BIDWBT, BIDWBI, BIDWWD, BIDWDW,
          DWBIWR, DWBIBT, DWBIBI, DWBIWD, DWBIDW,
          DWNMBT, DWNMBI, DWNMWD, DWNMDW,
          DWWDBT, DWWDBI, DWWDWD, DWWDDW,
          DWDWBT, DWDWBI, DWDWWD, DWDWDW})
      out[n++] = k;
    return out;
  }();
  return list;
}

}  // namespace kestra

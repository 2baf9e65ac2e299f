/*
 * Emits the PIC assembly for the relations of a condition, as chained steps that append to the
 * shared compile context and return the same object. The steps talk to each other through W, the
 * zero flag and the carry of the generated program, so their order is part of the result: a step
 * that changes a flag may not stand between a comparison and the jump that reads it. Operands
 * narrower than a comparison needs are first widened into PP registers. The free functions at the
 * end combine the steps into sequences that several compare members use, and settle comparisons at
 * compile time where constants allow it.
 */
#include "conditions/compare_steps.h"

#include <cstdlib>

#include "emit/bank_select.h"
#include "emit/byte_parts.h"
#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "front_end/operand_lookup.h"
#include "emit/shared_sequences.h"
#include "emit/typed_moves.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/request_flags.h"
#include "state/symbol_tables.h"
#include "emit/line_writer.h"

namespace kestra {

// L, R and T are references, so the Compare_Call and what it refers to must outlive this object;
// By_Steps keeps to that by building the Cmp on its stack for one call.
Cmp::Cmp(CompileContext& c, const Compare_Call& call)
    : InstructionSteps(c), L(call.Left), R(call.Right), T(call.Label), key(call.Key) {}

// The number comes from the operand's text in name, which must therefore hold decimal digits when
// this is called, not a variable's name.
uint32_t Cmp::value(const Operand& o) { return Decimal_Text_Value(o.name); }

// Both halves are needed: the core must have the compare-and-skip instruction, and with a single
// bank no bank switch can come between that instruction and the jump it skips.
bool Cmp::fast() const { return has(Op::Cpfseq) && ctx.ram.All_Vars_One_Bank; }
bool Cmp::same_bank(const std::string& a, const std::string& b) {
  return Same_Ram_Bank(ctx, a, b);
}

// The second instruction runs only while Z is still set. When the first pair of bytes differed, Z
// stays clear, so one later test of Z covers both pairs.
Cmp& Cmp::z_then_raw(const std::string& mnemonic, const std::string& r) {
  Emit_Btfsc_Nobank(ctx, "STATUS", 2);
  return line("\t" + mnemonic + " " + r + ",W");
}

// ---- jumps and labels ----------------------------------------------------------------

Cmp& Cmp::on_z(const std::string& l) { return on_set("STATUS", 2, l); }
Cmp& Cmp::on_nz(const std::string& l) { return on_clear("STATUS", 2, l); }
Cmp& Cmp::on_c(const std::string& l) { return on_set("STATUS", 0, l); }
Cmp& Cmp::on_nc(const std::string& l) { return on_clear("STATUS", 0, l); }
Cmp& Cmp::on_set(const std::string& r, int bit, const std::string& l) {
  Emit_Jump_If_Bit(ctx, true, r, bit, l);
  return *this;
}
Cmp& Cmp::on_clear(const std::string& r, int bit, const std::string& l) {
  Emit_Jump_If_Bit(ctx, false, r, bit, l);
  return *this;
}

// The branch keeps the bank, and the label is reached in bank 0.
Cmp& Cmp::nz_skip(const std::string& s) {
  if (!target().branches()) return on_nz(s);
  Reset_Ram_Bank(ctx);
  return Bnz(s);
}
Cmp& Cmp::z_skip(const std::string& s) {
  if (!target().branches()) return on_z(s);
  Reset_Ram_Bank(ctx);
  return Bz(s);
}

Cmp& Cmp::far_jump(const std::string& l) { Emit_Far_Jump(ctx, l); return *this; }
Cmp& Cmp::jump(const std::string& l) { Emit_Jump(ctx, l); return *this; }

Cmp& Cmp::place(const std::string& s) { return place_with(s, ""); }

Cmp& Cmp::place_with(const std::string& s, const std::string& rest) {
  Reset_Ram_Bank(ctx);
  Emit_Asm_Line(ctx, s + rest);
  if (target().bank_select == BankSelect::Movlb && !ctx.ram.All_Vars_One_Bank) Emit_Movlb(ctx, "0");
  return *this;
}

std::string Cmp::label() { return New_Compare_Label(ctx); }

// ---- moves -----------------------------------------------------------------------

Cmp& Cmp::declare(const std::string& name) {
  Declare_System_Variable(ctx, name);
  return *this;
}

Cmp& Cmp::bit_to_w(const Operand& b) {
  Move_Bit_To_W(ctx, b.name, b.bit);
  return *this;
}

Cmp& Cmp::load_w(const std::string& text) {
  Load_Const_To_W(ctx, text);
  return *this;
}

// Tags without a case, DW and FL among them, emit nothing and leave PP2 as it was, so a caller
// must use a DWORD operand in place instead of sending it here.
Cmp& Cmp::to_pp2(const Operand& o, Tag tag) {
  switch (tag) {
    case Tag::BT: Move_Byte_To_Dword(ctx, o.name, "PP2"); break;
    case Tag::WD: Move_Word_To_Dword(ctx, o.name, "PP2"); break;
    case Tag::BI: Move_Bit_To_Dword(ctx, o.name, o.bit, "PP2"); break;
    case Tag::NM: Load_Const_To_Dword(ctx, o.name, "PP2"); break;
    default: break;
  }
  return *this;
}

// ---- truth values ------------------------------------------------------------------

// Clrw would set the zero flag it is about to read: W is loaded under the
// flag's own skips.
Cmp& Cmp::z_to_w() {
  // With Z set, Movlw runs and Clrw is skipped, giving 1; with Z clear, Movlw is skipped and Clrw
  // runs, giving 0. Movlw changes no flag, so the second test sees the same Z as the first.
  Emit_Btfsc_Nobank(ctx, "STATUS", 2);
  Movlw("1");
  Btfss_Z();
  return Clrw();
}

// Clrw leaves the carry alone.
Cmp& Cmp::c_to_w() { return Clrw().Btfsc_C().Movlw("1"); }

Cmp& Cmp::not_equal_tail() { return Btfss_Z().Movlw("1"); }

// W starts at 1 and is cleared only when C is set. Neither Movlw nor the bit test touches the
// carry, so it is still the one left by the preceding subtraction.
Cmp& Cmp::no_carry_tail() { return Movlw("1").Btfsc_C().Clrw(); }

Cmp& Cmp::truth(bool holds) { return holds ? Movlw("1") : Clrw(); }

// ---- shapes ------------------------------------------------------------------------

Cmp& Cmp::dword_equality(const std::string& d, const std::string& p, const std::string& s) {
  // Each XOR gives zero only for equal bytes, and the first unequal pair leaves for the label with
  // Z clear. The low byte needs no skip because it runs straight into the label. Z is thus set at
  // the label only when all four pairs matched.
  for (int i = 3; i > 0; --i) Movfw(Byte_Part(d, i)).Xorwf_W(Byte_Part(p, i)).nz_skip(s);
  Movfw(d).Xorwf_W(p).place(s);
  return jump_if_z(eq());
}

// Bit 7 of both top bytes flipped makes the unsigned subtraction of the
// top bytes a signed comparison; the first differing pair leaves Z clear
// and its borrow in C.
Cmp& Cmp::dword_ordering(const std::string& m, const std::string& s, const std::string& skip,
                         bool on_carry) {
  // Flipping bit 7 maps -128..127 onto 0..255 in the same order. For m = -1 and s = 1 the top
  // bytes FFh and 00h become 127 and 128; 127 - 128 borrows, so C is clear and m counts as less,
  // where the raw bytes would have said the opposite.
  Movfw(Byte_Part(m, 3)).Xorlw(128).Movwf("PP4");
  Movfw(Byte_Part(s, 3)).Xorlw(128).Subwf_W("PP4").nz_skip(skip);
  for (int i = 2; i > 0; --i) Movfw(Byte_Part(s, i)).Subwf_W(Byte_Part(m, i)).nz_skip(skip);
  // Reached only when the three upper pairs are equal. Equal low bytes borrow nothing and leave C
  // set, which is why C means m >= s and not m > s.
  Movfw(s).Subwf_W(m).place(skip);
  return jump_if_c(on_carry);
}

// Only three routines are called from here, and any relation other than the two greater ones gets
// the equality routine. A caller with a less-than relation has to restate it first, for instance
// by exchanging the operands: a < b is b > a.
Cmp& Cmp::float_call(Relation routine, void (*fill)(Cmp&)) {
  const char* name = "TAEQB@32";
  switch (routine) {
    case Relation::Greater_Or_Equal:
      Declare_Float_Greater_Equal(ctx);
      name = "TAGEB@32";
      break;
    case Relation::Greater:
      Declare_Float_Greater(ctx);
      name = "TAGTB@32";
      break;
    default: Declare_Float_Equal(ctx); break;
  }
  fill(*this);
  Emit_Call(ctx, name);
  return *this;
}

// The 12-bit core has no Sublw.
Cmp& Cmp::jump_if_w_one(bool want) {
  // Both forms turn W = 1 into zero and W = 0 into 1, so Z is set exactly when W was 1. W itself
  // is changed and no longer holds the truth value afterwards.
  if (!has(Op::Addlw)) Xorlw(1);
  else Sublw(1);
  return jump_if_z(want);
}

namespace {

// What a library test's entry compares: "b" a byte with a byte, "w" a word
// with a byte, "" a word with a word.
const char* entry_width(Tag left, Tag right) {
  // A WORD on the right selects the word entry whatever the left is, since library_test then
  // widens the left operand. A constant beside a WORD also counts as a word because it may need
  // its high byte.
  if (right == Tag::WD) return "";
  if (left != Tag::WD) return "b";
  return right == Tag::NM ? "" : "w";
}

// Marks the library routine as needed, so that the called entry is requested along with the call.
// The names are relation plus width, as "ge" and "w" give "gew"; a name that matches no row sets
// no flag and reports nothing, so a new entry needs its row here.
void set_test_flag(CompileContext& ctx, const std::string& entry) {
  auto& q = ctx.requests;
  struct Flag {
    const char* name;
    uint8_t LibraryRequestFlags::*flag;
  };
  static const Flag kFlags[] = {
      {"eb", &LibraryRequestFlags::Need_t_eb},   {"ew", &LibraryRequestFlags::Need_t_ew},
      {"e", &LibraryRequestFlags::Need_t_e},     {"geb", &LibraryRequestFlags::Need_t_geb},
      {"gew", &LibraryRequestFlags::Need_t_gew}, {"ge", &LibraryRequestFlags::Need_t_ge},
      {"gtb", &LibraryRequestFlags::Need_t_gtb}, {"gtw", &LibraryRequestFlags::Need_t_gtw},
      {"gt", &LibraryRequestFlags::Need_t_gt},   {"leb", &LibraryRequestFlags::Need_t_leb},
      {"lew", &LibraryRequestFlags::Need_t_lew}, {"le", &LibraryRequestFlags::Need_t_le},
      {"ltb", &LibraryRequestFlags::Need_t_ltb}, {"ltw", &LibraryRequestFlags::Need_t_ltw},
      {"lt", &LibraryRequestFlags::Need_t_lt},
  };
  for (const Flag& f : kFlags)
    if (entry == f.name) q.*f.flag = 1;
}

}  // namespace

// Left into PP0 (and PP0H), right into W (and PP1H).
Cmp& Cmp::library_test(const std::string& relation, Tag lt, Tag rt) {
  const std::string entry = relation + entry_width(lt, rt);
  Declare_Test_Registers(ctx);
  set_test_flag(ctx, entry);
  // True also when only the right side is a WORD: a BYTE of 200 on the left then fills PP0 as a
  // word, matching the word entry chosen above.
  const bool word_left = lt == Tag::WD || rt == Tag::WD;
  switch (lt) {
    case Tag::BT:
      if (word_left) Move_Byte_To_Word(ctx, L.name, "PP0");
      else Move_Byte_To_Byte(ctx, L.name, "PP0");
      break;
    case Tag::BI:
      if (word_left) Move_Bit_To_Word(ctx, L.name, L.bit, "PP0");
      else Move_Bit_To_Byte(ctx, L.name, L.bit, "PP0");
      break;
    case Tag::NM:
      if (word_left) Load_Const_To_Word(ctx, L.name, "PP0");
      else Load_Const_To_Byte(ctx, L.name, "PP0");
      break;
    case Tag::WD: Move_Word_To_Word(ctx, L.name, "PP0"); break;
    default: break;
  }
  // The right operand comes second because its low byte travels in W, which must reach the call
  // unchanged; filling PP0 after it could overwrite W.
  switch (rt) {
    case Tag::BT: Move_Byte_To_W(ctx, R.name); break;
    case Tag::BI: Move_Bit_To_W(ctx, R.name, R.bit); break;
    case Tag::WD: Load_Word_To_Wide_W(ctx, R.name, "PP1"); break;
    case Tag::NM:
      if (lt == Tag::WD) {
        // The constant is split over PP1H and W, with W again last: 1000 puts 3 into PP1H and 232
        // into W.
        const uint32_t k = value(R);
        Load_Const_To_Byte(ctx, dec(k >> 8), "PP1H");
        Load_Const_To_W(ctx, dec(k & 255));
      } else {
        Load_Const_To_W(ctx, R.name);
      }
      break;
    default: break;
  }
  Emit_Call(ctx, "t@" + entry);
  // The 12-bit library returns through "retlw 0": the outcome is in Z
  // alone (clear when the relation holds).
  if (!has(Op::Addlw)) Movlw("1").Skpnz().Clrw();
  return *this;
}

void Call_Member(Cmp& m, Compare_Key key, const Operand& left, const Operand& right,
                 const std::string& label) {
  Call_Compare_Member(m.ctx, key, left, right, label);
}

namespace {

void load_a(Cmp& m, const Operand& o, Tag tag) {
  switch (tag) {
    case Tag::BT: Convert_Byte_To_Aarg(m.ctx, o.name); break;
    case Tag::WD: Convert_Word_To_Aarg(m.ctx, o.name); break;
    case Tag::DW: Convert_Dword_To_Aarg(m.ctx, o.name); break;
    case Tag::BI: Convert_Bit_To_Aarg(m.ctx, o.name, o.bit); break;
    case Tag::NM: Load_Float_Const_To_Aarg(m.ctx, o.name); break;
    case Tag::FL: Load_Float_To_Aarg(m.ctx, o.name); break;
    default: break;  // relations take none of the other tags
  }
}

void load_b(Cmp& m, const Operand& o, Tag tag) {
  switch (tag) {
    case Tag::BT: Convert_Byte_To_Barg(m.ctx, o.name); break;
    case Tag::WD: Convert_Word_To_Barg(m.ctx, o.name); break;
    case Tag::DW: Convert_Dword_To_Barg(m.ctx, o.name); break;
    case Tag::BI: Convert_Bit_To_Barg(m.ctx, o.name, o.bit); break;
    case Tag::NM: Load_Float_Const_To_Barg(m.ctx, o.name); break;
    case Tag::FL: Load_Float_To_Barg(m.ctx, o.name); break;
    default: break;  // relations take none of the other tags
  }
}

// FL and NM operands are loaded straight into their accumulator; the other tags go through a
// conversion, which is what decides the filling order below.
bool converts(Tag t) { return t != Tag::FL && t != Tag::NM; }

// A text with a fraction or an exponent is a floating constant.
bool is_float_text(const std::string& t) {
  // "2.5" and "1e3" count as floating, "10" does not. The test looks at characters only, so it
  // expects decimal text: a hexadecimal digit E would be taken for an exponent.
  return t.find_first_of(".eE") != std::string::npos;
}

template <class T>
bool holds(Relation r, T a, T b) {
  switch (r) {
    case Relation::Equal: return a == b;
    case Relation::Not_Equal: return a != b;
    case Relation::Greater: return a > b;
    case Relation::Less: return a < b;
    case Relation::Greater_Or_Equal: return a >= b;
    case Relation::Less_Or_Equal: return a <= b;
  }
  return false;
}

}  // namespace

// A conversion into B passes through A: a converted right operand goes
// first when the FLOAT is on the left.
void Fill_Float_Operands(Cmp& m) {
  if (m.key.left == Tag::FL && converts(m.key.right)) {
    load_b(m, m.R, m.key.right);
    load_a(m, m.L, m.key.left);
    return;
  }
  load_a(m, m.L, m.key.left);
  load_b(m, m.R, m.key.right);
}

bool Constants_Hold(Relation r, const Operand& left, const Operand& right) {
  // One floating text is enough to compare both as doubles. Read as integers, "1.5" would stop at
  // the point and become equal to "1". The integer path is 64 bits wide, so 4294967295 stays
  // positive and greater than -1.
  if (is_float_text(left.name) || is_float_text(right.name))
    return holds(r, std::strtod(left.name.c_str(), nullptr),
                 std::strtod(right.name.c_str(), nullptr));
  return holds(r, std::strtoll(left.name.c_str(), nullptr, 10),
               std::strtoll(right.name.c_str(), nullptr, 10));
}

}  // namespace kestra

namespace kestra {

namespace {

void declare_pp2(Cmp& m) {
  for (const char* n : {"PP2", "PP2H", "PP2HH", "PP2HHH"}) m.declare(n);
}

// These texts are the first part of a library entry's name, so equality is "e" and not "eq": a
// byte test calls "t@eb".
const char* relation_code(Relation r) {
  switch (r) {
    case Relation::Greater_Or_Equal: return "ge";
    case Relation::Less_Or_Equal: return "le";
    case Relation::Greater: return "gt";
    case Relation::Less: return "lt";
    case Relation::Not_Equal: return "ne";
    default: return "e";
  }
}

}  // namespace

// The right operand must be a DWORD, for it is read in place as four bytes. XOR is symmetric, so
// it does not matter that the right side is passed first.
void Narrow_Dword_Equality(Cmp& m) {
  declare_pp2(m);
  const std::string s = m.label();
  m.Clrwdt().to_pp2(m.L, m.key.left).dword_equality(m.R.name, "PP2", s);
}

// The two flags express all four orderings: left >= right is left minuend on carry, left < right
// is left minuend on no carry, left > right is right minuend on no carry, and left <= right is
// right minuend on carry.
void Dword_Ordering(Cmp& m, bool left_minuend, bool on_carry) {
  const bool both = m.key.left == Tag::DW && m.key.right == Tag::DW;
  if (!both) declare_pp2(m);
  m.declare("PP4");
  const std::string s = m.label();
  m.Clrwdt();
  std::string left = m.L.name, right = m.R.name;
  // Both widenings write the same PP2 registers, so at most one operand may be narrower than a
  // DWORD; with two, the second would overwrite the first and PP2 would be compared with itself.
  if (m.key.left != Tag::DW) m.to_pp2(m.L, m.key.left), left = "PP2";
  if (m.key.right != Tag::DW) m.to_pp2(m.R, m.key.right), right = "PP2";
  if (left_minuend) m.dword_ordering(left, right, s, on_carry);
  else m.dword_ordering(right, left, s, on_carry);
}

void Pp4_Bit_Difference(Cmp& m, const std::string& skip) {
  const Operand &x = m.L, &y = m.R;
  // PP4 is cleared before the test, so a clear right bit can go straight to the label. With the
  // left bit at number 3 and the right bit set, PP4 is 8; a left byte of 10 gives 10 xor 8 = 2,
  // masked to 0, so Z reports equality.
  m.declare("PP4").Clrf("PP4").on_clear(y, skip).Bsf("PP4", x.bit).place(skip);
  m.Movfw(x.name).Xorwf_W("PP4").Andlw(1 << x.bit);
}

void Bit_Parity(Cmp& m) {
  // Clrw sets Z for the case where both bits are clear and both additions are skipped. A set left
  // bit makes W 1; a set right bit then replaces W by 1 - W, so two set bits give 0 with Z set,
  // and a single one gives 1 with Z clear.
  m.Clrw().Btfsc(m.L.name, m.L.bit).Addlw(1).Btfsc(m.R.name, m.R.bit).Sublw(1);
}

void Library_Test_Member(Cmp& m) {
  const Relation r = m.key.family.relation;
  const bool const_left = m.key.left == Tag::NM;
  if (const_left || m.key.right == Tag::NM) {
    const Tag partner = const_left ? m.key.right : m.key.left;
    // A BIT shares the BYTE limit because it is tested as a byte. Thus 300 is out of range beside
    // a BYTE but is passed on to the library test beside a WORD.
    const uint32_t top = partner == Tag::WD ? 65535 : 255;
    if (Cmp::value(const_left ? m.L : m.R) > top) {
      // v < k and v <= k hold for every v below k; k > v and k >= v too.
      const bool below = r == Relation::Less || r == Relation::Less_Or_Equal;
      // For a BYTE v, v < 300 has below true and the constant on the right, giving 1; 300 < v has
      // both true, giving 0; 300 > v has only const_left true, giving 1.
      m.truth(below != const_left);
      return;
    }
  }
  m.library_test(relation_code(r), m.key.left, m.key.right);
}

}  // namespace kestra

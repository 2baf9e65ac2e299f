// Integer_maximum and Integer_minimum: MAX and MIN of integer operands,
// compared as unsigned 16-bit numbers by the library's three entries of
// each routine (byte with byte, word with byte, word with word). One
// operand (A) goes into PP0:PP0H, the other (B) into W and PP1H; the result
// comes back in PP0:PP0H with its low byte in W. MAX of two constants
// folds; MIN of two constants runs the routine. A key with a DWORD operand
// is its low WORD where the table below says so, refused otherwise.
#include <vector>

#include "emit/typed_moves.h"
#include "operators/operator_steps.h"
#include "state/context.h"
#include "state/device.h"
#include "state/request_flags.h"
#include "state/symbol_tables.h"

namespace kestra {

namespace {

void Require_MAX(CompileContext& ctx) {
  for (const char* n : {"PP0", "PP0H", "PP1", "PP1H", "GPR"}) Declare_System_Variable(ctx, n);
  ctx.requests.Need_MAX = 1;
}

void Require_MIN(CompileContext& ctx) {
  for (const char* n : {"PP0", "PP0H", "PP1", "PP1H", "GPR"}) Declare_System_Variable(ctx, n);
  ctx.requests.Need_MIN = 1;
}

using namespace keys;
using M = Member;

bool is_max(const M& m) { return m.unit.properties().id == OperatorUnit::Integer_maximum; }

// The three entries: A a byte and B a byte, A a word and B a byte, both
// words.
enum class Entry : uint8_t { Byte_Byte, Word_Byte, Word_Word };

struct Pair {
  Tag left, right;
  bool a_is_left;  // which operand goes into PP0
  Entry entry;
};

constexpr Pair kPairs[] = {
    {Tag::BT, Tag::BT, true, Entry::Byte_Byte},  {Tag::BT, Tag::NM, false, Entry::Word_Byte},
    {Tag::BT, Tag::BI, true, Entry::Byte_Byte},  {Tag::BT, Tag::WD, false, Entry::Word_Byte},
    {Tag::NM, Tag::BT, true, Entry::Word_Byte},  {Tag::NM, Tag::BI, true, Entry::Word_Byte},
    {Tag::NM, Tag::WD, true, Entry::Word_Word},  {Tag::BI, Tag::BT, true, Entry::Byte_Byte},
    {Tag::BI, Tag::NM, false, Entry::Word_Byte}, {Tag::BI, Tag::WD, false, Entry::Word_Byte},
    {Tag::WD, Tag::BT, true, Entry::Word_Byte},  {Tag::WD, Tag::NM, false, Entry::Word_Word},
    {Tag::WD, Tag::BI, true, Entry::Word_Byte},  {Tag::WD, Tag::WD, true, Entry::Word_Word},
};

// Two BITs: MAX loads the left one as a word, MIN as a byte.
Entry entry_of(const M& m) {
  if (m.key.left == Tag::BI && m.key.right == Tag::BI)
    return is_max(m) ? Entry::Word_Byte : Entry::Byte_Byte;
  for (const Pair& p : kPairs)
    if (p.left == m.key.left && p.right == m.key.right) return p.entry;
  return Entry::Word_Word;
}

bool a_is_left(const M& m) {
  for (const Pair& p : kPairs)
    if (p.left == m.key.left && p.right == m.key.right) return p.a_is_left;
  return true;
}

// The entry's label and the flag its call sets.
M& call_entry(M& m, Entry e) {
  auto& need = m.ctx.requests;
  static const char* const kMax[] = {"max@b", "max@w", "ma@x"};
  static const char* const kMin[] = {"min@b", "min@w", "mi@n"};
  uint8_t LibraryRequestFlags::*const max_flags[] = {&LibraryRequestFlags::Need_max_b,
                                                      &LibraryRequestFlags::Need_max_w,
                                                      &LibraryRequestFlags::Need_MAX};
  uint8_t LibraryRequestFlags::*const min_flags[] = {&LibraryRequestFlags::Need_min_b,
                                                      &LibraryRequestFlags::Need_min_w,
                                                      &LibraryRequestFlags::Need_MIN};
  const size_t i = size_t(e);
  need.*(is_max(m) ? max_flags : min_flags)[i] = 1;
  m.call_routine(is_max(m) ? kMax[i] : kMin[i]);
  if (!m.target().results_in_w) m.Movfw("PP0");
  return m;
}

M& select_w(M& m) {
  (is_max(m) ? Require_MAX : Require_MIN)(m.ctx);
  const Entry e = entry_of(m);
  const bool left_a = a_is_left(m);
  const Operand &a = left_a ? m.L : m.R, &b = left_a ? m.R : m.L;
  m.move(a, Operand_For(e == Entry::Byte_Byte ? Tag::BT : Tag::WD, "PP0"));
  if (e == Entry::Word_Word) Load_Word_To_Wide_W(m.ctx, b.name, "PP1");
  else m.move(b, Operand_For(Tag::WR, ""));
  return call_entry(m, e);
}

// MIN of two constants: the second in PP1H and W by its bytes.
M& min_of_constants_w(M& m) {
  Require_MIN(m.ctx);
  m.move(m.L, Operand_For(Tag::WD, "PP0"));
  const uint32_t b = m.R.value;
  m.Movlw((b >> 8) & 255).store_byte("PP1H").Movlw(b & 255);
  return call_entry(m, Entry::Word_Word);
}

enum class ExtremeRoute : uint8_t { Narrow, Refuse };
struct ExtremeLine {
  Tag left, right;
  ExtremeRoute into[5];  // WR BT BI WD DW
};
constexpr ExtremeRoute Nw = ExtremeRoute::Narrow, Rf = ExtremeRoute::Refuse;

// The keys with a DWORD operand, the same in both units.
constexpr ExtremeLine kDword[] = {
    {Tag::BT, Tag::DW, {Nw, Rf, Nw, Nw, Rf}}, {Tag::DW, Tag::BT, {Nw, Nw, Nw, Nw, Rf}},
    {Tag::NM, Tag::DW, {Rf, Rf, Rf, Rf, Rf}}, {Tag::BI, Tag::DW, {Rf, Rf, Rf, Rf, Rf}},
    {Tag::WD, Tag::DW, {Rf, Rf, Rf, Rf, Rf}}, {Tag::DW, Tag::NM, {Rf, Rf, Rf, Rf, Rf}},
    {Tag::DW, Tag::BI, {Rf, Rf, Rf, Rf, Rf}}, {Tag::DW, Tag::WD, {Rf, Rf, Rf, Rf, Rf}},
    {Tag::DW, Tag::DW, {Rf, Rf, Rf, Rf, Rf}},
};

std::vector<Row> extreme_rows(bool maximum) {
  constexpr Tag dests[] = {Tag::WR, Tag::BT, Tag::BI, Tag::WD, Tag::DW};
  std::vector<Row> rows;
  for (Tag l : {Tag::BT, Tag::NM, Tag::BI, Tag::WD})
    for (Tag r : {Tag::BT, Tag::NM, Tag::BI, Tag::WD}) {
      if (l == Tag::NM && r == Tag::NM) {
        if (!maximum) rows.push_back(In_W(NMNMWR, min_of_constants_w));
        continue;
      }
      rows.push_back(In_W({l, r, Tag::WR}, select_w));
    }
  const auto word = [](Tag t) { return t == Tag::DW ? Tag::WD : t; };
  for (const ExtremeLine& line : kDword)
    for (size_t d = 0; d < 5; ++d) {
      const Operation_Key key{line.left, line.right, dests[d]};
      if (line.into[d] == ExtremeRoute::Refuse) rows.push_back(Refused(key));
      else rows.push_back(Calls(key, {word(line.left), word(line.right), dests[d]}));
    }
  return rows;
}

uint32_t larger(uint32_t a, uint32_t b) { return a >= b ? a : b; }

}  // namespace

// Both leave a 16-bit result in PP0: a WORD or DWORD destination takes all
// of it, whatever the operands' widths.
const Unit& Integer_maximum() {
  static const std::vector<Row> rows = extreme_rows(true);
  static const Unit unit({.id = OperatorUnit::Integer_maximum, .narrows = false,
                          .widens_bits = false, .fold = larger, .refusal_message = Message::Unsupported_Max_Operation,
                          .rows = rows,
                          .wide_result = "PP0", .w_form_into_dword = true});
  return unit;
}

const Unit& Integer_minimum() {
  static const std::vector<Row> rows = extreme_rows(false);
  static const Unit unit({.id = OperatorUnit::Integer_minimum, .narrows = false,
                          .widens_bits = false, .refusal_message = Message::Unsupported_Min_Operation,
                          .rows = rows,
                          .wide_result = "PP0", .w_form_into_dword = true});
  return unit;
}

}  // namespace kestra

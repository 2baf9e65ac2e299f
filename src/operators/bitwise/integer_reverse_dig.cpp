// Integer_reversebits and Integer_dig: x REV n, the n low bits of x in
// reverse order, and x DIG n, decimal digit n of x (0 the units). Neither
// computes at compile time: the value goes into the routine's registers,
// the count or digit number into W, and the routine ("r@bs", "r@bs32",
// "dig") leaves the result. A member into W is the routine call; the other
// destinations store what it leaves. The keys with a DWORD operand follow
// the tables below: the 32-bit reversal, a narrowing to the WORD member, or
// a refusal.
#include <vector>

#include "emit/typed_moves.h"
#include "operators/operator_steps.h"
#include "state/context.h"
#include "state/device.h"
#include "state/request_flags.h"
#include "state/symbol_tables.h"

namespace kestra {

namespace {

using namespace keys;
using M = Member;


// Each routine's registers and request flag.
void Require_REVERSE(CompileContext& ctx) {
  for (const char* n : {"PP0", "PP0H", "PP1", "PP1H"}) Declare_System_Variable(ctx, n);
  ctx.requests.Need_REVERSE = 1;
}

void Require_REVERSE32(CompileContext& ctx) {
  for (const char* n : {"PP0", "PP0H", "PP0HH", "PP0HHH", "PP2", "PP2H", "PP2HH", "PP2HHH"})
    Declare_System_Variable(ctx, n);
  ctx.requests.Need_REVERSE32 = 1;
}

void Require_DIG(CompileContext& ctx) {
  for (const char* n : {"PP0", "PP0H", "PP1", "PP1H", "PP2", "PP2H", "PP3", "PP3H"})
    Declare_System_Variable(ctx, n);
  ctx.requests.Need_DIG = 1;
}

// The value into PP0 as a WORD, the count into W (its low byte), the call;
// the 12-bit core's routines return nothing in W.
M& routine_w(M& m, void (*require)(CompileContext&), const char* routine, const char* result) {
  require(m.ctx);
  m.move(m.L, Operand_For(Tag::WD, "PP0")).move(m.R, Operand_For(Tag::WR, ""));
  m.call_routine(routine);
  if (!m.target().results_in_w) m.Movfw(result);
  return m;
}

M& reverse_w(M& m) { return routine_w(m, Require_REVERSE, "r@bs", "PP0"); }
M& dig_w(M& m) { return routine_w(m, Require_DIG, "dig", "PP2"); }

// The 32-bit reversal: the value into PP2..PP2HHH, the result in
// PP0..PP0HHH. The 12-bit library has no such routine.
M& reverse32(M& m) {
  if (!m.target().reverse32_routine) return m.error(Message::Unsupported_Rev_Operation);
  Require_REVERSE32(m.ctx);
  m.move(m.L, Operand_For(Tag::DW, "PP2")).move(m.R, Operand_For(Tag::WR, ""));
  m.call_routine("r@bs32");
  const Operand pp0 = Operand_For(Tag::DW, "PP0");
  switch (m.key.result) {
    case Tag::WR: return m;
    case Tag::BT:
    case Tag::BI: return m.store_result();
    default: return m.move(pp0, m.D);
  }
}

// ---- route tables ---------------------------------------------------------------------

enum class Route : uint8_t { Reverse32, Narrow, Refuse };

struct Line {
  Tag left, right;
  Route into[5];  // WR BT BI WD DW
};

using R = Route;
constexpr R R32 = R::Reverse32, N = R::Narrow, X = R::Refuse;

// The byte and word keys: the W form, then the destination's store.
constexpr Tag kShort[] = {Tag::BT, Tag::NM, Tag::BI, Tag::WD};

// REV with a DWORD operand: the 32-bit form, or (N) the member with WD in
// place of DW.
constexpr Line kReverseDword[] = {
    {Tag::BT, Tag::DW, {N, N, N, N, R32}},
    {Tag::NM, Tag::DW, {R32, N, N, N, R32}},
    {Tag::BI, Tag::DW, {N, N, N, N, X}},
    {Tag::WD, Tag::DW, {R32, N, N, N, R32}},
    {Tag::DW, Tag::BT, {R32, N, N, N, R32}},
    {Tag::DW, Tag::NM, {R32, R32, R32, R32, R32}},
    {Tag::DW, Tag::BI, {R32, R32, R32, R32, R32}},
    {Tag::DW, Tag::WD, {R32, R32, R32, R32, R32}},
    {Tag::DW, Tag::DW, {R32, R32, R32, R32, R32}},
};

// DIG with a DWORD operand.
constexpr Line kDigDword[] = {
    {Tag::BT, Tag::DW, {N, X, N, N, X}},
    {Tag::NM, Tag::DW, {X, X, X, X, X}},
    {Tag::BI, Tag::DW, {X, X, X, X, X}},
    {Tag::WD, Tag::DW, {X, X, X, X, X}},
    {Tag::DW, Tag::BT, {N, N, N, N, X}},
    {Tag::DW, Tag::NM, {X, X, X, X, X}},
    {Tag::DW, Tag::BI, {X, X, X, X, X}},
    {Tag::DW, Tag::WD, {X, X, X, X, X}},
    {Tag::DW, Tag::DW, {X, X, X, X, X}},
};

std::vector<Row> reverse_dig_rows(OwnCode w_code, std::span<const Line> dword_lines) {
  constexpr Tag dests[] = {Tag::WR, Tag::BT, Tag::BI, Tag::WD, Tag::DW};
  std::vector<Row> rows;
  for (Tag l : kShort)
    for (Tag r : kShort) rows.push_back(In_W({l, r, Tag::WR}, w_code));
  const auto word = [](Tag t) { return t == Tag::DW ? Tag::WD : t; };
  for (const Line& line : dword_lines)
    for (size_t d = 0; d < 5; ++d) {
      const Operation_Key key{line.left, line.right, dests[d]};
      switch (line.into[d]) {
        case R::Reverse32: rows.push_back(Own(key, reverse32)); break;
        case R::Narrow:
          rows.push_back(Calls(key, {word(line.left), word(line.right), dests[d]}));
          break;
        case R::Refuse: rows.push_back(Refused(key)); break;
      }
    }
  return rows;
}

}  // namespace

// The 16-bit reversal leaves a WORD in PP0: a WORD or DWORD destination
// takes all of it.
const Unit& Integer_reversebits() {
  static const std::vector<Row> rows = reverse_dig_rows(reverse_w, kReverseDword);
  static const Unit unit({.id = OperatorUnit::Integer_reversebits, .narrows = false,
                          .widens_bits = false, .refusal_message = Message::Unsupported_Rev_Operation,
                          .rows = rows,
                          .wide_result = "PP0", .w_form_into_dword = true});
  return unit;
}

// A digit is a byte: the wider destinations clear their upper bytes.
const Unit& Integer_dig() {
  static const std::vector<Row> rows = reverse_dig_rows(dig_w, kDigDword);
  static const Unit unit({.id = OperatorUnit::Integer_dig, .narrows = false,
                          .widens_bits = false, .refusal_message = Message::Unsupported_Dig_Operation,
                          .rows = rows,
                          .w_form_into_dword = true});
  return unit;
}

}  // namespace kestra

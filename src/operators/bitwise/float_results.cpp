// Float_and, Float_or, Float_xor, Float_shiftleft, Float_shiftright,
// Float_max, Float_min, Float_reverse and Float_dig: "&", "|", "^", "<<",
// ">>", MAX, MIN, REV and DIG of integer operands into a FLOAT. The
// integer unit's member computes the result into the accumulator
// KVL_AARG, as a WORD (the WD form, converted by "FLO@1632U") or a DWORD
// (the DW form, "FLO@3232S"), and the accumulator is copied into the
// FLOAT. The table says, per key and unit, which form computes, which keys
// exchange their operands and which are refused.
#include <vector>

#include "emit/calls_jumps_labels.h"
#include "emit/typed_moves.h"
#include "operators/operator_steps.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "state/request_flags.h"

namespace kestra {

namespace {

using namespace keys;
using M = Member;

// W: the WD form; D: the DW form; S: the mirrored key, operands exchanged;
// E: the unit's refusal.
enum Form : uint8_t { W, D, S, E };

struct FloatLine {
  Operation_Key key;
  Form in[9];  // & | ^ << >> MAX MIN REV DIG
};

// "&" computes as "|" and "^" do. Where a form stands for a key the
// integer unit refuses (a BIT shift count, a DWORD beside MAX or MIN), the
// integer member's error is the outcome.
constexpr FloatLine kTable[] = {
    {BTBTFL, {W, W, W, W, W, W, W, W, W}}, {BTNMFL, {W, W, W, W, W, W, W, W, W}},
    {BTBIFL, {W, W, W, W, W, W, W, W, W}}, {BTWDFL, {W, W, W, W, W, W, W, W, W}},
    {BTDWFL, {D, D, D, W, W, W, W, W, E}}, {NMBTFL, {S, S, S, W, W, S, S, W, W}},
    {NMNMFL, {D, D, D, D, D, D, D, D, D}}, {NMBIFL, {W, W, W, W, W, W, W, W, W}},
    {NMWDFL, {W, W, W, W, W, W, W, W, W}}, {NMDWFL, {D, D, D, D, D, D, D, D, E}},
    {BIBTFL, {S, S, S, E, E, E, E, E, W}}, {BINMFL, {S, S, S, E, E, E, E, E, W}},
    {BIBIFL, {W, W, W, E, E, E, E, E, W}}, {BIWDFL, {W, W, W, E, E, E, E, E, W}},
    {BIDWFL, {D, D, D, E, E, E, E, E, E}}, {WDBTFL, {S, S, S, W, W, W, W, W, W}},
    {WDNMFL, {S, S, S, W, W, W, W, W, W}}, {WDBIFL, {S, S, S, W, W, W, W, W, W}},
    {WDWDFL, {W, W, W, W, W, W, W, W, W}}, {WDDWFL, {D, D, D, D, D, D, D, D, E}},
    {DWBTFL, {S, S, S, D, D, D, D, D, E}}, {DWNMFL, {S, S, S, D, D, D, D, D, E}},
    {DWBIFL, {S, S, S, D, D, D, D, D, E}}, {DWWDFL, {S, S, S, D, D, D, D, D, E}},
    {DWDWFL, {D, D, D, D, D, D, D, D, E}},
};

// The integer member into KVL_AARG, its conversion, the copy into D. An
// integer member that refuses its key ends the member there.
M& convert(M& m, Tag form) {
  Declare_Float_Work_Vars(m.ctx);
  const bool dword = form == Tag::DW;
  (dword ? m.ctx.requests.Need_DWORD_TO_FLOAT : m.ctx.requests.Need_WORD_TO_FLOAT) = 1;
  const uint32_t errors = m.ctx.diag.Errors_Raised;
  Run_Member(m.ctx, m.unit.properties().integer_unit(), {m.key.left, m.key.right, form}, m.L,
             m.R, Operand_For(form, "KVL_AARG"));
  if (m.ctx.diag.Errors_Raised != errors) return m;
  m.call_routine(dword ? "FLO@3232S" : "FLO@1632U");
  Store_Aarg_To_Float(m.ctx, m.D.name);
  return m;
}

M& word_form(M& m) { return convert(m, Tag::WD); }
M& dword_form(M& m) { return convert(m, Tag::DW); }

std::vector<Row> float_rows(size_t column) {
  std::vector<Row> rows;
  for (const FloatLine& line : kTable) {
    const Operation_Key& k = line.key;
    switch (line.in[column]) {
      case W: rows.push_back(Own(k, word_form)); break;
      case D: rows.push_back(Own(k, dword_form)); break;
      case S: rows.push_back(Calls(k, {k.right, k.left, k.result}, Order::Swapped)); break;
      case E: rows.push_back(Refused(k)); break;
    }
  }
  return rows;
}

struct FloatResultUnit {
  OperatorUnit id;
  const Unit& (*integer)();
  std::string_view refusal;  // the text of Expression_Not_Supported
  std::optional<Message> message = {};  // or a text of the error table
};

constexpr FloatResultUnit kUnits[9] = {
    {OperatorUnit::Float_and, Integer_and, ""},
    {OperatorUnit::Float_or, Integer_or, ""},
    {OperatorUnit::Float_xor, Integer_xor, ""},
    {OperatorUnit::Float_shiftleft, Integer_shiftleft, "SHIFT LEFT"},
    {OperatorUnit::Float_shiftright, Integer_shiftright, "SHIFT RIGHT"},
    {OperatorUnit::Float_max, Integer_maximum, "MAX"},
    {OperatorUnit::Float_min, Integer_minimum, "MIN"},
    {OperatorUnit::Float_reverse, Integer_reversebits, "REVERSE"},
    {OperatorUnit::Float_dig, Integer_dig, "", Message::Unsupported_Dig_Operation},
};

template <size_t column>
const Unit& float_unit() {
  static const std::vector<Row> rows = float_rows(column);
  const FloatResultUnit& u = kUnits[column];
  static const Unit unit({.id = u.id, .narrows = false, .widens_bits = false,
                          .refusal_message = u.message, .refusal_text = u.refusal, .rows = rows,
                          .integer_unit = u.integer});
  return unit;
}

}  // namespace

const Unit& Float_and() { return float_unit<0>(); }
const Unit& Float_or() { return float_unit<1>(); }
const Unit& Float_xor() { return float_unit<2>(); }
const Unit& Float_shiftleft() { return float_unit<3>(); }
const Unit& Float_shiftright() { return float_unit<4>(); }
const Unit& Float_max() { return float_unit<5>(); }
const Unit& Float_min() { return float_unit<6>(); }
const Unit& Float_reverse() { return float_unit<7>(); }
const Unit& Float_dig() { return float_unit<8>(); }

}  // namespace kestra

/*
 * Builds a compile context in which expression code runs against a small variable table while its
 * outgoing calls are recorded instead of carried out. Operator members and outside services both
 * pass through one hook, so a single log keeps their true order. After logging, the hook lets a
 * service run for real, hands it to a test's handler, or falls back to a default that only moves
 * the scan as the service would. A test sets a line, compiles it, then compares the log, the error
 * text or the emitted assembly.
 */
#include "expression/expression_fixture.h"

#include <utility>

#include "state/symbol_tables.h"
#include "front_end/scanner.h"
#include "expression/expression.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/source_state.h"

namespace expression_test {

using namespace kestra;

namespace {

void record(CompileContext& ctx, const std::string& name, const std::string& target,
            uint32_t address, int type, int size = 0) {
  Var_Record r;
  r.Var_Name = name;
  r.Var_Target = target;
  r.Var_Address = address;
  r.Var_Type = Kind(type);
  // The meaning of the size depends on the type: the element count for arrays, the bit number for
  // a BIT.
  r.Var_Size = uint16_t(size);
  r.Var_Kind = var_kind::USER;
  ctx.sym.Var_Records.push_back(r);
}

// A member that logs its call by the member convention: left[, bit],
// right[, bit][, dest][, bit].
template <size_t U>
void record_member(CompileContext& ctx, const OperatorCall& call) {
  // The order must match the real members' parameters. A BIT operand adds its bit number after the
  // name, and a result in W has no destination argument.
  std::vector<std::string> args{call.Left.name};
  if (call.Key.left == Tag::BI) args.push_back(std::to_string(call.Left.bit));
  args.push_back(call.Right.name);
  if (call.Key.right == Tag::BI) args.push_back(std::to_string(call.Right.bit));
  if (call.Key.result != Tag::WR) args.push_back(call.Dest.name);
  if (call.Key.result == Tag::BI) args.push_back(std::to_string(call.Dest.bit));
  ctx.expr.Services_Hook(ctx, ServiceCall{Member_Name(OperatorUnit(U), call.Key), args});
}

// Expands to one registration per unit, each with its own instance of record_member, because the
// unit is known to the recorder only as a template argument.
template <size_t... U>
void register_all(OperatorRegistry& r, std::index_sequence<U...>) {
  (r.Register_Unit(OperatorUnit(U), &record_member<U>), ...);
}

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// What a handler leaves by default: one word read (none for the functions
// without arguments), the scan on the next non-blank character.
void default_handler(CompileContext& ctx, const std::string& name) {
  // An array read starts inside the brackets, so the index text is skipped up to and over the "]";
  // the line-end test stops the loop when no bracket follows.
  if (name.find("Array_Element") != std::string::npos && name.rfind("Read_", 0) == 0) {
    while (!At_Line_End(ctx) && Current_Char(ctx) != ']') Step_Over(ctx);
    Step_Over(ctx);
    Peek_Nonblank_Char(ctx);
    return;
  }
  // Moves, loads and operator members take nothing from the source line, so for them the scan must
  // stay where it is.
  if (!ends_with(name, "_Function") && !ends_with(name, "_Function_12") &&
      !ends_with(name, "_Function_16") && !ends_with(name, "_Command"))
    return;
  for (const char* none : {"Random_Command", "Inkey_Function", "Rsin_Function", "Hrsin_Function"})
    if (name == none) return;
  Read_Operand_Word(ctx);
  Peek_Nonblank_Char(ctx);
}

}  // namespace

ExpressionTest::ExpressionTest() {
  ctx.drv.Compile_Pass = 3;
  ctx.dev.Device_Core = 14;
  ctx.dev.Actual_Banks = 3;
  ctx.dev.Ram_Capacity = 1000;
  // Addresses are handed out in sequence from 32, and the folding tests rely on _A being first.
  uint32_t a = 32;
  for (const char* n : {"_A", "_B", "_C", "_D", "_E"}) record(ctx, n, n, a++, kind::BYTE);
  for (const char* n : {"WA", "WB"}) {
    record(ctx, n, n, a++, kind::WORD);
    // The upper bytes get records of their own, next to the low byte, so that they can be found by
    // name.
    record(ctx, std::string(n) + "H", std::string(n) + "H", a++, kind::BYTE);
  }
  for (const char* n : {"DA", "FA", "FB"}) {
    const int k = n[0] == 'D' ? kind::DWORD : kind::FLOAT;
    record(ctx, n, n, a++, k);
    for (const char* part : {"H", "HH", "HHH"})
      record(ctx, std::string(n) + part, std::string(n) + part, a++, kind::BYTE);
  }
  record(ctx, "_B#VR1", "_B#VR1", a, kind::BYTE);
  // FLAG shares the address of the byte that holds it; only the byte's record, made just before,
  // uses the old value of the counter without advancing it.
  record(ctx, "FLAG", "_B#VR1", a++, kind::BIT, 3);
  record(ctx, "ARR", "ARR", a, kind::BYTE_ARRAY, 4);
  a += 4;
  record(ctx, "WARR", "WARR", a, kind::WORD_ARRAY, 2);
  a += 4;
  record(ctx, "LIMIT", "100", 100, kind::CONSTANT);
  record(ctx, "HALF", "2.5", 0, kind::FLOAT_CONSTANT);
  ctx.sym.Label_Names = {"LOOP"};
  // The table ends at address 61, so space allotted from 80 on cannot overlap it.
  ctx.sym.Next_Ram_Address = 80;

  register_all(members, std::make_index_sequence<kOperatorUnitCount>());
  ctx.expr.Operator_Members = &members;
  ctx.expr.Services_Hook = [this](CompileContext& c, const ServiceCall& call) {
    log.push_back(call.Text());
    // Returning false lets the real service run; the call is already in the log by then.
    if (real_services.count(call.Name)) return false;
    if (auto it = handlers.find(call.Name); it != handlers.end())
      it->second(c, call);
    else
      default_handler(c, call.Name);
    return true;
  };
}

// Restarts the scan and the per-line error flag but keeps errors already recorded, so loops that
// check errors case by case must clear those themselves.
void ExpressionTest::set_line(const std::string& text) {
  ctx.scan.Line_Text = text;
  ctx.scan.Source_Line_Raw = text;
  ctx.scan.Line_Length = uint32_t(text.size());
  ctx.scan.Line_Pos = 0;
  ctx.diag.Line_Error_Reported = false;
}

Lines ExpressionTest::compile(const std::string& line, int kind, const std::string& name,
                              int bit) {
  set_line(line);
  log.clear();
  Compile_Expression(ctx, Kind(kind), name, bit);
  return log;
}

std::string ExpressionTest::errors() const {
  std::string all;
  for (const auto& l : ctx.buf.ErrorMemo) all += l + "\n";
  return all;
}

std::string ExpressionTest::error_line(const std::string& message) {
  return "Error at Line [1]\tIn file []\t\t*** " + message + "! ***\n";
}

Lines ExpressionTest::take_asm() {
  Lines out = ctx.buf.asmlist;
  ctx.buf.asmlist.clear();
  return out;
}

// The first argument is the destination's kind as a decimal number and the second its name;
// std::stoi throws if the first is not numeric.
void Compile_Argument(CompileContext& ctx, const ServiceCall& call) {
  Compile_Expression(ctx, Kind(std::stoi(call.Args[0])), call.Args[1], 0);
}

}  // namespace expression_test

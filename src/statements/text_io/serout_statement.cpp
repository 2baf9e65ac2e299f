// SEROUT pin[\flow pin], mode, [pace,] [time-out, label,] [items]: the
// pins as descriptors, the mode, pace and time-out in the routines'
// registers, then SEROUT's item loop with its routine and sink.
#include <string>

#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "emit/operand_lookup.h"
#include "emit/scanner.h"
#include "emit/typed_moves.h"
#include "expression/expression.h"
#include "expression/value_functions.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/expression_state.h"
#include "state/request_flags.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/text_io/output_items.h"
#include "statements/text_io/text_io.h"

namespace kestra {

namespace {

// The descriptor of a port bit: the port's address, its high byte on the
// 16-bit core, the bit mask.
void load_pin_descriptor(CompileContext& ctx, const Operand& pin, const std::string& reg) {
  const bool upper = pin.bit >= 8;
  const std::string address = upper ? pin.name + " + 1" : pin.name;
  Emit_Movlw(ctx, address);
  Emit_Movwf(ctx, reg);
  if (ctx.dev.Device_Core == 18) {
    Emit_Movlw(ctx, "high (" + address + ")");
    Emit_Movwf(ctx, reg + "L");
  }
  Emit_Movlw(ctx, std::to_string(1u << (pin.bit % 8)));
  Emit_Movwf(ctx, reg + "H");
}

// A data or flow pin: a port bit at compile time, any other operand a pin
// number that p@gen or p@gen2 turns into the descriptor at run time.
bool serout_pin(CompileContext& ctx, bool flow) {
  Peek_Nonblank_Char(ctx);
  if (Count_Expression_Operands(ctx) > 1) {
    Report_Error_Code(ctx, Error_Code::Pin_Expression);
    return false;
  }
  Read_Operand_Word(ctx);
  const std::string text = ctx.scan.Current_Word;
  if (text.empty()) {
    Report_Error_Code(ctx, Error_Code::Value_Missing);
    return false;
  }
  if (Current_Char(ctx) == '[') {
    Report_Error_Code(ctx, Error_Code::Pin_Array);
    return false;
  }
  const auto o = Lookup_Operand(ctx, true, text);
  if (!o) return true;
  if (o->kind == Kind::BYTE_ARRAY || o->kind == Kind::WORD_ARRAY) {
    Report_Error_Code(ctx, Error_Code::Pin_Array);
    return false;
  }
  if (o->kind == Kind::BIT) {
    load_pin_descriptor(ctx, *o, flow ? "GEN2" : "GEN");
    return true;
  }
  (flow ? ctx.requests.Need_p_gen2 : ctx.requests.Need_p_gen) = 1;
  switch (o->kind) {
    case Kind::CONSTANT:
    case Kind::NEGATED_CONSTANT:
    case Kind::COMPLEMENTED_CONSTANT: Load_Const_To_W(ctx, o->name); break;
    case Kind::FLOAT_CONSTANT: Load_Truncated_Const_To_W(ctx, o->name); break;
    case Kind::BYTE:
    case Kind::WORD:
    case Kind::DWORD:
    case Kind::FLOAT: Typed_Move(ctx, *o, Operand{Kind::WREG, "WREG"}); break;
    default: break;
  }
  Emit_Call(ctx, flow ? "p@gen2" : "p@gen");
  return true;
}

// The mode, pace or time-out into a WORD register.
bool word_operand(CompileContext& ctx, const std::string& reg) {
  const Operand dest{Kind::WORD, reg};
  Peek_Nonblank_Char(ctx);
  if (Count_Expression_Operands(ctx) > 1) {
    Compile_Expression(ctx, dest);
    return true;
  }
  Read_Operand_Word(ctx);
  const std::string text = ctx.scan.Current_Word;
  if (text.empty()) {
    Report_Error_Code(ctx, Error_Code::Value_Missing);
    return false;
  }
  const auto o = Lookup_Operand(ctx, true, text);
  if (!o) return true;
  switch (o->kind) {
    case Kind::BYTE_ARRAY:
      if (Current_Char(ctx) != '[') return true;
      ctx.scan.Current_Word = text;
      Read_Byte_Array_Element(ctx, dest);
      return true;
    case Kind::WORD_ARRAY:
      if (Current_Char(ctx) != '[') return true;
      ctx.scan.Current_Word = text;
      Read_Word_Array_Element(ctx, dest);
      return true;
    case Kind::CONSTANT:
    case Kind::NEGATED_CONSTANT:
    case Kind::COMPLEMENTED_CONSTANT: Load_Const_To_Word(ctx, o->name, reg); return true;
    case Kind::FLOAT_CONSTANT: Load_Truncated_Const_To_Word(ctx, o->name, reg); return true;
    case Kind::BYTE:
    case Kind::WORD:
    case Kind::DWORD:
    case Kind::FLOAT:
    case Kind::BIT: Typed_Move(ctx, *o, dest); return true;
    default: return true;
  }
}

// How many single-word operands (pace; time-out and label; or all three)
// stand before the "[": each must be followed by a comma.
int count_options(CompileContext& ctx) {
  auto& s = ctx.scan;
  const uint32_t start = s.Line_Pos;
  int n = 0;
  for (; n < 3; ++n) {
    if (Peek_Nonblank_Char(ctx) == '[') break;
    Read_Operand_Word(ctx);
    if (Peek_Nonblank_Char(ctx) != ',') {
      s.Line_Pos = start;
      Report_Error_Code(ctx, Error_Code::Comma_Missing);
      return -1;
    }
    Step_Over(ctx);
  }
  s.Line_Pos = start;
  return n;
}

}  // namespace

void Serout_Statement(CompileContext& ctx) {
  Emit_Line_Marker(ctx);
  if (ctx.dev.Device_Core == 18)
    for (const char* n : {"GENL", "GEN2L"}) Declare_System_Variable(ctx, n);
  for (const char* n : {"GPR", "BPFH", "GEN", "GENH", "GEN2", "GEN2H", "GEN3", "GEN3H", "PP0",
                        "PP0H", "PP1", "PP1H", "PP2", "PP3", "PP3H", "PP4", "PP5", "PP5H", "PP7",
                        "PP7H"})
    Declare_System_Variable(ctx, n);
  ctx.requests.Need_serout = 1;

  if (!serout_pin(ctx, false)) return;
  bool flow = false;
  if (Peek_Nonblank_Char(ctx) == '\\') {
    Step_Over(ctx);
    if (!serout_pin(ctx, true)) return;
    ctx.requests.Need_sro_f = 1;
    flow = true;
  }
  if (!Expect_Comma(ctx)) return;
  if (!word_operand(ctx, "PP5")) return;
  if (!Expect_Comma(ctx)) return;

  TimeoutTest test;
  if (Peek_Nonblank_Char(ctx) == '[') {
    Load_Const_To_Word(ctx, "0", "GEN3");
    Step_Over(ctx);
  } else {
    const int options = count_options(ctx);
    if (options < 0) return;
    if (options == 2) Load_Const_To_Word(ctx, "0", "GEN3");
    if (options == 1 || options == 3) {
      if (!word_operand(ctx, "GEN3") || !Expect_Comma(ctx)) return;
    }
    if (options >= 2) {
      if (!flow) {
        Report_Error(ctx, Error_Code::Text,
                     "TIMEOUT must be used in conjunction with a FLOW control pin");
        return;
      }
      ctx.requests.Need_sro_t = 1;
      if (!word_operand(ctx, "PP7")) return;
      Peek_Nonblank_Char(ctx);
      Step_Over(ctx);
      Read_Word(ctx);
      test = {true, ctx.scan.Current_Word};
      Find_Label(ctx, true, test.label);
      Peek_Nonblank_Char(ctx);
      Step_Over(ctx);
    }
    if (!Expect_Open_Bracket(ctx)) return;
  }

  // Sink: by the routine the options chose, loaded before the first item.
  OutputSink sink{32, "Serout"};
  if (test.on) sink = {8, "sro@t"};
  else if (flow) sink = {16, "sro@f"};
  Load_Const_To_Byte(ctx, std::to_string(sink.mask), "BPFH");
  Serout_Item_Loop(ctx, sink, test);
}

}  // namespace kestra

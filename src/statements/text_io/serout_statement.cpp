// SEROUT pin[\flow pin], mode, [pace,] [time-out, label,] [items]: the
// pins as descriptors, the mode, pace and time-out in the routines'
// registers, then SEROUT's item loop with its routine and sink.
#include <string>

#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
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
#include "statements/operand_forms.h"
#include "statements/text_io/text_io.h"
#include "target/core_target.h"

namespace kestra {

namespace {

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
  if (Core_Target(ctx).pointer_reaches_all_ram)
    for (const char* n : {"GENL", "GEN2L"}) Declare_System_Variable(ctx, n);
  for (const char* n : {"GPR", "BPFH", "GEN", "GENH", "GEN2", "GEN2H", "GEN3", "GEN3H", "PP0",
                        "PP0H", "PP1", "PP1H", "PP2", "PP3", "PP3H", "PP4", "PP5", "PP5H", "PP7",
                        "PP7H"})
    Declare_System_Variable(ctx, n);
  ctx.requests.Need_serout = 1;

  const auto pins = Load_Serial_Pins_And_Mode(ctx, "SEROUT");
  if (!pins) return;
  const bool flow = *pins;
  if (flow) ctx.requests.Need_sro_f = 1;

  TimeoutTest test;
  if (Peek_Nonblank_Char(ctx) == '[') {
    Load_Const_To_Word(ctx, "0", "GEN3");
    Step_Over(ctx);
  } else {
    const int options = count_options(ctx);
    if (options < 0) return;
    if (options == 2) Load_Const_To_Word(ctx, "0", "GEN3");
    if (options == 1 || options == 3) {
      if (!Load_Value(ctx, Operand{Kind::WORD, "GEN3"}) || !Expect_Comma(ctx)) return;
    }
    if (options >= 2) {
      if (!flow) {
        Report_Error(ctx, Message::Timeout_Used_Conjunction_Flow_Control_Pin);
        return;
      }
      ctx.requests.Need_sro_t = 1;
      if (!Load_Value(ctx, Operand{Kind::WORD, "PP7"})) return;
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

// BUTTON pin, down, delay, rate, workspace, target, label: the pin and the
// four values into but@n's registers, the workspace in W and back, and a
// jump to the label when the routine returns the carry set. The 12-bit
// routine takes its values in other registers and gives the workspace back
// in PP0.
#include <array>
#include <string>

#include "emit/calls_jumps_labels.h"
#include "emit/typed_moves.h"
#include "expression/expression.h"
#include "front_end/scanner.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "state/messages.h"
#include "state/request_flags.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/hardware_io/hardware_io.h"
#include "statements/operand_forms.h"
#include "target/core_target.h"

namespace kestra {

namespace {

using Ctx = CompileContext;

struct Button_Form {
  const char* registers;  // declared after GENL on the 16-bit core
  // Registers of the down state, delay, rate and target, in operand order.
  std::array<const char*, 4> values;
  Message label_expression;
  // Where the new workspace comes back: W, else this register.
  const char* workspace_from;
};

constexpr Button_Form kButton{"GEN GENH PP0 PP0H PP2 PP5 PP5H PP6 PP6H",
                              {"PP6", "PP5", "PP5H", "PP6H"},
                              Message::User_Label_Cannot_Expression, nullptr};
constexpr Button_Form kButton12{"GEN GENH PP0 PP0H PP2 PP2H PP3 PP3H",
                                {"PP3", "PP2", "PP2H", "PP3H"},
                                Message::Label_In_Button_Cannot_Expression, "PP0"};

bool value_into(Ctx& ctx, const char* reg) {
  return Expect_Comma(ctx) && Load_Value(ctx, Operand{Kind::BYTE, reg});
}

void button(Ctx& ctx, const Button_Form& f) {
  Emit_Line_Marker(ctx);
  if (Core_Target(ctx).pointer_reaches_all_ram) Declare_System_Variable(ctx, "GENL");
  for (std::string_view names = f.registers; !names.empty();) {
    const size_t cut = names.find(' ');
    Declare_System_Variable(ctx, std::string(names.substr(0, cut)));
    names = cut == std::string_view::npos ? std::string_view{} : names.substr(cut + 1);
  }
  ctx.requests.Need_BUTTON = 1;
  if (!Load_Serial_Pin(ctx, false)) return;
  for (int i = 0; i < 3; ++i)
    if (!value_into(ctx, f.values[i])) return;
  if (!Expect_Comma(ctx)) return;
  // The workspace: a variable whose low byte the routine keeps.
  Peek_Nonblank_Char(ctx);
  if (Count_Expression_Operands(ctx) > 1)
    return Report_Error(ctx, Message::User_Variable_Button_Cannot_Expression);
  std::string word;
  const auto workspace = Read_Statement_Operand(ctx, word);
  if (!workspace) return;
  if (workspace->kind != kind::BYTE && workspace->kind != kind::WORD &&
      workspace->kind != kind::DWORD)
    return Report_Error(ctx, Message::User_Variable_Button_Suitable_Type);
  if (!value_into(ctx, f.values[3]) || !Expect_Comma(ctx)) return;
  Peek_Nonblank_Char(ctx);
  if (Count_Expression_Operands(ctx) > 1) return Report_Error(ctx, f.label_expression);
  Read_Word(ctx);
  const std::string label = ctx.scan.Current_Word;
  if (label.empty()) return Report_Error(ctx, Error_Code::Missing, "LABEL");
  if (Find_Label(ctx, true, label) < 0) return;
  if (Check_Statement_End(ctx)) return;
  Move_Byte_To_W(ctx, workspace->name);
  Emit_Call(ctx, "but@n");
  if (f.workspace_from) Move_Byte_To_Byte(ctx, f.workspace_from, workspace->name);
  else Store_W_To_Byte(ctx, workspace->name);
  Emit_Jump_If_Bit(ctx, true, "STATUS", 0, label);
}

}  // namespace

void Button_Statement(CompileContext& ctx) { button(ctx, kButton); }
void Button_Statement_12(CompileContext& ctx) { button(ctx, kButton12); }

}  // namespace kestra

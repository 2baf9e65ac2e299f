#include "driver/context.h"
#include "driver/passes.h"

namespace kestra {

void Declare_System_Variable(CompileContext& ctx, const std::string& name) {
  auto& op = ctx.operand;
  const OperandState saved = op;
  op.Operand_Kind = kind::BYTE;
  std::string probe = name;
  if (!Find_Variable(ctx, false, probe)) {
    op.Operand_Name = name;
    Add_Variable(ctx, true, name, var_kind::SYSTEM, false);
    ctx.sym.Next_Ram_Address++;
  }
  op.Operand_Kind = saved.Operand_Kind;
  op.Operand_Bit = saved.Operand_Bit;
  op.Operand_Name = saved.Operand_Name;
  op.Found_Name = saved.Found_Name;
  op.Found_Address = saved.Found_Address;
}

void Declare_System_Variables_Pass2(CompileContext&) {}
void Declare_System_Variables_Pass3(CompileContext&) {}

}  // namespace kestra

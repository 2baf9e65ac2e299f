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

void Declare_Typed_System_Variable(CompileContext& ctx, int type, const std::string& name) {
  auto& op = ctx.operand;
  const OperandState saved = op;
  std::string probe = name;
  if (!Find_Variable(ctx, false, probe)) {
    auto add = [&](const std::string& part, int part_type) {
      op.Operand_Kind = part_type;
      op.Operand_Name = part;
      Add_Variable(ctx, true, part, var_kind::SYSTEM, false);
      ctx.sym.Next_Ram_Address++;
    };
    add(name, type);
    if (type == kind::WORD || type == kind::DWORD || type == kind::FLOAT) add(name + "H", kind::BYTE);
    if (type == kind::DWORD || type == kind::FLOAT) {
      add(name + "HH", kind::WORD);
      add(name + "HHH", kind::BYTE);
    }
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

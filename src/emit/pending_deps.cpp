#include "emit/pending_deps.h"

#include "driver/context.h"

namespace kestra {

// Symbol services are real now; tests still enter registers through here.
// A name entered again moves to the new address.
void Pending_Add_Register(CompileContext& ctx, const std::string& given, uint32_t address) {
  std::string name = given;
  Safe_Asm_Name(ctx, name);  // stored as lookups search for it
  for (auto& r : ctx.sym.Var_Records)
    if (r.Var_Name == name) {
      r.Var_Address = address;
      return;
    }
  uint32_t next = ctx.sym.Next_Ram_Address;
  int kind = ctx.operand.Operand_Kind, bit = ctx.operand.Operand_Bit;
  ctx.operand.Operand_Kind = kind::BYTE;
  ctx.operand.Operand_Bit = 0;
  ctx.sym.Next_Ram_Address = address;
  Add_Variable_Entry(ctx, name, var_kind::HARDWARE);
  ctx.sym.Next_Ram_Address = next;
  ctx.operand.Operand_Kind = kind;
  ctx.operand.Operand_Bit = bit;
}

}  // namespace kestra

// LOADBIT with a bit number known only at run time: the library's a@bit
// locates the bit (the variable's address and the bit number given), and
// c2@fb writes the carry into it.
#include "emit/bank_select.h"
#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "front_end/operand_lookup.h"
#include "emit/typed_moves.h"
#include "emit/byte_parts.h"
#include "state/context.h"
#include "state/device.h"
#include "state/symbol_tables.h"
#include "statements/core/array_elements.h"
#include "target/core_target.h"

namespace kestra {

namespace {

using Ctx = CompileContext;

// W := the bit number (+ offset), with the variable's address where the
// core's a@bit expects it.
void locate(Ctx& ctx, const Operand& value, const std::string& target, int offset,
            const Operand& n) {
  const uint32_t address = Variable_Address(ctx, target);
  const std::string off = std::to_string(offset);
  const bool bit_number = n.kind == kind::BIT;
  // A BIT bit number adds its 0 or 1 to the offset.
  auto add_bit = [&] {
    Emit_Movlw(ctx, off);
    Select_Ram_Bank(ctx, n.name);
    Emit_Clrc(ctx);
    Emit_Btfsc_Nobank(ctx, n.name, n.bit);
    Emit_Addlw(ctx, "1");
  };
  const CoreTarget& core = Core_Target(ctx);
  if (core.pointer_reaches_all_ram) {
    Load_Const_To_Byte(ctx, std::to_string(address & 255), "FSR0L");
    Load_Const_To_Byte(ctx, std::to_string(address >> 8), "FSR0H");
    if (bit_number) return add_bit();
    Move_Byte_To_W(ctx, n.name);
    return Emit_Addlw(ctx, off);
  }
  if (core.indirect_bank_bit) {
    Emit_Movlw(ctx, target);
    Emit_Movwf(ctx, "FSR");
    if (address > 255) Emit_Bsf_Nobank(ctx, "STATUS", 7);
    if (bit_number) return add_bit();
    Emit_Movfw(ctx, n.name);
    return Emit_Addlw(ctx, off);
  }
  // FSR's bank bits are a@bit's to set: the whole address in PP0. A bit
  // number computed into PP0 waits in PP4, which a@bit takes from W.
  std::string index = n.name;
  if (!bit_number && index == "PP0") {
    Move_Byte_To_Byte(ctx, "PP0", "PP4");
    index = "PP4";
  }
  Load_Const_To_Byte(ctx, std::to_string(address), "PP0");
  Emit_Movlw(ctx, off);
  if (!bit_number) return Emit_Addwf_W(ctx, index);
  Select_Ram_Bank(ctx, n.name);
  Emit_Btfsc_Nobank(ctx, n.name, n.bit);
  return Emit_Movlw(ctx, value.is_constant() ? off + " + 1" : std::to_string(offset + 1));
}

// Carry := the value to write.
void value_to_carry(Ctx& ctx, const Operand& value) {
  if (value.is_constant()) {
    if (Decimal_Text_Value(value.name) == 0) Emit_Clrc(ctx);
    else Emit_Setc(ctx);
    return;
  }
  if (value.kind == kind::BIT) {
    Select_Ram_Bank(ctx, value.name);
    Emit_Clrc(ctx);
    Emit_Btfsc_Nobank(ctx, value.name, value.bit);
    Emit_Setc(ctx);
    return;
  }
  Emit_Rrf_W(ctx, value.name);
}

}  // namespace

std::string Loadbit_Member_Name(const Operand& value, const Operand& bit_number) {
  const char* v = value.is_constant() ? "Const" : value.kind == kind::BIT ? "Bit" : "Byte";
  return std::string("Loadbit_") + v + "_Index_" + (bit_number.kind == kind::BIT ? "Bit" : "Var");
}

void Load_Bit_At_Index(CompileContext& ctx, const Operand& value, const std::string& target,
                       int offset, const Operand& bit_number) {
  Request_Array_Pointer_Vars(ctx);
  // The 12-bit a@bit works in PP0H: a value computed there waits in PP1.
  Operand kept = value;
  if (!Core_Target(ctx).pointer_reaches_all_ram && !Core_Target(ctx).indirect_bank_bit &&
      value.name == "PP0H") {
    Declare_System_Variable(ctx, "PP1");
    Move_Byte_To_Byte(ctx, "PP0H", "PP1");
    kept.name = "PP1";
  }
  locate(ctx, kept, target, offset, bit_number);
  Emit_Call(ctx, "a@bit");
  value_to_carry(ctx, kept);
  // a@bit leaves through the common exit, which clears IRP: c2@fb writes
  // through the same FSR and needs it again. Its own exit clears it after.
  if (Core_Target(ctx).indirect_bank_bit && Variable_Address(ctx, target) > 255)
    Emit_Bsf_Nobank(ctx, "STATUS", 7);
  Emit_Call(ctx, "c2@fb");
}

}  // namespace kestra

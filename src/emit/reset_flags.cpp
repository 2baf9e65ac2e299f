#include "emit/reset_flags.h"

#include "emit/bank_select.h"
#include "emit/instructions.h"
#include "emit/line_writer.h"
#include "emit/typed_moves.h"
#include "front_end/operand_lookup.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/library_inputs.h"
#include "state/messages.h"
#include "state/settings.h"
#include "state/symbol_tables.h"
#include "target/core_target.h"
#include "target/ram_layout.h"

namespace kestra {

namespace {

// The copy, declared on first use; its record gives the address.
Operand copy_operand(CompileContext& ctx, size_t i, Kind k, int bit) {
  std::string name = Reset_Flags_Copy(i);
  Declare_System_Variable(ctx, name);
  const auto found = Find_Variable(ctx, false, name);
  Operand o{k, Reset_Flags_Copy(i), bit};
  if (found) o.address = found->address;
  return o;
}

// The register's own name (STATUS, RCON), for the moves.
std::string register_name(CompileContext& ctx, uint32_t address) {
  for (const auto& r : ctx.dev.Hardware_Registers) {
    std::string name = r.name;
    const auto o = Find_Variable(ctx, false, name);
    if (o && o->kind == Kind::BYTE && o->address == address) return r.name;
  }
  return std::to_string(address);
}

}  // namespace

std::string Reset_Flags_Copy(size_t i) { return "RST@FLG" + std::to_string(i); }

Operand Read_Reset_Flags(CompileContext& ctx, const Operand& o) {
  if (ctx.settings.Watchdog_Enabled == 0 || (o.kind != Kind::BYTE && o.kind != Kind::BIT)) return o;
  const auto r = Register_Named(ctx, o.name);
  if (!r) return o;
  const auto& flags = ctx.dev.Reset_Flags;
  for (size_t i = 0; i < flags.size(); ++i) {
    if (!Reaches_Same_Byte(ctx.dev, r->address, flags[i].address)) continue;
    const bool whole = o.kind == Kind::BYTE;
    if (!whole && (o.bit < 0 || o.bit > 7 || !(flags[i].bits >> o.bit & 1))) return o;
    ctx.lib.Reset_Flags_Read = true;
    if (!ctx.lib.Reset_Flags_Copied) return o;
    const Operand copy = copy_operand(ctx, i, o.kind, o.bit);
    if (whole) {
      // copy := copy XOR ((register XOR copy) AND NOT flags): the other
      // bits as they stand now, TO and PD as they were.
      Emit_Movfw(ctx, o.name);
      Emit_Xorwf_W(ctx, copy.name);
      Emit_Andlw(ctx, std::to_string(~flags[i].bits & 255));
      Emit_Xorwf_F(ctx, copy.name);
    }
    return copy;
  }
  return o;
}

bool Refreshes_Reset_Flags(const CompileContext& ctx, Op op) {
  return ctx.lib.Reset_Flags_Copied && (op != Op::Sleep || !Core_Target(ctx).wakes_through_reset);
}

bool Reset_Flags_Copy_At(CompileContext& ctx, uint32_t address) {
  if (!ctx.lib.Reset_Flags_Copied) return false;
  for (size_t i = 0; i < ctx.dev.Reset_Flags.size(); ++i) {
    std::string name = Reset_Flags_Copy(i);
    const auto found = Search_Variable_Table(ctx, name);
    if (found && found->address == address) return true;
  }
  return false;
}

bool Reset_Flags_Bit(const CompileContext& ctx, uint32_t address, uint32_t bit) {
  for (const auto& f : ctx.dev.Reset_Flags)
    if (Reaches_Same_Byte(ctx.dev, address, f.address) && bit < 8 && (f.bits >> bit & 1)) return true;
  return false;
}

void Refresh_Reset_Flags(CompileContext& ctx, const std::string& after, bool program_text,
                         const std::string& guard) {
  const auto& flags = ctx.dev.Reset_Flags;
  for (size_t i = 0; i < flags.size(); ++i) {
    const Operand copy = copy_operand(ctx, i, Kind::BYTE, 0);
    const std::string reg = register_name(ctx, flags[i].address);
    if (Core_Target(ctx).has(Op::Movff) && guard.empty()) {
      Emit_Asm_Line(ctx, "\tMovff " + reg + "," + copy.name);
      continue;
    }
    if (!Every_Bank_Reaches(ctx.dev, copy.address)) {
      // A bank switch would stand between the guard and its line.
      if (program_text || !guard.empty())
        return Report_Error(ctx, Message::Reset_Flags_Copy_Not_Reached, {after});
      Select_Ram_Bank(ctx, copy.name);
    }
    for (int bit = 0; bit < 8; ++bit) {
      if (!(flags[i].bits >> bit & 1)) continue;
      const std::string b = "," + std::to_string(bit);
      if (!guard.empty()) {
        // After a clear TO and PD are set.
        Emit_Asm_Line(ctx, guard);
        Emit_Asm_Line(ctx, "\tBsf " + copy.name + b);
        continue;
      }
      Emit_Asm_Line(ctx, "\tBcf " + copy.name + b);
      Emit_Asm_Line(ctx, "\tBtfsc " + reg + b);
      Emit_Asm_Line(ctx, "\tBsf " + copy.name + b);
    }
  }
}

}  // namespace kestra

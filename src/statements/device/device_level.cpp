// ORG, CONFIG and SET_OSCCAL: statements that place code or leave facts for
// the library file.
#include <string>

#include "emit/calls_jumps_labels.h"
#include "front_end/number_literals.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "expression/expression.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/library_inputs.h"
#include "state/number_state.h"
#include "state/settings.h"
#include "state/source_state.h"
#include "statements/device/device_statements.h"
#include "target/core_target.h"

namespace kestra {

namespace {

// The device files spell the watchdog-off fuse WDT_OFF, WDTE_OFF or WDTEN_OFF.
bool is_watchdog_off(const std::string& fuse) {
  return fuse == "WDT_OFF" || fuse == "WDTE_OFF" || fuse == "WDTEN_OFF";
}

// A number literal or a named constant as a CONFIG item: its value cut to
// the configuration word (12 bits on the 12-bit core, 14 on the 14-bit).
std::optional<uint32_t> config_value(CompileContext& ctx, const std::string& item) {
  const uint32_t mask = (1u << Core_Target(ctx).config_word_bits) - 1;
  if (!item.empty() && Is_Number_Start(item[0])) return Parse_Number(ctx, item) & mask;
  std::string probe = item;
  const auto found = Find_Variable(ctx, false, probe);
  if (found && found->kind == Kind::CONSTANT) return found->address & mask;
  return std::nullopt;
}

}  // namespace

void Org_Statement(CompileContext& ctx) {
  const uint32_t n = Evaluate_Constant_Expression(ctx);
  Emit_Program_Org(ctx, "\tOrg " + std::to_string(n));
}

void Config_Statement(CompileContext& ctx) {
  if (Core_Target(ctx).config_word_bits == 0)
    return Report_Error(ctx, Message::Config_Command_Not_Supported_16_Bit);
  auto& lib = ctx.lib;
  lib.Config_Text = "\t__CONFIG ";
  Emit_Line_Marker(ctx);
  if (Peek_Nonblank_Char(ctx) == '=') Step_Over(ctx);
  lib.Config_Used = true;
  ctx.scan.List_Item_Count = 0;
  for (;;) {
    Read_Word(ctx);
    const std::string fuse = ctx.scan.Current_Word;
    if (is_watchdog_off(fuse)) ctx.settings.Watchdog_Enabled = 0;
    std::string probe = fuse;
    const auto found = Find_Variable(ctx, false, probe);
    if (found && found->kind != Kind::CONSTANT) {
      lib.Config_Text += fuse + "&";
    } else if (const auto value = config_value(ctx, fuse)) {
      lib.Config_Text += std::to_string(*value) + "&";
    } else {
      return Report_Error(ctx, Message::Invalid_Fuse_Setting, {fuse});
    }
    const char c = Peek_Nonblank_Char(ctx);
    const bool next = Next_Statement_Item(ctx);
    if (!next || Is_Statement_End_Char(c) || At_Line_End(ctx)) {
      Check_Statement_End(ctx);
      lib.Config_Text.back() = ' ';
      return;
    }
  }
}

void Set_Osccal_Statement(CompileContext& ctx) {
  const auto& dev = ctx.dev;
  auto& lib = ctx.lib;
  if (dev.Has_Internal_Osc == 0) return Report_Error(ctx, Message::No_Board_Oscillator_Device);
  lib.Osccal_Used = true;
  const int32_t size = dev.Program_Memory_Size;
  if (!Core_Target(ctx).osccal_value_in_statement) {
    lib.Osccal_At_1023 = size <= 1024;
    lib.Osccal_At_2047 = size >= 2048;
    return;
  }
  // Without the value the start-up code would store whatever W holds.
  Peek_Word(ctx);
  if (ctx.scan.Current_Word.empty()) return Report_Error(ctx, Error_Code::Missing, "Calibration value");
  // Consumed, so that a statement after ":" is compiled.
  Read_Operand_Word(ctx);
  lib.Osccal_Value = Parse_Number(ctx, ctx.scan.Current_Word) & 255;
  lib.Osccal_At_511 = size == 512;
  lib.Osccal_At_1023 = size == 1024;
  lib.Osccal_At_2047 = size >= 2048;
}

}  // namespace kestra

// PORTB_PULLUPS and ALL_DIGITAL used as statements: the weak pull-ups of
// port B, and the comparators or A/D inputs switched to digital pins.
#include <string>

#include "emit/instructions.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "emit/typed_moves.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/source_state.h"
#include "statements/core/settings_statements.h"
#include "statements/device/device_statements.h"
#include "target/core_target.h"

namespace kestra {

namespace {

// Steps over an optional "=" after the settings word.
void skip_equals(CompileContext& ctx) {
  if (Peek_Nonblank_Char(ctx) == '=') Step_Over(ctx);
}

// The name of the register at an address (its number where none is named).
std::string register_at(const DeviceState& dev, int32_t address) {
  for (const HardwareRegister& r : dev.Hardware_Registers)
    if (r.address == address) return r.name;
  return std::to_string(address);
}

}  // namespace

void Portb_Pullups_Statement(CompileContext& ctx) {
  skip_equals(ctx);
  Emit_Line_Marker(ctx);
  Read_Word(ctx);
  const std::string w = ctx.scan.Current_Word;
  if (w.empty()) return Report_Error_Code(ctx, Error_Code::Value_Missing);
  bool on = w == "ON" || w == "TRUE" || w == "1";
  bool off = w == "OFF" || w == "FALSE" || w == "0";
  if (!on && !off) return;
  const CoreTarget& core = Core_Target(ctx);
  const RegisterBit pullups = core.pullups;
  // The enable bit is active low: 0 turns the pull-ups on.
  if (core.direction_shadows) {
    // OPTION_REG is a shadow, written whole by Option. Its pull-up bit
    // has a name only on a device that has the pull-ups.
    const DeviceState& dev = ctx.dev;
    if (!dev.Defines_Assembler_Name("NOT_GPPU") && !dev.Defines_Assembler_Name("NOT_RBPU"))
      return Report_Warning(ctx, Warning_Kind::Text,
                            "No internal pullup resistors on this device. Command will be "
                            "ignored");
    Debug_Hook(ctx);
    return Load_Const_To_Bit(ctx, on ? "0" : "1", pullups.reg, pullups.bit);
  }
  Statement_Hooks(ctx);
  on ? Emit_Bcf(ctx, pullups.reg, pullups.bit) : Emit_Bsf(ctx, pullups.reg, pullups.bit);
}

void All_Digital_Statement(CompileContext& ctx) {
  static const char* const kNoAnalogue =
      "No analogue ports on this device. ALL_DIGITAL Command ignored";
  // Where there is nothing to switch the value is read all the same.
  const bool core_has_switches = Core_Target(ctx).analogue_switches;
  skip_equals(ctx);
  if (core_has_switches) Emit_Line_Marker(ctx);
  Read_Word(ctx);
  const std::string w = ctx.scan.Current_Word;
  if (w.empty()) return Report_Error_Code(ctx, Error_Code::Value_Missing);
  // The device names its comparator and analogue-select registers with the
  // value of each for ON and OFF.
  const auto& switches = ctx.dev.Analogue_Switches;
  if (!core_has_switches || switches.empty())
    return Report_Warning(ctx, Warning_Kind::Text, kNoAnalogue);
  const bool on = Parse_Switch_Value(ctx, w);
  // A register behind a shared address is written with its share bit set,
  // cleared after the last of them.
  int32_t shared = -1;
  auto share = [&](int32_t bit) {
    if (bit == shared) return;
    if (shared >= 0) Emit_Bcf(ctx, register_at(ctx.dev, shared / 8), shared % 8);
    if (bit >= 0) Emit_Bsf(ctx, register_at(ctx.dev, bit / 8), bit % 8);
    shared = bit;
  };
  for (const AnalogueSwitch& s : switches) {
    share(s.share_bit);
    Load_Const_To_Byte(ctx, std::to_string(on ? s.digital : s.analogue), s.reg);
  }
  share(-1);
}

}  // namespace kestra

// ADIN channel, variable, and ADIN as a value: the channel in W, rd@ad,
// and the result (low byte in W and PP7, high byte in PP7H) stored by the
// destination's kind at the declared resolution.
#include <string>

#include "emit/calls_jumps_labels.h"
#include "expression/expression.h"
#include "expression/value_functions.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/request_flags.h"
#include "state/routine_call.h"
#include "state/settings.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/core/value_function_steps.h"
#include "statements/hardware_io/hardware_io.h"
#include "statements/operand_forms.h"
#include "target/core_target.h"

namespace kestra {

namespace {

using Ctx = CompileContext;

// Runs as the require hook of kRdAd and also directly at the top of Adin_Command, so the registers
// are declared even when the command is then refused.
void declare_rd_ad(Ctx& ctx) {
  Declare_Registers(ctx, {"PP0", "PP0H", "PP3", "PP4", "PP7", "PP7H"});
}

const Routine_Call kRdAd{.name = "rd@ad", .require = declare_rd_ad, .width = kind::WREG,
                         .result = "PP7", .result_in_w = true,
                         .flag = &LibraryRequestFlags::Need_ADIN};

// Adin_Command fills in a resolution of 0 before this is asked. A resolution of 8 gives a byte
// result, 10 a word.
bool wide(const Ctx& ctx) { return ctx.settings.Adin_Res > 8; }

void store(Ctx& ctx, const Operand& dest) {
  const std::string result(kRdAd.result);
  if (wide(ctx)) Store_Word_Result(ctx, result, dest);
  else Store_Byte_Result(ctx, result, dest);
}

// ADIN 0, A[i]: the result into the element.
void store_into_element(Ctx& ctx, const Operand& array) {
  // The element writers are handed only the value, so the array's index and name must reach them
  // through the state set in these two lines.
  ctx.operand.Array_Index = Parse_Array_Index(ctx, 2, array);
  ctx.scan.Current_Word = array.name;
  const std::string result(kRdAd.result);
  // A byte array takes the low byte at any resolution. A word array is given the PP7 pair only
  // above 8 bits, otherwise PP7 as a byte.
  if (array.kind == kind::BYTE_ARRAY) return Write_Byte_Array_Element(ctx, {Kind::BYTE, result});
  Write_Word_Array_Element(ctx, {wide(ctx) ? Kind::WORD : Kind::BYTE, result});
}

}  // namespace

std::string Adin_Res_Problem(CompileContext& ctx, uint32_t width) {
  std::string adres = "ADRES", adresh = "ADRESH";
  // With ADRES but no ADRESH there is a single 8-bit result register, so a width of 10 is refused
  // and 8 passes. An empty string means no problem.
  if (width > 8 && Find_Variable(ctx, false, adres) && !Find_Variable(ctx, false, adresh))
    return Message_Text(Message::Adin_Res_Wider_Than_Adc, {std::to_string(width)});
  return {};
}

void Adin_Command(CompileContext& ctx, bool as_function, Operand& dest) {
  declare_rd_ad(ctx);
  Emit_Line_Marker(ctx);
  if (ctx.dev.Onboard_Adc == 0) return Report_Error(ctx, Message::No_Adc_On_Device);
  if (Core_Target(ctx).lacks(LibraryPart::AdcRead))
    return Report_Error(ctx, Message::Adin_Not_On_12_Bit);
  // Held by reference, so the device default chosen below is written back to the settings, where
  // wide() and later ADINs find it.
  auto& res = ctx.settings.Adin_Res;
  if (ctx.dev.Adc.channel_bit < 0) return Report_Error(ctx, Message::Adc_Layout_Not_Supported);
  if (res == 0) res = uint32_t(ctx.dev.Adc_Resolution);
  if (const std::string problem = Adin_Res_Problem(ctx, res); !problem.empty())
    return Report_Error(ctx, Message::Setting_Refused, {problem});
  Request_Routine(ctx, kRdAd);
  // The channel goes into W last, right before the call, because rd@ad takes it there. If loading
  // fails, no call is emitted.
  if (!Load_Value(ctx, Operand{Kind::WREG, "NONE"})) return;
  Emit_Call(ctx, std::string(kRdAd.name));
  if (as_function) {
    Peek_Nonblank_Char(ctx);
    return store(ctx, dest);
  }
  // The call is already emitted when the variable is read. Only this form uses a destination from
  // the line; as a value, ADIN stores to the caller's dest.
  if (!Expect_Comma(ctx)) return;
  std::string word;
  const auto o = Read_Statement_Operand(ctx, word);
  if (!o) return;
  switch (o->kind) {
    case kind::BYTE:
    case kind::WORD:
    case kind::DWORD:
    case kind::BIT:
    case kind::FLOAT: store(ctx, *o); break;
    case kind::BYTE_ARRAY:
    case kind::WORD_ARRAY: store_into_element(ctx, *o); break;
    case kind::CONSTANT:
    case kind::NEGATED_CONSTANT:
    case kind::COMPLEMENTED_CONSTANT:
    case kind::FLOAT_CONSTANT:
      return Report_Error(ctx, Message::Cannot_Assign_Variable_Numeric_Constant);
    default: return Report_Error(ctx, Error_Code::Unsupported_Type, word);
  }
  Check_Statement_End(ctx);
}

}  // namespace kestra

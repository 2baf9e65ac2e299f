// USBINIT, USBIN and USBOUT: calls of the USB support routines that the
// library include brings in. The buffer is handed over in FSR with IRP
// for its bank, which only the core with the IRP bit has: the others are
// refused.
#include <cstdint>
#include <optional>
#include <string>

#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "emit/typed_moves.h"
#include "expression/expression.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/request_flags.h"
#include "state/settings.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/device/device_statements.h"
#include "statements/hardware_io/hardware_io.h"
#include "statements/operand_forms.h"
#include "target/core_target.h"
#include "emit/line_writer.h"

namespace kestra {

namespace {

// The statement cannot hand its buffer over on this core.
bool refused_on_core(CompileContext& ctx) {
  if (Core_Target(ctx).indirect_bank_bit) return false;
  Report_Error(ctx, Message::Usb_Needs_Indirect_Bank_Bit);
  return true;
}

bool descriptor_missing(CompileContext& ctx) {
  if (ctx.settings.Usb_Descriptor_Declared()) return false;
  Report_Error(ctx, Error_Code::Bare, "USB DECRIPTOR FILE has not been specified");
  return true;
}

// An operand that must be one integer constant: its low byte.
std::optional<uint32_t> single_constant(CompileContext& ctx, Message refusal) {
  if (Count_Expression_Operands(ctx) > 1) {
    Report_Error(ctx, refusal);
    return std::nullopt;
  }
  std::string word;
  const auto o = Read_Statement_Operand(ctx, word);
  if (!o) return std::nullopt;
  if (!o->is_constant()) {
    Report_Error(ctx, refusal);
    return std::nullopt;
  }
  return uint32_t(std::stoll(o->name)) & 255;
}

// The endpoint and the buffer array, each followed by its comma.
struct Endpoint_Buffer {
  uint32_t endpoint = 0;
  std::string buffer;
};
std::optional<Endpoint_Buffer> endpoint_and_buffer(CompileContext& ctx) {
  Endpoint_Buffer e;
  const auto endpoint = single_constant(ctx, Message::Endpoint_Value_Single_Constant);
  if (!endpoint || !Expect_Comma(ctx)) return std::nullopt;
  e.endpoint = *endpoint;
  std::string word;
  const auto buffer = Read_Statement_Operand(ctx, word);
  if (!buffer) return std::nullopt;
  if (buffer->kind != Kind::BYTE_ARRAY && buffer->kind != Kind::WORD_ARRAY) {
    Report_Error(ctx, Message::Buffer_Variable_Array_Type);
    return std::nullopt;
  }
  if (!Expect_Comma(ctx)) return std::nullopt;
  e.buffer = buffer->name;
  return e;
}

// The label a failed transfer jumps to.
std::optional<std::string> failure_label(CompileContext& ctx) {
  if (Count_Expression_Operands(ctx) > 1) {
    Report_Error(ctx, Message::Label_Valid_Basic_Label_Name);
    return std::nullopt;
  }
  Read_Word(ctx);
  const std::string label = ctx.scan.Current_Word;
  if (label.empty()) {
    Report_Error_Code(ctx, Error_Code::Value_Missing);
    return std::nullopt;
  }
  if (Find_Label(ctx, true, label) != 1) return std::nullopt;
  return label;
}

// FSR := the buffer's address, IRP set for one at 256 and above (and
// cleared again after the call, see transfer_done).
void point_at_buffer(CompileContext& ctx, bool upper, const std::string& address) {
  ctx.requests.Need_FIN = 1;
  if (upper) Emit_Bsf_Nobank(ctx, "STATUS", 7);
  Emit_Movlw(ctx, address);
  Emit_Movwf(ctx, "FSR");
}

// After the support routine: IRP back to the lower banks, then a jump to
// the label when the carry reports a failed transfer.
void transfer_done(CompileContext& ctx, bool upper, const std::string& label) {
  if (upper) Emit_Bcf_Nobank(ctx, "STATUS", 7);
  Emit_Call(ctx, "i@nt");
  Emit_Jump_If_Bit(ctx, false, "STATUS", 0, label);
}

bool upper_banks(CompileContext& ctx, const std::string& buffer) {
  return (Variable_Address(ctx, buffer) & 256) != 0;
}

}  // namespace

void Usbinit_Statement(CompileContext& ctx) {
  if (ctx.dev.Onboard_Usb != 1) return Report_Error_Code(ctx, Error_Code::No_Usb);
  if (refused_on_core(ctx) || descriptor_missing(ctx)) return;
  if (!ctx.settings.Usb_Class_Declared())
    Report_Warning(ctx, Warning_Kind::Bare, "Defaulting to HIDCLASS.ASM for USB CLASS File");
  Debug_Hook(ctx);
  Emit_Line_Marker(ctx);
  Compile_Usbinit(ctx);
}

// The start routine, then a wait until the two low bits of USWSTAT say
// the device is configured.
void Compile_Usbinit(CompileContext& ctx) {
  const std::string label = "us@lb" + std::to_string(ctx.counters.Emitter_Label_Counter++);
  for (const char* n : {"PP0", "PP0H", "PP1", "PP1H"}) Declare_System_Variable(ctx, n);
  ctx.requests.Need_DELAYUS = 1;
  Emit_Movlw(ctx, "16");
  Emit_Call(ctx, "dl@us");
  Emit_Call(ctx, "Init@USB");
  Emit_Asm_Line(ctx, label);
  Emit_Clrwdt(ctx);
  Move_Byte_To_W(ctx, "USWSTAT");
  Emit_Andlw(ctx, "3");
  Emit_Xorlw(ctx, "CONFIG#STATE");
  Emit_Jump_If_Bit(ctx, false, "STATUS", 2, label);
}

void Usbin_Statement(CompileContext& ctx) {
  if (refused_on_core(ctx) || descriptor_missing(ctx)) return;
  Emit_Line_Marker(ctx);
  const auto e = endpoint_and_buffer(ctx);
  if (!e) return;
  if (Count_Expression_Operands(ctx) > 1) return Report_Error(ctx, Message::Buffer_Count_Single_Variable_Type);
  std::string word;
  const auto count = Read_Statement_Operand(ctx, word);
  if (!count) return;
  if (count->kind != Kind::BYTE && count->kind != Kind::WORD && count->kind != Kind::DWORD)
    return Report_Error(ctx, Message::Buffer_Count_Variable_Suitable_Type);
  if (!Expect_Comma(ctx)) return;
  const auto label = failure_label(ctx);
  if (!label) return;
  const bool upper = upper_banks(ctx, e->buffer);
  point_at_buffer(ctx, upper, e->buffer);
  Emit_Call(ctx, e->endpoint == 1 ? "GetUSB1" : "GetUSB2");
  transfer_done(ctx, upper, *label);
  // The byte count is in W.
  switch (count->kind) {
    case Kind::BYTE: Store_W_To_Byte(ctx, count->name); break;
    case Kind::WORD: Store_W_To_Word(ctx, count->name); break;
    default: Store_W_To_Dword(ctx, count->name); break;
  }
  Check_Statement_End(ctx);
}

void Usbout_Statement(CompileContext& ctx) {
  if (refused_on_core(ctx) || descriptor_missing(ctx)) return;
  Emit_Line_Marker(ctx);
  const auto e = endpoint_and_buffer(ctx);
  if (!e) return;
  const auto length = single_constant(ctx, Message::Buffer_Length_Single_Constant);
  if (!length || !Expect_Comma(ctx)) return;
  const auto label = failure_label(ctx);
  if (!label) return;
  const uint32_t address = Variable_Address(ctx, e->buffer);
  const bool upper = (address & 256) != 0;
  point_at_buffer(ctx, upper, std::to_string(address));
  Emit_Movlw(ctx, std::to_string(*length));
  Emit_Call(ctx, e->endpoint == 1 ? "PutUSB1" : "PutUSB2");
  transfer_done(ctx, upper, *label);
  Check_Statement_End(ctx);
}

}  // namespace kestra

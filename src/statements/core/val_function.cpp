// VAL(array, DEC|HEX|BIN): the number written as text in a BYTE array, read
// by the library's 32-bit parser through ch@rcv's memory channel, which
// FSR points into. The text ends at its first character that is no digit
// after the digits, or at a 0 byte.
#include <string>

#include "emit/instructions.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "emit/calls_jumps_labels.h"
#include "emit/typed_moves.h"
#include "expression/value_functions.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/request_flags.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/core/array_elements.h"
#include "target/core_target.h"

namespace kestra {

namespace {

struct ValConversion {
  const char* word;
  const char* routine;
  uint8_t LibraryRequestFlags::*flag;
};

constexpr ValConversion kConversions[] = {
    {"DEC", "valdec@32", &LibraryRequestFlags::Need_valdec_32},
    {"HEX", "valhex@32", &LibraryRequestFlags::Need_valhex_32},
    {"BIN", "valbin@32", &LibraryRequestFlags::Need_valbin_32},
};

// The 32-bit value (W and PP2H .. PP2HHH) into the destination.
void store_value(CompileContext& ctx, const Operand& dest) {
  switch (dest.kind) {
    case Kind::BYTE: return Store_W_To_Byte(ctx, dest.name);
    case Kind::WORD:
    case Kind::WORD_ARRAY: return Store_Wide_W_To_Word(ctx, "PP2", dest.name);
    case Kind::DWORD: return Store_Wide_W_To_Dword(ctx, "PP2", dest.name);
    case Kind::BIT: return Store_W_To_Bit(ctx, dest.name, dest.bit);
    case Kind::FLOAT:
      Report_Warning(ctx, Warning_Kind::Text,
                     "Value converted in " + dest.name +
                         " will be rounded to the nearest whole number");
      return Move_Dword_To_Float(ctx, "PP2", dest.name);
    default: return;  // W, and a BYTE array element, take the low byte in W
  }
}

}  // namespace

void Val_Function(CompileContext& ctx, const Operand& dest) {
  const auto& dev = ctx.dev;
  if (Core_Target(ctx).lacks(LibraryPart::ValParser))
    return Report_Error(ctx, Error_Code::Not_On_12_Bit, "VAL");
  Emit_Line_Marker(ctx);
  Declare_System_Variables(ctx, {"GPR", "GEN4H", "RPFH", "PP1", "PP2", "PP2H", "PP2HH", "PP2HHH"});
  if (Peek_Nonblank_Char(ctx) != '(') return Report_Error_Code(ctx, Error_Code::Open_Paren_Missing);
  Step_Over(ctx);
  Read_Word(ctx);
  const std::string name = ctx.scan.Current_Word;
  if (name.empty()) return Report_Error_Code(ctx, Error_Code::Value_Missing);
  const auto array = Lookup_Operand(ctx, true, name);
  if (!array) return;
  if (array->kind != Kind::BYTE_ARRAY)
    return Report_Error(ctx, Message::Byte_Array_Val_Command);
  const uint32_t address = Variable_Address(ctx, array->name);
  // IRP reaches banks 2 and 3; it is cleared again after the call, as the
  // program's other indirect accesses expect it.
  const bool upper = address >= 256;
  if (Core_Target(ctx).has(Op::Lfsr)) {
    if (dev.Lfsr_Needed) Emit_Lfsr(ctx, "0", std::to_string(address));
    else Load_Const_To_Word(ctx, std::to_string(address), "FSR0L");
  } else {
    if (!Array_Fits_One_Bank(ctx, array->name))
      return Report_Error(ctx, Message::Byte_Array_Fit_Into_Single_Ram);
    if (upper) Emit_Bsf_Nobank(ctx, "STATUS", 7);
    Emit_Movlw(ctx, std::to_string(address & 255));
  }
  if (!Expect_Comma(ctx)) return;
  Read_Word(ctx);
  const std::string word = ctx.scan.Current_Word;
  if (word.empty())
    return Report_Error(ctx, Message::Dec_Hex_Bin_Text_Expected_Val);
  const ValConversion* conversion = nullptr;
  for (const auto& c : kConversions)
    if (word == c.word) conversion = &c;
  if (!conversion) return Report_Error(ctx, Message::Unknown_Conversion_Type_Val);
  if (word == "DEC") Declare_System_Variables(ctx, {"PP0", "PP0H", "PP0HH", "PP0HHH"});
  if (word == "HEX") Declare_System_Variables(ctx, {"PP1H"});
  ctx.requests.*conversion->flag = 1;
  Emit_Call(ctx, conversion->routine);
  if (upper && Core_Target(ctx).indirect_bank_bit) Emit_Bcf_Nobank(ctx, "STATUS", 7);
  store_value(ctx, dest);
  if (Peek_Nonblank_Char(ctx) != ')') return Report_Error_Code(ctx, Error_Code::Close_Paren_Missing);
  Step_Over(ctx);
}

}  // namespace kestra

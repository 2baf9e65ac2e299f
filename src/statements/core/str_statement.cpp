// STR array = item, item ...: fills a BYTE array from string literals,
// single values, the elements of another BYTE array and CHR$ conversions.
// Literal characters and single values go into consecutive elements from
// 0, each through the element's own record; a copy and a conversion write
// from element 0 of their own accord.
#include <cstdint>
#include <optional>
#include <string>

#include "emit/bank_select.h"
#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "front_end/number_literals.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "emit/typed_moves.h"
#include "expression/value_functions.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/library_inputs.h"
#include "state/request_flags.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/operand_forms.h"
#include "statements/core/array_elements.h"
#include "statements/core/statements.h"
#include "statements/text_io/text_io.h"
#include "target/core_target.h"

namespace kestra {

namespace {

using Ctx = CompileContext;


struct Destination {
  Operand array;  // its bit: the element count
  uint32_t index = 0;
  std::string element() const { return array.name + "#" + std::to_string(index); }
  bool full() const { return index >= uint32_t(array.bit); }
};

// A character as a literal operand: an apostrophe behind a backslash.
std::string character_literal(char c) {
  return c == '\'' ? std::string("'\\''") : "'" + std::string(1, c) + "'";
}

// "text": one element per character from the line as written; a run of
// one character is loaded once. False after an error.
bool string_literal(Ctx& ctx, Destination& d) {
  auto& scan = ctx.scan;
  Step_Over(ctx);  // the opening quote
  bool first = true;
  char previous = '\0';
  while (true) {
    if (scan.Line_Pos >= scan.Line_Length) {
      Report_Error(ctx, Error_Code::End_Quote_Missing, "STR");
      return false;
    }
    const char c = Raw_Char_At(ctx, scan.Line_Pos);
    if (c == '"') break;
    if (d.full()) {
      Report_Error(ctx, Message::Too_Many_Values_For_Array);
      return false;
    }
    if (first || c != previous) Emit_Movlw(ctx, character_literal(c));
    Emit_Movwf(ctx, d.element());
    first = false;
    previous = c;
    ++d.index;
    Step_Over(ctx);
  }
  Step_Over(ctx);  // the closing quote
  return true;
}

// One value's low byte into the next element.
bool single_value(Ctx& ctx, Destination& d) {
  std::string word;
  const auto o = Read_Statement_Operand(ctx, word);
  if (!o) return false;
  if (d.full()) {
    Report_Error(ctx, Message::Too_Many_Values_For_Array);
    return false;
  }
  const Operand element{Kind::BYTE, d.element()};
  switch (o->kind) {
    case kind::BYTE: case kind::WORD: case kind::DWORD: case kind::BIT: case kind::CONSTANT:
    case kind::FLOAT:
      Typed_Move(ctx, *o, element);
      break;
    case kind::FLOAT_CONSTANT:
      Load_Truncated_Const_To_Byte(ctx, o->name, element.name);
      break;
    case kind::BYTE_ARRAY:
    case kind::WORD_ARRAY:
      ctx.scan.Current_Word = o->name;
      if (o->kind == kind::BYTE_ARRAY) Read_Byte_Array_Element(ctx, element);
      else Read_Word_Array_Element(ctx, element);
      break;
    default:
      Report_Error(ctx, Error_Code::Unsupported_Type, word);
      return false;
  }
  ++d.index;
  return true;
}

// STR source[\length]: elements 0 to length - 1 copied through a BYTE
// temporary index, PP7 carrying each byte.
bool array_copy(Ctx& ctx, const Destination& d) {
  const auto list = Read_Str_List(ctx);
  if (!list) return false;
  const auto& [source, source_name, count, given] = *list;
  const uint32_t length = given ? count : uint32_t(d.array.bit);
  // The loop counts a byte index to the length: 0 would run it 256 times,
  // beyond the destination it would write past the array.
  const uint32_t most = std::min<uint32_t>(uint32_t(d.array.bit), 255);
  if (length == 0 || length > most) {
    Report_Error(ctx, Message::Str_Length_Range, {std::to_string(most)});
    return false;
  }
  const std::string index = Push_Temp_Variable(ctx, kind::BYTE);
  Emit_Clrf(ctx, index);
  Place_New_Label(ctx);
  const std::string top = ctx.dispatch.New_Label_Name;
  Get_Byte_Array_Index_Byte(ctx, source.name, index);
  Store_W_To_Byte(ctx, "PP7");
  ctx.operand.Array_Index = {Kind::BYTE, index};
  ctx.scan.Current_Word = d.array.name;
  Write_Byte_Array_Element(ctx, {Kind::BYTE, "PP7"});
  Emit_Incf_F(ctx, index);
  Emit_Movfw(ctx, index);
  Emit_Sublw(ctx, std::to_string(length));
  if (Core_Target(ctx).branches()) {
    Reset_Ram_Bank(ctx);
    Emit_Bnz(ctx, top);
  } else {
    Emit_Jump_If_Bit(ctx, false, "STATUS", 2, top);
  }
  Pop_Temp_Variable(ctx);
  return true;
}

}  // namespace

void Str_Statement(CompileContext& ctx) {
  Declare_System_Variable(ctx, "PP7");
  Declare_System_Variable(ctx, "GEN4H");
  Emit_Line_Marker(ctx);
  Read_Word(ctx);
  const uint32_t errors = ctx.diag.Errors_Raised;
  const auto array = Lookup_Operand(ctx, true, ctx.scan.Current_Word);
  if (!array || ctx.diag.Errors_Raised != errors) return;
  if (array->kind != kind::BYTE_ARRAY)
    return Report_Error(ctx, Message::Assignment_Variable_Byte_Array);
  if (Peek_Nonblank_Char(ctx) != '=') return Report_Error(ctx, Message::Operator_Missing);
  Step_Over(ctx);
  Destination d{*array};
  while (true) {
    Peek_Alpha_Word(ctx);
    const std::string word = ctx.scan.Current_Word;
    bool ok = true;
    if (word == "STR") {
      ok = array_copy(ctx, d);
    } else if (word == "CHR$") {
      Read_Word(ctx);
      ok = Chr_Conversion(ctx, d.array);
    } else if (Peek_Nonblank_Char(ctx) == '"') {
      ok = string_literal(ctx, d);
    } else {
      ok = single_value(ctx, d);
    }
    if (!ok) return;
    if (Peek_Nonblank_Char(ctx) == ',') {
      if (!Next_Statement_Item(ctx)) return;
      continue;
    }
    if (At_Statement_End(ctx)) break;
    return Report_Error_Code(ctx, Error_Code::Comma_Missing);
  }
  Check_Statement_End(ctx);
}

// ---- CHR$ ---------------------------------------------------------------------------

namespace {

enum class Conversion : uint8_t { Decimal, Hex, Binary };

struct ChrWord {
  const char* word;
  uint32_t smallest_array;  // warned below this many elements
  char prefix;              // sent first, or '\0'
  Conversion conversion;
  bool is_signed;
};

constexpr ChrWord kChrWords[] = {
    {"DEC", 11, '\0', Conversion::Decimal, false}, {"SDEC", 12, '\0', Conversion::Decimal, true},
    {"HEX", 9, '\0', Conversion::Hex, false},      {"SHEX", 10, '\0', Conversion::Hex, true},
    {"BIN", 34, '\0', Conversion::Binary, false},  {"SBIN", 34, '\0', Conversion::Binary, true},
    {"IDEC", 12, '#', Conversion::Decimal, false}, {"ISDEC", 13, '#', Conversion::Decimal, true},
    {"IHEX", 10, '$', Conversion::Hex, false},     {"ISHEX", 11, '$', Conversion::Hex, true},
    {"IBIN", 34, '%', Conversion::Binary, false},  {"ISBIN", 34, '%', Conversion::Binary, true},
};

const char* conversion_name(Conversion c) {
  switch (c) {
    case Conversion::Decimal: return "DECIMAL";
    case Conversion::Hex: return "HEX";
    default: return "BINARY";
  }
}

// The data pointer at element 0.
bool point_at_array(Ctx& ctx, const Operand& array) {
  const uint32_t address = Variable_Address(ctx, array.name);
  if (Core_Target(ctx).has(Op::Lfsr)) {
    if (ctx.dev.Lfsr_Needed != 0) {
      Emit_Lfsr(ctx, "0", std::to_string(address));
    } else {
      Load_Const_To_Byte(ctx, std::to_string(address & 255), "FSR0L");
      Load_Const_To_Byte(ctx, std::to_string(address >> 8), "FSR0H");
    }
    return true;
  }
  // The pointer steps from element 0 through every element.
  if (!Array_Fits_One_Bank(ctx, array.name)) {
    Report_Error(ctx, Message::Assignment_Byte_Array_Fit_Into_Single);
    return false;
  }
  if (address >= 256) Emit_Bsf_Nobank(ctx, "STATUS", 7);
  Load_Const_To_Byte(ctx, std::to_string(address & 255), "FSR");
  return true;
}

}  // namespace

bool Chr_Conversion(CompileContext& ctx, const Operand& array) {
  if (Core_Target(ctx).lacks(LibraryPart::ChrConversion)) {
    Report_Error(ctx, Error_Code::Not_On_12_Bit, "CHR$");
    return false;
  }
  Emit_Line_Marker(ctx);
  // The number routines' registers, as the output statements declare them.
  for (const char* n : {"BPF", "BPFH", "PP0", "PP0H"}) Declare_System_Variable(ctx, n);
  // Channel 2: ch@snd stores each character at the data pointer. Above
  // address 255 bit 0 too: the routines clear IRP between characters.
  const bool upper = Core_Target(ctx).indirect_bank_bit && Variable_Address(ctx, array.name) >= 256;
  const uint8_t channel = upper ? 3 : 2;
  Load_Const_To_Byte(ctx, std::to_string(channel), "BPFH");
  ctx.lib.Chr_To_Array_Used = true;
  if (upper) ctx.lib.Chr_To_Upper_Array = true;
  if (!point_at_array(ctx, array)) return false;
  if (Peek_Nonblank_Char(ctx) != '(') {
    Report_Error_Code(ctx, Error_Code::Open_Paren_Missing);
    return false;
  }
  Step_Over(ctx);
  Peek_Alpha_Word(ctx);
  const std::string word = ctx.scan.Current_Word;
  const ChrWord* chosen = nullptr;
  for (const ChrWord& w : kChrWords)
    if (word == w.word) chosen = &w;
  if (!chosen) {
    Report_Error(ctx, Message::Unknown_Conversion_Type_Chr);
    return false;
  }
  if (uint32_t(array.bit) < chosen->smallest_array)
    Report_Warning(ctx, Warning_Kind::Text,
                   "Make sure BYTE array " + array.name + " is large enough to accomodate the " +
                       conversion_name(chosen->conversion) + " conversion");
  if (chosen->prefix != '\0') {
    ctx.requests.Need_ch_snd = 1;
    Load_Const_To_W(ctx, std::to_string(int(chosen->prefix)));
    Emit_Call(ctx, "ch@snd");
    Peek_Nonblank_Char(ctx);
    Step_Over(ctx);  // the I: the item reads the rest of the word
  }
  if (chosen->conversion == Conversion::Decimal) Declare_System_Variable(ctx, "PP3");
  const char base = chosen->conversion == Conversion::Decimal ? 'D'
                    : chosen->conversion == Conversion::Hex   ? 'H'
                                                              : 'B';
  if (!Chr_Number_Item(ctx, base, chosen->is_signed, channel)) return false;
  // The text ends with a zero byte; IRP is cleared again after it.
  if (upper) Emit_Bsf_Nobank(ctx, "STATUS", 7);
  Emit_Clrf(ctx, Core_Target(ctx).indirect);
  if (upper) Emit_Bcf_Nobank(ctx, "STATUS", 7);
  if (Peek_Nonblank_Char(ctx) != ')') {
    Report_Error_Code(ctx, Error_Code::Close_Paren_Missing);
    return false;
  }
  Step_Over(ctx);
  return true;
}

}  // namespace kestra

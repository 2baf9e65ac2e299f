// CDATA and LDATA: tables of constants laid where the statement stands,
// reached by label; LREAD reads an LDATA table (CREAD a CDATA table). On
// the 14-bit core LDATA bytes are Retlw lines read through read@dat and
// CDATA values program words; on the 16-bit core both are DB lines read
// through c@read.
#include <algorithm>
#include <string>
#include <vector>

#include "emit/calls_jumps_labels.h"
#include "target/core_target.h"
#include "emit/instructions.h"
#include "front_end/scanner.h"
#include "emit/typed_moves.h"
#include "expression/expression.h"
#include "expression/value_functions.h"
#include "state/branch_state.h"
#include "state/context.h"
#include "state/device.h"
#include "state/library_inputs.h"
#include "state/diagnostics.h"
#include "state/emitter_state.h"
#include "state/request_flags.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/operand_forms.h"
#include "statements/tables/data_items.h"
#include "statements/tables/table_reads.h"
#include "statements/tables/tables.h"
#include "emit/line_writer.h"

namespace kestra {

namespace {

using Ctx = CompileContext;

bool byte_addressed_tables(const Ctx& ctx) { return Core_Target(ctx).byte_addressed; }

void data_line(Ctx& ctx, uint32_t value) { Emit_Asm_Line(ctx, "\tDATA " + std::to_string(value)); }

// One CDATA integer as 14-bit program words: one word, or the high and
// the low 16 bits as two.
bool cdata_words_14(Ctx& ctx, uint32_t v) {
  if (v < 65536) {
    if (v > 16383) {
      Report_Error(ctx, Message::Value_Does_Not_Fit_14_Bit);
      return false;
    }
    data_line(ctx, v);
    return true;
  }
  const uint32_t high = v >> 16, low = v & 0xFFFFu;
  if (high > 16383 || low > 16383) {
    Report_Error(ctx, Message::Value_Cannot_Separated_Fit_14_Bit);
    return false;
  }
  data_line(ctx, high);
  data_line(ctx, low);
  return true;
}

bool cdata_item_14(Ctx& ctx) {
  if (!Read_Forced_Size(ctx, false, "CDATA")) return false;
  if (Peek_Nonblank_Char(ctx) == '"') {
    Step_Over(ctx);
    const uint32_t errors = ctx.diag.Errors_Raised;
    Emit_String_Data(ctx, false);
    return ctx.diag.Errors_Raised == errors;
  }
  const auto v = Read_Item_Value(ctx, false);
  if (!v) return false;
  if (!v->is_float) return cdata_words_14(ctx, v->value);
  Report_Warning(ctx, Warning_Kind::Text, table_text::kCdataFloat);
  for (uint8_t b : v->float_bytes) data_line(ctx, b);
  return true;
}

bool cdata_item_16(Ctx& ctx, std::vector<uint8_t>& buffer) {
  if (!Read_Forced_Size(ctx, false, "CDATA")) return false;
  if (Peek_Nonblank_Char(ctx) == '"') {
    std::vector<uint8_t> text;
    return Gather_String(ctx, text, "CDATA") && Append_Table_Bytes(ctx, buffer, text);
  }
  const auto v = Read_Item_Value(ctx, false);
  return v && Append_Table_Bytes(ctx, buffer, Natural_Bytes(*v));
}

bool ldata_item(Ctx& ctx, std::vector<uint8_t>& buffer) {
  const auto size = Read_Forced_Size(ctx, true, "LDATA");
  if (!size) return false;
  const bool bytes16 = byte_addressed_tables(ctx);
  if (Peek_Nonblank_Char(ctx) == '"') {
    if (*size != ForcedSize::None)
      Report_Warning(ctx, Warning_Kind::Text, table_text::kStringNotSized);
    if (!bytes16) {
      Step_Over(ctx);
      const uint32_t errors = ctx.diag.Errors_Raised;
      Emit_String_Data(ctx, true);
      return ctx.diag.Errors_Raised == errors;
    }
    std::vector<uint8_t> text;
    return Gather_String(ctx, text, "LDATA") && Append_Table_Bytes(ctx, buffer, text);
  }
  const auto v = Read_Item_Value(ctx, true);
  if (!v) return false;
  const auto bytes = Sized_Bytes(*v, *size);
  if (bytes16) return Append_Table_Bytes(ctx, buffer, bytes);
  for (uint8_t b : bytes) Emit_Retlw(ctx, std::to_string(b));
  return true;
}

// The address word of LREAD: PP8 on the 14-bit core, TBLPTRL on the
// 16-bit core.
std::string lread_address(Ctx& ctx) {
  if (byte_addressed_tables(ctx)) return "TBLPTRL";
  Declare_System_Variable(ctx, "PP8");
  Declare_System_Variable(ctx, "PP8H");
  return "PP8";
}

// Where a CSTR string from each label of the table ends: its zero byte,
// or the last byte of the table, unless a CDATA statement right after it
// goes on with the string.
void Note_String_Ends(Ctx& ctx, const std::vector<uint8_t>& bytes) {
  auto& em = ctx.emit;
  auto& open = em.Open_Cdata_Strings;
  // Only label lines since the table before: these bytes follow its own.
  if (em.Lines_Written - em.Labels_Since_Line.size() != em.Open_Cdata_Lines) open.clear();
  for (const std::string& label : em.Labels_Since_Line) open.emplace_back(label, 0);
  if (bytes.empty()) return;
  const auto zero = std::find(bytes.begin(), bytes.end(), uint8_t{0});
  const uint32_t end = uint32_t((zero == bytes.end() ? bytes.end() - 1 : zero) - bytes.begin());
  auto& ends = ctx.sym.Cdata_String_Ends;
  for (auto& table : open) {
    const auto& label = table.first;
    uint32_t& start = table.second;
    const auto known = std::find_if(ends.begin(), ends.end(),
                                    [&](const auto& e) { return e.first == label; });
    if (known == ends.end()) ends.emplace_back(label, start + end);
    else known->second = start + end;
    start += uint32_t(bytes.size());
  }
  if (zero != bytes.end()) open.clear();
}

void step_word(Ctx& ctx, const std::string& word) {
  Emit_Incf_F(ctx, word);
  Emit_Skpnz(ctx);
  Emit_Incf_F(ctx, Byte_Part(word, 1));
}

}  // namespace

void Cdata_Statement_14(CompileContext& ctx) {
  ctx.scan.List_Item_Count = 0;
  while (cdata_item_14(ctx) && Next_Table_Item(ctx)) {
  }
}

void Cdata_Statement_16(CompileContext& ctx) {
  ctx.scan.List_Item_Count = 0;
  std::vector<uint8_t> buffer;
  while (true) {
    if (!cdata_item_16(ctx, buffer)) return;
    if (!Next_Table_Item(ctx)) break;
  }
  Warn_Odd_Table(ctx, buffer, "CDATA");
  Note_String_Ends(ctx, buffer);
  Emit_Db_Lines(ctx, buffer);
  ctx.emit.Open_Cdata_Lines = ctx.emit.Lines_Written;
}

void Ldata_Statement(CompileContext& ctx) {
  Emit_Line_Marker(ctx);
  ctx.scan.List_Item_Count = 0;
  std::vector<uint8_t> buffer;
  while (true) {
    if (!ldata_item(ctx, buffer)) return;
    if (!Next_Table_Item(ctx)) break;
  }
  if (!byte_addressed_tables(ctx)) return;
  Warn_Odd_Table(ctx, buffer, "LDATA");
  Emit_Db_Lines(ctx, buffer);
}

void Lread_Function(CompileContext& ctx, const Operand& dest) {
  if (Core_Target(ctx).lacks(LibraryPart::LongTableRead))
    return Report_Error(ctx, Error_Code::Not_On_12_Bit, "LREAD");
  const std::string address = lread_address(ctx);
  Emit_Line_Marker(ctx);
  const Operand word{Kind::WORD, address};
  ReachAddress reach;
  if (!Constant_Address_Reached(ctx, "LREAD")) return;
  if (Count_Expression_Operands(ctx) > 1) {
    reach = Expression_Reach(ctx);
    Compile_Expression(ctx, word);
  } else {
    Peek_Nonblank_Char(ctx);
    Peek_Word(ctx);
    if (ctx.scan.Current_Word.empty())
      return Report_Error(ctx, Error_Code::Missing, "LDATA LABEL");
    std::string text;
    const auto o = Read_Statement_Operand(ctx, text);
    if (!o) return;
    reach = Operand_Reach(*o);
    Load_Table_Address(ctx, *o, address);
  }
  // A byte of the destination per address.
  Check_Address_Reach(ctx, "LREAD", reach, std::max(dest.width(), 1));
  if (!byte_addressed_tables(ctx)) {
    ctx.requests.Need_READIT = 1;
    Read_Bytes_Into(ctx, dest, [&](int i) {
      if (i > 0) step_word(ctx, address);
      Emit_Call(ctx, "Read@dat");
    });
    return;
  }
  // c@read leaves the next byte in TABLAT and TBLPTR on it.
  ctx.requests.Need_CREAD = 1;
  const auto tablat_into = [&](const std::string& var) { Move_Byte_To_Byte(ctx, "TABLAT", var); };
  Emit_Call(ctx, "c@read");
  switch (dest.kind) {
    case Kind::BYTE: return Emit_Movwf(ctx, dest.name);
    case Kind::BIT: return Store_W_To_Bit(ctx, dest.name, dest.bit);
    case Kind::WORD:
    case Kind::WORD_ARRAY:
      Emit_Movwf(ctx, dest.name);
      return tablat_into(dest.byte(1));
    case Kind::DWORD:
    case Kind::FLOAT:
      Emit_Movwf(ctx, dest.name);
      tablat_into(dest.byte(1));
      step_word(ctx, address);
      Emit_Call(ctx, "c@read");
      Emit_Movwf(ctx, dest.byte(2));
      return tablat_into(dest.byte(3));
    default: return;  // W
  }
}

namespace {

// EDATA in the program text: the statement's bytes count where the
// assembler keeps it, and the build whose bytes reach past the EEPROM
// stops at its line. They are placed after the program, in one run from
// the EEPROM's address: on the 14-bit core no origin reaches the upper
// half of the EEPROM.
void place_in_program(CompileContext& ctx, std::vector<uint8_t> bytes) {
  auto& placed = ctx.lib.Eeprom_Data_Placed;
  placed.push_back(std::move(bytes));
  const std::string count = kEepromCountSymbol;
  // Symbol lines only: a program skip passes over them.
  const WrittenElsewhere away(ctx);
  Emit_Line_Marker(ctx);
  Emit_Asm_Line(ctx, Eeprom_Statement_Symbol(placed.size()) + " = 1");
  Emit_Asm_Line(ctx, count + " = " + count + " + " + std::to_string(placed.back().size()));
  Emit_Statement_Check(ctx, count + " > " + std::to_string(ctx.dev.Eeprom_Size),
                       Message::Edata_Holds_More_Bytes_Than_Eeprom);
}

}  // namespace

void Edata_Statement(CompileContext& ctx) {
  if (ctx.dev.Eeprom_Size == 0)
    return Report_Error(ctx, Message::No_Eeprom_Memory_Edata);
  auto& lib = ctx.lib;
  // Inside the assembler's loop too: it counts where the assembler places
  // it, and its line's label refuses it there.
  if (!Current_Branch_Path(ctx).empty() || ctx.branch.While_Depth > 0) lib.Eeprom_Data_In_Program = true;
  const bool in_program = lib.Eeprom_Data_In_Program;
  if (!in_program) lib.Eeprom_Data_Used = true;
  ctx.scan.List_Item_Count = 0;
  std::vector<uint8_t> placed;
  const auto append = [&](const std::vector<uint8_t>& bytes) {
    if (in_program) {
      placed.insert(placed.end(), bytes.begin(), bytes.end());
      return true;
    }
    for (uint8_t b : bytes) {
      if (lib.Eeprom_Data_Values.size() >= kMaxEepromBytes) {
        Report_Error(ctx, Message::Edata_Holds_More_260_Bytes);
        return false;
      }
      if (lib.Eeprom_Data_Values.size() >= size_t(ctx.dev.Eeprom_Size)) {
        Report_Error(ctx, Message::Edata_Holds_More_Bytes_Than_Eeprom);
        return false;
      }
      lib.Eeprom_Data_Values.push_back(b);
    }
    ctx.Eeprom_Data_Count = int32_t(lib.Eeprom_Data_Values.size());
    return true;
  };
  while (true) {
    const auto size = Read_Forced_Size(ctx, true, "EDATA");
    if (!size) return;
    std::vector<uint8_t> bytes;
    if (Peek_Nonblank_Char(ctx) == '"') {
      if (*size != ForcedSize::None)
        Report_Warning(ctx, Warning_Kind::Text, table_text::kStringNotSized);
      if (!Gather_String(ctx, bytes, "EDATA", true)) return;
    } else {
      const auto v = Read_Item_Value(ctx, true);
      if (!v) return;
      bytes = Sized_Bytes(*v, *size);
    }
    if (!append(bytes)) return;
    if (!Next_Table_Item(ctx)) break;
  }
  if (!Check_Statement_End(ctx) && in_program) place_in_program(ctx, std::move(placed));
}

void Emit_Eeprom_Data_After_Program(CompileContext& ctx) {
  const auto& lib = ctx.lib;
  if (!lib.Eeprom_Data_In_Program) return;
  std::vector<std::string> lines = {"\tOrg " + std::to_string(uint32_t(ctx.dev.Eeprom_Address))};
  const auto de = [&](auto value) { lines.push_back("\tDE " + std::to_string(uint32_t(value))); };
  for (uint32_t v : lib.Eeprom_Data_Values) de(v);
  for (size_t k = 0; k < lib.Eeprom_Data_Placed.size(); ++k) {
    lines.push_back("\tifdef " + Eeprom_Statement_Symbol(k + 1));
    for (uint8_t b : lib.Eeprom_Data_Placed[k]) de(b);
    lines.push_back("\tendif");
  }
  Append_After_Program(ctx, lines);
}

}  // namespace kestra

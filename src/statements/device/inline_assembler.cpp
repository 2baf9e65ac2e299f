// Assembler text in a BASIC program: "@" lines, ASM ... ENDASM blocks,
// #ERROR, the directives passed through to the assembler, and the operands
// of the in-line mnemonics.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "emit/bank_select.h"
#include "emit/calls_jumps_labels.h"
#include "front_end/number_literals.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "expression/expression.h"
#include "state/branch_state.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/included_arms.h"
#include "state/number_state.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/core/array_elements.h"
#include "statements/core/declarations.h"
#include "statements/device/device_statements.h"
#include "target/core_target.h"
#include "target/line_flow.h"
#include "emit/line_writer.h"

namespace kestra {

namespace {

// The character at `pos` as written; NUL past the statement's line.
char raw_at(CompileContext& ctx, uint32_t pos) {
  return pos < ctx.scan.Line_Length ? Raw_Char_At(ctx, pos) : '\0';
}

// Where a quote at `at` opens one of the assembler's quoted forms, given
// the text before it: a string, a character 'c', or a number or
// character of a radix letter (H'3F', D'9', B'101', O'7', A'c'). The
// position past its closing quote; 0 where it opens none (an apostrophe
// then opens a comment).
uint32_t past_assembler_quote(CompileContext& ctx, uint32_t at, const std::string& before) {
  const char quote = raw_at(ctx, at);
  auto closing = [&](uint32_t from) -> uint32_t {
    for (uint32_t i = from; i < ctx.scan.Line_Length; ++i) {
      const char c = raw_at(ctx, i);
      if (c == '\\') ++i;
      else if (c == quote) return i + 1;
    }
    return 0;
  };
  if (quote == '"') return closing(at + 1);
  const size_t n = before.size();
  auto word_char = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  const bool radix = n > 0 && std::string_view("HhDdBbOoAa").find(before[n - 1]) != std::string_view::npos &&
                     (n == 1 || !word_char(before[n - 2]));
  if (radix) return closing(at + 1);
  // 'c' or '\c' standing as an operand.
  if (n > 0 && word_char(before[n - 1])) return 0;
  const uint32_t close = raw_at(ctx, at + 1) == '\\' ? at + 3 : at + 2;
  if (raw_at(ctx, close) != '\'' || word_char(raw_at(ctx, close + 1))) return 0;
  return close + 1;
}

// The rest of the statement as written, up to ":", ";", an apostrophe or
// ELSE.
// With `assembler_quotes` (a directive whose text is the assembler's) its
// quoted forms are read whole, so only those outside them end it.
std::string rest_as_written(CompileContext& ctx, bool assembler_quotes) {
  auto& scan = ctx.scan;
  Peek_Nonblank_Char(ctx);
  std::string text;
  while (!At_Line_End(ctx)) {
    const char c = Raw_Char_At(ctx, scan.Line_Pos);
    if (assembler_quotes && (c == '"' || c == '\'')) {
      if (const uint32_t past = past_assembler_quote(ctx, scan.Line_Pos, text)) {
        while (scan.Line_Pos < past) {
          text += Raw_Char_At(ctx, scan.Line_Pos);
          Step_Over(ctx);
        }
        continue;
      }
    }
    if (Statement_Text_Ends_At(ctx, scan.Line_Pos)) break;
    text += c;
    Step_Over(ctx);
  }
  while (!text.empty() && Is_Blank(text.back())) text.pop_back();
  return text;
}

// The line written, empty after a refusal.
std::string text_directive(CompileContext& ctx, const std::string& head,
                           void (*before)(CompileContext&, std::string_view) = nullptr) {
  const std::string text = rest_as_written(ctx, true);
  if (text.empty()) {
    Report_Error_Code(ctx, Error_Code::Value_Missing);
    return "";
  }
  if (before) before(ctx, head + text);
  Emit_Asm_Line(ctx, head + text);
  // Conditional or repeated assembly: the code after it may follow other
  // code than the text before it.
  Forget_Code_Page(ctx);
  return head + text;
}

// What a #define of `name` would clash with: a name the compiler itself
// #defines for the assembler (a BIT variable, an alias, a constant), which
// the assembler refuses to define again, a label, whose uses the
// assembler would read as the define's text, or a variable of more than
// one byte or an array, whose other bytes keep names of their own that
// the define would not move, or one of those names (XWH), which BASIC's
// code keeps writing at the byte it names. Empty for none.
std::string name_defined_by_program(CompileContext& ctx, const std::string& name) {
  if (const auto v = Variable_Of_Byte_Name(ctx, name))
    return "byte of the " + std::string(v->kind == kind::WORD         ? "WORD variable"
                                        : v->kind == kind::DWORD      ? "DWORD variable"
                                        : v->kind == kind::WORD_ARRAY ? "WORD array"
                                                                      : "FLOAT variable") +
           " '" + v->name + "'";
  for (const Var_Record& r : ctx.sym.Var_Records) {
    if (r.Var_Name != name) continue;
    if (r.Var_Type == kind::BIT) return "BIT variable";
    if (r.Var_Kind == var_kind::CONSTANT) return "constant";
    if (r.Var_Kind == var_kind::ALIAS) return r.Var_Type == kind::LABEL ? "label" : "variable";
    switch (r.Var_Type) {
      case kind::WORD: return "WORD variable";
      case kind::DWORD: return "DWORD variable";
      case kind::FLOAT: return "FLOAT variable";
      case kind::BYTE_ARRAY: return "BYTE array";
      case kind::WORD_ARRAY: return "WORD array";
      default: return "";
    }
  }
  return Find_Label(ctx, false, name) == 1 ? "label" : "";
}

// The symbols a line of the program's own assembler text defines; a
// #define of a name the program's BASIC defines is refused at the line.
void note_program_symbols(CompileContext& ctx, const AsmLine& a) {
  for (const auto& s : a.symbols) {
    if (s.word == "#DEFINE" && ctx.drv.Compile_Pass >= 2)
      if (const std::string what = name_defined_by_program(ctx, s.name); !what.empty())
        Report_Error(ctx, Message::Define_Of_Program_Name, {s.name, what});
    Add_Program_Symbol(ctx, s.name, s.value, s.word);
  }
}

// The same for a directive without operands.
void bare_directive(CompileContext& ctx, const std::string& line) {
  Emit_Asm_Line(ctx, line);
  Forget_Code_Page(ctx);
}

// Where an "@" line's text ends: at a word ELSE after its first word (the
// assembler's own else stands first), outside its quoted forms and its
// comment; else at the end of the line.
uint32_t assembler_line_end(CompileContext& ctx) {
  const uint32_t length = ctx.scan.Line_Length;
  uint32_t p = ctx.scan.Line_Pos;
  while (p < length && Is_Blank(Char_At(ctx, p))) ++p;
  while (p < length && !Is_Blank(Char_At(ctx, p))) ++p;
  for (; p < length; ++p) {
    const char c = raw_at(ctx, p);
    if (c == ';') break;
    if (c == '"' || c == '\'') {
      std::string before;
      for (uint32_t i = ctx.scan.Line_Pos; i < p; ++i) before += raw_at(ctx, i);
      const uint32_t past = past_assembler_quote(ctx, p, before);
      if (past == 0) break;
      p = past - 1;
    } else if (Word_At(ctx, p, "ELSE")) {
      return p;
    }
  }
  return length;
}

// The start of an ASM (bank reset) or ASM- block.
void start_block(CompileContext& ctx, const std::string& word) {
  const bool reset = word == "ASM";
  if (ctx.diag.Source_Markers_On)
    Emit_Asm_Line(ctx, reset ? "; Start of Inline Code." : "; Start of Inline Code. No Bank Reset.");
  if (reset) Reset_Ram_Bank(ctx);
}

// Text after ASM on its line, an ELSE too, is refused there.
void refuse_text_after_asm(CompileContext& ctx) {
  auto& scan = ctx.scan;
  const char c = Peek_Nonblank_Char(ctx);
  std::string left;
  for (char d = c; !At_Line_End(ctx) && d != '\'' && d != ';'; d = Current_Char(ctx)) {
    left += d;
    Step_Over(ctx);
  }
  scan.Line_Pos = scan.Line_Length;
  if (!left.empty())
    Report_Error(ctx, left.size() > 2 ? Message::Unrecognised_Characters : Message::Unrecognised_Character,
                 {left});
}

void skip_to_statement_end(CompileContext& ctx) {
  while (!At_Line_End(ctx) && !Statement_Text_Ends_At(ctx, ctx.scan.Line_Pos)) Step_Over(ctx);
}

bool is_array(const Operand& o) { return o.kind == Kind::BYTE_ARRAY || o.kind == Kind::WORD_ARRAY; }

// A number of the operand read as the literal operand is: its value,
// nullopt after a refusal (`refusal` where it is no constant the compiler
// knows). The scanner is left on what ended it.
std::optional<int64_t> assembler_value(CompileContext& ctx, AssemblerRead read,
                                       Message refusal = Message::Offset_Must_Be_Constant) {
  const auto v = Evaluate_Assembler_Value(ctx, read, refusal);
  if (ctx.scan.Line_Pos > 0) --ctx.scan.Line_Pos;
  return v;
}

// The same, where the assembler may know what the compiler does not:
// nullopt after the reader's refusal, or `refusal`'s where a variable's or
// a label's address takes part (none: such a value is returned).
std::optional<AssemblerConstant> assembler_constant(CompileContext& ctx,
                                                    std::optional<Message> refusal) {
  const uint32_t errors = ctx.diag.Errors_Raised;
  const AssemblerConstant c = Evaluate_Assembler_Constant(ctx, AssemblerRead::Expression);
  if (ctx.scan.Line_Pos > 0) --ctx.scan.Line_Pos;
  if (ctx.diag.Errors_Raised != errors) return std::nullopt;
  if (!c.address || !refusal) return c;
  Report_Error(ctx, *refusal);
  return std::nullopt;
}

// An array as an instruction's register: with a constant index in brackets
// the element's own record (of a WORD element its low byte), without one
// the array's name as written. An index known only at run time names no
// register: refused, empty.
std::optional<std::string> array_register(CompileContext& ctx, const Operand& array,
                                          const std::string& word) {
  auto warn = [&] {
    Report_Warning(ctx, Warning_Kind::Text, "ARRAYS are not fully compatible with this mnemonic");
  };
  if (Peek_Nonblank_Char(ctx) != '[') {
    warn();
    return word;
  }
  Step_Over(ctx);
  // The index, a constant read as every number of the operand.
  const auto index = assembler_value(ctx, AssemblerRead::Expression, Message::Cannot_Use_Array_Position);
  if (!index) return std::nullopt;
  if (Peek_Nonblank_Char(ctx) != ']') {
    Report_Error_Code(ctx, Error_Code::Close_Square_Missing);
    return std::nullopt;
  }
  Step_Over(ctx);
  if (*index < 0 || *index >= array.bit) {
    Report_Error(ctx, Message::Index_Outside_Array,
                 {std::to_string(*index), word, std::to_string(array.bit ? array.bit - 1 : 0)});
    return std::nullopt;
  }
  const auto element = Constant_Element_Record(ctx, array, std::to_string(*index));
  if (element) warn();
  return element;
}

// An element's record with the part written right after its bracket
// (".HIGHBYTE", ".3"), looked up as a variable's name and part are.
std::optional<Operand> element_operand(CompileContext& ctx, const std::string& record) {
  std::string text = record;
  if (Current_Char(ctx) == '.') {
    Read_Operand_Word(ctx);
    text += ctx.scan.Current_Word;
  }
  const uint32_t errors = ctx.diag.Errors_Raised;
  const auto o = Lookup_Operand(ctx, true, text);
  if (ctx.diag.Errors_Raised != errors) return std::nullopt;
  return o;
}


// The address of a register read as a variable's byte (its own record, so
// a part's byte) or a number.
int64_t register_address(CompileContext& ctx, const Operand& o) {
  if (o.kind == Kind::CONSTANT) return int32_t(Decimal_Text_Value(o.name));
  return Variable_Address(ctx, o.name);
}

// The text written from `from` up to the scanner, blanks around it left out.
std::string written_between(const CompileContext& ctx, uint32_t from);

// What follows a register at `address` from a "+" or "-" on ("+ 4 << 1"),
// read with it as one expression: the address reached, `address` where
// nothing follows, nullopt after a refusal. In a register operand (its
// text from `from`) an expression the assembler groups otherwise than
// BASIC ("B1 + 4 & 3") is refused; a literal keeps BASIC's reading.
std::optional<int64_t> address_after(CompileContext& ctx, int64_t address,
                                     std::optional<uint32_t> from) {
  const char c = Peek_Nonblank_Char(ctx);
  if (c != '+' && c != '-') return address;
  const uint32_t errors = ctx.diag.Errors_Raised;
  const AssemblerConstant v = Evaluate_Assembler_After(ctx, address);
  if (ctx.scan.Line_Pos > 0) --ctx.scan.Line_Pos;
  if (ctx.diag.Errors_Raised != errors) return std::nullopt;
  if (!v.value || v.address) {
    Report_Error(ctx, Message::Offset_Must_Be_Constant);
    return std::nullopt;
  }
  if (from && v.regrouped) {
    Peek_Nonblank_Char(ctx);
    Report_Error(ctx, Message::Operand_Grouped_Otherwise, {written_between(ctx, *from)});
    return std::nullopt;
  }
  return *v.value;
}

// The register `o` (written from `from`) with what follows it: its name
// (or value) and the offset, and the address they reach for the bank. An
// address outside the data space is refused.
void add_offset(CompileContext& ctx, const Operand& o, MnemonicOperandText& out, uint32_t from) {
  const int64_t base = register_address(ctx, o);
  const auto address = address_after(ctx, base, from);
  if (!address) {
    out.reg.clear();
    return;
  }
  const int64_t n = *address - base;
  if (n == 0) return;
  if (*address < 0 || *address > int64_t(Core_Target(ctx).data_space_end)) {
    Report_Error(ctx, Message::Address_Out_Of_Range);
    out.reg.clear();
    return;
  }
  out.reg = std::to_string(*address);
  out.text = o.kind == Kind::CONSTANT
                 ? out.reg
                 : out.text + (n < 0 ? "-" : "+") + std::to_string(n < 0 ? -n : n);
}

bool float_operand(CompileContext& ctx, const Operand& o) {
  if (o.kind != Kind::FLOAT) return false;
  Report_Error(ctx, Message::Float_Type_Variables_Not_Compatible_Asm);
  return true;
}

bool register_kind(const Operand& o) {
  return o.kind == Kind::CONSTANT || o.kind == Kind::BYTE || o.kind == Kind::WORD;
}

// The text written from `from` up to the scanner, blanks around it left out.
std::string written_between(const CompileContext& ctx, uint32_t from) {
  std::string text;
  for (uint32_t i = from; i < ctx.scan.Line_Pos; ++i) text += Raw_Char_At(ctx, i);
  text.erase(0, text.find_first_not_of(" \t"));
  while (!text.empty() && Is_Blank(text.back())) text.pop_back();
  return text;
}

// The rest of the statement up to its end is passed over.
void end_literal(CompileContext& ctx) {
  skip_to_statement_end(ctx);
  Peek_Nonblank_Char(ctx);
}

// A register's word: a name (with its part or bit) or a number, ended by
// an operator, so that "W1-1" is W1 and its offset.
void read_register_word(CompileContext& ctx) {
  Read_Operand_Word(ctx);
  auto& word = ctx.scan.Current_Word;
  const size_t sign = word.find_first_of("-~", 1);
  if (sign == std::string::npos) return;
  ctx.scan.Line_Pos -= uint32_t(word.size() - sign);
  word.erase(sign);
}

// An array element, or a variable's part or bit, in a literal stands for
// its byte's address, as a variable there stands for its own: empty when
// the operand is neither.
std::optional<MnemonicOperandText> element_address(CompileContext& ctx) {
  // A sign, a number or a character constant names no array.
  if (!Is_Name_Start(Peek_Nonblank_Char(ctx))) return std::nullopt;
  const uint32_t from = ctx.scan.Line_Pos;
  read_register_word(ctx);
  const std::string word = ctx.scan.Current_Word;
  const auto o = word.empty() ? std::nullopt : Lookup_Operand(ctx, false, word);
  const bool element = o && is_array(*o) && Peek_Nonblank_Char(ctx) == '[';
  const bool part = o && word.find('.') != std::string::npos &&
                    (register_kind(*o) || o->kind == Kind::DWORD || o->kind == Kind::BIT);
  if (!element && !part) {
    ctx.scan.Line_Pos = from;
    return std::nullopt;
  }
  auto byte = o;
  if (element) {
    const auto record = array_register(ctx, *o, word);
    byte = record ? element_operand(ctx, *record) : std::nullopt;
  }
  if (!byte) {
    end_literal(ctx);
    return MnemonicOperandText{word, false, ""};
  }
  const auto address = address_after(ctx, register_address(ctx, *byte), std::nullopt);
  if (!address) return MnemonicOperandText{word, false, ""};
  // Only an offset may follow: anything else is refused, not dropped.
  Check_Statement_End(ctx);
  return MnemonicOperandText{std::to_string(*address), false, ""};
}

// A literal read whole: what follows it but the statement's end is refused.
MnemonicOperandText literal_operand(CompileContext& ctx) {
  if (auto element = element_address(ctx)) return *element;
  auto& scan = ctx.scan;
  if (Peek_Nonblank_Char(ctx) == '+') Step_Over(ctx);
  const std::string text = Evaluate_Assembler_Literal(ctx);
  if (scan.Line_Pos > 0) --scan.Line_Pos;
  Check_Statement_End(ctx);
  return {text, false, ""};
}

// A register operand's word read and looked up: a variable by its storage
// name, a number or constant by its value, an array element by its record,
// anything else as written. `reg` is empty after a refusal.
MnemonicOperandText register_word(CompileContext& ctx, std::optional<Operand>& found) {
  if (Assembler_Byte_Operator_Starts(ctx)) {
    // "LOW SR", "HIGH T + 1": the assembler's byte of what follows (a
    // variable's address among it), read whole.
    const auto c = assembler_constant(ctx, std::nullopt);
    if (!c) return {};
    if (!c->value) {
      Report_Error(ctx, Message::Offset_Must_Be_Constant);
      return {};
    }
    found = Operand{Kind::CONSTANT, std::to_string(*c->value)};
    return {found->name, false, found->name};
  }
  const uint32_t from = ctx.scan.Line_Pos;
  const bool number = Assembler_Number_Starts(ctx);
  if (!number) read_register_word(ctx);
  const std::string word = ctx.scan.Current_Word;
  if (number || Program_Symbol_Wins(ctx, word)) {
    // An address, by the literal operand's number forms, or a symbol of
    // the program's assembler text by its value.
    ctx.scan.Line_Pos = from;
    const auto v = assembler_value(ctx, AssemblerRead::Number);
    if (!v) return {};
    found = Operand{Kind::CONSTANT, std::to_string(*v)};
    MnemonicOperandText out{found->name, false, found->name};
    add_offset(ctx, *found, out, from);
    return out;
  }
  if (word.empty()) {
    Report_Error_Code(ctx, Error_Code::Value_Missing);
    return {};
  }
  found = Lookup_Operand(ctx, true, word);
  if (!found) return {word, false, word};
  if (found->kind == Kind::LABEL) {
    Report_Error(ctx, Message::Label_Not_Register, {word});
    return {word, false, ""};
  }
  if (is_array(*found)) {
    const auto element = array_register(ctx, *found, word);
    if (!element) return {word, false, ""};
    // Without an index, the array's name as written.
    if (*element != word) found = element_operand(ctx, *element);
    if (!found) return {word, false, ""};
  }
  if (float_operand(ctx, *found)) return {word, false, ""};
  const std::string text = register_kind(*found) ? found->name : word;
  MnemonicOperandText out{text, false, text};
  if (register_kind(*found) || is_array(*found) || found->kind == Kind::DWORD)
    add_offset(ctx, *found, out, from);
  return out;
}

MnemonicOperandText file_register_operand(CompileContext& ctx) {
  std::optional<Operand> o;
  auto out = register_word(ctx, o);
  if (o && o->kind == Kind::BIT) {
    Report_Error(ctx, Message::Bit_Type_Variables_Not_Compatible_Mnemonic);
    out.reg.clear();
  }
  return out;
}

// The bit after a register `reg` and its comma, as written for the
// assembler: a constant of the literal operand's forms, 0 to 7 (a number,
// a constant's name, a symbol of the program's own assembler text, with
// constants around them), or a bit name the device defines (C, Z, GIE
// ...) or the program's own assembler text gives with other values, as
// written. Empty after a refusal.
std::optional<std::string> bit_number(CompileContext& ctx, const std::string& reg) {
  const char c = Peek_Nonblank_Char(ctx);
  if (c == ',' || Is_Statement_End_Char(c) || At_Line_End(ctx)) {
    Report_Error_Code(ctx, Error_Code::Value_Missing);
    return std::nullopt;
  }
  if (Is_Name_Start(c) && !Assembler_Number_Starts(ctx) && !Assembler_Byte_Operator_Starts(ctx)) {
    const uint32_t from = ctx.scan.Line_Pos;
    read_register_word(ctx);
    const std::string name = ctx.scan.Current_Word;
    ctx.scan.Line_Pos = from;
    std::string probe = name;
    const auto v = Find_Variable(ctx, false, probe);
    if (v && v->kind != Kind::CONSTANT && !Program_Symbol_Wins(ctx, name)) {
      Report_Error(ctx, Message::Cannot_Assign_Variable_Bit);
      return std::nullopt;
    }
    if (!v && !Names_Program_Symbol(ctx, name) && !ctx.dev.Defines_Assembler_Name(name)) {
      Report_Error(ctx, Message::Bit_Name_Not_Defined, {name});
      return std::nullopt;
    }
  }
  const auto bit = assembler_constant(ctx, Message::Offset_Must_Be_Constant);
  if (!bit) return std::nullopt;
  if (!bit->value) return bit->text;
  // A byte's bits are 0 to 7, as for a variable's ".n".
  if (*bit->value > 7) {
    Report_Error(ctx, Message::Bit_Value_Too_Large_Variable, {reg});
    return std::nullopt;
  }
  if (*bit->value < 0) {
    Report_Error(ctx, Message::Bit_Number_Out_Range_0_7);
    return std::nullopt;
  }
  return std::to_string(*bit->value);
}

MnemonicOperandText register_bit_operand(CompileContext& ctx) {
  std::optional<Operand> o;
  const uint32_t from = ctx.scan.Line_Pos;
  auto out = register_word(ctx, o);
  const std::string word = written_between(ctx, from);
  if (out.reg.empty()) return out;
  if (o && o->kind == Kind::BIT) {
    Peek_Nonblank_Char(ctx);
    return {o->name + "," + std::to_string(o->bit), false, o->name};
  }
  if (!Expect_Comma(ctx)) return out;
  const auto bit = bit_number(ctx, word);
  if (!bit) return {out.text, false, ""};
  Peek_Nonblank_Char(ctx);
  return {out.text + "," + *bit, false, out.reg};
}

bool write_program_text(CompileContext& ctx, const std::string& text);

// "NAME:" where NAME is a macro: the assembler reads the name as the
// macro's use, and the colon as a character it refuses.
void refuse_label_named_as_macro(CompileContext& ctx, const std::string& text) {
  const std::string label = Read_Asm_Line(text, true).label;
  if (label.empty() || ctx.drv.Compile_Pass < 2) return;
  const size_t at = text.find_first_not_of(" \t") + label.size();
  if (at >= text.size() || text[at] != ':') return;
  if (Is_Macro_Name(ctx, label) || ctx.branch.Macros_Defined.contains(label))
    Report_Error(ctx, Message::Duplicate_Label_Macro_Name_Found, {label});
}

// An include line of the program's text whose file holds a line the
// compiler writes something beside (Included_File_Use): the file's lines
// go in its place, each a line of the program's own text, named by the
// file and its line. True where the line was such an include line, or was
// refused. One the assembler never reads (behind its file's guard) stays
// as it is.
bool write_included_file(CompileContext& ctx, const std::string& text) {
  if (Never_Kept(ctx)) return false;
  std::vector<std::string> lines;
  std::string path;
  const IncludedFileUse use = Included_File_Use(ctx, text, lines, path);
  if (use == IncludedFileUse::Not_Include || use == IncludedFileUse::As_Written) return false;
  if (use == IncludedFileUse::Missing) {
    // The assembler never opens an include line of a macro's body.
    if (ctx.emit.Macro_Body.open || ctx.branch.In_Macro_Body) return false;
    Report_Error(ctx, Message::Include_File_Not_Found, {Read_Program_Line(ctx, text).value});
    return true;
  }
  if (use == IncludedFileUse::Too_Deep) {
    Report_Error(ctx, Message::Included_File_Too_Deep,
                 {Read_Program_Line(ctx, text).value, std::to_string(kMaxIncludeDepth)});
    return true;
  }
  const uint32_t line_number = ctx.Current_Line_Number;
  const std::string file = std::exchange(ctx.Current_File_Name, std::filesystem::path(path).filename().string());
  const auto outer = ctx.emit.Included_Line;
  // No BASIC line's marker among them: it would carry their numbers.
  const bool marker = std::exchange(ctx.diag.Line_Marker_Pending, false);
  // What the files written in place define counts from the outermost on.
  if (ctx.emit.Included_Depth++ == 0) ctx.emit.Included_Names.Clear();
  for (size_t i = 0; i < lines.size(); ++i) {
    ctx.Current_Line_Number = uint32_t(i);
    ctx.emit.Included_Line = outer ? EmitterState::IncludedLine{path, i + 1, outer->source_line, outer->source_file}
                                   : EmitterState::IncludedLine{path, i + 1, line_number, file};
    Note_Included_Text_Line(ctx, lines[i]);
    if (Is_Org_Line(lines[i])) Emit_Program_Org(ctx, lines[i]);
    else write_program_text(ctx, lines[i]);
  }
  if (--ctx.emit.Included_Depth == 0) ctx.emit.Included_Names.Clear();
  ctx.diag.Line_Marker_Pending = marker;
  ctx.emit.Included_Line = outer;
  ctx.Current_File_Name = file;
  ctx.Current_Line_Number = line_number;
  Forget_Code_Page(ctx);
  return true;
}

// A line of the program's own assembler, written as it stands: a label it
// defines is a label of the program (an interrupt handler's start among
// them; the code after it assumes no bank that a jump there may not
// leave), a skip in it guards the next instruction from bank switches, and
// a configuration it gives is the program's. True where an interrupt
// handler starts at the line, before any code of its own.
bool write_program_text(CompileContext& ctx, const std::string& text) {
  if (write_included_file(ctx, text)) return false;
  refuse_label_named_as_macro(ctx, text);
  const AsmLine a = Read_Program_Line(ctx, text);
  Add_Asm_Label(ctx, a.label, a.label_placed);
  note_program_symbols(ctx, a);
  Follow_Program_Macro_Labels(ctx, text, a.label, a.word);
  const bool handler = Interrupt_Handler_Starts(ctx, a.label);
  if (!a.label.empty() && !handler) Ram_Bank_After_Label(ctx, false);
  Note_Program_End(ctx, text);
  // Before the line: what the text it brings gives is written where the
  // assembler reads that text's conditionals as they stand.
  Note_Program_Configuration(ctx, text);
  Refuse_Ifdef_Of_Name_Below(ctx, text);
  Emit_Program_Text(ctx, text);
  if (a.code && a.flow == Flow::Skip) Note_Program_Skip(ctx, a.reg);
  return handler && !a.code;
}

}  // namespace

std::optional<std::string> Read_Jump_Target(CompileContext& ctx, std::optional<Message> missing,
                                            TargetCheck check) {
  auto& scan = ctx.scan;
  const char c = Peek_Nonblank_Char(ctx);
  if (c == '(') {
    std::string text = rest_as_written(ctx, false);
    Peek_Nonblank_Char(ctx);
    return text;
  }
  std::string target;
  if (c == '$' && !std::isxdigit(static_cast<unsigned char>(Char_At(ctx, scan.Line_Pos + 1)))) {
    // "$", the instruction's own address ("$2A" is a number).
    Step_Over(ctx);
    target = "$";
  } else if (Assembler_Number_Starts(ctx)) {
    // An address, and its offset with it.
    const auto v = assembler_value(ctx, AssemblerRead::Expression, Message::Jump_Offset_Must_Be_Constant);
    if (!v) return std::nullopt;
    return std::to_string(*v);
  } else if (Is_Name_Start(c)) {
    read_register_word(ctx);
    target = scan.Current_Word;
    std::string probe = target;
    const auto v = Find_Variable(ctx, false, probe);
    if (v && v->kind != Kind::CONSTANT) {
      Report_Error(ctx, Message::Variable_Not_Label, {target});
      return std::nullopt;
    }
    // A symbol of the program's assembler text is an address it knows.
    if (check == TargetCheck::Defined && !Names_Program_Symbol(ctx, target) &&
        Find_Label(ctx, true, target) != 1 && ctx.drv.Compile_Pass >= 3)
      return std::nullopt;
  } else {
    if (missing) Report_Error(ctx, *missing);
    else Report_Error(ctx, Error_Code::Syntax, "");
    return std::nullopt;
  }
  // An offset: a constant, as the literal operand reads it; a "-" is read
  // as its sign.
  const char op = Peek_Nonblank_Char(ctx);
  if (op != '+' && op != '-') return target;
  if (op == '+') Step_Over(ctx);
  const auto n = assembler_constant(ctx, Message::Jump_Offset_Must_Be_Constant);
  if (!n) return std::nullopt;
  if (!n->value) return target + " + (" + n->text + ")";
  if (*n->value < 0) return target + " - " + std::to_string(-*n->value);
  return target + " + " + std::to_string(*n->value);
}

std::optional<bool> Read_Choice_Operand(CompileContext& ctx,
                                        std::initializer_list<std::string_view> zero,
                                        std::initializer_list<std::string_view> one,
                                        const std::function<void(const std::string&)>& refuse) {
  const char c = Peek_Nonblank_Char(ctx);
  if (c == ',' || Is_Statement_End_Char(c) || At_Line_End(ctx)) {
    Report_Error_Code(ctx, Error_Code::Value_Missing);
    return std::nullopt;
  }
  const uint32_t from = ctx.scan.Line_Pos;
  if (Is_Name_Start(c) && !Assembler_Number_Starts(ctx) && !Assembler_Byte_Operator_Starts(ctx)) {
    Read_Word(ctx);
    const std::string word = ctx.scan.Current_Word;
    auto among = [&](std::initializer_list<std::string_view> words) {
      return std::find(words.begin(), words.end(), word) != words.end();
    };
    if (among(zero)) return false;
    if (among(one)) return true;
    // A name that stands for no value.
    std::string probe = word;
    if (!Find_Variable(ctx, false, probe) && !Names_Program_Symbol(ctx, word) &&
        !ctx.dev.Defines_Assembler_Name(word)) {
      refuse(word);
      return std::nullopt;
    }
    ctx.scan.Line_Pos = from;
  }
  const auto v = assembler_constant(ctx, std::nullopt);
  if (!v) return std::nullopt;
  if (!v->address && (v->value == 0 || v->value == 1)) return v->value == 1;
  Peek_Nonblank_Char(ctx);
  refuse(written_between(ctx, from));
  return std::nullopt;
}

MnemonicOperandText Check_Mnemonic_Operand(CompileContext& ctx, MnemonicOperand mode) {
  if (mode == MnemonicOperand::Port && Peek_Nonblank_Char(ctx) == '(') {
    // "(6)", "(PORTB)": a number, a register standing for its address.
    const auto c = assembler_constant(ctx, std::nullopt);
    if (!c) return {};
    if (!c->value) {
      Report_Error(ctx, Message::Offset_Must_Be_Constant);
      return {};
    }
    Check_Statement_End(ctx);
    const std::string address = std::to_string(*c->value);
    return {address, false, address};
  }
  // "(": the rest of the statement is the operand, as written.
  if (mode != MnemonicOperand::RegisterBit && Peek_Nonblank_Char(ctx) == '(') {
    MnemonicOperandText out{rest_as_written(ctx, false), true, ""};
    Peek_Nonblank_Char(ctx);
    return out;
  }
  switch (mode) {
    case MnemonicOperand::Literal: return literal_operand(ctx);
    case MnemonicOperand::FileRegister:
    case MnemonicOperand::Port: return file_register_operand(ctx);
    case MnemonicOperand::RegisterBit: return register_bit_operand(ctx);
  }
  return {};
}

void Asm_Line_Statement(CompileContext& ctx) {
  auto& scan = ctx.scan;
  std::string text = ctx.line.Line_Text_Verbatim;
  if (!text.empty() && text[0] == '@') {
    // Out of the first column, where the assembler takes labels.
    text[0] = ' ';
  } else {
    // After a label or another statement: the text from the "@" on.
    text = " " + scan.Source_Line_Raw.substr(std::min<size_t>(scan.Line_Pos, scan.Source_Line_Raw.size()));
  }
  // The ELSE of a one-line IF ends it.
  const uint32_t end = assembler_line_end(ctx);
  if (end < scan.Line_Length) {
    text.resize(std::min<size_t>(text.size(), 1 + end - scan.Line_Pos));
    while (!text.empty() && Is_Blank(text.back())) text.pop_back();
  }
  // A label first, or the name of "name equ ..." (set, "=", "+=", "++",
  // macro): in the first column, the only place gpasm takes one.
  const AsmLine a = Read_Program_Line(ctx, text);
  if (!a.label.empty() || a.defines_first) text.erase(0, text.find_first_not_of(" \t"));
  if (Is_Org_Line(text)) Emit_Program_Org(ctx, text);
  else write_program_text(ctx, text);
  Forget_Code_Page(ctx);
  scan.Line_Pos = end;
}

void Asm_Block_Statement(CompileContext& ctx) {
  auto& drv = ctx.drv;
  auto& scan = ctx.scan;
  const bool markers = ctx.diag.Source_Markers_On;
  std::string word;
  // A handler's label with no code after it in the block: the handler's
  // first statement follows ENDASM, and nothing may go before it.
  bool handler_waits = false;
  // The block starts on the line after its word, wherever that stands
  // (after a ':', THEN or a label): only a comment may follow it there.
  // The statement word stops before the "-" of ASM-.
  const bool no_reset = Current_Char(ctx) == '-';
  if (no_reset) Step_Over(ctx);
  start_block(ctx, no_reset ? "ASM-" : "ASM");
  refuse_text_after_asm(ctx);
  while (++drv.Current_Line_Index < drv.Program_Line_Count &&
         drv.Current_Line_Index < drv.Line_Index_Limit && word != "ENDASM" && word != "ENDASM-") {
    if (Read_Source_Line(ctx)) {
      scan.Line_Pos = 0;
      Read_Word(ctx);
      word = scan.Current_Word;
      if (word == "ASM" || word == "ASM-") {
        start_block(ctx, word);
      } else if (word == "ENDASM") {
        if (!handler_waits) Reset_Ram_Bank(ctx);
        if (markers) Emit_Asm_Line(ctx, "; End of Inline Code.");
      } else if (word == "ENDASM-") {
        if (markers) Emit_Asm_Line(ctx, "; End of Inline Code. No Bank Reset.");
      } else if (Is_Org_Line(ctx.line.Line_Text_Verbatim)) {
        // Named at its own line.
        ctx.diag.Line_Marker_Pending = true;
        Emit_Program_Org(ctx, ctx.line.Line_Text_Verbatim);
      } else {
        const std::string& text = ctx.line.Line_Text_Verbatim;
        if (write_program_text(ctx, text)) handler_waits = true;
        else if (Read_Program_Line(ctx, text).code) handler_waits = false;
      }
    }
  }
  --drv.Current_Line_Index;
  if (scan.Line_Pos > scan.Line_Length) scan.Line_Pos = scan.Line_Length;
  Forget_Code_Page(ctx);
}

void Error_Directive(CompileContext& ctx) {
  auto& scan = ctx.scan;
  if (Peek_Nonblank_Char(ctx) != '"') return Report_Error(ctx, Message::Missing_Quotes);
  Step_Over(ctx);
  std::string text;
  while (!At_Line_End(ctx) && Raw_Char_At(ctx, scan.Line_Pos) != '"') {
    text += Raw_Char_At(ctx, scan.Line_Pos);
    Step_Over(ctx);
  }
  Step_Over(ctx);
  Emit_Asm_Line(ctx, "\tError \"Line[" + std::to_string(ctx.Current_Line_Number + 1) + "] " +
                         text + "\"");
}

void Asm_Include_Directive(CompileContext& ctx) {
  const uint32_t from = ctx.scan.Line_Pos;
  const std::string text = rest_as_written(ctx, true);
  if (!text.empty() && write_included_file(ctx, "\t#Include " + text)) return;
  ctx.scan.Line_Pos = from;
  // A macro the file defines is noted before the line, as an "@" line's.
  text_directive(ctx, "\t#Include ", Note_Program_Configuration);
}
namespace {

// #IF, #IFDEF, #IFNDEF: one left open is refused at its line at the pass's
// end (Refuse_Open_Conditionals).
void basic_opening(CompileContext& ctx, const std::string& head) {
  const size_t depth = ctx.branch.Path.size();
  text_directive(ctx, head, Refuse_Ifdef_Of_Name_Below);
  if (ctx.branch.Path.size() > depth) Note_Basic_Opening(ctx, ctx.Statement_Word);
}

// #ELSE and #ENDIF close what a conditional of any spelling opened.
bool refused_without_opening(CompileContext& ctx) {
  if (!ctx.branch.Path.empty()) return false;
  Report_Error(ctx, Message::Conditional_Without_If, {ctx.Statement_Word});
  return true;
}

}  // namespace

void Asm_If_Directive(CompileContext& ctx) { basic_opening(ctx, "\tif "); }
void Asm_Else_Directive(CompileContext& ctx) {
  if (refused_without_opening(ctx)) return;
  if (ctx.branch.Path.back().arm > 0) return Report_Error(ctx, Message::Conditional_Second_Else);
  bare_directive(ctx, "\telse");
}
void Asm_Endif_Directive(CompileContext& ctx) {
  if (!refused_without_opening(ctx)) bare_directive(ctx, "\tendif");
}
void Asm_While_Directive(CompileContext& ctx) { text_directive(ctx, "\twhile "); }
void Asm_Endw_Directive(CompileContext& ctx) { bare_directive(ctx, "\tendw"); }
void Asm_Ifdef_Directive(CompileContext& ctx) { basic_opening(ctx, "\tifdef "); }
void Asm_Ifndef_Directive(CompileContext& ctx) { basic_opening(ctx, "\tifndef "); }
void Asm_Define_Directive(CompileContext& ctx) {
  note_program_symbols(ctx, Read_Program_Line(ctx, text_directive(ctx, "\t#define ")));
}
void Asm_Undefine_Directive(CompileContext& ctx) {
  note_program_symbols(ctx, Read_Program_Line(ctx, text_directive(ctx, "\t#undefine ")));
}

}  // namespace kestra

// The statement reader: the word that selects a statement, with the label
// definitions, macro definitions, comments and "@" lines met on the way.
#include <array>
#include <string_view>
#include <utility>

#include "state/context.h"
#include "state/emitter_state.h"
#include "front_end/scanner.h"
#include "state/diagnostics.h"
#include "state/compile_state.h"
#include "state/device.h"
#include "state/source_state.h"
#include "state/keyword_table.h"
#include "driver/line_reader.h"
#include "state/symbol_tables.h"
#include "emit/bank_select.h"
#include "statements/device/device_statements.h"
#include "emit/line_writer.h"

namespace kestra {

namespace {

// Words that stand alone and are never taken as a label or macro name, so
// they may be followed directly by ":" and a further statement.
constexpr std::array<std::string_view, 35> kStandaloneWords = {
    "#ENDIF", "#ELSE", "ENDM",   "EXITM",   "CLS",  "NOP",   "ENDIF", "END",   "ELSE",
    "NEXT",   "WEND",  "REPEAT", "SLEEP",   "CLRWDT", "RETURN", "RET", "RESTORE", "STOP",
    "SKPZ",   "SKPNZ", "SKPC",   "SKPNC",   "SKPDC", "SKPNDC", "SKIP", "CLRC",  "SETC",
    "CLRZ",   "SETZ",  "CLRDC",  "SETDC",   "RESET", "PUSH",  "POP",   "DAW"};

bool is_standalone(const std::string& w) {
  for (auto s : kStandaloneWords)
    if (w == s) return true;
  return false;
}

// The word at Line_Pos into Statement_Word: word characters, "." and "#".
// A comment where the word would start is the statement REM (true).
bool read_word(CompileContext& ctx) {
  auto& s = ctx.scan;
  char c = Current_Char(ctx);
  if (c == '\'' || c == ';') {
    ctx.Statement_Word = "REM";
    return true;
  }
  for (; s.Line_Pos < s.Line_Length; ++s.Line_Pos) {
    c = Char_At(ctx, s.Line_Pos);
    if (!Is_Word_Char(c) && c != '.' && c != '#') break;
    ctx.Statement_Word += c;
  }
  return false;
}

// Labels that write no bank reset after them: data tables (CDATA, LDATA)
// and a label followed by "-" (stepped onto here).
bool label_gets_bank_reset(CompileContext& ctx) {
  auto& s = ctx.scan;
  const uint32_t pos = s.Line_Pos;
  Step_Over(ctx);
  Peek_Word(ctx);
  s.Line_Pos = pos;
  if (s.Current_Word == "CDATA" || s.Current_Word == "LDATA") return false;
  if (Char_At(ctx, pos + 1) == '-') {
    Step_Over(ctx);
    return false;
  }
  return true;
}

void define_label(CompileContext& ctx) {
  const std::string label = ctx.Statement_Word;
  // The declared device's names are known from pass 2; pass 1 still runs
  // on the default device.
  if (Is_Reserved_Word(label) || Assembler_Owns_Name(ctx, label, ctx.drv.Compile_Pass >= 2)) {
    Report_Error(ctx, Error_Code::Protected_Keyword, label);
    return;
  }
  if (const char c = Character_Assembler_Refuses(label); c && !Is_Number_Start(label[0])) {
    Report_Error(ctx, Message::Labels_Cannot_Contain_Character, {std::string(1, c)});
    return;
  }
  // The assembler reads a macro's name in the first column as its use.
  if (ctx.drv.Compile_Pass >= 2 && Is_Macro_Name(ctx, label))
    Report_Error(ctx, Message::Duplicate_Label_Macro_Name_Found, {label});
  const bool bank_reset = label_gets_bank_reset(ctx);
  // Labels on lines of their own before a table all name it.
  auto labels = std::move(ctx.emit.Labels_Since_Line);
  const bool handler = Interrupt_Handler_Starts(ctx, label);
  Emit_Asm_Line(ctx, label);
  labels.push_back(label);
  ctx.emit.Labels_Since_Line = std::move(labels);
  if (!handler) Ram_Bank_After_Label(ctx, bank_reset);
  ctx.line.Label_On_Line = true;
  Add_Label_Name(ctx, label);
  Record_Flow_Event(ctx, FlowMark::Label, label);
  if (Is_Number_Start(label[0])) {
    Report_Error(ctx, Message::Labels_Cannot_Start_Numeric_Value);
    Step_Over(ctx);
    return;
  }
  // The statement after the label is taken as it stands.
  ctx.Statement_Word.clear();
  Step_Over(ctx);
  if (Peek_Nonblank_Char(ctx) == '@') {
    ctx.Statement_Word = "S_ASM";
    Step_Over(ctx);
    return;
  }
  read_word(ctx);
  if (ctx.Statement_Word.empty()) ctx.line.Label_Only_Line = true;
}

}  // namespace

void Read_Statement_Word(CompileContext& ctx, uint32_t pos) {
  auto& s = ctx.scan;
  s.Line_Pos = pos < s.Line_Length ? pos : s.Line_Length;
  ctx.Statement_Word.clear();
  s.Current_Word.clear();
  ctx.line.Label_On_Line = false;

  if (Current_Char(ctx) == '@') {
    ctx.Statement_Word = "S_ASM";
    Step_Over(ctx);
    return;
  }
  if (read_word(ctx) || is_standalone(ctx.Statement_Word)) return;

  Peek_Word(ctx);
  if (s.Current_Word == "MACRO") {
    if (Is_Reserved_Word(ctx.Statement_Word))
      Report_Error(ctx, Error_Code::Protected_Keyword, ctx.Statement_Word);
    else
      Add_Macro_Name(ctx, ctx.Statement_Word);
    return;
  }
  if (Current_Char(ctx) == ':' && !ctx.Statement_Word.empty()) define_label(ctx);
}

}  // namespace kestra

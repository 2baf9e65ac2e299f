// The line loop. Block statements compile their bodies by calling
// Compile_Lines again, which returns at the block's terminator, so nesting
// is recursion and Current_Line_Index is shared by all levels.
#include "state/context.h"
#include "front_end/scanner.h"
#include "state/compile_state.h"
#include "state/diagnostics.h"
#include "state/keyword_table.h"
#include "state/source_state.h"
#include "state/ui_state.h"
#include "driver/include_expansion.h"
#include "driver/line_reader.h"
#include "driver/compiler_names.h"
#include "driver/passes.h"
#include "expression/expression.h"
#include "emit/line_writer.h"
#include "statements/core/settings_statements.h"

namespace kestra {

namespace {

// Block statements live below the driver and reach the loops through these.
void offer_loops(CompileContext& ctx) {
  ctx.line.Compile_Lines = &Compile_Lines;
  ctx.line.Compile_Statements = &Compile_Statements;
  ctx.line.Assembler_Text_Value = &Assembler_Text_Value;
  ctx.line.Read_Assembler_Include = &Read_Assembler_Include;
  ctx.line.Assembler_Include_Found = &Assembler_Include_Found;
  ctx.line.Compiler_May_Name = &Compiler_May_Name;
}

// The ELSE of a one-line IF needs no ':' before it: the scan is left on it.
bool at_else(CompileContext& ctx) {
  Peek_Nonblank_Char(ctx);
  return Else_At(ctx, ctx.scan.Line_Pos);
}

}  // namespace

int Compile_Lines(CompileContext& ctx) {
  auto& drv = ctx.drv;
  offer_loops(ctx);
  drv.Misplaced_Terminator = false;
  ctx.ui->set_gauge_max(drv.Program_Line_Count);
  do {
    if (Read_Source_Line(ctx)) {
      ctx.diag.Line_Marker_Pending = true;
      ctx.scan.Line_Pos = 0;
      ctx.Statement_Word.clear();
      Compile_Statements(ctx);
      // The caller reads the terminator's line and word.
      if (drv.Compile_Pass >= 2 && Is_Block_Terminator(ctx.Statement_Word)) break;
    }
    ++drv.Current_Line_Index;
    if (drv.Compile_Pass >= 3) {
      ctx.ui->set_gauge_progress(drv.Current_Line_Index);
      Process_Messages(ctx);  // where Cancel takes effect
    }
  } while (drv.Current_Line_Index < drv.Program_Line_Count &&
           drv.Current_Line_Index < drv.Line_Index_Limit);
  if (drv.Compile_Pass == 3 && drv.Current_Line_Index < drv.Program_Line_Count &&
      Is_Block_Terminator(ctx.Statement_Word)) {
    drv.Misplaced_Terminator = true;
    return 0;
  }
  return 1;
}

namespace {

// The scan past the word THEN of an IF's condition; false (the scan where
// it was) when the statement has none.
bool past_then(CompileContext& ctx) {
  auto& s = ctx.scan;
  bool quoted = false;
  for (uint32_t p = s.Line_Pos; p < s.Line_Length; ++p) {
    const char c = Char_At(ctx, p);
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (Is_Statement_End_Char(c)) break;
    if (Word_At(ctx, p, "THEN")) {
      s.Line_Pos = p + 4;
      return true;
    }
  }
  return false;
}

// Pass 1 runs only the statements it collects from and steps over the
// others' text, so that it reaches every statement of the line, those
// after THEN and ELSE too. True when the next statement starts at the scan.
bool pass_over_in_pass_1(CompileContext& ctx) {
  const std::string& w = ctx.Statement_Word;
  if (w == "ELSE" || (w == "IF" && past_then(ctx))) {
    Peek_Nonblank_Char(ctx);
    return true;
  }
  Skip_Statement(ctx);
  return false;
}

// A statement that starts with a character that starts no word, label or
// comment: punctuation, a control byte, a byte above 127.
void refuse_statement_start(CompileContext& ctx) {
  const auto c = static_cast<unsigned char>(Current_Char(ctx));
  const std::string shown = c > ' ' && c < 127 ? "'" + std::string(1, char(c)) + "'"
                                               : "code " + std::to_string(c);
  Report_Error(ctx, Message::Character_Cannot_Start_Statement, {shown});
}

}  // namespace

void Compile_Statements(CompileContext& ctx) {
  auto& s = ctx.scan;
  offer_loops(ctx);
  ctx.diag.Line_Error_Reported = false;
  if (ctx.line.Nul_In_Line) return Report_Error(ctx, Message::Nul_Character_Line);
  do {
    ctx.line.Label_Only_Line = false;
    // Every statement's lists count from 0, whether or not its generator resets.
    s.List_Item_Count = 0;
    Read_Statement_Word(ctx, s.Line_Pos);
    if (ctx.Statement_Word.empty() && !At_Line_End(ctx)) return refuse_statement_start(ctx);
    if (!ctx.line.Label_Only_Line) {
      Begin_Skipped_Statement(ctx);
      if (ctx.line.Statement_Dispatcher) ctx.line.Statement_Dispatcher(ctx);
      else Dispatch_Statement(ctx);
      End_Skipped_Statement(ctx);
      // A block that compiled the rest of its line leaves no word; an ELSE
      // after its end word is the enclosing one-line IF's.
      if (ctx.Statement_Word.empty() && !at_else(ctx)) return;
      if (ctx.drv.Compile_Pass == 1) {
        if (pass_over_in_pass_1(ctx)) continue;
      } else {
        if (Is_Block_Terminator(ctx.Statement_Word)) return;
        // Each statement reads its own operands: text it left before the
        // next ':' or comment is refused at its line.
        Check_Statement_End(ctx);
      }
    }
    if (at_else(ctx)) continue;
    char c = s.Line_Pos < s.Line_Length ? At_Statement_Separator(ctx) : '\0';
    if (s.Line_Pos < s.Line_Length && c == ':') {
      ++s.Line_Pos;
      Peek_Nonblank_Char(ctx);
    }
    // A single character left cannot hold a statement.
  } while (uint64_t(s.Line_Pos) + 1 < s.Line_Length);
}

char At_Statement_Separator(CompileContext& ctx) {
  auto& s = ctx.scan;
  while (s.Line_Pos < s.Line_Length && Is_Blank(Char_At(ctx, s.Line_Pos))) ++s.Line_Pos;
  if (Char_At(ctx, s.Line_Pos) == ':') return ':';
  s.Line_Pos = s.Line_Length;
  return '\0';
}

}  // namespace kestra

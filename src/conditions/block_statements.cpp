// IF/THEN/ELSE/ENDIF (block and one-line forms), WHILE/WEND and
// REPEAT/UNTIL. Each makes its labels ("bc@ll" + Label_Counter), has its
// condition jump to one of them and compiles its body through the driver's
// loops, which return at the word that ends the block; blocks nest by
// recursion. Labels live in locals, so an inner block makes, places and
// forgets its own before the outer one goes on.
//
//   IF c THEN ... ENDIF               cond to false; THEN part; false
//   IF c THEN ... ELSE ... ENDIF      cond to false; THEN part; jump end; false;
//                                     ELSE part; end
//   IF c THEN label                   cond to false; jump label; false
//   WHILE c ... WEND                  start; cond to exit; body; jump start; exit
//   REPEAT ... UNTIL c                start; body; cond (true) to exit; jump start;
//                                     exit
#include "conditions/conditions.h"

#include "conditions/condition_parser.h"
#include "emit/calls_jumps_labels.h"
#include "emit/line_writer.h"
#include "front_end/scanner.h"
#include "expression/operator_dispatch.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "state/source_state.h"
#include "state/branch_state.h"
#include "state/symbol_tables.h"

namespace kestra {

namespace {

bool is_comment(char c) { return c == '\'' || c == ';'; }

// Nothing but a comment is left on the line (the scan stays on it).
bool line_ends_here(CompileContext& ctx) {
  const char c = Peek_Nonblank_Char(ctx);
  return At_Line_End(ctx) || is_comment(c);
}

std::string new_block_label(CompileContext& ctx) {
  return "bc@ll" + std::to_string(ctx.counters.Label_Counter++);
}

// The driver's loops, which it hands over when it runs.
void compile_lines(CompileContext& ctx) {
  if (ctx.line.Compile_Lines) ctx.line.Compile_Lines(ctx);
  else Report_Internal_Error(ctx, "no line loop for a block body");
}

void compile_statements(CompileContext& ctx) {
  if (ctx.line.Compile_Statements) ctx.line.Compile_Statements(ctx);
  else Report_Internal_Error(ctx, "no statement loop for a block body");
}

// The body on the following lines, up to the word that ends it.
void compile_body_lines(CompileContext& ctx) {
  ++ctx.drv.Current_Line_Index;
  ctx.Statement_Word.clear();
  compile_lines(ctx);
}

// The statements from the scan position (a ':' before them is stepped
// over) to the end of the line or the word that ends the block.
void compile_rest_of_line(CompileContext& ctx) {
  if (Peek_Nonblank_Char(ctx) == ':' && !At_Line_End(ctx)) {
    Step_Over(ctx);
    Peek_Nonblank_Char(ctx);
  }
  ctx.Statement_Word.clear();
  if (!At_Line_End(ctx)) compile_statements(ctx);
}

// Where a block statement stands: its errors name its own line, also after
// an inner block has compiled a condition of its own. Its word and the
// conditional-assembly arm it lies in, which its ELSE and end must share.
struct Block_Line {
  uint32_t number;
  std::string file;
  const char* word;
  BranchPath arm;
};

Block_Line block_line(CompileContext& ctx, uint32_t number, const std::string& file,
                      const char* word) {
  return {number, file, word, Current_Branch_Path(ctx)};
}

// True when the body ended at the expected word (refused at its line where
// it lies in another arm than the block's head); otherwise the block's own
// error, and the word is dropped so that no enclosing block takes it.
bool match_block_end(CompileContext& ctx, const Block_Line& at, const std::string& word,
                     const char* message) {
  if (ctx.Statement_Word == word) {
    Refuse_Block_End_In_Other_Arm(ctx, at.arm, at.word, word);
    return true;
  }
  ctx.cond.Cond_Line_Number = at.number;
  ctx.cond.Cond_File_Name = at.file;
  Report_Condition_Error(ctx, message);
  return false;
}

// After its end word a block's line goes on: statements after a ':' follow
// the block (and may end an enclosing one); anything else is an error.
void finish_block(CompileContext& ctx, bool ended) {
  ctx.Statement_Word.clear();
  if (!ended || line_ends_here(ctx)) return;
  if (Current_Char(ctx) != ':') {
    Check_Statement_End(ctx);
    return;
  }
  compile_rest_of_line(ctx);
  if (!Is_Block_Terminator(ctx.Statement_Word)) ctx.Statement_Word.clear();
}

// The code a block's end word writes (ELSE's jump, UNTIL's test), right
// after a skip of the program's own: the skip passes over it as over a
// statement, which the word names.
class End_Word_Code {
 public:
  explicit End_Word_Code(CompileContext& ctx) : ctx_(ctx) { Begin_Skipped_Statement(ctx); }
  ~End_Word_Code() { End_Skipped_Statement(ctx_); }
  End_Word_Code(const End_Word_Code&) = delete;
  End_Word_Code& operator=(const End_Word_Code&) = delete;

 private:
  CompileContext& ctx_;
};

// ELSE's jump to the block's end, and the label of the ELSE part.
void else_jump(CompileContext& ctx, const std::string& false_label, const std::string& end_label) {
  const End_Word_Code code(ctx);
  Emit_Jump(ctx, end_label);
  Place_Label(ctx, false_label);
}

// The ELSE of a block IF: the ELSE part, on the ELSE line and the lines
// after it. Leaves the word that ended it.
void else_part(CompileContext& ctx, const std::string& false_label, const std::string& end_label) {
  else_jump(ctx, false_label, end_label);
  ctx.Statement_Word.clear();
  if (line_ends_here(ctx)) {
    Emit_Line_Marker(ctx);
    compile_body_lines(ctx);
    return;
  }
  Emit_Line_Marker(ctx);
  compile_rest_of_line(ctx);
  // A block end on the ELSE line ends the ELSE part there.
  if (Is_Block_Terminator(ctx.Statement_Word)) return;
  compile_body_lines(ctx);
}

void block_if(CompileContext& ctx, const Block_Line& at, const std::string& false_label) {
  compile_body_lines(ctx);
  std::string end_label;
  if (ctx.Statement_Word == "ELSE") {
    Refuse_Block_End_In_Other_Arm(ctx, at.arm, at.word, "ELSE");
    end_label = new_block_label(ctx);
    else_part(ctx, false_label, end_label);
  }
  Emit_Line_Marker(ctx);
  Place_Label(ctx, end_label.empty() ? false_label : end_label);
  finish_block(ctx, match_block_end(ctx, at, "ENDIF", "IF without corresponding ENDIF"));
}

void one_line_if(CompileContext& ctx, const std::string& false_label) {
  auto& scan = ctx.scan;
  Peek_Word(ctx);
  if (scan.Current_Word.empty()) {
    ctx.Statement_Word.clear();
    Report_Error(ctx, Message::Command_Assignment_Required_After_Then_Directive);
    return;
  }
  // THEN followed by a label jumps there; a name with ':' right after it
  // defines a label at the start of the THEN part.
  if (Find_Label(ctx, false, scan.Current_Word) >= 0) {
    const uint32_t pos = scan.Line_Pos;
    if (Read_Word(ctx) == ':') scan.Line_Pos = pos;
    else Emit_Jump(ctx, scan.Current_Word);
  }
  ctx.Statement_Word.clear();
  if (!line_ends_here(ctx)) compile_rest_of_line(ctx);
  std::string end_label;
  if (ctx.Statement_Word == "ELSE") {
    end_label = new_block_label(ctx);
    else_jump(ctx, false_label, end_label);
    compile_rest_of_line(ctx);
  }
  // The label is placed wherever the statements stopped: at the end of the
  // line, at ENDIF, or at the end word of an enclosing block (NEXT, WEND,
  // UNTIL), which stays for that block.
  Emit_Line_Marker(ctx);
  Place_Label(ctx, end_label.empty() ? false_label : end_label);
  if (ctx.Statement_Word == "ENDIF") finish_block(ctx, true);
  else if (!Is_Block_Terminator(ctx.Statement_Word)) ctx.Statement_Word.clear();
}

}  // namespace

void If_Statement(CompileContext& ctx, uint32_t line_number, const std::string& file_name) {
  Start_Condition(ctx, line_number, file_name, false);
  const std::string false_label = new_block_label(ctx);
  Compile_Condition(ctx, false_label);
  if (ctx.cond.Cond_Token != "THEN") {
    ctx.Statement_Word.clear();
    Report_Condition_Error(ctx, "'THEN' directive missing");
    return;
  }
  ctx.scan.Line_Pos = ctx.cond.Cond_Token_Start + 4;
  if (line_ends_here(ctx)) block_if(ctx, block_line(ctx, line_number, file_name, "IF"), false_label);
  else one_line_if(ctx, false_label);
}

void While_Statement(CompileContext& ctx, uint32_t line_number, const std::string& file_name) {
  const Block_Line at = block_line(ctx, line_number, file_name, "WHILE");
  Start_Condition(ctx, line_number, file_name, false);
  const std::string start_label = new_block_label(ctx);
  const std::string exit_label = new_block_label(ctx);
  Place_Label(ctx, start_label);
  Compile_Condition(ctx, exit_label);
  // The body follows the token that ended the condition: the next lines,
  // or the rest of this one after a ':'.
  ctx.scan.Line_Pos = ctx.cond.Cond_Token_Start;
  const bool block = line_ends_here(ctx);
  if (block) compile_body_lines(ctx);
  else compile_rest_of_line(ctx);
  const bool ended =
      match_block_end(ctx, at, "WEND", "WHILE without corresponding WEND");
  if (block) Emit_Line_Marker(ctx);
  Emit_Jump(ctx, start_label);
  Place_Label(ctx, exit_label);
  finish_block(ctx, ended);
}

void Repeat_Statement(CompileContext& ctx, uint32_t line_number, const std::string& file_name) {
  auto& c = ctx.cond;
  const Block_Line at = block_line(ctx, line_number, file_name, "REPEAT");
  Start_Condition(ctx, line_number, file_name, true);
  const std::string start_label = new_block_label(ctx);
  const std::string exit_label = new_block_label(ctx);
  Place_Label(ctx, start_label);
  // Back onto the first character after REPEAT that the look-ahead read.
  ctx.scan.Line_Pos = ctx.scan.Line_Pos > 0 ? ctx.scan.Line_Pos - 1 : 0;
  const bool block = line_ends_here(ctx);
  if (block) compile_body_lines(ctx);
  else compile_rest_of_line(ctx);

  // The UNTIL condition, read afresh from just after the word UNTIL.
  const bool ended = match_block_end(ctx, at, "UNTIL", "REPEAT without corresponding UNTIL");
  if (ended) {
    const End_Word_Code code(ctx);
    if (block) Emit_Line_Marker(ctx);
    // Errors of the UNTIL condition name the UNTIL line.
    c.Cond_Line_Number = ctx.Current_Line_Number + 1;
    c.Cond_File_Name = ctx.Current_File_Name;
    Reset_Condition(ctx, true);
    Condition_Next_Char(ctx);
    Cond_Skip_White(ctx);
    Compile_Condition(ctx, exit_label);
    ctx.scan.Line_Pos = c.Cond_Token_Start;
  }
  Emit_Jump(ctx, start_label);
  Place_Label(ctx, exit_label);
  finish_block(ctx, ended);
}

}  // namespace kestra

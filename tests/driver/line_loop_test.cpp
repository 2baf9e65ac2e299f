// The line loop and the statement reader, driven through a small dispatcher
// of the tests' own (ERR, WARN, EMIT, WHILE ... WEND) installed in place of
// the real one.
#include <gtest/gtest.h>

#include <filesystem>

#include "state/context.h"
#include "driver/include_expansion.h"
#include "driver/line_reader.h"
#include "front_end/scanner.h"
#include "state/diagnostics.h"
#include "state/compile_state.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "state/ui_state.h"
#include "driver/passes.h"
#include "driver/status_form.h"
#include "support/process.h"
#include "emit/line_writer.h"

namespace fs = std::filesystem;
using testing_support::Make_Temp_Dir;
using testing_support::Read_File;
using testing_support::Write_File;

namespace kestra {
namespace {
namespace KESTRA_UNITY_ID {

// Statements dispatched, as "WORD" or "WORD(Current_Word)" or "WORD@pos".
std::vector<std::string>* g_log = nullptr;

std::vector<std::string> rest_items(CompileContext& ctx) {
  Read_Rest_Of_Statement(ctx);
  std::vector<std::string> items;
  std::string text = ctx.scan.Current_Word;
  for (size_t start = 0;;) {
    size_t comma = text.find(',', start);
    std::string item = text.substr(start, comma - start);
    item.erase(0, item.find_first_not_of(' '));
    items.push_back(item);
    if (comma == std::string::npos) return items;
    start = comma + 1;
  }
}

void test_dispatch(CompileContext& ctx) {
  std::string& word = ctx.Statement_Word;
  if (word.empty()) return;
  if (g_log) {
    std::string entry = std::to_string(ctx.drv.Compile_Pass) + ":" + word;
    if (!ctx.scan.Current_Word.empty()) entry += "(" + ctx.scan.Current_Word + ")";
    if (word == "S_ASM") entry += "@" + std::to_string(ctx.scan.Line_Pos);
    g_log->push_back(entry);
  }
  if (word == "ERR") {
    for (const auto& item : rest_items(ctx)) Report_Error(ctx, Error_Code::Text, item);
  } else if (word == "WARN") {
    Report_Warning(ctx, Warning_Kind::Text, rest_items(ctx).at(0));
  } else if (word == "EMIT") {
    Emit_Line_Marker(ctx);
    Emit_Asm_Line(ctx, "\t" + rest_items(ctx).at(0));
  } else if (word == "WHILE") {
    ++ctx.drv.Current_Line_Index;
    Compile_Lines(ctx);
    if (word == "WEND") {
      Emit_Asm_Line(ctx, "; WEND");
      word.clear();
    }
  } else if (word == "REM" || word == "S_ASM") {
    ctx.scan.Line_Pos = ctx.scan.Line_Length;
  } else if (Peek_Nonblank_Char(ctx) == '=') {  // an assignment's shape
    Step_Over(ctx);
    Read_Word(ctx);
  } else {
    Skip_Statement(ctx);  // reads its operands, whatever they are
  }
}

// The merged source of one main file.
std::vector<std::string> merged(const std::vector<std::string>& lines) {
  std::vector<std::string> w = {Make_Merged_Line(0, "", 0, "FILE_REF S 1,PROG.BAS")};
  for (size_t i = 0; i <= lines.size(); ++i)
    w.push_back(Make_Merged_Line(0, "", uint32_t(i), i < lines.size() ? lines[i] : ""));
  w.push_back(Make_Merged_Line(0, "", 0, "FILE_REF E 1,PROG.BAS"));
  return w;
}

class LineLoop : public ::testing::Test {
 protected:
  void SetUp() override { g_log = &log_; }
  void TearDown() override { g_log = nullptr; }

  // One pass of the line loop over the given main-file lines.
  int pass(int n, const std::vector<std::string>& lines) {
    ctx_ = CompileContext{};
    ctx_.line.Statement_Dispatcher = &test_dispatch;
    ctx_.files.Source_File_Name = "/src/PROG.BAS";
    ctx_.buf.workfile = merged(lines);
    ctx_.drv.Program_Line_Count = int32_t(ctx_.buf.workfile.size()) - 2;
    ctx_.drv.Compile_Pass = n;
    Reset_Pass_State(ctx_);
    log_.clear();
    return Compile_Lines(ctx_);
  }

  std::vector<std::string> log_;
  CompileContext ctx_;
};

TEST_F(LineLoop, StatementsLabelsCommentsAndAsmLines) {
  using V = std::vector<std::string>;
  const std::string long_word(40, 'W');
  struct Case {
    std::string line;
    V dispatched;  // in pass 4, after the file's start marker
    V asm_lines;
  } cases[] = {
      {"X = 1 : Y = 2", {"4:X", "4:Y"}, {}},
      {"x=1:y=2", {"4:X", "4:Y"}, {}},
      {"X = 1 Y = 2", {"4:X"}, {}},  // the rest of the line is ignored
      {"  X = 1  ' set X", {"4:X"}, {}},
      {"LOOP: X = 1", {"4:X(X)"}, {"LOOP"}},
      {"Loop:", {}, {"LOOP"}},
      {"LOOP:-X = 1", {"4:X(-X)"}, {"LOOP"}},
      {"LOOP: ' comment", {"4:REM"}, {"LOOP"}},
      {"NOP: X = 1", {"4:NOP", "4:X"}, {}},
      {"RETURN", {"4:RETURN"}, {}},
      {"' note", {"4:REM"}, {}},
      {"; note", {"4:REM"}, {}},
      {"@ movlw 5", {"4:S_ASM@1"}, {}},
      {"+X = 1", {}, {}},  // no word: nothing to dispatch
      {"DELAYX MACRO P1", {"4:DELAYX(MACRO)"}, {}},
      {"GOSUB SUB1", {"4:GOSUB(SUB1)"}, {}},
      {"#DEFINE A 1", {"4:#DEFINE(A)"}, {}},
      {"PORTB.0 = 1", {"4:PORTB.0"}, {}},
      {"LOOP : X = 1", {"4:LOOP", "4:X"}, {}},  // a blank before ":" makes no label
      {long_word + " = 1", {"4:" + long_word}, {}},  // kept whole
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(pass(4, {c.line}), 1);
    V dispatched(log_.begin() + 1, log_.end());  // after FILE_REF
    EXPECT_EQ(dispatched, c.dispatched);
    EXPECT_EQ(ctx_.buf.asmlist, c.asm_lines);
  }
}

TEST_F(LineLoop, LabelAndMacroNamesAreTakenInPassOne) {
  pass(1, {"START: X = 1", "1ST: Y = 2", "DELAYX MACRO P1", "START:"});
  EXPECT_EQ(ctx_.sym.Label_Names, (std::vector<std::string>{"START", "1ST"}));
  std::vector<std::string> macros;
  for (const auto& m : ctx_.sym.Macro_Table)
    if (!m.Macro_Name.empty()) macros.push_back(m.Macro_Name);
  EXPECT_EQ(macros, (std::vector<std::string>{"DELAYX"}));
  ASSERT_EQ(ctx_.sym.Duplicate_Label_Lines.size(), 1u);
  EXPECT_EQ(ctx_.sym.Duplicate_Label_Lines[0].line, 4u);
  // A label that begins with a number is written and recorded, and reported
  // in pass 3; the rest of its line is abandoned.
  pass(3, {"START: X = 1", "1ST: Y = 2"});
  EXPECT_EQ(ctx_.buf.ErrorMemo,
            (std::vector<std::string>{"Error at Line [2]\tIn file [PROG.BAS]\t\t*** Labels "
                                      "cannot start with a numeric value! ***"}));
  EXPECT_EQ(log_.back(), "3:1ST(Y)");
}

TEST_F(LineLoop, BlockTerminatorsEndTheLoopFromPassTwo) {
  const std::vector<std::string> lines = {"A = 1", "WEND", "B = 2"};
  EXPECT_EQ(pass(1, lines), 1);
  EXPECT_EQ(log_.back(), "1:B");
  for (int n : {2, 3, 4}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(pass(n, lines), n == 3 ? 0 : 1);
    EXPECT_EQ(log_.back(), std::to_string(n) + ":WEND");
    EXPECT_EQ(ctx_.drv.Current_Line_Index, 2);  // left on the terminator's line
    EXPECT_EQ(ctx_.drv.Misplaced_Terminator, n == 3);
    EXPECT_EQ(ctx_.Statement_Word, "WEND");
  }
}

TEST_F(LineLoop, SourceLinesAreTrimmedTaggedAndCutAt250) {
  const std::string l250 = "X = 1 '" + std::string(243, 'c');
  const std::string l251 = l250 + "d";
  for (int n : {3, 4}) {
    pass(n, {"\t  Mixed Case  \t", l250, l251});
    ctx_.drv.Current_Line_Index = 1;
    ASSERT_TRUE(Read_Source_Line(ctx_));
    EXPECT_EQ(ctx_.scan.Source_Line_Raw, "Mixed Case");
    EXPECT_EQ(ctx_.scan.Line_Text, "MIXED CASE");
    EXPECT_EQ(ctx_.scan.Line_Length, 10u);
    EXPECT_EQ(ctx_.line.Line_Text_Verbatim, "Mixed Case  \t");
    EXPECT_EQ(ctx_.Current_File_Name, "PROG.BAS");
    EXPECT_EQ(ctx_.Current_Line_Number, 0u);
    ctx_.drv.Current_Line_Index = 3;
    ASSERT_TRUE(Read_Source_Line(ctx_));
    EXPECT_EQ(ctx_.scan.Source_Line_Raw, l250);
    EXPECT_EQ(ctx_.line.Line_Text_Verbatim, l251);
    // The line loop read each line once; only pass 4 records the warning.
    EXPECT_EQ(ctx_.buf.ErrorMemo.size(), n == 4 ? 2u : 0u);
    if (n == 4) {
      EXPECT_EQ(ctx_.buf.ErrorMemo[0],
                "Warning! Line [3]\tIn file [PROG.BAS]\t\t*** Line longer than 250 characters. "
                "Any characters after 250 will be ignored! ***");
    }
  }
  // Lines of included files name their own file; reading past the end or at
  // the limit gives nothing.
  ctx_.buf.workfile.push_back(Make_Merged_Line(3, "INC.BAS", 41, "Z = 3"));
  ctx_.drv.Current_Line_Index = int32_t(ctx_.buf.workfile.size()) - 1;
  ASSERT_TRUE(Read_Source_Line(ctx_));
  EXPECT_EQ(ctx_.Current_File_Name, "INC.BAS");
  EXPECT_EQ(ctx_.line.Current_File_Index, 3u);
  EXPECT_EQ(ctx_.Current_Line_Number, 41u);
  ctx_.drv.Current_Line_Index = int32_t(ctx_.buf.workfile.size());
  EXPECT_FALSE(Read_Source_Line(ctx_));
  EXPECT_EQ(ctx_.scan.Line_Length, 0u);
  ctx_.drv.Current_Line_Index = 1;
  ctx_.drv.Line_Index_Limit = 1;
  EXPECT_FALSE(Read_Source_Line(ctx_));
}

// Whole compiles in-process, the tests' dispatcher in place of the real one.
class InProcessCompile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = Make_Temp_Dir("lineloop");
    g_log = &log_;
  }
  void TearDown() override {
    g_log = nullptr;
    if (!HasFailure()) fs::remove_all(dir_);
  }
  // Compiles a program of the tests' own statements; returns its report.
  std::string compile(const std::string& name, const std::string& text, Ui* ui = nullptr) {
    Write_File(dir_ / name, text);
    Form_Create(ctx_, {(dir_ / name).string()}, KESTRA_EXE);
    ctx_.line.Statement_Dispatcher = &test_dispatch;
    if (ui) ctx_.ui = ui;
    Compile_Program(ctx_);
    return Read_File(fs::path(ctx_.files.Error_File_Name));
  }

  fs::path dir_;
  std::vector<std::string> log_;
  CompileContext ctx_;
};

const char* const kTwoErrors =
    "' ERR reports each item of its list\r\n"
    "ERR first, second : ERR third\r\n"
    "WARN early\r\n"
    "ERR fourth\r\n"
    "WARN late\r\n";

const char* const kNestedBlocks =
    "' WHILE compiles its body up to its WEND\r\n"
    "WHILE\r\n"
    "  EMIT nop\r\n"
    "  WHILE\r\n"
    "    EMIT clrw\r\n"
    "  WEND\r\n"
    "WEND\r\n"
    "EMIT clrw\r\n";

TEST_F(InProcessCompile, OneErrorPerLineAndWarningsFromPassFourOnly) {
  const std::string at = "\tIn file [two_errors.bas]\t\t*** ";
  EXPECT_EQ(compile("two_errors.bas", kTwoErrors),
            "ERROR\r\n"
            "Error at Line [2]" + at + "first! ***\r\n"
            "Error at Line [4]" + at + "fourth! ***\r\n"
            "Warning! Line [3]" + at + "early! ***\r\n"
            "Warning! Line [5]" + at + "late! ***\r\n");
  // The error abandoned its line in every pass: "ERR third" never ran.
  for (const auto& entry : log_) EXPECT_EQ(entry.find("THIRD"), std::string::npos) << entry;
}

TEST_F(InProcessCompile, BlocksNestByRecursion) {
  std::string report = compile("nested_blocks.bas", kNestedBlocks);
  EXPECT_EQ(report.rfind("ERROR", 0), std::string::npos) << report;
  const std::string in = " equ $ ; in [nested_blocks.bas] ";
  EXPECT_NE(Read_File(dir_ / "nested_blocks.ASM")
                .find("F1_000003" + in + "EMIT nop\r\n\tnop\r\n"
                      "F1_000005" + in + "EMIT clrw\r\n\tclrw\r\n; WEND\r\n; WEND\r\n"
                      "F1_000008" + in + "EMIT clrw\r\n\tclrw\r\n"),
            std::string::npos)
      << Read_File(dir_ / "nested_blocks.ASM");
}

// Cancel, as the status window's Esc key gives it, at a chosen line of pass 3.
class CancelAt : public Ui {
 public:
  CancelAt(CompileContext& ctx, int32_t line) : ctx_(ctx), line_(line) {}
  bool process_messages() override {
    return ctx_.drv.Compile_Pass == 3 && ctx_.drv.Current_Line_Index == line_;
  }

 private:
  CompileContext& ctx_;
  int32_t line_;
};

TEST_F(InProcessCompile, CancelEndsEveryNestingLevel) {
  CancelAt ui(ctx_, 6);  // inside the inner block, after its EMIT
  EXPECT_EQ(compile("nested_blocks.bas", kNestedBlocks, &ui),
            "ERROR\r\n\tCompilation Cancelled!\r\n");
  std::vector<std::string> pass3, pass4;
  for (const auto& e : log_) {
    if (e.rfind("3:", 0) == 0) pass3.push_back(e);
    if (e.rfind("4:", 0) == 0) pass4.push_back(e);
  }
  EXPECT_EQ(pass3, (std::vector<std::string>{"3:FILE_REF(S)", "3:REM", "3:WHILE", "3:EMIT(NOP)",
                                             "3:WHILE", "3:EMIT(CLRW)"}));
  // The next pass runs in full.
  EXPECT_EQ(pass4.size(), 9u);
  EXPECT_FALSE(fs::exists(dir_ / "nested_blocks.ASM"));
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
}  // namespace kestra

// Error and warning lines, their pass gating and limits, and the
// assembly-line writer with its source-line markers.
#include <gtest/gtest.h>

#include "state/context.h"
#include "state/compile_state.h"
#include "state/diagnostics.h"
#include "state/source_state.h"
#include "emit/line_writer.h"

namespace kestra {
namespace {
namespace KESTRA_UNITY_ID {

CompileContext in_pass(int pass) {
  CompileContext ctx;
  ctx.drv.Compile_Pass = pass;
  ctx.Current_Line_Number = 6;
  ctx.Current_File_Name = "INC.BAS";
  ctx.scan.Line_Text = ctx.scan.Source_Line_Raw = "X = 1";
  ctx.scan.Line_Length = 5;
  return ctx;
}

TEST(Diagnostics, ErrorLinesByCode) {
  const std::string at = "Error at Line [7]\tIn file [INC.BAS]\t\t*** ";
  // Each row holds a code, the text handed in and the whole line expected. Some codes build the
  // text into their sentence: 20 with "HIGH" gives "HIGH PIN variable/value required". Code 2 puts
  // "General" where the text is empty. Code 0 leaves out line and file. Code 8 takes the line
  // number from the text, so the row prints 12 and not 7. Codes 28 and 200 have no sentence: the
  // text is dropped and only "! ***" follows the prefix.
  struct Case {
    int code;
    std::string text, line;
  } cases[] = {
      {0, "Too Many Variables used for this device",
       "\t*** Too Many Variables used for this device ***"},
      {1, "Labels cannot start with a numeric value",
       at + "Labels cannot start with a numeric value! ***"},
      {2, "", at + "General Syntax Error! ***"},
      {2, "FOR", at + "FOR Syntax Error! ***"},
      {3, "", at + "Comma missing, or command terminated incorrectly! ***"},
      {6, "", at + "Wavy opening bracket '{' missing! ***"},
      {7, "", at + "Wavy closing bracket '}' missing! ***"},
      {8, "12] FOR without NEXT", "Error at Line [12] FOR without NEXT]\tIn file [INC.BAS]! ***"},
      {9, "HPWM", at + "This type of expression not supported in HPWM! ***"},
      {10, "LOOKUP", at + "ARRAY variables not supported in LOOKUP! ***"},
      {11, "Interrupts", at + "Interrupts not supported with 12-bit core devices! ***"},
      {12, "", at + "Expressions not supported as a PIN declaration! ***"},
      {13, "", at + "Arrays not allowed as a PIN declaration! ***"},
      {14, "GOTO",
       at + "'GOTO' is a PROTECTED keyword used by the compiler of assembler, and cannot be "
            "used at this position! ***"},
      {15, "", at + "Variable or Value is Missing! ***"},
      {16, "MOVFF", at + "MOVFF only supported on 16-bit core devices! ***"},
      {17, "LABEL", at + "LABEL Missing! ***"},
      {18, "", at + "Leading parenthasis '(' missing! ***"},
      {19, "", at + "Closing parenthasis ')' missing! ***"},
      {20, "HIGH", at + "HIGH PIN variable/value required! ***"},
      {21, "FLT", at + "FLT is an unsupported variable type/value at this position! ***"},
      {22, "", at + "Array name is Missing! ***"},
      {23, "", at + "PICmicro device does not contain a USART! ***"},
      {24, "", at + "PICmicro device does not support USB! ***"},
      {25, "", at + "PICmicro device does not contain an MSSP module! ***"},
      {26, "", at + "Must be a BYTE ARRAY variable for STR! ***"},
      {27, "", at + "Must be a constant value for STR length! ***"},
      {32, "MACRO", at + "'MACRO' Character String End Quote Missing! ***"},
      {33, "6", at + "BYTE array too small for possible conversion. At least 6 elements "
                     "required! ***"},
      {28, "ignored", at + "! ***"},
      {200, "ignored", at + "! ***"},
  };
  // A fresh context for each row, since a second error on the same source line would not be
  // recorded.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    CompileContext ctx = in_pass(3);
    Report_Error(ctx, Error_Code(c.code), c.text);
    ASSERT_EQ(ctx.buf.ErrorMemo.size(), 1u);
    EXPECT_EQ(ctx.buf.ErrorMemo[0], c.line);
    EXPECT_EQ(ctx.drv.Error_Count, 1u);
  }
  // The form without a text argument gives the same line layout as the one with it.
  CompileContext ctx = in_pass(3);
  Report_Error_Code(ctx, Error_Code::Open_Square_Missing);
  EXPECT_EQ(ctx.buf.ErrorMemo.at(0), at + "Square opening bracket '[' missing! ***");
}

// Table texts are error 1; their parts fill the "{}" in order, a text's own
// quotes and brackets staying as written.
TEST(Diagnostics, TableTextsAreErrorOneWithTheirPartsFilledIn) {
  const std::string at = "Error at Line [7]\tIn file [INC.BAS]\t\t*** ";
  CompileContext ctx = in_pass(3);
  // The parts go in by position: 9 is the length, 4 the element count, BUF the name. The result
  // gets the prefix and the closing "! ***" of code 1.
  Report_Error(ctx, Message::Str_Length_Larger_Elements, {"9", "4", "BUF"});
  EXPECT_EQ(ctx.buf.ErrorMemo.at(0), at + "STR length 9 is larger than the 4 elements of BUF! ***");
  EXPECT_EQ(Message_Text(Message::Invalid_Fuse_Setting, {"WDT_ON"}), "Invalid Fuse setting [ WDT_ON ]");
  EXPECT_EQ(Message_Text(Message::Command_Continuation_Error), "Command continuation error");
  // A part that holds "{}" itself is not filled again.
  EXPECT_EQ(Message_Text(Message::Word_Requires, {"{}", "B", ""}), "{} requires B");
}

TEST(Diagnostics, ErrorsAreRecordedInPassThreeOnlyButAlwaysAbandonTheLine) {
  for (int pass : {1, 2, 3, 4}) {
    CompileContext ctx = in_pass(pass);
    // Starting inside the line at 1 makes the move visible: an error sets Line_Pos to 5, the
    // line's length, so nothing more of the line is read. That must happen in passes that record
    // nothing as well.
    ctx.scan.Line_Pos = 1;
    Report_Error(ctx, Error_Code::Value_Missing, "");
    EXPECT_EQ(ctx.scan.Line_Pos, 5u) << pass;
    EXPECT_EQ(ctx.buf.ErrorMemo.size(), pass == 3 ? 1u : 0u) << pass;
    EXPECT_EQ(ctx.drv.Error_Count, pass == 3 ? 1u : 0u) << pass;
  }
}

TEST(Diagnostics, OneErrorPerLineAndAtMost21) {
  CompileContext ctx = in_pass(3);
  // The first error claims the line. The next two are dropped from the memo and from Error_Count,
  // whichever code they carry.
  Report_Error(ctx, Error_Code::Text, "first");
  Report_Error(ctx, Error_Code::Text, "second");
  Report_Error(ctx, Error_Code::Bare, "third");
  EXPECT_EQ(ctx.buf.ErrorMemo.size(), 1u);
  EXPECT_EQ(ctx.drv.Error_Count, 1u);
  for (int line = 2; line <= 30; ++line) {
    ctx.diag.Line_Error_Reported = false;  // a new source line
    // The number is stored one lower than it is printed: 20 here comes out as Line [21], matching
    // the text E21.
    ctx.Current_Line_Number = uint32_t(line - 1);
    Report_Error(ctx, Error_Code::Text, "E" + std::to_string(line));
  }
  ASSERT_EQ(ctx.buf.ErrorMemo.size(), 21u);
  EXPECT_EQ(ctx.drv.Error_Count, 21u);
  EXPECT_EQ(ctx.buf.ErrorMemo.back(), "Error at Line [21]\tIn file [INC.BAS]\t\t*** E21! ***");
}

TEST(Diagnostics, WarningsAreRecordedInPassFourOnly) {
  const std::string at = "Warning! Line [7]\tIn file [INC.BAS]\t\t*** ";
  // Kind 0 prints no line or file, kinds 30 and 31 add their own ending to the text, and kind 2
  // drops the text and leaves only "! ***".
  struct Case {
    int kind;
    std::string line;
  } cases[] = {
      {0, "\tWarning!\t*** Floating point library located in high memory ***"},
      {1, at + "Floating point library located in high memory! ***"},
      {30, at + "Floating point library located in high memory is a two part mnemonic! ***"},
      {31, at + "Floating point library located in high memory is a multi instruction macro! ***"},
      {2, at + "! ***"},
  };
  for (const auto& c : cases) {
    for (int pass : {1, 2, 3, 4}) {
      SCOPED_TRACE(std::to_string(c.kind) + " in pass " + std::to_string(pass));
      CompileContext ctx = in_pass(pass);
      // Reported twice on one line on purpose: pass 4 must hold two equal entries, where an error
      // would have left one.
      Report_Warning(ctx, Warning_Kind(c.kind), "Floating point library located in high memory");
      Report_Warning(ctx, Warning_Kind(c.kind), "Floating point library located in high memory");
      // The flag is raised in every pass, also in 1 to 3 where no line is stored, so it can't be
      // read as a sign that ErrorMemo has entries.
      EXPECT_TRUE(ctx.diag.Warnings_Flag);
      EXPECT_EQ(ctx.scan.Line_Pos, 0u);  // a warning does not abandon the line
      if (pass < 4) {
        EXPECT_TRUE(ctx.buf.ErrorMemo.empty());
      } else {
        // No limit and no once-per-line rule.
        EXPECT_EQ(ctx.buf.ErrorMemo, std::vector<std::string>(2, c.line));
      }
    }
  }
  // In pass 2 the warning leaves nothing but the flag, which is what Reset_Diagnostics has to
  // clear.
  CompileContext ctx = in_pass(2);
  Report_Warning(ctx, Warning_Kind::Text, "w");
  Reset_Diagnostics(ctx);
  EXPECT_FALSE(ctx.diag.Warnings_Flag);
}

TEST(Diagnostics, AsmLinesAndLineMarkersInPassFour) {
  for (int pass : {1, 2, 3, 4}) {
    CompileContext ctx = in_pass(pass);
    // The marker is requested by this flag and Emit_Line_Marker uses the request up in each pass,
    // even where it writes nothing. A request left standing would show up at a later statement.
    ctx.diag.Line_Marker_Pending = true;
    Emit_Line_Marker(ctx);
    Emit_Asm_Line(ctx, "\tMovlw 1");
    EXPECT_FALSE(ctx.diag.Line_Marker_Pending);
    if (pass < 4) {
      EXPECT_TRUE(ctx.buf.asmlist.empty());
    }
  }
  struct Case {
    uint32_t file_index, line_number;
    std::string raw;
    bool label_on_line;
    std::string marker;
  } cases[] = {
      {0, 11, "X = 1", false, "F1_000012 equ $ ; in [INC.BAS] X = 1"},
      {1, 6, "X = 1 : Y = 2", false, "F2_000007 equ $ ; in [INC.BAS] X = 1 : Y = 2"},
      {0, 0, "LOOP: X = 1", true, "F1_000001 equ $ ; in [INC.BAS] X = 1"},
      {0, 0, "LOOP:\tX\t\t= 1", true, "F1_000001 equ $ ; in [INC.BAS] X  = 1"},
      {2, 1234566, "\tNOP", false, "F3_1234567 equ $ ; in [INC.BAS] NOP"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.marker);
    CompileContext ctx = in_pass(4);
    ctx.line.Current_File_Index = c.file_index;
    ctx.Current_Line_Number = c.line_number;
    ctx.scan.Source_Line_Raw = c.raw;
    ctx.line.Label_On_Line = c.label_on_line;
    ctx.diag.Line_Marker_Pending = true;
    // The first call clears Line_Marker_Pending, so the second finds no request.
    Emit_Line_Marker(ctx);
    Emit_Line_Marker(ctx);  // a second statement of the line adds none
    EXPECT_EQ(ctx.buf.asmlist, std::vector<std::string>{c.marker});
  }
  CompileContext ctx = in_pass(4);
  ctx.diag.Line_Marker_Pending = true;
  // With Source_Markers_On off, a pending request in pass 4 still writes nothing.
  ctx.diag.Source_Markers_On = false;
  Emit_Line_Marker(ctx);
  EXPECT_TRUE(ctx.buf.asmlist.empty());
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
}  // namespace kestra

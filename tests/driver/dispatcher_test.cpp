// The statement dispatcher: the statements it compiles itself, the statement
// hooks, the refusals by core and the keywords refused as names.
#include <algorithm>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "state/context.h"
#include "front_end/operand_lookup.h"
#include "state/compile_state.h"
#include "state/diagnostics.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "driver/dispatcher.h"
#include "driver/passes.h"
#include "driver/status_form.h"
#include "support/process.h"

namespace fs = std::filesystem;
using testing_support::Make_Temp_Dir;
using testing_support::Read_File;
using testing_support::Run_Process;
using testing_support::Write_File;

namespace {
namespace KESTRA_UNITY_ID {

using Lines = std::vector<std::string>;


// The program part of a generated .ASM: after the main file's start marker,
// up to the closing END.
Lines program_lines(const std::string& asm_text) {
  Lines all = testing_support::Split_Lines(asm_text), out;
  bool in = false;
  for (const auto& l : all) {
    if (l == "\tEND") break;
    if (in) out.push_back(l);
    if (l.rfind("F1_SOF equ $", 0) == 0) in = true;
  }
  return out;
}

std::string marker(int line, const std::string& text) {
  char n[8];
  std::snprintf(n, sizeof n, "%06d", line);
  return std::string("F1_") + n + " equ $ ; in [PROG.bas] " + text;
}

std::string error_line(int line, const std::string& message) {
  return "Error at Line [" + std::to_string(line) + "]\tIn file [PROG.bas]\t\t*** " + message +
         "! ***";
}

class Dispatcher : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = Make_Temp_Dir("dispatch"); }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // Compiles in-process with the given statement handler in the line loop.
  void compile(const std::string& source,
               kestra::StatementHandler handler = &kestra::Dispatch_Statement) {
    Write_File(dir_ / "PROG.bas", source);
    kestra::CompileContext ctx;
    kestra::Form_Create(ctx, {(dir_ / "PROG.bas").string()}, KESTRA_EXE);
    ctx.line.Statement_Dispatcher = handler;
    kestra::Compile_Program(ctx);
  }

  Lines program() { return program_lines(Read_File(dir_ / "PROG.ASM")); }
  Lines report() { return testing_support::Split_Lines(Read_File(dir_ / "PROG.KVR")); }

  fs::path dir_;
};

// Plays the part of ON_SOFT_INTERRUPT without its check routine (declared
// in the statement's place, whatever the core) and of the first DATA (the
// end label), then dispatches as usual. DATA's generator is not built yet:
// the handler takes its "not supported yet" error back, so that the hooks
// around it show in the program.
void with_handlers(kestra::CompileContext& ctx) {
  auto& d = ctx.dispatch;
  const std::string w = ctx.Statement_Word;
  if (w == "ON_SOFT_INTERRUPT") {
    d.Basic_Interrupt_Declared = true;
    d.Interrupt_Check_Label = "INT@LBL1";
    return;
  }
  if (w == "DATA" && !d.Data_Table_Present) {
    d.Data_Table_Present = true;
    d.Data_End_Label = "Dat@end";
  }
  const uint32_t errors = ctx.drv.Error_Count;
  const size_t lines = ctx.buf.ErrorMemo.size();
  kestra::Dispatch_Statement(ctx);
  if (w == "DATA" && ctx.buf.ErrorMemo.size() == lines + 1 &&
      ctx.buf.ErrorMemo.back().find(" is not supported yet! ***") != std::string::npos) {
    ctx.buf.ErrorMemo.pop_back();
    ctx.drv.Error_Count = errors;
    ctx.diag.Line_Error_Reported = false;
  }
}

TEST_F(Dispatcher, EndSleepsForeverAndStopLoopsForeverThroughTheProgram) {
  Write_File(dir_ / "PROG.bas", "END\r\nSTOP\r\n");
  auto r = Run_Process({KESTRA_EXE, (dir_ / "PROG.bas").string(), "-q"}, dir_);
  ASSERT_EQ(r.status, 0) << r.out << Read_File(dir_ / "PROG.KVR");
  EXPECT_EQ(program(), (Lines{marker(1, "END"), "Pb@lb2", "\tSleep", "\tGoto Pb@lb2",
                              marker(2, "STOP"), "Pb@lb3", "\tGoto Pb@lb3"}));
}

TEST_F(Dispatcher, EndAndStopJumpThroughThePageMacroOnTheSixteenBitCore) {
  compile("DEVICE 18F452\r\nEND\r\nSTOP\r\n");
  EXPECT_EQ(program(), (Lines{marker(2, "END"), "Pb@lb2", "\tSleep", "\tF@Jump Pb@lb2",
                              marker(3, "STOP"), "Pb@lb3", "\tF@Jump Pb@lb3"}));
}

TEST_F(Dispatcher, HooksComeBeforeTheStatementAndEndPlacesThemBeforeSleep) {
  compile(
      "ON_SOFT_INTERRUPT GOTO IH\r\n"
      "ON DEBUG GOTO DBG_H\r\n"
      "ENABLE\r\n"
      "END\r\n"
      "ENABLE DEBUG\r\n"
      "STOP\r\n"
      "CONFIG 0\r\n"
      "ORG 0\r\n"
      "DISABLE INTERRUPTS\r\n"
      "DISABLE DEBUG\r\n"
      "END\r\n"
      "IH:\r\n"
      "DBG_H:\r\n");
  auto debug_hook = [](int n) {
    std::string l = "db@lb" + std::to_string(n);
    return Lines{"\tMovlw " + l + " & 255", "\tMovwf DBG@ADDR", "\tMovlw " + l + " >> 8",
                 "\tMovwf DBG@ADDRH", "\tGoto DBG_H", l};
  };
  // The check routine that ON_SOFT_INTERRUPT places, jumped over.
  Lines want = {"\tBsf INTCON,7", "\tGoto INT@LBL2", "INT@LBL1", "\tBtfsc INTCON,7",
                "\tReturn",      "\tGoto IH",       "INT@LBL2"};
  auto add = [&](const Lines& lines) { want.insert(want.end(), lines.begin(), lines.end()); };
  // ON DEBUG enables the debug hook at once, ENABLE the interrupt check.
  add({marker(3, "ENABLE"), marker(4, "END"), "Pb@lb2"});
  add(debug_hook(3));
  add({"\tCall INT@LBL1", "\tSleep", "\tGoto Pb@lb2", marker(5, "ENABLE DEBUG"),
       marker(6, "STOP"), "Pb@lb4"});
  add(debug_hook(5));
  add({"\tCall INT@LBL1", "\tGoto Pb@lb4", marker(7, "CONFIG 0")});
  // CONFIG has no hooks; ORG has the debug hook but no interrupt check.
  add(debug_hook(6));
  add({marker(8, "ORG 0"), "\tOrg 0", "o@rg = $", marker(9, "DISABLE INTERRUPTS"),
       marker(10, "DISABLE DEBUG"), marker(11, "END"), "Pb@lb7", "\tSleep", "\tGoto Pb@lb7",
       "IH", "DBG_H"});
  // After an ORG the program's end is checked against program memory.
  add({"\tifndef o@rg", "o@rg = -1", "\tendif", "\tif (o@rg >= 0) && (o@rg < 1024) && ($ >= 1023)",
       "\terror \"Code placed by ORG reaches the end of program memory\"", "\tendif",
       "\tif (o@rg >= 1024) && ($ >= 1023)",
       "\terror \"Code placed by ORG lies outside the device's memory\"", "\tendif",
       "\tif (o@rg < 0) && ($ >= 1023)",
       "\terror \"Program code past the end of program memory\"", "\tendif"});
  EXPECT_EQ(program(), want);
}

TEST_F(Dispatcher, WordsSharingATokenActAlikeButEnableGoesByName) {
  // DE carries RESUME's token; DT carries ENABLE's but ENABLE is matched by
  // name, so DT falls through to the assignment, which refuses the
  // reserved word.
  compile("ON_SOFT_INTERRUPT\r\nDE\r\nRESUME\r\nEND\r\n", with_handlers);
  EXPECT_EQ(program(), (Lines{marker(2, "DE"), "\tRetfie", marker(3, "RESUME"), "\tRetfie",
                              marker(4, "END"), "Pb@lb2", "\tSleep", "\tGoto Pb@lb2"}));
  compile("ON_SOFT_INTERRUPT\r\nDT\r\n", with_handlers);
  EXPECT_EQ(report(), (Lines{"ERROR", error_line(2, "'DT' is a PROTECTED keyword used by the "
                                                    "compiler of assembler, and cannot be used "
                                                    "at this position")}));
}

TEST_F(Dispatcher, InterruptWordsDoNothingWithoutABasicInterrupt) {
  compile("ENABLE\r\nRESUME\r\nDISABLE NONSENSE\r\nEND\r\n", with_handlers);
  EXPECT_EQ(program(), (Lines{marker(1, "ENABLE"), marker(3, "DISABLE NONSENSE"), marker(4, "END"),
                              "Pb@lb2", "\tSleep", "\tGoto Pb@lb2"}));
}

TEST_F(Dispatcher, DataEndLabelGoesBeforeTheFirstStatementAfterTheTable) {
  compile("DATA 1\r\nDATA 2\r\n' a comment\r\nEND\r\n", with_handlers);
  const Lines p = program();
  const auto end = std::find(p.begin(), p.end(), marker(4, "END"));
  ASSERT_NE(end, p.begin());
  ASSERT_NE(end, p.end());
  EXPECT_EQ((end - 1)->rfind("Dat@end", 0), 0u);
  // A DATA statement after the closed table would run as code: refused.
  compile("DATA 1\r\nEND\r\nDATA 3\r\n", with_handlers);
  EXPECT_EQ(report(), (Lines{"ERROR", error_line(3, "DATA table already closed. DATA statements "
                                                    "must follow one another")}));
}

// The device's registers arrive with device loading; the pull-up statement
// needs INTCON2 of the 16-bit core (an access-bank register: no bank switch).
void with_intcon2(kestra::CompileContext& ctx) {
  std::string name = "INTCON2";
  if (ctx.drv.Compile_Pass > 1 && !kestra::Find_Variable(ctx, false, name)) {
    ctx.sym.Next_Ram_Address = 0xFF1;
    kestra::Add_Variable_Entry(ctx, "INTCON2", kestra::var_kind::HARDWARE);
  }
  kestra::Dispatch_Statement(ctx);
}

TEST_F(Dispatcher, SixteenBitCoreTakesCeraseRefusesExitDebugAndSetsPullups) {
  // CERASE passes the refusal and reaches its generator.
  compile("DEVICE 18F452\r\nEXIT_DEBUG\r\nCERASE 0\r\n");
  EXPECT_EQ(report(), (Lines{"ERROR", error_line(2, "EXIT_DEBUG not supported with 16-bit devices")}));
  compile("DEVICE 18F452\r\nPORTB_PULLUPS = ON\r\nPORTB_PULLUPS OFF\r\n", with_intcon2);
  EXPECT_EQ(program(), (Lines{marker(2, "PORTB_PULLUPS = ON"), "\tBcf INTCON2,7",
                              marker(3, "PORTB_PULLUPS OFF"), "\tBsf INTCON2,7"}));
}

TEST_F(Dispatcher, WarningsOfDeviceStatementsWithoutTheirHardware) {
  compile("EXIT_DEBUG\r\nALL_DIGITAL = ON\r\nPORTB_PULLUPS MAYBE\r\nPORTB_PULLUPS\r\n");
  Lines r = report();
  ASSERT_EQ(r.size(), 4u) << ::testing::PrintToString(r);
  EXPECT_EQ(r[0], "ERROR");
  EXPECT_EQ(r[1], error_line(4, "Variable or Value is Missing"));
  EXPECT_EQ(r[2], "Warning! Line [1]\tIn file [PROG.bas]\t\t*** ON DEBUG GOTO has not been "
                  "initialised! ***");
  EXPECT_EQ(r[3], "Warning! Line [2]\tIn file [PROG.bas]\t\t*** No analogue ports on this "
                  "device. ALL_DIGITAL Command ignored! ***");
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

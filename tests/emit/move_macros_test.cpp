// In-line move macros: the macro line with the operands by their names in
// the program file, the refusals on the 12-bit core, and the bank state
// after the line.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

#include "state/context.h"
#include "statements/core/statements.h"
#include "state/compile_state.h"
#include "state/diagnostics.h"
#include "state/source_state.h"
#include "statements/device/device_statements.h"
#include "driver/passes.h"
#include "driver/status_form.h"
#include "emit/emitter_fixture.h"
#include "emit/instructions.h"
#include "support/process.h"

namespace {
namespace KESTRA_UNITY_ID {

using emitter_test::EmitterTest;
using emitter_test::Lines;
using namespace kestra;

class MoveMacros : public EmitterTest {
 protected:
  // The statement word has been read; the scanner stands after it.
  void statement(const std::string& line) {
    const size_t end = line.find(' ');
    ctx.Statement_Word = line.substr(0, end);
    for (char& c : ctx.Statement_Word) c = char(std::toupper(static_cast<unsigned char>(c)));
    ctx.scan.Source_Line_Raw = line;
    ctx.scan.Line_Text = line;
    for (char& c : ctx.scan.Line_Text) c = char(std::toupper(static_cast<unsigned char>(c)));
    ctx.scan.Line_Length = uint32_t(line.size());
    ctx.scan.Line_Pos = uint32_t(end == std::string::npos ? line.size() : end);
    Compile_Move_Macro(ctx);
  }
};

TEST_F(MoveMacros, OneMacroLineWithTheOperandsByTheirProgramNames) {
  core(14);
  for (const char* name : {"MYBYTE", "MYWORD", "FLAGS", "BIG1", "BIG2", "PORTA", "_X"})
    reg(name, 0x20);
  statement("byte_word MyByte, MyWord");
  statement("BIT_BIT PORTA,0,Flags,3 : X = 1");
  EXPECT_EQ(ctx.scan.Source_Line_Raw[ctx.scan.Line_Pos], ':');
  statement("WREG_BYTE X");
  statement("DWORD_DWORD Big1,  Big2 ' copy");
  // Constants in decimal; a sign stays for the macro to apply at its width.
  statement("NUM_WORD -$10, MyWord");
  statement("NUM_BIT %1, PORTA, $7");
  EXPECT_EQ(take(), (Lines{"\tbyte_word MYBYTE, MYWORD", "\tbit_bit PORTA, 0, FLAGS, 3",
                           "\twreg_byte _X", "\tdword_dword BIG1, BIG2",
                           "\tnum_word -16, MYWORD", "\tnum_bit 1, PORTA, 7"}));
}

TEST_F(MoveMacros, TheMacroLeavesBankZeroSelected) {
  core(14);
  reg("B1", 0xA0);
  reg("B0", 0x20);
  Emit_Movwf(ctx, "B1");
  statement("NUM_BYTE 5, B0");
  Emit_Movwf(ctx, "B1");
  // num_wreg only loads W: the bank selected before it stands.
  statement("NUM_WREG 7");
  Emit_Movwf(ctx, "B1");
  EXPECT_EQ(take(), (Lines{"\tBsf STATUS,5", "ram_bank = 1", "\tMovwf B1", "\tnum_byte 5, B0",
                           "\tBsf STATUS,5", "ram_bank = 1", "\tMovwf B1", "\tnum_wreg 7",
                           "\tMovwf B1"}));
}

TEST_F(MoveMacros, DwordFormsAreRefusedOnTheTwelveBitCore) {
  core(12);
  ctx.drv.Compile_Pass = 3;
  ctx.Current_File_Name = "T.BAS";
  for (const char* word : {"NUM_DWORD", "BYTE_DWORD", "DWORD_WREG", "DWORD_BYTE", "DWORD_WORD",
                           "DWORD_DWORD", "DWORD_BIT"}) {
    ctx.buf.ErrorMemo.clear();
    ctx.diag.Line_Error_Reported = false;
    statement(std::string(word) + " 1, X");
    ASSERT_EQ(ctx.buf.ErrorMemo.size(), 1u) << word;
    EXPECT_EQ(ctx.buf.ErrorMemo[0], "Error at Line [1]\tIn file [T.BAS]\t\t*** " +
                                        std::string(word) +
                                        " not supported with 12-bit core devices! ***");
  }
  ctx.drv.Compile_Pass = 4;
  reg("_A", 0x10);
  reg("_B", 0x11);
  statement("WORD_DWORD A, B");
  statement("BIT_DWORD A, 1, B");
  statement("WREG_DWORD B");
  EXPECT_EQ(take(), (Lines{"\tword_dword _A, _B", "\tbit_dword _A, 1, _B", "\twreg_dword _B"}));
}

// The 14-bit library takes the macro bodies from REG_LD14.INC: it defines
// every macro of the list, and no move macro the list lacks.
TEST(MoveMacroList, RegLd14DefinesEveryMacroOfTheList) {
  std::set<std::string> listed;
  for (const MoveMacro& m : Move_Macro_Table()) {
    std::string name(m.word);
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    listed.insert(name);
  }
  EXPECT_EQ(listed.size(), 29u);
  std::istringstream inc(testing_support::Read_File(std::filesystem::path(KESTRA_SOURCE_DIR) /
                                                    "inc" / "REG_LD14.INC"));
  const std::regex move_macro(
      R"(^((num|wreg|byte|word|dword|bit)_(wreg|byte|word|dword|bit))\s+macro\b)",
      std::regex::icase);
  std::set<std::string> defined;
  for (std::string l; std::getline(inc, l);) {
    std::smatch m;
    if (std::regex_search(l, m, move_macro)) defined.insert(m[1]);
  }
  EXPECT_EQ(defined, listed);
  // Matched exactly, in upper case; no NUM_NUM, WREG_WREG or FLOAT form.
  EXPECT_TRUE(Is_Move_Macro("DWORD_BIT"));
  for (const char* word : {"byte_word", "NUM_NUM", "WREG_WREG", "NUM_FLOAT", "BYTE_WORD "})
    EXPECT_FALSE(Is_Move_Macro(word)) << word;
}

// Through the dispatcher of a real compile: the macro word in any case, and
// the statement after the colon compiled on its own.
TEST(MoveMacroStatements, ReachTheProgramFile) {
  namespace fs = std::filesystem;
  const fs::path dir = testing_support::Make_Temp_Dir("movemacro");
  testing_support::Write_File(dir / "PROG.bas",
                              "DIM MyByte AS BYTE\r\nDIM MyWord AS WORD\r\n"
                              "Byte_Word MyByte, MyWord\r\nNUM_WREG 3 : wreg_byte PORTB\r\n");
  CompileContext ctx;
  Form_Create(ctx, {(dir / "PROG.bas").string()}, KESTRA_EXE);
  Compile_Program(ctx);
  std::istringstream in(testing_support::Read_File(dir / "PROG.ASM"));
  Lines macros;
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (std::regex_search(l, std::regex("^\t[a-z]+_[a-z]+ "))) macros.push_back(l);
  }
  EXPECT_EQ(macros, (Lines{"\tbyte_word MYBYTE, MYWORD", "\tnum_wreg 3", "\twreg_byte PORTB"}));
  fs::remove_all(dir);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

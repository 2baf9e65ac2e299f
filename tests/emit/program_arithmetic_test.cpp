// A "$"-relative operand of the program's own assembler text reaches the
// instruction the program's own words name, whatever the compiler writes
// among them (the copy of the reset flags after CLRWDT, the jumps past it
// after a skip, a page selection in front of the skip): each form lands
// where gpasm makes the program's lines alone land, on the 12-, 14- and
// 16-bit cores, or is refused at its line. The listing check after gpasm
// fires where a skip was judged wrong (a test seam): an error at the line,
// no HEX.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "driver/passes.h"
#include "driver/status_form.h"
#include "sim/sim.h"
#include "state/context.h"
#include "state/ui_state.h"
#include "support/memory_compile.h"
#include "support/process.h"
#include "support/report_lines.h"

namespace {
namespace KESTRA_UNITY_ID {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class Silent_Ui : public kestra::Ui {
 public:
  void message_box(const std::string&) override {}
};

// A listed instruction: its address, object words and source text.
struct Row {
  uint64_t address = 0;
  std::vector<uint32_t> words;
  std::string text;
};

std::string squeezed(const std::string& s) {
  std::string out;
  for (char c : s.substr(0, s.find(';'))) {
    if (c == ' ' || c == '\t' || c == '\r') continue;
    out += char(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

// The instructions listed, but a page selection's (set@page), which runs
// in front of the instruction a jump names.
std::vector<Row> listed(const fs::path& lst) {
  std::vector<Row> rows;
  bool page = false;
  for (const std::string& l : testing_support::Split_Lines(testing_support::Read_File(lst))) {
    if (l.size() < 28) continue;
    if (l.substr(22, 5) != "    M") page = squeezed(l.substr(28)).rfind("SET@PAGE", 0) == 0;
    if (page || !std::isxdigit(static_cast<unsigned char>(l[0]))) continue;
    const size_t hex = l.find(' ');
    const std::string line = l.substr(22, 5);
    if (hex < 4 || hex > 6 || (line != "    M" && line.find_first_not_of("0123456789") != std::string::npos)) continue;
    Row r{std::stoull(l.substr(0, hex), nullptr, 16), {}, l.substr(28)};
    for (size_t i = 7; i + 4 <= 21; i += 5)
      if (std::isxdigit(static_cast<unsigned char>(l[i]))) r.words.push_back(uint32_t(std::stoul(l.substr(i, 4), nullptr, 16)));
    if (!r.words.empty()) rows.push_back(r);
  }
  return rows;
}

// Where a jump or branch lands, from its object code.
uint64_t target_of(const Row& r, int core) {
  const uint32_t w = r.words[0];
  if (core == 12) return (r.address & ~0x1FFull) | (w & 0x1FF);
  if (core == 14) return (r.address & ~0x7FFull) | (w & 0x7FF);
  if ((w & 0xF800) == 0xD000) {
    const int64_t n = (w & 0x400) ? int64_t(w & 0x7FF) - 0x800 : int64_t(w & 0x7FF);
    return uint64_t(int64_t(r.address) + 2 + 2 * n);
  }
  return ((uint64_t(r.words.at(1) & 0xFFF) << 8) | (w & 0xFF)) * 2;
}

// The program's instruction the jump `jump` lands on, as its text: the
// first listed at or past its target (a page selection of the library's
// macros is not listed); "" where none.
std::string landing(const fs::path& lst, const std::string& jump, int core) {
  const auto rows = listed(lst);
  for (const Row& r : rows) {
    if (squeezed(r.text).rfind(squeezed(jump), 0) != 0) continue;
    const uint64_t to = target_of(r, core);
    const Row* at = nullptr;
    for (const Row& t : rows)
      if (t.address >= to && (!at || t.address < at->address)) at = &t;
    return at ? squeezed(at->text) : "";
  }
  return "";
}

struct Device {
  std::string name;
  int core;
  std::string back2, back3, fwd3;  // "$ - 2 words", "$ - 3 words", "$ + 3 words"
};
// The 16F873A has no byte every bank reaches: the copy is taken through
// tests of the bank bits, jumps of its own.
const Device kDevices[] = {{"16F877A", 14, "goto $-2", "goto $-3", "goto $+3"},
                           {"16F873A", 14, "goto $-2", "goto $-3", "goto $+3"},
                           {"16F505", 12, "goto $-2", "goto $-3", "goto $+3"},
                           {"18F452", 16, "bra $-4", "bra $-6", "bra $+6"}};

struct Form {
  std::string name;
  Lines lines;       // the program's own lines; {JUMP} the jump
  std::string jump;  // which of the device's jumps
  bool macro = false, included = false;
};

std::string with_jump(std::string line, const std::string& jump) {
  const size_t at = line.find("{JUMP}");
  if (at != std::string::npos) line.replace(at, 6, jump);
  return line;
}

const Form kForms[] = {
    {"back across the refresh", {"clrwdt", "decfsz RR, f", "{JUMP}"}, "back2"},
    {"forward across the refresh", {"btfsc RR, 0", "{JUMP}", "clrwdt", "movlw 5", "movlw 6"}, "fwd3"},
    {"back across the jump pair and the page selection", {"movlw 7", "btfsc RR, 0", "clrwdt", "movlw 8", "{JUMP}"},
     "back3"},
    {"forward across the jump pair", {"{JUMP}", "btfsc RR, 0", "clrwdt", "movlw 9", "movlw 10"}, "fwd3"},
    {"in a macro body", {"clrwdt", "decfsz RR, f", "{JUMP}"}, "back2", true},
    {"in an included file", {"clrwdt", "decfsz RR, f", "{JUMP}"}, "back2", false, true},
};

TEST(ProgramArithmetic, RelativeFormsLandWhereTheProgramsOwnLinesAloneLand) {
  for (const Device& d : kDevices) {
    for (const Form& f : kForms) {
      const std::string jump = f.jump == "back2" ? d.back2 : f.jump == "back3" ? d.back3 : d.fwd3;
      Lines own;
      for (const std::string& l : f.lines) own.push_back("  " + with_jump(l, jump));
      const fs::path dir = testing_support::Make_Temp_Dir("relform");
      // The program's lines alone.
      Lines alone = {"  list p=" + d.name, "RR equ 0x10", "  org 0"};
      alone.insert(alone.end(), own.begin(), own.end());
      alone.push_back("  end");
      std::string text;
      for (const auto& l : alone) text += l + "\n";
      testing_support::Write_File(dir / "ALONE.asm", text);
      const auto plain = sim::assemble(dir / "ALONE.asm", d.name);
      ASSERT_TRUE(plain.ok) << plain.errors;
      // The same lines in a program, on the part's second page where it has one.
      // A read of TO: the copy is kept, and taken again after each clear.
      Lines program = {"DEVICE " + d.name, "DECLARE WATCHDOG ON", "DIM RR AS BYTE",
                       d.core == 16 ? "RR = RCON.3" : "RR = STATUS.4"};
      if (d.core != 16) program.insert(program.end(), {"GOTO PAST", d.core == 12 ? "@ ORG 512" : "@ ORG 2048", "PAST:"});
      if (f.included) {
        std::string inc;
        for (const auto& l : own) inc += l + "\n";
        testing_support::Write_File(dir / "FORM.inc", inc);
        program.push_back("@ include \"FORM.inc\"");
      } else {
        program.push_back("ASM");
        if (f.macro) program.push_back("FORM macro");
        program.insert(program.end(), own.begin(), own.end());
        if (f.macro) program.insert(program.end(), {"  endm", "  FORM"});
        program.push_back("ENDASM");
      }
      text.clear();
      for (const auto& l : program) text += l + "\n";
      testing_support::Write_File(dir / "PROG.bas", text);
      const auto run = testing_support::Run_Process({KESTRA_EXE, (dir / "PROG.bas").string(), "-q"}, dir);
      const std::string report = testing_support::Read_File(dir / "PROG.KVR");
      ASSERT_EQ(run.status, 0) << d.name << " " << f.name << "\n" << report;
      // The compiler's listing leaves macros unexpanded: the same text
      // assembled again with them listed.
      fs::copy_file(dir / "PROG.ASM", dir / "EXPANDED.ASM");
      const auto expanded = testing_support::Run_Process(
          {"gpasm", "-w", "2", "-i", "-e", "ON", "-k", "-I", dir.string(), "-I", KESTRA_INC_DIR, "EXPANDED.ASM"}, dir);
      ASSERT_EQ(expanded.status, 0) << expanded.out;
      const std::string want = landing(plain.lst, jump, d.core);
      EXPECT_FALSE(want.empty()) << d.name << " " << f.name;
      EXPECT_EQ(landing(dir / "EXPANDED.lst", jump, d.core), want) << d.name << " " << f.name;
      // The compiler counted words: the jump as written differs.
      EXPECT_NE(testing_support::Read_File(dir / "PROG.ASM").find(jump + " "), std::string::npos) << d.name << " " << f.name;
      fs::remove_all(dir);
    }
  }
}

// Where the words between cannot be counted, and the compiler wrote some
// there, the line is refused at its line.
TEST(ProgramArithmetic, RelativeFormsThatCannotBeCountedAreRefusedAtTheirLine) {
  const std::string head = "The '$' of '{}' cannot be counted past what the compiler writes among the program's lines: ";
  auto message = [&](const std::string& jump, const std::string& why) {
    std::string m = head;
    m.replace(m.find("{}"), 2, jump);
    return m + why;
  };
  // A use of a macro that holds a clear may be named, not passed over;
  // a span with no word of the compiler's is left as written.
  const Lines program = {"DEVICE 16F877A", "DECLARE WATCHDOG ON", "DIM RR AS BYTE",
                         "@ clrwdt", "@ if 1", "@ nop", "@ endif", "@ goto $-3",
                         "@ clrwdt", "@ goto $-(1+1)",
                         "@ clrwdt", "@ goto $-1",
                         "@ goto $+2", "RR = 1", "@ clrwdt",
                         "ASM", "CLR1 macro", "  clrwdt", "  endm", "ENDASM",
                         "@ CLR1", "@ decfsz RR, f", "@ goto $-2", "@ nop", "@ goto $-5",
                         "RR = STATUS.4"};
  const Lines expected = {
      "ERROR", testing_support::Error_Line(8, "PROG.bas", message("goto $-3", "a line whose words are not known stands between")),
      testing_support::Error_Line(10, "PROG.bas", message("goto $-(1+1)", "its offset is not one number")),
      testing_support::Error_Line(25, "PROG.bas", message("goto $-5", "a macro whose body takes the copy of the reset flags stands between"))};
  EXPECT_EQ(testing_support::Compile_In_Memory(program).report, expected);
}

// A bank switch for what a chain of skips leads to goes in front of the
// first skip, where it must reach every register of the chain.
TEST(ProgramArithmetic, ABankSwitchInFrontOfAChainReachesEachSkipsRegister) {
  const Lines program = {"DEVICE 16F877A", "DIM S2 AS BYTE", "DIM FAR AS BYTE AT 0xA0",
                         "@ btfss S2, 0", "@ btfsc STATUS, 2", "FAR = 0"};
  const Lines expected = {"ERROR", testing_support::Error_Line(6, "PROG.bas",
                                                               "A RAM bank switch would stand between a skip and the "
                                                               "instruction it skips: the skip's register 'S2' lies in "
                                                               "another bank")};
  EXPECT_EQ(testing_support::Compile_In_Memory(program).report, expected);
}

// A skip judged to pass over one instruction where the assembler writes two
// (the seam): the listing check names the line, and no HEX is left.
TEST(ProgramArithmetic, TheListingCheckFiresWhereASkipWasJudgedWrong) {
  const fs::path dir = testing_support::Make_Temp_Dir("seam");
  testing_support::Write_File(dir / "seam.inc", "  clrwdt\n  btfsc RR, 0\n  TWO\n");
  testing_support::Write_File(dir / "SEAM.bas",
                              "DEVICE 16F877A\nDIM RR AS BYTE\nASM\nTWO macro\n  nop\n  nop\n  endm\nENDASM\n"
                              "@ btfsc RR, 0\n@ TWO\n@ include \"seam.inc\"\n@ nop\nSTOP\n");
  Silent_Ui ui;
  kestra::CompileContext ctx;
  ctx.ui = &ui;
  kestra::Form_Create(ctx, {(dir / "SEAM.bas").string()}, KESTRA_EXE);
  ctx.switches.Test_Skips_Misjudged = true;
  kestra::Compile_Program(ctx);
  const Lines report = testing_support::Split_Lines(testing_support::Read_File(dir / "SEAM.KVR"));
  const std::string shows = "The assembler's listing shows the skip ";
  const Lines expected = {"ERROR",
                          testing_support::Error_Line(9, "SEAM.bas", shows + "'btfsc RR, 0' passing over other than one instruction"),
                          testing_support::Error_Line(11, "SEAM.bas", shows + "'btfsc RR, 0' (line 2 of seam.inc) passing over other than one instruction")};
  EXPECT_EQ(report, expected);
  EXPECT_FALSE(fs::exists(dir / "SEAM.HEX"));
  fs::remove_all(dir);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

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
#include <cstdio>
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

// The program's instruction the jump marked "; J" lands on, as its text:
// the first listed at or past its target (a page selection of the
// library's macros is not listed); "" where none.
std::string landing(const fs::path& lst, int core) {
  const auto rows = listed(lst);
  for (const Row& r : rows) {
    if (r.text.find("; J") == std::string::npos) continue;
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
};
// The 16F873A has no byte every bank reaches: the copy is taken through
// tests of the bank bits, jumps of its own.
const Device kDevices[] = {{"16F877A", 14}, {"16F873A", 14}, {"16F505", 12}, {"12F509", 12}, {"18F452", 16}};

struct Form {
  std::string name;
  // The program's own lines: "{J}" the jump (goto, bra on the 16-bit
  // core), "{n}" n words in addresses, "{Xn}" that in hexadecimal, "{On}"
  // in octal; a line
  // starting "!" stands in the first column.
  Lines lines;
  bool macro = false, included = false;
};

std::string with_jump(std::string line, int core) {
  const int unit = core == 16 ? 2 : 1;
  for (size_t at; (at = line.find('{')) != std::string::npos;) {
    const size_t end = line.find('}', at);
    const std::string key = line.substr(at + 1, end - at - 1);
    std::string value;
    if (key == "J") value = core == 16 ? "bra" : "goto";
    else if (key[0] == 'X' || key[0] == 'O') {
      char digits[16];
      std::snprintf(digits, sizeof digits, key[0] == 'X' ? "%x" : "%o", std::stoi(key.substr(1)) * unit);
      value = digits;
    } else value = std::to_string(std::stoi(key) * unit);
    line.replace(at, end - at + 1, value);
  }
  return line;
}

const Form kForms[] = {
    {"back across the refresh", {"clrwdt", "decfsz RR, f", "{J} $-{2} ; J"}},
    {"forward across the refresh", {"btfsc RR, 0", "{J} $+{3} ; J", "clrwdt", "movlw 5", "movlw 6"}},
    {"back across the jump pair and the page selection", {"movlw 7", "btfsc RR, 0", "clrwdt", "movlw 8", "{J} $-{3} ; J"}},
    {"forward across the jump pair", {"{J} $+{3} ; J", "btfsc RR, 0", "clrwdt", "movlw 9", "movlw 10"}},
    {"in a macro body", {"clrwdt", "decfsz RR, f", "{J} $-{2} ; J"}, true},
    {"in an included file", {"clrwdt", "decfsz RR, f", "{J} $-{2} ; J"}, false, true},
    {"$ bracketed", {"clrwdt", "decfsz RR, f", "{J} ($)-{2} ; J"}},
    {"$ last", {"clrwdt", "decfsz RR, f", "{J} -{2}+$ ; J"}},
    {"$ inside", {"clrwdt", "decfsz RR, f", "{J} 0+$-{2} ; J"}},
    {"a bracketed offset", {"clrwdt", "decfsz RR, f", "{J} $-({1}+{1}) ; J"}},
    {"a product and a shift", {"clrwdt", "decfsz RR, f", "{J} $-{1}*2 ; J", "{J} $-({4}>>1) ; J2"}},
    {"in radix hex", {"radix hex", "clrwdt", "nop", "nop", "nop", "nop", "nop", "nop", "nop", "nop", "nop", "nop",
                      "nop", "nop", "nop", "nop", "decfsz RR, f", "{J} $-{X16} ; J", "radix dec"}},
    {"in radix oct", {"radix oct", "clrwdt", "nop", "nop", "nop", "nop", "nop", "nop", "decfsz RR, f",
                      "{J} $-{O8} ; J", "radix dec"}},
    {"a label and an offset", {"!lfo movlw 1", "clrwdt", "movlw 2", "{J} lfo+{2} ; J"}},
    {"back over a macro use after a line of no code",
     {"!CLR1 macro", "clrwdt", "endm", "movlw 3", "CLR1", "decfsz RR, f", "{J} $-{3} ; J"}},
    {"over an assembler conditional", {"clrwdt", "if 1", "nop", "endif", "{J} $-{2} ; J"}},
};

class JumpForms : public testing::TestWithParam<Device> {};

TEST_P(JumpForms, LandWhereTheProgramsOwnLinesAloneLand) {
  const Device& d = GetParam();
  {
    for (const Form& f : kForms) {
      Lines own;
      for (const std::string& l : f.lines) own.push_back((l[0] == '!' ? l.substr(1) : "  " + l));
      for (std::string& l : own) l = with_jump(l, d.core);
      const std::string what = d.name + " " + f.name;
      const fs::path dir = testing_support::Make_Temp_Dir("relform");
      // The program's lines alone.
      Lines alone = {"  list p=" + d.name, "RR equ 0x10", "  org 0"};
      alone.insert(alone.end(), own.begin(), own.end());
      alone.push_back("  end");
      std::string text;
      for (const auto& l : alone) text += l + "\n";
      testing_support::Write_File(dir / "ALONE.asm", text);
      const auto plain = sim::assemble(dir / "ALONE.asm", d.name);
      ASSERT_TRUE(plain.ok) << what << plain.errors;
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
      ASSERT_EQ(run.status, 0) << what << "\n" << report;
      // The compiler's listing leaves macros unexpanded: the same text
      // assembled again with them listed.
      fs::copy_file(dir / "PROG.ASM", dir / "EXPANDED.ASM");
      const auto expanded = testing_support::Run_Process(
          {"gpasm", "-w", "2", "-i", "-e", "ON", "-k", "-I", dir.string(), "-I", KESTRA_INC_DIR, "EXPANDED.ASM"}, dir);
      ASSERT_EQ(expanded.status, 0) << expanded.out;
      const std::string want = landing(plain.lst, d.core);
      EXPECT_FALSE(want.empty()) << what;
      EXPECT_EQ(landing(dir / "EXPANDED.lst", d.core), want) << what;
      fs::remove_all(dir);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ProgramArithmetic, JumpForms, testing::ValuesIn(kDevices),
                         [](const testing::TestParamInfo<Device>& info) { return "P" + info.param.name; });

std::string refused(const std::string& jump, const std::string& why) {
  return "The jump '" + jump +
         "' cannot reach the instruction the program's own lines name past what the compiler writes among "
         "them: " +
         why;
}

// Where the program's lines alone make a jump land inside compiled code,
// or inside an instruction, and the compiler's words move it, the jump is
// refused at its line (after gpasm), and no HEX is left; a span with no
// word of the compiler's is left as written.
TEST(ProgramArithmetic, JumpsThatCannotLandWhereTheProgramsLinesNameAreRefusedAtTheirLine) {
  const fs::path dir = testing_support::Make_Temp_Dir("relrefused");
  testing_support::Write_File(dir / "PROG.bas",
                              "DEVICE 18F452\nDECLARE WATCHDOG ON\nDIM RR AS BYTE\nRR = RCON.3\n"
                              "RR = 5\n@ clrwdt\n@ bra $-4\n"
                              "@ bra $+6\n@ clrwdt\n@ movff RR, RR\n"
                              "RR = 6\n@ bra $-2\n"
                              "RR = RCON.3\n");
  testing_support::Run_Process({KESTRA_EXE, (dir / "PROG.bas").string(), "-q"}, dir);
  const Lines expected = {"ERROR",
                          testing_support::Error_Line(7, "PROG.bas", refused("bra $-4", "it lands inside compiled code")),
                          testing_support::Error_Line(8, "PROG.bas", refused("bra $+6", "it lands inside an instruction"))};
  EXPECT_EQ(testing_support::Split_Lines(testing_support::Read_File(dir / "PROG.KVR")), expected);
  EXPECT_FALSE(fs::exists(dir / "PROG.HEX"));
  fs::remove_all(dir);
}

// A jump decoded to another address than the one the program's lines
// name (the seam): the check on the final machine words names the line,
// and no HEX is left.
TEST(ProgramArithmetic, TheFinalCheckFiresWhereAJumpMissesItsInstruction) {
  const fs::path dir = testing_support::Make_Temp_Dir("jumpseam");
  testing_support::Write_File(dir / "SEAM.bas",
                              "DEVICE 16F877A\nDECLARE WATCHDOG ON\nDIM RR AS BYTE\nRR = STATUS.4\n"
                              "@ clrwdt\n@ goto $-1\n@ nop\n@ goto $-1\nRR = STATUS.4\n");
  Silent_Ui ui;
  kestra::CompileContext ctx;
  ctx.ui = &ui;
  kestra::Form_Create(ctx, {(dir / "SEAM.bas").string()}, KESTRA_EXE);
  ctx.switches.Test_Jumps_Misdecoded = true;
  kestra::Compile_Program(ctx);
  const std::string shows = "The assembled code shows the jump ";
  const std::string misses = " missing the instruction the program's own lines name";
  const Lines expected = {"ERROR", testing_support::Error_Line(6, "SEAM.bas", shows + "'goto $-1'" + misses),
                          testing_support::Error_Line(8, "SEAM.bas", shows + "'goto $-1'" + misses)};
  EXPECT_EQ(testing_support::Split_Lines(testing_support::Read_File(dir / "SEAM.KVR")), expected);
  EXPECT_FALSE(fs::exists(dir / "SEAM.HEX"));
  fs::remove_all(dir);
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

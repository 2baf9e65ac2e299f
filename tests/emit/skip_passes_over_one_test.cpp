// After a skip of the program's own, what it passes over is one
// instruction or a refusal at the statement's line; SKIP and JUMP select
// their target's page on every part whose Goto reaches only its own page.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "driver/passes.h"
#include "driver/status_form.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/ui_state.h"
#include "support/process.h"
#include "support/report_lines.h"
#include "target/core_target.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class QuietUi : public kestra::Ui {
 public:
  void message_box(const std::string&) override {}
};

struct Compiled {
  Lines report, program;
};

// Compiled in memory (no assembler) as PROG.bas.
Compiled compile(const Lines& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  QuietUi ui;
  auto ctx = std::make_unique<kestra::CompileContext>();
  ctx->ui = &ui;
  kestra::Form_Create(*ctx, {(fs::temp_directory_path() / "PROG.bas").string()}, KESTRA_EXE);
  kestra::Compile_Text(*ctx, text);
  auto& kept = ctx->buf.Kept_Output;
  return {kept[ctx->files.Error_File_Name], kept[ctx->files.Asm_File_Name]};
}

std::string refusal(const std::string& statement, const std::string& cause) {
  return "A skip cannot pass over " + statement + ": " + cause +
         " makes it more than one instruction";
}

struct Refused {
  Lines lines;        // the skip, anything between, the statement last
  std::string statement, cause;
  uint8_t cores;      // where it is refused: 12, 14, 16 as bits 1, 2, 4
  Lines after = {};
};

constexpr uint8_t k12 = 1, k14 = 2, k16 = 4, kAll = 7;

// Statements of more than one instruction after SKPZ, and each skip form
// before one of them.
const Refused kRefused[] = {
    {{"SKPZ", "R = 5"}, "the assignment to R", "its code", kAll},
    {{"SKPZ", "WV = $1234"}, "the assignment to WV", "its code", kAll},
    {{"SKPZ", "R = S"}, "the assignment to R", "its code", k12 | k14},
    {{"SKPZ", "IF R = 1 THEN S = 2"}, "IF", "its code", kAll},
    {{"SKPZ", "FOR I = 1 TO 3"}, "FOR", "its code", kAll, {"NEXT"}},
    {{"SKPZ", "TOGGLE {PIN}0"}, "TOGGLE", "its code", kAll},
    {{"SKPZ", "HIGH {PIN}1"}, "HIGH", "{HIGH}", kAll},
    {{"SKPZ", "R = R * S"}, "the assignment to R", "its code", kAll},
    {{"SKPZ", "WV = WV / S"}, "the assignment to WV", "its code", kAll},
    {{"SKPZ", "RETURN"}, "RETURN", "the return stack in RAM", k12},
    {{"BTFSS R, 0", "R = 5"}, "the assignment to R", "its code", kAll},
    {{"BTFSC R, 0", "R = 5"}, "the assignment to R", "its code", kAll},
    {{"DECFSZ R, F", "R = 5"}, "the assignment to R", "its code", kAll},
    {{"INCFSZ R, F", "R = 5"}, "the assignment to R", "its code", kAll},
    {{"@ btfss R, 0", "R = 5"}, "the assignment to R", "its code", kAll},
    {{"ASM", "  btfsc R, 0", "ENDASM", "R = 5"}, "the assignment to R", "its code", kAll},
    // A label is where code arrives from elsewhere: the page selection
    // cannot go in front of the skip.
    {{"BTFSS R, 0", "TGT:", "GOTO FAR"}, "GOTO", "the page selection", k12 | k14},
};

struct Part {
  const char* device;
  uint8_t core;
  const char* pin;      // a port's pin prefix
  const char* high;     // what makes HIGH more than one instruction first
};

TEST(SkipPassesOverOne, LongerStatementsAreRefusedAtTheirLine) {
  const Part parts[] = {
      {"16F877A", k14, "PORTB.", "the bank switch"},
      {"16F505", k12, "PORTB.", "its code"},
      {"12F509", k12, "GPIO.", "its code"},
      {"18F452", k16, "PORTB.", "its code"},
  };
  for (const Part& p : parts) {
    Lines program = {std::string("DEVICE ") + p.device, "DIM R AS BYTE", "DIM S AS BYTE",
                     "DIM I AS BYTE", "DIM WV AS WORD"};
    Lines expected = {"ERROR"};
    for (const Refused& r : kRefused) {
      for (std::string line : r.lines) {
        const auto at = line.find("{PIN}");
        if (at != std::string::npos) line.replace(at, 5, p.pin);
        program.push_back(line);
      }
      if (!(r.cores & p.core)) continue;
      const std::string cause = r.cause == std::string("{HIGH}") ? p.high : r.cause;
      expected.push_back(testing_support::Error_Line(int(program.size()), "PROG.bas",
                                                     refusal(r.statement, cause)));
      program.insert(program.end(), r.after.begin(), r.after.end());
    }
    // One instruction is accepted after every skip form, with a label in
    // between too.
    program.insert(program.end(), {"SKPZ", "R = 0", "BTFSS R, 0", "INC R", "@ btfsc R, 1",
                                   "R.2 = 1", "INCFSZ S, F", "L1:", "DEC S", "SKPNZ", "GOTO L2",
                                   "L2:", "DECFSZ R, F", "JUMP L3", "L3:", "STOP", "FAR:", "STOP"});
    EXPECT_EQ(compile(program).report, expected) << p.device;
  }
  // A two-part mnemonic keeps its warning.
  const Compiled bz = compile({"DEVICE 16F877A", "DIM R AS BYTE", "SKPC", "BZ L1", "L1:", "STOP"});
  ASSERT_GE(bz.report.size(), 2u);
  EXPECT_EQ(bz.report[1], testing_support::Warning_Line(4, "PROG.bas", "BZ is a two part mnemonic"));
}

// The described parts of the 12- and 14-bit cores with more than one code page.
Lines paged_parts() {
  Lines out;
  for (const auto& e : fs::directory_iterator(KESTRA_INC_DIR)) {
    if (e.path().extension() != ".INF") continue;
    const Lines l = testing_support::Split_Lines(testing_support::Read_File(e.path()));
    auto value = [&](const std::string& key) {
      for (const auto& line : l)
        if (line.rfind(key + " = ", 0) == 0) return std::stoi(line.substr(key.size() + 3));
      return 0;
    };
    const kestra::CoreTarget& core = kestra::Core_Target_Of(value("DEVICE_CORE"));
    if (core.page_select == kestra::PageSelect::Long || value("CODE_PAGE_COUNT") < 2) continue;
    const std::string stem = e.path().stem().string();
    out.push_back(stem.rfind("RF", 0) == 0 ? stem : stem.substr(1));
  }
  return out;
}

// The code lines from the marker of source line `line` to the next marker.
Lines code_of(const Lines& program, int line) {
  char tag[16];
  std::snprintf(tag, sizeof tag, "F1_%06d", line);
  Lines out;
  bool in = false;
  for (const auto& l : program) {
    if (l.rfind("F1_", 0) == 0) {
      if (in) break;
      in = l.rfind(tag, 0) == 0;
      continue;
    }
    if (in && l[0] == '\t') out.push_back(l);
  }
  return out;
}

// After a routine call the page bits may hold any page: SKIP selects the
// page of the word after the one it jumps over, JUMP its label's; after a
// skip of the program's own, JUMP's selection goes in front of it.
TEST(SkipPassesOverOne, SkipAndJumpSelectTheirPageOnEveryPagedPart) {
  const Lines parts = paged_parts();
  ASSERT_GT(parts.size(), 90u);
  for (const auto& device : parts) {
    const Compiled c = compile({"DEVICE " + device, "DIM AW AS WORD", "DIM BW AS WORD",
                                "AW = AW / BW", "SKIP", "NOP", "JUMP FAR_J", "FAR_J:",
                                "BTFSS AW, 0", "JUMP FAR_K", "FAR_K:", "STOP"});
    for (const auto& l : c.report) EXPECT_EQ(l.find("Error at Line"), std::string::npos) << device << ": " << l;
    const Lines skip = code_of(c.program, 5);
    ASSERT_EQ(skip.size(), 2u) << device << testing::PrintToString(skip);
    // set@page reads a label at the Goto: "$" moves on within the macro.
    EXPECT_EQ(skip[0].rfind("\tset@page (pg@lb", 0), 0u) << device;
    EXPECT_EQ(skip[0].substr(skip[0].size() - 3), "+2)") << device;
    EXPECT_EQ(skip[1], "\tGoto $ + 2") << device;
    EXPECT_EQ(code_of(c.program, 7), (Lines{"\tset@page FAR_J", "\tGoto FAR_J"})) << device;
    // BTFSS's line: the selection before it.
    EXPECT_EQ(code_of(c.program, 9), (Lines{"\tset@page FAR_K", "\tBtfss AW,0"})) << device;
    EXPECT_EQ(code_of(c.program, 10), (Lines{"\tGoto FAR_K"})) << device;
  }
}

}  // namespace

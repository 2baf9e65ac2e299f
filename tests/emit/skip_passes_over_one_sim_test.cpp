// Statements of one instruction after a skip of the program's own, run both
// ways in gpsim on the three cores, past the first page where there is one;
// table data and FILL of one word, and assembler text that writes nothing
// before the statement; SKIP and JUMP in code past the first page, after a
// routine call and a jump that was not taken.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

constexpr uint8_t k12 = 1, k14 = 2, k16 = 4, kAllCores = 7;

// One statement after a skip: `{V}` is the variable it works on, which
// starts at `start`; with the skip taken it keeps `taken`, else it ends at
// `run`. `head` and `tail` stand around the pair.
struct Case {
  const char* name;
  const char* statement;
  unsigned start, taken, run;
  uint8_t cores = kAllCores;
  const char* tail = "";
  const char* head = "";
  bool little_ram = true;  // also on a part with little RAM (12F509)
};

const Case kCases[] = {
    // A label between: nothing more stands in front of the skip. The
    // in-line mnemonics work in bank 0, where the first cases' variables lie.
    {"label", "{V}_M:\r\nINCF {V}, F", 4, 4, 5},
    {"mnemonic", "DECF {V}, F", 7, 7, 6},
    // A program macro whose body is one instruction: on every path of its
    // conditional assembly, up to its EXITM; one the program's own text
    // defines, used in an "@" line, without operands (on TARGET), and in
    // an ASM block.
    {"macro", "ONEINC {V}", 7, 7, 8},
    // These work on TARGET, in bank 0 on every part.
    {"arms", "ARMINC TARGET", 7, 7, 8, kAllCores, "{V} = TARGET", "", false},
    {"exitm", "EXITINC TARGET", 7, 7, 8, kAllCores, "{V} = TARGET", "", false},
    {"bare", "@ incxb", 7, 7, 8, kAllCores, "{V} = TARGET"},
    {"asm", "@ ONEA TARGET", 7, 7, 8, kAllCores, "{V} = TARGET", "", false},
    {"block", "ASM\r\nONEA TARGET\r\nENDASM", 7, 7, 8, kAllCores, "{V} = TARGET", "", false},
    {"clear", "{V} = 0", 7, 7, 0},
    {"inc", "INC {V}", 7, 7, 8},
    {"bit", "{V}.1 = 1", 0, 0, 2},
    {"copy", "{V} = S9", 7, 7, 3, k16},
    // The jump passed over: the statement after it runs.
    {"goto", "GOTO {V}_L", 0, 1, 0, kAllCores, "{V} = 1\r\n{V}_L:"},
    // After a routine call the page bits may hold another page.
    {"jump", "JUMP {V}_L", 0, 1, 0, kAllCores, "{V} = 1\r\n{V}_L:", "DW9 = DW9 / S9"},
    {"gosub", "GOSUB SUB_INC", 0, 0, 1, k14 | k16},
    // The last statement before ELSE: the skip passes over ELSE's jump to
    // ENDIF, into the ELSE part.
    {"else", "ELSE", 7, 8, 7, kAllCores, "INC {V}\r\nENDIF", "IF S9 = 3 THEN"},
    // With the watchdog off CLRWDT is still the instruction skipped.
    {"clrwdt", "CLRWDT", 7, 8, 8, kAllCores, "INC {V}"},
};

// After the skip, the program's assembler text: table data and FILL of one
// word, and text that writes nothing before the statement. A program of
// their own, as the 12-bit parts' second page holds no more.
const Case kTextCases[] = {
    // DT: the RETLW of the routine the skip stands in, which returns 9, or
    // 5 where it is skipped. First, in the lower half of a 12-bit page,
    // where CALL reaches.
    {"dt", "@ dt \"\\t\"", 0, 5, 9, kAllCores,
     "@ retlw 5\r\n{V}_C:\r\nCALL {V}_R\r\n@ movwf TARGET\r\n{V} = TARGET",
     "GOTO {V}_C\r\n{V}_R:"},
    // Table data and FILL of one word: the core's INCF TARGET, F ({INCF},
    // its two bytes {INCB}), MOVWF TARGET ({MOVWF}) with W holding 9.
    {"data", "@ data {INCF}", 7, 7, 8, kAllCores, "{V} = TARGET"},
    {"dw", "@ dw {INCF}", 7, 7, 8, kAllCores, "{V} = TARGET"},
    {"db", "@ db {INCB}", 7, 7, 8, kAllCores, "{V} = TARGET"},
    {"de", "@ de {MOVWF}", 7, 7, 9, kAllCores, "{V} = TARGET", "@ movlw 9"},
    {"fill", "@ fill (incf TARGET, f), {ONE}", 7, 7, 8, kAllCores, "{V} = TARGET"},
    // What writes no instruction passes the skip on to INC: a macro's
    // definition, the assembler's variables, a loop written no time, no
    // data, EDATA (whose bytes an arm's EDATA puts in the program text).
    {"mdef", "ASM\r\n{V}M macro\r\n  nop\r\n  nop\r\n  endm\r\nENDASM\r\nINC TARGET", 7, 7, 8,
     kAllCores, "{V} = TARGET"},
    {"vars", "ASM\r\n{V}Q = 1\r\n{V}Q += 2\r\n{V}Q++\r\nENDASM\r\nINC TARGET", 7, 7, 8, kAllCores,
     "{V} = TARGET"},
    {"while", "@ while 0\r\n@ nop\r\n@ endw\r\nINC TARGET", 7, 7, 8, kAllCores, "{V} = TARGET"},
    {"nodata", "@ dt \"\"\r\nINC TARGET", 7, 7, 8, kAllCores, "{V} = TARGET"},
    {"edata", "EDATA 7\r\nINC TARGET", 7, 7, 8, k14 | k16, "{V} = TARGET"},
};

// The words the data cases write on each core.
std::string core_word(uint8_t core, const std::string& key) {
  const bool c12 = core == k12, c14 = core == k14;
  if (key == "INCF")
    return c14 ? "0x0A80 | (TARGET & 0x7F)" : c12 ? "0x02A0 | (TARGET & 0x1F)" : "0x2A00 | (TARGET & 0xFF)";
  if (key == "INCB")
    return c14 ? "0x0A, 0x80 | (TARGET & 0x7F)" : c12 ? "0x02, 0xA0 | (TARGET & 0x1F)" : "TARGET & 0xFF, 0x2A";
  if (key == "MOVWF") return c14 ? "0x80 | (TARGET & 0x7F)" : c12 ? "0x20 | (TARGET & 0x1F)" : "TARGET & 0xFF, 0x6E";
  return core == k16 ? "2" : "1";  // ONE: FILL's count of one word
}

// Each case twice: Z set (SKPZ skips) into <name>_T, Z clear into <name>_N.
// With `org`, the cases run past the first page.
bool runs_on(const Case& c, uint8_t core, bool little_ram) {
  return (c.cores & core) && (c.little_ram || !little_ram);
}

std::string program(const std::string& device, uint8_t core, int org, bool little_ram,
                    std::span<const Case> cases) {
  std::string s = "DEVICE " + device + "\r\nDIM S9 AS BYTE\r\nDIM TARGET AS BYTE\r\n";
  for (const Case& c : cases) {
    if (!runs_on(c, core, little_ram)) continue;
    s += "DIM " + std::string(c.name) + "_T AS BYTE\r\nDIM " + c.name + "_N AS BYTE\r\n";
  }
  s += "DIM DW9 AS WORD\r\nONEINC MACRO PX\r\n@ incf PX, f\r\nENDM\r\n";
  s += "ARMINC MACRO PX\r\n@ if 1\r\n@ incf PX, f\r\n@ else\r\n@ decf PX, f\r\n@ endif\r\nENDM\r\n";
  s += "EXITINC MACRO PX\r\n@ incf PX, f\r\nEXITM\r\n@ incf PX, f\r\nENDM\r\n";
  s += "ASM\r\nONEA macro PX\r\n  incf PX, f\r\n  endm\r\nincxb macro\r\n  incf TARGET, f\r\n"
       "  endm\r\nENDASM\r\n";
  // An EDATA in an arm: the program's EEPROM bytes go in its text.
  if (core != k12) s += "#IF 1\r\nEDATA 5\r\n#ENDIF\r\n";
  s += "S9 = 3\r\nGOTO MAIN\r\nSUB_INC:\r\nINC TARGET\r\nRETURN\r\n";
  if (org) s += "@ ORG " + std::to_string(org) + "\r\n";
  s += "MAIN:\r\n";
  for (const Case& c : cases) {
    if (!runs_on(c, core, little_ram)) continue;
    for (const char* way : {"_T", "_N"}) {
      const std::string v = std::string(c.name) + way;
      auto fill = [&](std::string t) {
        for (size_t at; (at = t.find("{V}")) != std::string::npos;) t.replace(at, 3, v);
        for (const char* key : {"INCF", "INCB", "MOVWF", "ONE"}) {
          const std::string mark = "{" + std::string(key) + "}";
          for (size_t at; (at = t.find(mark)) != std::string::npos;)
            t.replace(at, mark.size(), core_word(core, key));
        }
        return t;
      };
      s += v + " = " + std::to_string(c.start) + "\r\n";
      s += "TARGET = " + std::to_string(c.start) + "\r\n";
      if (*c.head) s += fill(c.head) + "\r\n";
      s += std::string(way[1] == 'T' ? "SETZ" : "CLRZ") + "\r\nSKPZ\r\n";
      s += fill(c.statement) + "\r\n";
      if (*c.tail) s += fill(c.tail) + "\r\n";
      if (std::string(c.name) == "gosub") s += v + " = TARGET\r\n";
    }
  }
  s += "test_done:\r\nSTOP\r\n";
  return s;
}

TEST(SkipPassesOverOne, OneInstructionRunsBothWays) {
  struct Part {
    const char* device;
    uint8_t core;
    int org;  // code past the first page
    bool little_ram = false;
  };
  const Part parts[] = {{"16F877A", k14, 2048},
                        {"16F505", k12, 512},
                        {"12F509", k12, 512, true},
                        {"18F452", k16, 0}};
  std::vector<sim::TextProgram> programs;
  for (const Part& p : parts) {
    for (const auto& [tag, cases] : {std::pair{"skipone", std::span<const Case>(kCases)},
                                     std::pair{"skiptext", std::span<const Case>(kTextCases)}}) {
      sim::Plan plan;
      plan.device = p.device;
      plan.cycles = 20000;
      for (const Case& c : cases) {
        if (!runs_on(c, p.core, p.little_ram)) continue;
        plan.expects.push_back({std::string(c.name) + "_T", 1, c.taken});
        plan.expects.push_back({std::string(c.name) + "_N", 1, c.run});
      }
      programs.push_back({program(p.device, p.core, p.org, p.little_ram, cases),
                          std::string(tag) + p.device + ".bas", plan});
    }
  }
  sim::expect_all_pass(programs);
}

// An "@" skip whose register is STATUS in the assembler's spellings of a
// number, before INC of a register in bank 1: the bank switch goes in front
// of the skip, which passes over INC with Z set and not with Z clear.
TEST(SkipPassesOverOne, TheSkipsRegisterInAnySpelling) {
  struct Part {
    const char* device;
    const char* near;  // a variable of bank 0 that selects it
    const char* far1;  // two bytes in bank 1
    const char* far2;
    std::vector<std::string> status;
  };
  const Part parts[] = {
      {"16F877A", "$20", "$A4", "$A5", {".3", "0x3", "H'3'", "03h", "D'3'", "B'11'", "(3)", "1+2", "1 + 2"}},
      {"16F505", "$10", "$30", "$31", {".3", "0x3", "H'3'", "03h", "D'3'", "B'11'", "(3)", "1+2"}},
      {"18F452", "$80", "$1A4", "$1A5", {".4056", "0xFD8", "H'FD8'", "0FD8h", "4000 + 56"}},
  };
  std::vector<sim::TextProgram> programs;
  for (const Part& p : parts) {
    std::vector<std::string> lines = {std::string("DIM R0 AS BYTE AT ") + p.near,
                                      std::string("DIM KT AS BYTE AT ") + p.far1,
                                      std::string("DIM KN AS BYTE AT ") + p.far2, "KT = 0",
                                      "KN = 0"};
    for (const std::string& reg : p.status)
      lines.insert(lines.end(), {"R0 = 0", "SETZ", "@ btfss " + reg + ", 2", "INC KT", "R0 = 0", "CLRZ",
                                 "@ btfss " + reg + ", 2", "INC KN"});
    lines.push_back("test_done:");
    programs.push_back(sim::device_program(std::string("skipreg") + p.device + ".bas", p.device, lines,
                                           {{"KT", 1, 0}, {"KN", 1, uint32_t(p.status.size())}}, 20000));
  }
  sim::expect_all_pass(programs);
}

// Code past the first page (a GOTO over an ORG): after a WORD division,
// whose routine leaves the page bits on page 0, and after a jump to page 0
// that was not taken, SKIP jumps over one instruction and JUMP reaches its
// label, in that page.
TEST(SkipPassesOverOne, SkipAndJumpPastTheFirstPage) {
  auto program = [](const std::string& device, int org) {
    return "DEVICE " + device +
           "\r\n"
           "DIM AW AS WORD\r\nDIM BW AS WORD\r\nDIM RC AS BYTE\r\nDIM TC AS BYTE\r\n"
           "GOTO PAST\r\n"
           "LOW_PAGE:\r\nRC = 99\r\nSTOP\r\n"
           "@ ORG " + std::to_string(org) + "\r\n"
           "PAST:\r\n"
           "AW = 1000 : BW = 10 : RC = 0 : TC = 0\r\n"
           "AW = AW / BW\r\n"
           "SKIP\r\nINC RC\r\n"
           "TC = TC + 1\r\n"
           "AW = AW / BW\r\n"
           "JUMP J1\r\nINC RC\r\nJ1:\r\n"
           "TC = TC + 2\r\n"
           "IF AW = 12345 THEN LOW_PAGE\r\n"
           "SKIP\r\nINC RC\r\n"
           "TC = TC + 4\r\n"
           "IF AW = 12345 THEN LOW_PAGE\r\n"
           "JUMP J2\r\nINC RC\r\nJ2:\r\n"
           "TC = TC + 8\r\n"
           "test_done:\r\nSTOP\r\n";
  };
  std::vector<sim::TextProgram> programs;
  for (const auto& [device, org] : {std::pair{"16F877A", 2048}, std::pair{"16F505", 512}}) {
    sim::Plan plan;
    plan.device = device;
    plan.cycles = 50000;
    plan.expects = {{"RC", 1, 0}, {"TC", 1, 15}, {"AW", 2, 10}};
    programs.push_back({program(device, org), std::string("skipfar") + device + ".bas", plan});
  }
  sim::expect_all_pass(programs);
}

// BZ on a part with several code pages, in code past the first page after
// a jump to page 0 that was not taken: its page selection goes in front of
// a skip of the program's own, which passes over the branch's bit test
// (the two-part mnemonic's first instruction), so that the Goto after it
// runs; without the skip, BZ branches on Z. The four ways of the skip and
// Z, each adding its weight to TC; only the last runs INC RC.
TEST(SkipPassesOverOne, TwoPartBranchPastTheFirstPage) {
  auto program = [](const std::string& device, int org) {
    std::string s = "DEVICE " + device +
                    "\r\n"
                    "DIM AW AS WORD\r\nDIM RC AS BYTE\r\nDIM TC AS BYTE\r\nDIM SK AS BYTE\r\n"
                    "GOTO PAST\r\n"
                    "LOW_PAGE:\r\nRC = 99\r\nSTOP\r\n"
                    "@ ORG " + std::to_string(org) + "\r\n"
                    "PAST:\r\n"
                    "AW = 0 : RC = 0 : TC = 0\r\n";
    const struct {
      int sk;
      const char* z;
    } ways[] = {{1, "CLRZ"}, {1, "SETZ"}, {0, "SETZ"}, {0, "CLRZ"}};
    int weight = 1;
    for (const auto& w : ways) {
      const std::string j = "J" + std::to_string(weight);
      s += "SK = " + std::to_string(w.sk) + "\r\nIF AW = 12345 THEN LOW_PAGE\r\n" + w.z +
           "\r\nBTFSS SK, 0\r\nBZ " + j + "\r\nINC RC\r\n" + j + ":\r\nTC = TC + " +
           std::to_string(weight) + "\r\n";
      weight *= 2;
    }
    return s + "test_done:\r\nSTOP\r\n";
  };
  std::vector<sim::TextProgram> programs;
  for (const auto& [device, org] :
       {std::pair{"16F877A", 2048}, std::pair{"16F505", 512}, std::pair{"12F509", 512}}) {
    sim::Plan plan;
    plan.device = device;
    plan.cycles = 50000;
    plan.expects = {{"RC", 1, 1}, {"TC", 1, 15}};
    programs.push_back({program(device, org), std::string("skipbz") + device + ".bas", plan});
  }
  sim::expect_all_pass(programs);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

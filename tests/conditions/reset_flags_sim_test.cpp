// Conditions that read the reset's TO flag, run in gpsim with the watchdog
// on, on a part of each core (its period about 2.3 s on the 16F877A and
// 12F509 models, 4.6 s on the 18F452's at a postscaler of 1). Loops longer than the
// period must not reset the part, and a condition read right after a real
// watchdog reset must see TO = 0, however the condition clears the
// watchdog before its read (a compare of its own, a library routine).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

using Lines = std::vector<std::string>;

struct Part {
  std::string device;
  Lines head;          // the watchdog on
  std::string to_bit;  // the TO flag
  std::string passes;  // of a loop that outlasts the period, each {WAIT}
  uint64_t cycles;     // the budget
  std::string back[2];  // the jumps back of an assembler wait in two loops
};

const Part k16F877A{"16F877A", {"@ __config _xt_osc & _wdt_on & _lvp_off"}, "STATUS.4", "20", 12000000,
                    {"goto $ - 1", "goto $ - 3"}};
const Part k12F509{"12F509", {"@ __CONFIG _IntRC_OSC & _WDT_ON & _MCLRE_OFF"}, "STATUS.4", "20", 12000000,
                   {"goto $ - 1", "goto $ - 3"}};
const Part k18F452{"18F452", {"@ __CONFIG _CONFIG2H, _WDT_ON_2H & _WDTPS_1_2H"}, "RCON.3", "30", 24000000,
                   {"bra $ - 2", "bra $ - 6"}};
const Part kParts[] = {k16F877A, k12F509, k18F452};

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The body's lines for the part: {TO} its flag, {N} its passes, {WAIT}
// a wait of 65536 rounds without clears.
Lines for_part(const Lines& body, const Part& part) {
  Lines out;
  for (std::string text : body) {
    if (text == "{WAIT}") {
      out.insert(out.end(), {"@ decfsz PAD,f", "@ " + part.back[0], "@ decfsz PAD2,f", "@ " + part.back[1]});
      continue;
    }
    for (size_t at; (at = text.find("{TO}")) != std::string::npos;) text.replace(at, 4, part.to_bit);
    for (size_t at; (at = text.find("{N}")) != std::string::npos;) text.replace(at, 3, part.passes);
    out.push_back(text);
  }
  return out;
}

// BOOTS counts the starts (RAM outlives the reset). The first start runs
// `body` with TO = 1 (the 12F509's model starts with TO = 0: the first
// start clears the watchdog), then waits without clears for the watchdog,
// unless the body ends the run at test_done.
sim::TextProgram program(const std::string& name, const Part& part, const Lines& body,
                         const std::vector<sim::Expect>& expects, int boots = 2, const Lines& after = {}) {
  Lines lines = part.head;
  lines.insert(lines.end(), {"DIM BOOTS AS BYTE", "DIM PAD AS BYTE", "DIM PAD2 AS BYTE", "BOOTS = BOOTS + 1", "@ decf BOOTS,w",
                             "@ btfsc STATUS,2", "@ clrwdt"});
  const Lines own = for_part(body, part);
  lines.insert(lines.end(), own.begin(), own.end());
  lines.insert(lines.end(), {"IF BOOTS = 1 THEN", "@ goto $", "ENDIF", "test_done:"});
  lines.insert(lines.end(), after.begin(), after.end());
  std::vector<sim::Expect> all = expects;
  all.push_back({"BOOTS", 1, uint64_t(boots)});
  auto p = sim::device_program(name + "_" + lower(part.device) + ".bas", part.device, lines, all, part.cycles);
  // gpsim stops at a reset unless told to run on.
  p.plan.gpsim_lines.push_back("p" + lower(part.device) + ".BreakOnReset = false");
  return p;
}

TEST(ResetFlags, LoopsClearTheWatchdogAndReadWhatTheResetLeft) {
  std::vector<sim::TextProgram> programs;
  for (const Part& part : kParts) {
    // A comment that names the flags' register takes no clear away.
    Lines body = {"DIM W1 AS WORD", "DIM LOOPS AS BYTE", "W1 = 0",
                  "WHILE W1 < {N} ' count; " + part.to_bit.substr(0, part.to_bit.find('.')) + " is left alone",
                  "{WAIT}", "W1 = W1 + 1", "WEND", "LOOPS = LOOPS + 1", "W1 = 0",
                  "WHILE W1 < {N} ; " + part.to_bit + " too", "{WAIT}", "W1 = W1 + 1", "WEND", "LOOPS = LOOPS + 1"};
    body.push_back("GOTO test_done");
    programs.push_back(program("comment", part, body, {{"LOOPS", 1, 2}, {"W1", 2, std::stoul(part.passes)}}, 1));
    // A loop whose condition reads TO clears the watchdog on every pass;
    // after the reset its first test sees TO = 0.
    body = {"DIM ZK AS BYTE", "DIM SEEN AS BYTE", "ZK = 0", "WHILE ZK < {N} AND {TO} = 1", "{WAIT}",
            "ZK = ZK + 1", "WEND", "IF BOOTS = 1 THEN SEEN = ZK"};
    programs.push_back(program("while_to", part, body, {{"SEEN", 1, std::stoul(part.passes)}, {"ZK", 1, 0}}));
    // UNTIL's test sees TO = 0 after the reset: one pass (the first start
    // passes the loop by).
    body = {"DIM R1 AS BYTE", "R1 = 0", "@ decf BOOTS,w", "@ btfsc STATUS,2", "@ goto FIRST_START", "REPEAT",
            "R1 = R1 + 1", "UNTIL {TO} = 0", "FIRST_START:"};
    programs.push_back(program("until_to", part, body, {{"R1", 1, 1}}));
  }
  sim::expect_all_pass(programs);
}

// A compound condition whose first relation clears the watchdog (a
// compare, a multiplication's routine) before TO is read: true only after
// the reset.
TEST(ResetFlags, CompoundConditionsReadWhatTheResetLeft) {
  const struct {
    const char* name;
    Part part;
    std::string condition;
  } cases[] = {
      {"byte_and", k18F452, "ZZ = 3 AND {TO} = 0"},
      {"byte_or", k18F452, "B = 0 OR {TO} = 0"},
      {"word_and", k16F877A, "ZW > 100 AND {TO} = 0"},
      {"word_and", k12F509, "ZW > 100 AND {TO} = 0"},
      {"product_or", k16F877A, "W2 * B = 0 OR {TO} = 0"},
      {"product_or", k12F509, "W2 * B = 0 OR {TO} = 0"},
  };
  std::vector<sim::TextProgram> programs;
  for (const auto& k : cases) {
    Lines body = {"DIM ZZ AS BYTE", "DIM B AS BYTE", "DIM ZW AS WORD", "DIM W2 AS WORD", "DIM HIT AS BYTE",
                  "DIM SEEN AS BYTE", "ZZ = 3", "B = 1", "ZW = 200", "W2 = 3", "HIT = 0",
                  "IF " + k.condition + " THEN HIT = 1", "IF BOOTS = 1 THEN SEEN = HIT + 10"};
    programs.push_back(program(k.name, k.part, body, {{"SEEN", 1, 10}, {"HIT", 1, 1}}));
  }
  sim::expect_all_pass(programs);
}

// A line after the code that turns the watchdog on, however written: the
// fuse holds from the reset, so the loop above the line clears the
// watchdog on every pass.
TEST(WatchdogFuse, ALineAfterTheCodeHoldsFromTheReset) {
  const struct {
    const char* name;
    Part part;
    std::string line;
  } cases[] = {
      {"word", k16F877A, "@ __CONFIG 0x3F75"},
      {"statement", k16F877A, "CONFIG XT_OSC, WDT_ON, LVP_OFF"},
      {"setting", k16F877A, "@ CONFIG WDTE = ON"},
      {"word", k12F509, k12F509.head[0]},
      {"word", k18F452, k18F452.head[0]},
  };
  std::vector<sim::TextProgram> programs;
  for (const auto& k : cases) {
    Part part = k.part;
    part.head.clear();
    const Lines body = {"DIM RUNS AS BYTE", "RUNS = 0", "WHILE RUNS < {N}", "{WAIT}", "RUNS = RUNS + 1", "WEND",
                        "GOTO test_done"};
    programs.push_back(
        program(std::string("late_") + k.name, part, body, {{"RUNS", 1, std::stoul(part.passes)}}, 1, {k.line}));
  }
  sim::expect_all_pass(programs);
}

// A line that turns the watchdog on after the code, in a place where the
// assembler may keep it: an arm of conditional assembly, an ASM block's
// ifndef, a macro used in an arm (its argument put in, through a macro
// defined after the one used). The loop above clears the watchdog on
// every pass.
TEST(WatchdogFuse, ALineTheAssemblerMayKeepHoldsFromTheReset) {
  const struct {
    const char* name;
    Part part;
    Lines head;
    Lines after;
  } cases[] = {
      {"macro_in_arm", k16F877A,
       {"#DEFINE FASTWD", "DIM W AS BYTE", "ASM", "CFGM macro", "\tCFGN _XT_OSC & _WDTE_ON & _LVP_OFF", "\tendm",
        "CFGN macro w", "\t__CONFIG w", "\tendm", "ENDASM"},
       {"#IFDEF FASTWD", "@ CFGM", "#ENDIF"}},
      {"line_in_arm", k12F509, {"#DEFINE FASTWD"}, {"#IFDEF FASTWD", k12F509.head[0], "#ENDIF"}},
      {"asm_ifndef", k18F452, {}, {"ASM", "\tifndef SLOWWD", "\tCONFIG WDT = ON, WDTPS = 1", "\tendif", "ENDASM"}},
  };
  std::vector<sim::TextProgram> programs;
  for (const auto& k : cases) {
    Part part = k.part;
    part.head = k.head;
    const Lines body = {"DIM RUNS AS BYTE", "RUNS = 0", "WHILE RUNS < {N}", "{WAIT}", "RUNS = RUNS + 1", "WEND",
                        "GOTO test_done"};
    programs.push_back(program(k.name, part, body, {{"RUNS", 1, std::stoul(part.passes)}}, 1, k.after));
  }
  sim::expect_all_pass(programs);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

// Reads of the reset's TO and PD flags, run in gpsim with the watchdog on,
// on a part of each core (its period about 2.3 s on the 16F877A, 12F509
// and 16F505 models, 4.6 s on the 18F452's at a postscaler of 1). Loops
// longer than the period must not reset the part, and every read after a
// real watchdog reset must see TO = 0, however the compiler cleared the
// watchdog before it (a compare of its own, a library routine, a delay, a
// condition before it).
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
// The 12-bit models start from a loaded HEX with TO = PD = 0: the first
// start clears the watchdog and starts again, as a power-up leaves them.
const Lines kPowerUp12 = {"DIM FRESH AS BYTE", "@ incf FRESH,f", "@ decf FRESH,w", "@ btfsc STATUS,2",
                          "@ clrwdt",          "@ btfsc STATUS,2", "@ goto 0"};
Lines head_12(const std::string& config) {
  Lines head = {config};
  head.insert(head.end(), kPowerUp12.begin(), kPowerUp12.end());
  return head;
}
const Part k12F509{"12F509", head_12("@ __CONFIG _IntRC_OSC & _WDT_ON & _MCLRE_OFF"), "STATUS.4", "20", 12000000,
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
// `body` with TO = 1, then waits without clears for the watchdog, unless
// the body ends the run at test_done.
sim::TextProgram program(const std::string& name, const Part& part, const Lines& body,
                         const std::vector<sim::Expect>& expects, int boots = 2, const Lines& after = {}) {
  Lines lines = part.head;
  lines.insert(lines.end(), {"DIM BOOTS AS BYTE", "DIM PAD AS BYTE", "DIM PAD2 AS BYTE", "BOOTS = BOOTS + 1"});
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

// The table of reads: one program per part reads TO and PD in every way a
// program may, then waits without clears for the watchdog, and reads them
// all again after the reset. A bit of RA or RB is set where its read saw
// TO = 0 (or PD and TO as the watchdog reset leaves them); PA, PB and P1 to
// P4 keep what the power-up start read.
struct TablePart {
  Part part;
  std::string reg;      // the register that holds TO and PD
  int to, pd;           // their bits
  uint32_t address;     // the register by number
  std::string live;     // a bit of it the program sets and clears: read live
  int live_bit;
  Lines far;            // puts the code past the first page
  Lines hang;           // a loop without clears there, until the watchdog resets
  Lines irq;            // a Timer 0 interrupt enabled; empty: none
  Lines irq_return;     // the handler's last line
  // Sleeps before the watchdog reset and after it (a wake-up that returns:
  // not on the 12-bit core, which wakes through a reset).
  Lines sleep_first, sleep_after;
  uint64_t cycles;
};

const TablePart kTableParts[] = {
    {k16F877A, "STATUS", 4, 3, 3, "STATUS,0", 0, {"GOTO PAST", "@ ORG 2048", "PAST:"},
     {"@ movlw high $", "@ movwf PCLATH", "@ goto $"}, {"OPTION_REG = %10001111", "INTCON = %10100000"}, {"CONTEXT RESTORE"}, {"SNOOZE 18MS"},
     {"OPTION_REG = %10001000", "SLEEP"}, 9000000},
    {{"16F505", head_12("@ __CONFIG _IntRC_OSC_RB4EN & _WDT_ON & _MCLRE_OFF"), "STATUS.4", "20", 0, {}},
     "STATUS", 4, 3, 3, "STATUS,0", 0, {"GOTO PAST", "HANG:", "@ goto $", "@ ORG 512", "PAST:"},
     {"@ bcf STATUS,5", "@ goto HANG"}, {}, {}, {}, {}, 9000000},
    {k18F452, "RCON", 3, 2, 0xFD0, "RCON,1", 1, {}, {"@ bra $"},
     {"T0CON = %11001000", "INTCON = %10100000"}, {"RETFIE FAST"}, {}, {"SNOOZE 18MS"}, 16000000},
};

std::string replaced(std::string text, const std::vector<std::pair<std::string, std::string>>& names) {
  for (const auto& [from, to] : names)
    for (size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
  return text;
}

TEST(ResetFlags, EveryReadSeesWhatTheResetLeft) {
  std::vector<sim::TextProgram> programs;
  for (const TablePart& t : kTableParts) {
    const uint32_t to = 1u << t.to, pd = 1u << t.pd, live = 1u << t.live_bit;
    const std::vector<std::pair<std::string, std::string>> names = {
        {"{REG}", t.reg}, {"{TO}", std::to_string(t.to)}, {"{PD}", std::to_string(t.pd)},
        {"{TOM}", std::to_string(to)}, {"{MASK}", std::to_string(to | pd)},
        {"{MASKL}", std::to_string(to | pd | live)}, {"{PDM}", std::to_string(pd)},
        {"{ADDR}", std::to_string(t.address)}, {"{LIVE}", t.live}};
    Lines body = t.part.head;
    body.insert(body.end(), t.far.begin(), t.far.end());
    for (const char* name : {"BOOTS", "RA", "RB", "S1", "S2", "S3", "S4", "S6", "PA", "PB", "P1", "P2",
                             "P3", "P4", "P5", "ZZ", "A", "B"})
      body.push_back(std::string("DIM ") + name + " AS BYTE");
    body.insert(body.end(), {"DIM W2 AS WORD", "DIM WT AS WORD", "SYMBOL TOF = {REG}.{TO}"});
    if (!t.irq.empty()) body.push_back("ON_INTERRUPT GOTO ISR");
    body.insert(body.end(), {
        "BOOTS = BOOTS + 1", "RA = 0 : RB = 0", "ZZ = 3 : A = 1 : B = 0 : W2 = 5",
        // The 3 s wait after the reset, a short one before it.
        "WT = 10", "IF BOOTS = 2 THEN WT = 3000",
        // The same question twice, PD beside TO, nested on one line.
        "IF {REG}.{TO} = 0 THEN RA.0 = 1", "IF {REG}.{TO} = 0 THEN RA.1 = 1",
        "IF {REG}.{PD} = 1 AND {REG}.{TO} = 0 THEN RA.2 = 1", "IF A = 1 THEN IF {REG}.{TO} = 0 THEN RA.3 = 1",
        // Masked reads in a later term, bracketed, after a multiplication.
        "IF ZZ = 3 AND {REG} & {TOM} = 0 THEN RA.4 = 1", "IF ZZ = 3 AND ({REG} & {TOM}) = 0 THEN RA.5 = 1",
        "IF W2 * B = 1 OR {REG} & {TOM} = 0 THEN RA.6 = 1",
        // Library routines that clear before the read, the flag by its alias.
        "IF A * B = 1 OR {REG}.{TO} = 0 THEN RA.7 = 1", "DELAYMS WT", "IF W2 / A = 1 OR TOF = 0 THEN RB.0 = 1",
        "IF A = 1 THEN", "DELAYMS 1", "IF {REG}.{TO} = 0 THEN", "RB.1 = 1", "ENDIF", "ENDIF", "GOSUB READER",
        // Assignments: whole (its other bits live), masked, a bit in a sum,
        // by number.
        "@ bsf {LIVE}", "S1 = {REG}", "@ bcf {LIVE}", "S2 = {REG} & {MASKL}", "S3 = {REG}.{TO} + 2",
        "S4 = PEEK {ADDR}", "S1 = S1 & {MASKL}", "S4 = S4 & {MASK}"});
    if (!t.irq.empty()) {
      body.insert(body.end(), t.irq.begin(), t.irq.end());
      body.insert(body.end(), {"WHILE INTCON.5 = 1", "WEND"});
    }
    // A wake-up from sleep leaves PD = 0: P5 before the reset, S6 after it.
    body.insert(body.end(), {"IF BOOTS = 1 THEN", "PA = RA : PB = RB : P1 = S1 : P2 = S2 : P3 = S3 : P4 = S4"});
    body.insert(body.end(), t.sleep_first.begin(), t.sleep_first.end());
    body.push_back("P5 = {REG} & {PDM}");
    body.insert(body.end(), t.hang.begin(), t.hang.end());
    body.push_back("ENDIF");
    body.insert(body.end(), t.sleep_after.begin(), t.sleep_after.end());
    body.push_back("S6 = {REG} & {PDM}");
    body.insert(body.end(), {"GOTO test_done", "READER:", "IF {REG}.{TO} = 0 THEN RB.2 = 1", "RETURN"});
    if (!t.irq.empty()) {
      body.insert(body.end(), {"ISR:", "IF {REG}.{TO} = 0 THEN RB.3 = 1", "INTCON.2 = 0", "INTCON.5 = 0"});
      body.insert(body.end(), t.irq_return.begin(), t.irq_return.end());
    }
    body.push_back("test_done:");
    for (std::string& line : body) line = replaced(line, names);

    const uint64_t rb = 7 | (t.irq.empty() ? 0 : 8);
    const std::vector<sim::Expect> expects = {
        {"BOOTS", 1, 2},
        {"PA", 1, 0}, {"PB", 1, 0}, {"RA", 1, 0xFF}, {"RB", 1, rb},
        {"P1", 1, to | pd | live}, {"S1", 1, pd | live}, {"P2", 1, to | pd}, {"S2", 1, pd},
        {"P3", 1, 3}, {"S3", 1, 2}, {"P4", 1, to | pd}, {"S4", 1, pd},
        {"P5", 1, t.sleep_first.empty() ? pd : 0}, {"S6", 1, t.sleep_after.empty() ? pd : 0}};
    auto p = sim::device_program("table_" + lower(t.part.device) + ".bas", t.part.device, body, expects, t.cycles);
    p.plan.gpsim_lines.push_back("p" + lower(t.part.device) + ".BreakOnReset = false");
    programs.push_back(p);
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

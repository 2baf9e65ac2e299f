// The reset's TO and PD flags after the program's own SLEEP and CLRWDT,
// however written (a statement, an in-line mnemonic, an "@" line, an ASM
// block, a macro of the program's text, a macro of a file it includes), in
// gpsim with real watchdog wake-ups and resets; after CLEAR; and the copy
// the program reads in a byte of its own where SLEEP, NAP or SNOOZE turn
// the watchdog on.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "sim/sim.h"
#include "support/memory_compile.h"
#include "support/report_lines.h"

namespace {
namespace KESTRA_UNITY_ID {

using Lines = std::vector<std::string>;

const std::string kMacros = std::string(TEST_PROGRAMS_DIR) + "/conditions/reset_flags_macros.inc";

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string replaced(std::string text, const std::vector<std::pair<std::string, std::string>>& names) {
  for (const auto& [from, to] : names)
    for (size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
  return text;
}

// A part whose watchdog wakes it from sleep and returns (not the 12-bit
// core, which wakes through a reset).
struct WakingPart {
  std::string device;
  std::string reg;  // the register that holds TO and PD
  int to, pd;
  Lines head;       // the watchdog on, a short period; code past the first page
  uint64_t cycles;
};

const WakingPart kWakingParts[] = {
    {"16F877A", "STATUS", 4, 3,
     {"DECLARE WATCHDOG ON", "OPTION_REG = %00001000", "GOTO PAST", "@ ORG 2048", "PAST:"}, 2000000},
    {"18F452", "RCON", 3, 2, {"DECLARE WATCHDOG ON", "@ __CONFIG _CONFIG2H, _WDT_ON_2H & _WDTPS_1_2H"},
     30000000},
};

// CLEAR at the top, then after power-on TO = PD = 1; after each sleep the
// watchdog wakes the part (TO = PD = 0), after each clear TO = PD = 1.
TEST(ResetFlags, TheProgramsOwnSleepAndClearTakeTheFlagsAgain) {
  std::vector<sim::TextProgram> programs;
  for (const WakingPart& p : kWakingParts) {
    const int to = 1 << p.to, pd = 1 << p.pd;
    const std::vector<std::pair<std::string, std::string>> names = {
        {"{REG}", p.reg}, {"{TO}", std::to_string(p.to)}, {"{PD}", std::to_string(p.pd)},
        {"{MASK}", std::to_string(to | pd)}};
    Lines body = {"@ include \"" + kMacros + "\"", "#DEFINE ARMS 2", "CLEAR"};
    for (const char* name : {"N1", "N2", "RR", "B", "M1", "RZ", "S0", "SA", "S1", "SB", "C1", "KR", "C2", "WK", "C3", "M2", "M3"})
      body.push_back(std::string("DIM ") + name + " AS BYTE");
    body.insert(body.end(), {"ASM", "NAPX macro", "  sleep", "  endm", "ENDASM",
                             "N1 = {REG}.{TO} : N2 = {REG}.{PD}"});
    body.insert(body.end(), p.head.begin(), p.head.end());
    body.insert(body.end(), {
        "@ sleep", "IF {REG}.{TO} = 0 THEN RR.0 = 1", "IF B = 0 OR {REG}.{TO} = 0 THEN RR.1 = 1",
        "IF {REG}.{TO} = 0 AND {REG}.{TO} = 0 THEN RR.2 = 1", "M1 = {REG} & {MASK}",
        // A skip passes over the clear, or lets it run.
        "RZ = 0", "@ btfsc RZ, 0", "@ clrwdt", "S0 = {REG}.{TO}",
        // ... as the kept arm of a conditional.
        "@ btfsc RZ, 0", "#IF ARMS == 1", "@ incf RZ, f", "#ELSE", "CLRWDT", "#ENDIF", "SA = {REG}.{TO}",
        "RZ = 1", "@ btfsc RZ, 0", "CLRWDT",
        "S1 = {REG}.{TO}", "CLRWDT", "C1 = {REG} & {MASK}",
        "ASM", "  sleep", "ENDASM", "REPEAT : KR = KR + 1 : UNTIL {REG}.{TO} = 0",
        "@ btfsc RZ, 0", "ASM", "  ifdef NOT_DEFINED", "  incf RZ, f", "  else", "  clrwdt", "  endif", "ENDASM",
        "SB = {REG}.{TO}",
        "@ clrwdt", "C2 = {REG}.{TO}",
        "@ NAPX", "WHILE {REG}.{TO} = 1 AND WK < 3 : WK = WK + 1 : WEND",
        "@ CLEARI", "C3 = {REG}.{TO} + {REG}.{PD}",
        "@ NAPI", "M2 = {REG} & {MASK}",
        "SLEEP", "M3 = {REG} & {MASK}"});
    for (std::string& line : body) line = replaced(line, names);
    auto program = sim::device_program(
        "own_" + lower(p.device) + ".bas", p.device, body,
        {{"N1", 1, 1}, {"N2", 1, 1}, {"RR", 1, 7}, {"M1", 1, 0}, {"S0", 1, 0}, {"SA", 1, 0}, {"S1", 1, 1}, {"SB", 1, 1},
         {"C1", 1, uint64_t(to | pd)}, {"KR", 1, 1}, {"C2", 1, 1}, {"WK", 1, 0}, {"C3", 1, 2}, {"M2", 1, 0},
         {"M3", 1, 0}},
        p.cycles);
    // gpsim stops at a wake-up unless told to run on.
    program.plan.gpsim_lines.push_back("p" + lower(p.device) + ".BreakOnReset = false");
    programs.push_back(program);
  }
  sim::expect_all_pass(programs);
}

const std::string kSubs = std::string(TEST_PROGRAMS_DIR) + "/conditions/reset_flags_subs.inc";
const std::string kKept = std::string(TEST_PROGRAMS_DIR) + "/conditions/reset_flags_kept.inc";
const std::string kInner = std::string(TEST_PROGRAMS_DIR) + "/conditions/reset_flags_inner.inc";

// A SLEEP or CLRWDT of an included file or a macro counts where the
// assembler keeps it: a subroutine of a file included after the code
// (its RETURN right after the instruction), a clear in a conditional the
// assembler drops (the compiler's own clears have set the live flags by
// then), a macro that uses one defined further down.
TEST(ResetFlags, IncludedFilesAndMacrosTakeTheFlagsWhereTheAssemblerKeepsTheLine) {
  std::vector<sim::TextProgram> programs;
  for (const WakingPart& p : kWakingParts) {
    const int mask = (1 << p.to) | (1 << p.pd);
    const std::vector<std::pair<std::string, std::string>> names = {{"{REG}", p.reg},
                                                                    {"{MASK}", std::to_string(mask)}};
    Lines body = {"ASM", "OUTER macro", "  INNER", "  endm", "ENDASM", "@ include \"" + kInner + "\""};
    for (const char* name : {"D1", "D2", "S1", "S2", "S3", "S4"}) body.push_back(std::string("DIM ") + name + " AS BYTE");
    // The calls stay on the first page.
    std::ranges::copy_if(p.head, std::back_inserter(body), [](const std::string& l) {
      return l.find("PAST") == std::string::npos && l.find("ORG") == std::string::npos;
    });
    body.insert(body.end(), {
        "@ sleep", "DELAYMS 1", "@ CLRIF 0", "D1 = {REG} & {MASK}",
        "@ include \"" + kKept + "\"", "D2 = {REG} & {MASK}",
        "CLRWDT", "@ call napsub", "S1 = {REG} & {MASK}",
        "@ call clrsub", "S2 = {REG} & {MASK}",
        "@ sleep", "@ OUTER", "S3 = {REG} & {MASK}",
        "@ sleep", "@ call retsub", "S4 = {REG} & {MASK}",
        "STOP", "@ include \"" + kSubs + "\""});
    for (std::string& line : body) line = replaced(line, names);
    auto program = sim::device_program(
        "included_" + lower(p.device) + ".bas", p.device, body,
        {{"D1", 1, 0}, {"D2", 1, 0}, {"S1", 1, 0}, {"S2", 1, uint64_t(mask)}, {"S3", 1, uint64_t(mask)},
         {"S4", 1, uint64_t(mask)}},
        p.cycles);
    program.plan.gpsim_lines.push_back("p" + lower(p.device) + ".BreakOnReset = false");
    programs.push_back(program);
  }
  sim::expect_all_pass(programs);
}

// The 12-bit models start from a loaded HEX with TO = PD = 0: the first
// start clears the watchdog and starts again, as a power-up leaves them.
const Lines kPowerUp12 = {"DIM FRESH AS BYTE", "@ incf FRESH,f", "@ decf FRESH,w", "@ btfsc STATUS,2",
                          "@ clrwdt",          "@ btfsc STATUS,2", "@ goto 0"};

// The 12-bit core: after a real watchdog reset TO = 0; the program's own
// clear in each form sets TO and PD (the power-up's clear too, behind its
// skip). BOOTS counts the starts; the first waits for the watchdog.
// A clear of an included file or a macro counts where the assembler keeps
// it: one it drops leaves TO = 0 (the compiler's own clears in DELAYMS
// have set the live flag by then).
TEST(ResetFlags, TheProgramsOwnClearTakesTheFlagsAgainOnThe12BitCore) {
  const std::string subs = std::string(TEST_PROGRAMS_DIR) + "/conditions/reset_flags_subs12.inc";
  const struct {
    Lines form;
    uint64_t flags;
  } forms[] = {{{"CLRWDT"}, 24},
               {{"@ clrwdt"}, 24},
               {{"ASM", "  clrwdt", "ENDASM"}, 24},
               {{"@ CLEARI"}, 24},
               {{"@ include \"" + kKept + "\""}, 8},
               {{"@ CLRIF 0"}, 8},
               {{"@ CLRIF 1"}, 24},
               {{"@ OUTER"}, 24},
               {{"@ call clrsub12"}, 24}};
  std::vector<sim::TextProgram> programs;
  int n = 0;
  for (const auto& [form, flags] : forms) {
    Lines body = {"@ __CONFIG _IntRC_OSC & _WDT_ON & _MCLRE_OFF", "@ include \"" + kMacros + "\"",
                  "ASM", "OUTER macro", "  INNER", "  endm", "ENDASM", "@ include \"" + kInner + "\""};
    body.insert(body.end(), kPowerUp12.begin(), kPowerUp12.end());
    body.insert(body.end(), {"DIM BOOTS AS BYTE", "DIM T0 AS BYTE", "DIM T1 AS BYTE", "BOOTS = BOOTS + 1",
                  "T0 = STATUS.4", "DELAYMS 1"});
    body.insert(body.end(), form.begin(), form.end());
    body.insert(body.end(), {"T1 = STATUS & 24", "IF BOOTS = 1 THEN", "@ goto $", "ENDIF", "STOP",
                             "@ include \"" + subs + "\""});
    auto p = sim::device_program("clear12_" + std::to_string(n++) + ".bas", "12F509", body,
                                 {{"BOOTS", 1, 2}, {"T0", 1, 0}, {"T1", 1, flags}}, 6000000);
    p.plan.gpsim_lines.push_back("p12f509.BreakOnReset = false");
    programs.push_back(p);
  }
  // The 10F220's RAM is all CLEAR's first block: the copy keeps its first
  // byte, which CLEAR leaves, and reads what the power-up left.
  Lines clear = {"DECLARE WATCHDOG ON"};
  clear.insert(clear.end(), kPowerUp12.begin(), kPowerUp12.end());
  clear.insert(clear.end(), {"CLEAR", "DIM TA AS BYTE", "DIM PA AS BYTE", "TA = STATUS.4", "PA = STATUS.3"});
  programs.push_back(sim::device_program("clear_10f220.bas", "10F220", clear, {{"TA", 1, 1}, {"PA", 1, 1}}, 100000));
  programs.back().plan.gpsim_lines.push_back("p10f220.BreakOnReset = false");
  sim::expect_all_pass(programs);
}

// With neither DECLARE WATCHDOG nor a configuration of the program's own,
// SLEEP, NAP and SNOOZE turn the watchdog on: the copy takes a byte no
// variable, work byte or shadow holds.
TEST(ResetFlags, TheCopyHasItsOwnByteWhereSleepTurnsTheWatchdogOn) {
  std::vector<sim::TextProgram> programs;
  const Lines snooze = {"DIM VA AS BYTE", "DIM VP AS BYTE", "DIM VT AS BYTE", "VA = 123", "SNOOZE 0",
                        "VP = STATUS.3", "VT = STATUS.4"};
  programs.push_back(sim::device_program("snooze_16f628a.bas", "16F628A", snooze,
                                         {{"VA", 1, 123}, {"VP", 1, 0}, {"VT", 1, 0}}, 200000));
  programs.push_back(sim::device_program(
      "nap_18f4520.bas", "18F4520",
      {"DIM VA AS BYTE", "DIM VP AS BYTE", "VA = 123", "NAP 0", "VP = RCON.2"},
      {{"VA", 1, 123}, {"VP", 1, 0}}, 2000000));
  // PP0 is the sleep's and the delay's work byte.
  programs.push_back(sim::device_program(
      "sleep_16f877a.bas", "16F877A",
      {"DIM VA AS BYTE", "DIM VP AS BYTE", "DIM P2 AS BYTE", "DIM W1 AS WORD", "VA = 123", "W1 = 1000",
       "SLEEP 1", "VP = STATUS.3", "DELAYMS 5", "P2 = STATUS.3 + 2"},
      {{"VA", 1, 123}, {"W1", 2, 1000}, {"VP", 1, 0}, {"P2", 1, 2}}, 4000000));
  // The 12-bit core wakes through a reset, which gpsim does not run: the
  // copy lies below the RAM CLEAR clears, apart from the direction and
  // OPTION shadows.
  for (const char* device : {"12F509", "16F505"})
    programs.push_back(sim::device_program(std::string("snooze_") + lower(device) + ".bas", device,
                                           {"DIM VA AS BYTE", "DIM VP AS BYTE", "VA = 123", "SNOOZE 0",
                                            "VP = STATUS.3"},
                                           {}, 100));
  for (auto& program : programs)
    program.plan.gpsim_lines.push_back("p" + lower(program.plan.device) + ".BreakOnReset = false");
  const auto outcomes = sim::run_texts(programs);
  for (size_t i = 0; i < outcomes.size(); ++i) {
    EXPECT_TRUE(outcomes[i].passed) << programs[i].name << "\n" << outcomes[i].report;
    const auto& symbols = outcomes[i].build.symbols;
    const auto copy = symbols.find("RST@FLG0");
    ASSERT_NE(copy, symbols.end()) << programs[i].name;
    if (i >= 3) EXPECT_LT(copy->second, 16u) << programs[i].name;
    for (const char* shadow : {"TRISB", "TRISC", "OPTION_REG", "PP0", "_VA", "_VP", "_P2"}) {
      const auto s = symbols.find(shadow);
      if (s != symbols.end()) EXPECT_NE(s->second, copy->second) << programs[i].name << " " << shadow;
    }
  }
}

// A skip before the program's own CLRWDT, in each form, on every kind of
// operand (a bit that changes by itself, STATUS or RCON reached through
// INDF, PLUSW0 or an access address, named bits): the copy says whether
// the clear ran, as the live register right after shows; W, the flags,
// FSR and the bank are left as the program set them. Case 0 runs after
// power-on, the others each after a watchdog wake-up.
struct SkipCase {
  Lines before;  // before the sleep
  Lines after;   // after it, before W and the flags are set
  Lines skip_and_clear;
  bool ran;
  int z, c;
  int fsr = -1;  // FSR as set (-1: not looked at)
  int bank = 0;  // 14-bit core: the bank selected (its bytes at `far`)
};

int swapped(int v) { return ((v & 15) << 4) | (v >> 4); }

const Lines kClr1 = {"ASM", "CLR1 macro", "  clrwdt", "  endm", "ENDASM"};

// The 14-bit core: W, STATUS (swapped, so that the flags stay) and FSR
// taken right after each case; the bytes of a case in bank 1 or 3 at
// `far` on (bank 2 shows bank 0's).
sim::TextProgram skips_14(const std::string& device, Lines body, const std::vector<SkipCase>& cases,
                          uint32_t far) {
  body.insert(body.begin(), {"DECLARE WATCHDOG ON", "OPTION_REG = %00001000", "LOW PORTB.0", "DIM FL AS BYTE",
                             "@ include \"" + kMacros + "\""});
  body.insert(body.begin() + 5, kClr1.begin(), kClr1.end());
  std::vector<sim::Expect> expects;
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string n = std::to_string(i);
    body.push_back("DIM KC" + n + " AS BYTE");
    for (const char* v : {"KW", "KS", "KF"}) {
      const std::string at = cases[i].bank & 1 ? " AT " + std::to_string(far++) : "";
      body.push_back("DIM " + std::string(v) + n + " AS BYTE" + at);
    }
  }
  if (device == "16F877A") body.insert(body.end(), {"GOTO PAST", "@ ORG 2048", "PAST:"});
  for (size_t i = 0; i < cases.size(); ++i) {
    const SkipCase& k = cases[i];
    const std::string n = std::to_string(i);
    body.insert(body.end(), k.before.begin(), k.before.end());
    if (i > 0) body.push_back("@ sleep");
    body.insert(body.end(), k.after.begin(), k.after.end());
    body.insert(body.end(), {"@ movlw 0x5A", k.z ? "@ bsf STATUS, Z" : "@ bcf STATUS, Z",
                             k.c ? "@ bsf STATUS, C" : "@ bcf STATUS, C", "@ bcf STATUS, DC"});
    if (k.bank & 1) body.push_back("@ bsf STATUS, RP0");
    if (k.bank & 2) body.push_back("@ bsf STATUS, RP1");
    body.insert(body.end(), k.skip_and_clear.begin(), k.skip_and_clear.end());
    body.insert(body.end(), {"@ movwf KW" + n, "@ swapf STATUS, w", "@ movwf KS" + n, "@ movf FSR, w",
                             "@ movwf KF" + n, "@ bcf STATUS, RP0", "@ bcf STATUS, RP1",
                             "KC" + n + " = STATUS & 24"});
    const int flags = (k.ran || i == 0 ? 24 : 0) | (k.bank << 5) | (k.z << 2) | k.c;
    expects.push_back({"KC" + n, 1, uint64_t(flags & 24)});
    expects.push_back({"KW" + n, 1, 0x5A});
    expects.push_back({"KS" + n, 1, uint64_t(swapped(flags))});
    if (k.fsr >= 0) expects.push_back({"KF" + n, 1, uint64_t(k.fsr)});
  }
  auto program = sim::device_program("skip_clear_" + lower(device) + ".bas", device, body, expects, 3000000);
  program.plan.gpsim_lines.push_back("p" + lower(device) + ".BreakOnReset = false");
  return program;
}

TEST(ResetFlags, ASkipBeforeTheClearLeavesTheCopySayingWhetherItRan) {
  std::vector<sim::TextProgram> programs;
  programs.push_back(skips_14(
      "16F877A", {"ASM", "SKZ macro", "  btfsc STATUS, Z", "  clrwdt", "  endm", "ENDASM"},
      {
          {{}, {}, {"@ btfsc STATUS, Z", "@ clrwdt"}, false, 0, 1},
          // Timer 0 counts each cycle: its bit 2 set at the test and clear a
          // few cycles later, then the reverse.
          {{}, {"@ movlw 250", "@ movwf TMR0"}, {"@ btfsc TMR0, 2", "@ clrwdt"}, true, 0, 0},
          {{}, {"@ movlw 246", "@ movwf TMR0"}, {"@ btfsc TMR0, 2", "@ clrwdt"}, false, 0, 0},
          {{"FSR = 3"}, {}, {"@ btfss 0, 4", "@ clrwdt"}, true, 1, 0, 3},
          {{}, {}, {"@ btfsc STATUS, Z", "CLRWDT"}, true, 1, 1, 3},
          {{}, {"@ clrf TMR0", "@ bcf INTCON, T0IF"}, {"ASM", "  btfss INTCON, T0IF", "  clrwdt", "ENDASM"}, true, 0, 1},
          {{}, {}, {"@ btfsc PORTB, RB0", "@ CLEARI"}, false, 1, 0},
          {{}, {}, {"@ btfss STATUS, NOT_TO", "@ CLR1"}, true, 0, 0},
          {{"FL = 1"}, {}, {"BTFSC FL, 0", "CLRWDT"}, true, 1, 1},
          {{"FSR = 160"}, {}, {"@ btfss 0x83, 4", "@ clrwdt"}, true, 1, 0, 160, 1},
          // A SLEEP after a skip: the copy says it slept (TO = PD = 0), or
          // keeps the clear before.
          {{}, {"@ clrwdt"}, {"@ btfss STATUS, Z", "@ sleep"}, false, 0, 0},
          {{}, {"@ clrwdt"}, {"@ btfss STATUS, Z", "SLEEP"}, true, 1, 0},
          // The skip and the clear inside a macro's body, used twice.
          {{}, {}, {"@ SKZ"}, true, 1, 1},
          {{}, {}, {"@ SKZ"}, false, 0, 1},
      },
      0x70));
  // No RAM byte every bank reaches: the copy from an unknown bank, a macro
  // holding a clear that is never used.
  programs.push_back(skips_14("16F873A", {"ASM", "UNUSED macro", "  clrwdt", "  endm", "ENDASM"},
                              {
                                  {{}, {}, {"@ btfsc STATUS, Z", "@ clrwdt"}, false, 0, 1},
                                  {{"FL = 1"}, {}, {"BTFSC FL, 0", "CLRWDT"}, true, 1, 0},
                                  {{"FL = 0"}, {}, {"@ btfsc FL, 0", "@ CLR1"}, false, 0, 1},
                                  {{"FL = 1"}, {}, {"@ btfsc FL, 0", "@ CLR1"}, true, 1, 1},
                                  {{"FSR = 3"}, {}, {"@ clrwdt"}, true, 0, 0, 3, 1},
                                  {{}, {}, {"@ btfss 0x83, 4", "@ clrwdt"}, true, 1, 0, -1, 1},
                                  {{}, {}, {"@ btfss STATUS, Z", "@ CLR1"}, true, 0, 1, -1, 3},
                                  {{}, {}, {"@ btfss STATUS, Z", "@ CLEARI"}, true, 0, 0, -1, 2},
                              },
                              0xA0));
  {
    // RCON's PD (bit 2) after the wake-up: 0.
    const std::vector<SkipCase> cases = {
        {{}, {}, {"@ btfsc STATUS, Z", "@ clrwdt"}, false, 0, 1},
        {{}, {}, {"@ btfss 0xD0, 2, 0", "@ clrwdt"}, true, 1, 0},
        {{"@ lfsr 0, 0xFD0"}, {}, {"@ btfss INDF0, 2", "CLRWDT"}, true, 0, 1, 0xD0},
        {{"@ lfsr 0, 0xF76"}, {}, {"@ btfss PLUSW0, 2", "@ clrwdt"}, true, 1, 1, 0x76},
        {{}, {"@ bcf INTCON, T0IF"}, {"ASM", "  btfss INTCON, T0IF", "  clrwdt", "ENDASM"}, true, 0, 0},
        {{}, {}, {"@ btfsc STATUS, Z", "@ CLR1"}, true, 1, 0},
        {{"FL = 0"}, {}, {"BTFSC FL, 0", "CLRWDT"}, false, 1, 1},
        {{}, {}, {"@ btfss RCON, 2", "@ CLEARI"}, true, 0, 1},
    };
    Lines body = {"DECLARE WATCHDOG ON", "@ __CONFIG _CONFIG2H, _WDT_ON_2H & _WDTPS_1_2H",
                  "@ include \"" + kMacros + "\"", "DIM FL AS BYTE"};
    body.insert(body.end(), kClr1.begin(), kClr1.end());
    std::vector<sim::Expect> expects;
    for (size_t i = 0; i < cases.size(); ++i)
      for (const char* v : {"KC", "KL", "KW", "KS", "KF", "KB"}) body.push_back("DIM " + std::string(v) + std::to_string(i) + " AS BYTE");
    for (size_t i = 0; i < cases.size(); ++i) {
      const SkipCase& k = cases[i];
      const std::string n = std::to_string(i);
      body.insert(body.end(), k.before.begin(), k.before.end());
      if (i > 0) body.push_back("@ sleep");
      body.insert(body.end(), k.after.begin(), k.after.end());
      body.insert(body.end(), {"@ movlb 2", "@ movlw 0x5A", k.z ? "@ bsf STATUS, Z" : "@ bcf STATUS, Z",
                               k.c ? "@ bsf STATUS, C" : "@ bcf STATUS, C", "@ bcf STATUS, DC", "@ bcf STATUS, OV",
                               "@ bcf STATUS, N"});
      body.insert(body.end(), k.skip_and_clear.begin(), k.skip_and_clear.end());
      body.insert(body.end(), {"@ movff WREG, KW" + n, "@ movff STATUS, KS" + n, "@ movff FSR0L, KF" + n,
                               "@ movff BSR, KB" + n, "@ movff RCON, KL" + n, "@ movlb 0",
                               "KL" + n + " = KL" + n + " & 4", "KC" + n + " = RCON & 4"});
      const uint64_t pd = k.ran || i == 0 ? 4 : 0;
      expects.insert(expects.end(), {{"KC" + n, 1, pd}, {"KL" + n, 1, pd}, {"KW" + n, 1, 0x5A},
                                     {"KS" + n, 1, uint64_t((k.z << 2) | k.c)}, {"KB" + n, 1, 2}});
      if (k.fsr >= 0) expects.push_back({"KF" + n, 1, uint64_t(k.fsr)});
    }
    auto program = sim::device_program("skip_clear_18f452.bas", "18F452", body, expects, 50000000);
    program.plan.gpsim_lines.push_back("p18f452.BreakOnReset = false");
    programs.push_back(program);
  }
  sim::expect_all_pass(programs);
}

// The 12-bit core: each case after a watchdog reset of its own (TO = 0,
// PD = 1), chosen by the count of starts with no compiled code (whose
// compares clear the watchdog) before it.
TEST(ResetFlags, ASkipBeforeTheClearOnThe12BitCore) {
  const std::vector<SkipCase> cases = {
      {{}, {}, {"@ btfsc STATUS, Z", "@ clrwdt"}, true, 1, 0},
      {{"@ movlw 3", "@ movwf FSR"}, {}, {"@ btfss INDF, 4", "CLRWDT"}, true, 0, 1, 3},
      {{}, {}, {"@ btfsc STATUS, Z", "@ CLEARI"}, false, 0, 0},
      {{}, {}, {"@ btfss STATUS, NOT_TO", "@ CLR1"}, true, 1, 1},
      {{"@ movlw 1", "@ movwf FL"}, {}, {"BTFSC FL, 0", "CLRWDT"}, true, 0, 0},
  };
  Lines body = {"@ __CONFIG _IntRC_OSC & _WDT_ON & _MCLRE_OFF", "@ include \"" + kMacros + "\""};
  body.insert(body.end(), kClr1.begin(), kClr1.end());
  body.insert(body.end(), kPowerUp12.begin(), kPowerUp12.end());
  body.insert(body.end(), {"DIM BOOTS AS BYTE", "DIM FL AS BYTE"});
  // Bank 0's bytes: FSR taken where a case sets it.
  for (size_t i = 0; i < cases.size(); ++i)
    for (const char* v : {"KC", "KW", "KS", "KF"})
      if (v[1] != 'F' || cases[i].fsr >= 0) body.push_back("DIM " + std::string(v) + std::to_string(i) + " AS BYTE");
  body.push_back("BOOTS = BOOTS + 1");
  std::vector<sim::Expect> expects;
  for (size_t i = 0; i < cases.size(); ++i) {
    const SkipCase& k = cases[i];
    const std::string n = std::to_string(i);
    body.insert(body.end(), {"@ movf BOOTS, w", "@ xorlw " + std::to_string(i + 2), "@ btfss STATUS, Z",
                             "@ goto NOT" + n});
    body.insert(body.end(), k.before.begin(), k.before.end());
    body.insert(body.end(), {"@ movlw 0x5A", k.z ? "@ bsf STATUS, Z" : "@ bcf STATUS, Z",
                             k.c ? "@ bsf STATUS, C" : "@ bcf STATUS, C", "@ bcf STATUS, DC"});
    body.insert(body.end(), k.skip_and_clear.begin(), k.skip_and_clear.end());
    body.insert(body.end(), {"@ movwf KW" + n, "@ swapf STATUS, w", "@ movwf KS" + n});
    if (k.fsr >= 0) body.insert(body.end(), {"@ movf FSR, w", "@ movwf KF" + n});
    body.insert(body.end(), {"KC" + n + " = STATUS & 24", "@ goto $", "NOT" + n + ":"});
    const int flags = (k.ran ? 24 : 8) | (k.z << 2) | k.c;
    expects.insert(expects.end(), {{"KC" + n, 1, uint64_t(flags & 24)}, {"KW" + n, 1, 0x5A},
                                   {"KS" + n, 1, uint64_t(swapped(flags))}});
    if (k.fsr >= 0) expects.push_back({"KF" + n, 1, uint64_t(k.fsr | 0xC0)});
  }
  body.push_back("@ goto $");
  auto program = sim::device_program("skip_clear_12f509.bas", "12F509", body, expects, 20000000);
  program.plan.gpsim_lines.push_back("p12f509.BreakOnReset = false");
  sim::expect_all_pass({program});
}

// A skip of the program's own passes over one instruction: a SLEEP or
// CLRWDT the copy follows is written past one jump to it, in any form
// (the sim tests above), a label between the skip and the clear too (a
// jump to it leaves its page selected); refused where the program's own
// count is more.
TEST(ResetFlags, ASkipPassesOverTheClearOrSleepTheCopyFollows) {
  const std::string two = "A skip cannot pass over TWO: the assembler writes it as 2 instructions";
  for (const char* device : {"16F877A", "16F84A"}) {
    const Lines program = {std::string("DEVICE ") + device, "DECLARE WATCHDOG ON", "DIM RA AS BYTE", "DIM P AS BYTE",
                           "ASM", "NAPX macro", "  sleep", "  endm", "TWO macro", "  clrwdt", "  nop", "  endm",
                           "ENDASM", "P = STATUS.3",
                           "@ btfsc RA, 0", "@ sleep", "@ btfsc RA, 0", "SLEEP", "@ decfsz RA, f", "@ clrwdt",
                           "@ btfsc STATUS, NOT_TO", "CLRWDT", "@ btfsc RA, 0", "@ NAPX",
                           "@ btfsc RA, 0", "@ TWO",
                           "@ btfsc RA, 0", "LB1:", "@ clrwdt", "@ btfsc RA, 0", "LB2: CLRWDT",
                           "@ btfsc RA, 0", "#IF 1", "CLRWDT", "#ELSE", "@ sleep", "#ENDIF", "STOP"};
    const Lines expected = {"ERROR", testing_support::Error_Line(26, "PROG.bas", two)};
    EXPECT_EQ(testing_support::Compile_In_Memory(program).report, expected) << device;
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

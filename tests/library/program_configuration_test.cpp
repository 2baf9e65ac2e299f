// A program that gives its own configuration in assembler lines ("@" lines,
// ASM blocks, an INCLUDE file) keeps it: the default leaves out each
// setting and each word the program gives and keeps the rest. Each case's
// HEX must hold, over the whole configuration area, the bytes gputils
// assembles from the expected settings with the part's own header.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sim/sim.h"
#include "state/context.h"
#include "state/device.h"
#include "state/compile_state.h"
#include "statements/compiled_program.h"
#include "support/process.h"
#include "target/core_target.h"

namespace {
namespace KESTRA_UNITY_ID {

namespace fs = std::filesystem;
using Bytes = std::map<uint32_t, uint8_t>;
using Lines = std::vector<std::string>;

struct Case {
  const char* name;
  std::string device;
  Lines program;   // after the DEVICE line
  Lines expected;  // the configuration lines the HEX must carry
  Lines include = {};  // CONF.BAS, which the program includes
};

// The settings the default gives on these parts at XTAL 4, as one CONFIG
// line with `given` put in: a setting of the same name replaced, others added.
std::string with(std::vector<std::string> settings, const std::vector<std::string>& given) {
  for (const std::string& g : given) {
    const std::string name = g.substr(0, g.find(' '));
    auto it = std::find_if(settings.begin(), settings.end(),
                           [&](const std::string& s) { return s.substr(0, s.find(' ')) == name; });
    if (it != settings.end()) *it = g;
    else settings.push_back(g);
  }
  std::string line = "CONFIG ";
  for (const std::string& s : settings) line += s + (&s == &settings.back() ? "" : ", ");
  return line;
}
const std::vector<std::string> k4520 = {"OSC = XT", "PWRT = ON", "WDT = OFF", "LVP = OFF",
                                        "XINST = OFF"};
const std::vector<std::string> k26K22 = {"FOSC = XT", "PWRTEN = ON", "WDTEN = OFF", "LVP = OFF",
                                         "XINST = OFF"};
const std::string kProtectOff = "CONFIG CP0 = OFF, CP1 = OFF, CP2 = OFF, CP3 = OFF, CPB = OFF, CPD = OFF";

const Case kCases[] = {
    {"XinstOff18F4520", "18F4520", {"@ CONFIG XINST = OFF"}, {with(k4520, {}), kProtectOff}},
    {"OscIntio6718F4520", "18F4520", {"@ CONFIG OSC = INTIO67"},
     {with(k4520, {"OSC = INTIO67"}), kProtectOff}},
    {"AsmBlock18F4520", "18F4520",
     {"ASM", " config MCLRE = OFF ; the pin is an input", "\tCONFIG WDT = ON, WDTPS = 128",
      "ENDASM"},
     {with(k4520, {"MCLRE = OFF", "WDT = ON", "WDTPS = 128"}), kProtectOff}},
    {"XinstOff18F26K22", "18F26K22", {"@ CONFIG XINST = OFF"}, {with(k26K22, {}), kProtectOff}},
    {"OscIntio6718F26K22", "18F26K22", {"@ CONFIG FOSC = INTIO67"},
     {with(k26K22, {"FOSC = INTIO67"}), kProtectOff}},
    {"AsmBlock18F26K22", "18F26K22",
     {"ASM", " CONFIG MCLRE = INTMCLR, PBADEN = OFF", " CONFIG PWRTEN = OFF", "ENDASM"},
     {with(k26K22, {"MCLRE = INTMCLR", "PBADEN = OFF", "PWRTEN = OFF"}), kProtectOff}},
    {"IncludedLines18F26K22", "18F26K22", {"INCLUDE \"CONF.BAS\""},
     {with(k26K22, {"FOSC = INTIO67"}), kProtectOff},
     {"ASM", " CONFIG FOSC = INTIO67", "ENDASM"}},
    // Setting names match in any case (the part's own is nPWRTEN).
    {"SettingInLowerCase18F45K50", "18F45K50", {"@ config npwrten = off"},
     {with({"FOSC = XT", "nPWRTEN = OFF", "WDTEN = OFF", "LVP = OFF", "XINST = OFF"}, {}),
      kProtectOff}},
    // A __CONFIG on the 16-bit core replaces every default line.
    {"WordsReplaceAll18F452", "18F452",
     {"@ __CONFIG _CONFIG1H, _HS_OSC_1H", "@ __CONFIG _CONFIG2H, _WDT_OFF_2H"},
     {"__CONFIG _CONFIG1H, _HS_OSC_1H", "__CONFIG _CONFIG2H, _WDT_OFF_2H"}},
    {"Word16F877A", "16F877A", {"@ __CONFIG _HS_OSC & _WDT_OFF & _LVP_OFF"},
     {"__CONFIG _HS_OSC & _WDT_OFF & _LVP_OFF"}},
    // On the 12- and 14-bit cores CONFIG lines of the program's turn the
    // default into CONFIG lines too.
    {"Settings16F877A", "16F877A", {"@ CONFIG FOSC = HS"},
     {"CONFIG FOSC = HS, WDTE = OFF, PWRTE = ON, LVP = OFF, CPD = OFF, CP = OFF"}},
    {"TwoWords16F88", "16F88",
     {"@ __CONFIG _CONFIG1, _INTRC_IO & _WDT_OFF & _MCLR_OFF & _LVP_OFF",
      "ASM", "\t__config 0x2008, _IESO_OFF & _FCMEN_OFF ; the second word", "ENDASM"},
     {"__CONFIG _CONFIG1, _INTRC_IO & _WDT_OFF & _MCLR_OFF & _LVP_OFF",
      "__CONFIG _CONFIG2, _IESO_OFF & _FCMEN_OFF"}},
    // The default's first word stays beside the program's second.
    {"SecondWord16F88", "16F88", {"@ __CONFIG _CONFIG2, _IESO_OFF"},
     {"__CONFIG _CONFIG1, _FOSC_XT & _WDTE_OFF & _PWRTE_ON & _LVP_OFF & _CPD_OFF & _CP_OFF",
      "__CONFIG _CONFIG2, _IESO_OFF"}},
    {"Word12F509", "12F509", {"@ __CONFIG _IntRC_OSC & _WDT_OFF & _MCLRE_OFF"},
     {"__CONFIG _IntRC_OSC & _WDT_OFF & _MCLRE_OFF"}},
    // A setting by another name the part's data gives it.
    {"OtherName10F220", "10F220", {"@ CONFIG IOFSCS = 8MHZ"},
     {"CONFIG IOSCFS = 8MHZ, WDTE = OFF, CP = OFF"}},
};

const std::vector<std::string> k877A = {"FOSC = XT", "WDTE = OFF", "PWRTE = ON",
                                        "LVP = OFF", "CPD = OFF",  "CP = OFF"};

// Configuration lines in conditional assembly: the HEX holds what the
// branches the assembler keeps give and the default's rest, with PRODUCTION
// defined (a "#DEFINE PRODUCTION" line first) and without.
struct BranchCase {
  const char* name;
  std::string device;
  Lines program;
  Lines defined;    // the configuration with PRODUCTION defined
  Lines undefined;  // and without
};

const BranchCase kBranchCases[] = {
    {"IfdefWord16F877A", "16F877A",
     {"#IFDEF PRODUCTION", "@ __CONFIG _HS_OSC & _WDT_OFF & _LVP_OFF & _CP_ALL", "#ENDIF"},
     {"__CONFIG _HS_OSC & _WDT_OFF & _LVP_OFF & _CP_ALL"},
     {with(k877A, {})}},
    {"IfdefSetting16F877A", "16F877A", {"#IFDEF PRODUCTION", "@ CONFIG FOSC = HS", "#ENDIF"},
     {with(k877A, {"FOSC = HS"})},
     {with(k877A, {})}},
    // Each branch in its own form: the assembler takes no __CONFIG beside
    // CONFIG lines.
    {"FormPerBranch16F877A", "16F877A",
     {"#IFDEF PRODUCTION", "@ CONFIG FOSC = HS", "#ELSE", "@ __CONFIG _RC_OSC & _WDT_OFF & _LVP_OFF",
      "#ENDIF"},
     {with(k877A, {"FOSC = HS"})},
     {"__CONFIG _RC_OSC & _WDT_OFF & _LVP_OFF"}},
    {"NestedBranches16F877A", "16F877A",
     {"#IFDEF PRODUCTION", "#IF 0", "@ CONFIG FOSC = HS", "#ELSE", "@ CONFIG FOSC = LP", "#ENDIF",
      "#ENDIF"},
     {with(k877A, {"FOSC = LP"})},
     {with(k877A, {})}},
    {"AsmIfZero16F877A", "16F877A",
     {"ASM", "\tif 0", "\t__CONFIG _HS_OSC & _WDT_OFF", "\tendif", "ENDASM"},
     {with(k877A, {})},
     {with(k877A, {})}},
    {"IfndefWord12F509", "12F509",
     {"#IFNDEF PRODUCTION", "@ __CONFIG _XT_OSC & _WDT_OFF & _MCLRE_OFF", "#ENDIF"},
     {"__CONFIG _IntRC_OSC & _WDT_OFF & _CP_OFF"},
     {"__CONFIG _XT_OSC & _WDT_OFF & _MCLRE_OFF"}},
    {"IfdefSetting12F509", "12F509", {"#IFDEF PRODUCTION", "@ CONFIG MCLRE = OFF", "#ENDIF"},
     {"CONFIG OSC = IntRC, WDT = OFF, CP = OFF, MCLRE = OFF"},
     {"__CONFIG _IntRC_OSC & _WDT_OFF & _CP_OFF"}},
    // The watchdog a dropped branch turns on stays off in the default.
    {"IfdefSetting18F4520", "18F4520",
     {"@ CONFIG LVP = OFF", "#IFDEF PRODUCTION", "@ CONFIG OSC = HS, WDT = ON", "#ENDIF"},
     {with(k4520, {"OSC = HS", "WDT = ON"}), kProtectOff},
     {with(k4520, {}), kProtectOff}},
    // The CONFIG statement in an arm gives its word where the assembler
    // keeps the arm, the default where no kept line gives it.
    {"ConfigStatementPerArm16F877A", "16F877A",
     {"#IFDEF PRODUCTION", "CONFIG HS_OSC, WDT_OFF, LVP_OFF, CP_ALL", "#ELSE",
      "CONFIG RC_OSC, WDT_OFF, LVP_OFF", "#ENDIF"},
     {"__CONFIG _HS_OSC & _WDT_OFF & _LVP_OFF & _CP_ALL"},
     {"__CONFIG _RC_OSC & _WDT_OFF & _LVP_OFF"}},
    {"ConfigStatementInArm12F509", "12F509",
     {"#IFDEF PRODUCTION", "CONFIG XT_OSC, WDT_OFF, MCLRE_OFF", "#ENDIF"},
     {"__CONFIG _XT_OSC & _WDT_OFF & _MCLRE_OFF"},
     {"__CONFIG _IntRC_OSC & _WDT_OFF & _CP_OFF"}},
    {"ConfigStatementInArmSecondWordDefault16F88", "16F88",
     {"#IFNDEF PRODUCTION", "CONFIG INTRC_IO, WDT_OFF, MCLR_OFF, LVP_OFF", "#ENDIF"},
     {"__CONFIG _CONFIG1, _FOSC_XT & _WDTE_OFF & _PWRTE_ON & _LVP_OFF & _CPD_OFF & _CP_OFF"},
     {"__CONFIG _CONFIG1, _INTRC_IO & _WDT_OFF & _MCLR_OFF & _LVP_OFF"}},
    // Beside a word the assembler drops, the CONFIG statement's word stands.
    {"ConfigStatementBesideDroppedWord16F877A", "16F877A",
     {"CONFIG HS_OSC, WDT_OFF, LVP_OFF", "#IF 0", "@ __CONFIG _RC_OSC & _WDT_ON", "#ENDIF"},
     {"__CONFIG _HS_OSC & _WDT_OFF & _LVP_OFF"},
     {"__CONFIG _HS_OSC & _WDT_OFF & _LVP_OFF"}},
    {"ConfigStatementAfterDroppedWord12F509", "12F509",
     {"ASM", "\tif 0", "\t__CONFIG _XT_OSC & _WDT_ON", "\tendif", "ENDASM",
      "CONFIG IntRC_OSC, WDT_OFF, MCLRE_OFF"},
     {"__CONFIG _IntRC_OSC & _WDT_OFF & _MCLRE_OFF"},
     {"__CONFIG _IntRC_OSC & _WDT_OFF & _MCLRE_OFF"}},
    // An END of the program's own: the default goes before it, as the
    // lines before it give it.
    {"EndAfterBranch16F877A", "16F877A",
     {"#IFDEF PRODUCTION", "@ __CONFIG _HS_OSC & _WDT_OFF & _LVP_OFF", "#ENDIF", "ASM", "\tEND",
      "ENDASM"},
     {"__CONFIG _HS_OSC & _WDT_OFF & _LVP_OFF"},
     {with(k877A, {})}},
    {"EndInArm12F509", "12F509",
     {"#IFNDEF PRODUCTION", "@ END", "#ENDIF", "#IFDEF PRODUCTION",
      "@ __CONFIG _XT_OSC & _WDT_OFF & _MCLRE_OFF", "#ENDIF"},
     {"__CONFIG _XT_OSC & _WDT_OFF & _MCLRE_OFF"},
     {"__CONFIG _IntRC_OSC & _WDT_OFF & _CP_OFF"}},
    {"EndInArm18F4520", "18F4520",
     {"#IFDEF PRODUCTION", "@ CONFIG OSC = HS", "@ end", "#ENDIF"},
     {with(k4520, {"OSC = HS"}), kProtectOff},
     {with(k4520, {}), kProtectOff}},
    // A __CONFIG replaces the whole default on the 16-bit core.
    {"AsmIfdefElse18F4520", "18F4520",
     {"ASM", "\tifndef PRODUCTION", "\tCONFIG OSC = INTIO67", "\telse",
      "\t__CONFIG _CONFIG1H, _OSC_HS_1H", "\tendif", "ENDASM"},
     {"__CONFIG _CONFIG1H, _OSC_HS_1H"},
     {with(k4520, {"OSC = INTIO67"}), kProtectOff}},
};

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

Bytes config_bytes(const Bytes& hex, const kestra::DeviceState& dev) {
  Bytes out;
  // The HEX counts bytes; program memory counts words where it is not
  // byte-addressed.
  const uint32_t scale = kestra::Core_Target(dev).byte_addressed ? 1 : 2;
  for (const auto& [a, v] : hex)
    if (a >= uint32_t(dev.Config_Start) * scale && a < (uint32_t(dev.Config_End) + 1) * scale)
      out[a] = v;
  return out;
}

void PrintTo(const Case& k, std::ostream* os) { *os << k.name; }

// Compiles the program (the DEVICE line, `lines`, a few statements) and
// checks its HEX's configuration area against the `expected` lines. The
// `include` lines are the file `include_name` beside the program; `out`
// takes the compiled program.
void expect_configuration(const std::string& device, const Lines& lines, const Lines& expected,
                          const Lines& include = {}, const std::string& include_name = "CONF.BAS",
                          std::optional<compiled_program::Compiled>* out = nullptr) {
  Lines program = {"DEVICE " + device};
  program.insert(program.end(), lines.begin(), lines.end());
  program.insert(program.end(), {"DIM A AS BYTE", "A = 5", "STOP"});
  compiled_program::Compiled c =
      compiled_program::Compile(program, [&](kestra::CompileContext& ctx) {
        if (!include.empty())
          testing_support::Write_File(fs::path(ctx.files.Source_File_Name).parent_path() / include_name,
                                      compiled_program::Text(include));
      });
  ASSERT_TRUE(c.compiled()) << compiled_program::Text(c.report());
  const fs::path hex = c.dir / "PROG.HEX";
  ASSERT_TRUE(fs::exists(hex)) << compiled_program::Text(c.report());

  std::string ref = "\tLIST P=" + device + "\n\t#include <p" + lower(device) + ".inc>\n";
  for (const std::string& l : expected) ref += "\t" + l + "\n";
  // Assembled once for each text.
  static std::map<std::string, Bytes> assembled;
  if (!assembled.contains(ref)) {
    const fs::path dir = testing_support::Make_Temp_Dir("config");
    testing_support::Write_File(dir / "REF.ASM", ref + "\tEND\n");
    const sim::AsmResult r = sim::assemble(dir / "REF.ASM", "");
    ASSERT_TRUE(r.ok) << r.errors;
    assembled[ref] = config_bytes(testing_support::Hex_Bytes(r.hex), c.ctx->dev);
    fs::remove_all(dir);
  }
  const Bytes& want = assembled[ref];
  ASSERT_FALSE(want.empty());
  EXPECT_EQ(config_bytes(testing_support::Hex_Bytes(hex), c.ctx->dev), want)
      << compiled_program::Text(program) << testing_support::Read_File(c.dir / "PROG.KVL")
      << testing_support::Read_File(c.dir / "PROG.ASM");
  if (out) out->emplace(std::move(c));
}

class ProgramConfiguration : public ::testing::TestWithParam<Case> {};

TEST_P(ProgramConfiguration, HexCarriesTheProgramsSettingsAndTheDefaultsRest) {
  const Case& k = GetParam();
  expect_configuration(k.device, k.program, k.expected, k.include);
}

INSTANTIATE_TEST_SUITE_P(Parts, ProgramConfiguration, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

void PrintTo(const BranchCase& k, std::ostream* os) { *os << k.name; }

class ProgramConfigurationBranches : public ::testing::TestWithParam<BranchCase> {};

TEST_P(ProgramConfigurationBranches, HexCarriesWhatTheKeptBranchesGive) {
  const BranchCase& k = GetParam();
  Lines defined = {"#DEFINE PRODUCTION"};
  defined.insert(defined.end(), k.program.begin(), k.program.end());
  {
    SCOPED_TRACE("PRODUCTION defined");
    expect_configuration(k.device, defined, k.defined);
  }
  SCOPED_TRACE("PRODUCTION not defined");
  expect_configuration(k.device, k.program, k.undefined);
}

INSTANTIATE_TEST_SUITE_P(Parts, ProgramConfigurationBranches, ::testing::ValuesIn(kBranchCases),
                         [](const ::testing::TestParamInfo<BranchCase>& info) { return info.param.name; });

// A configuration line in a macro's body counts where the macro is used:
// in a macro never used it gives nothing, and the default stands. A word's
// address given by the program's own symbol is that word, beside the
// CONFIG statement too.
TEST(ProgramConfiguration, MacroBodiesAndSymbolsCountWhereTheAssemblerTakesThem) {
  const std::string k88First = "__CONFIG _CONFIG1, _FOSC_XT & _WDTE_OFF & _PWRTE_ON & _LVP_OFF & _CPD_OFF & _CP_OFF";
  const struct {
    const char* name;
    std::string device;
    Lines program;
    Lines expected;
  } cases[] = {
      {"unused macro", "16F877A", {"ASM", "wdtoff macro", "\tCONFIG WDTE = OFF", "\tendm", "ENDASM"}, {with(k877A, {})}},
      {"used macro", "16F877A", {"ASM", "hsosc macro", "\tCONFIG FOSC = HS", "\tendm", "ENDASM", "@ hsosc"},
       {with(k877A, {"FOSC = HS"})}},
      {"macro used by a macro", "16F877A",
       {"ASM", "hsosc macro", "\tCONFIG FOSC = HS", "\tendm", "setup macro", "\thsosc", "\tendm", "ENDASM", "@ setup"},
       {with(k877A, {"FOSC = HS"})}},
      {"unused macro's word", "18F452", {"ASM", "wdtoff macro", "\t__CONFIG _CONFIG2H, 0x0E", "\tendm", "ENDASM"},
       {"CONFIG OSC = XT, PWRT = ON, WDT = OFF, LVP = OFF", kProtectOff}},
      {"symbol's word", "16F88", {"ASM", "MYWORD2 equ 0x2008", "ENDASM", "@ __CONFIG MYWORD2, 0x3FFC"},
       {k88First, "__CONFIG _CONFIG2, 0x3FFC"}},
      {"symbol's word beside the statement", "16F88",
       {"CONFIG INTRC_IO, WDT_OFF, MCLR_OFF, LVP_OFF", "ASM", "MYWORD2 equ 0x2008", "ENDASM",
        "@ __CONFIG MYWORD2, 0x3FFC"},
       {"__CONFIG _CONFIG1, _INTRC_IO & _WDT_OFF & _MCLR_OFF & _LVP_OFF", "__CONFIG _CONFIG2, 0x3FFC"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    expect_configuration(k.device, k.program, k.expected);
  }
}

// The program's CONFIG lines beside its __CONFIG lines, which the assembler
// takes no more than the CONFIG statement beside them: outside any branch
// or in one, the later line is refused; where two conditionals may both be
// kept, the build that keeps both stops there.
TEST(ProgramConfigurationBranches, ConfigLinesBesideWordLinesStopAtTheLaterLine) {
  const std::string message =
      "Assembler CONFIG lines and __CONFIG lines cannot be used together: give the configuration in one form";
  const struct {
    const char* name;
    Lines program;  // after the DEVICE line and the line defining PRODUCTION or not
    bool undefined_stops;
    int line;
  } cases[] = {
      {"OutsideAnyBranch", {"@ __CONFIG _HS_OSC & _WDT_OFF & _LVP_OFF", "@ CONFIG CP = OFF"}, true, 4},
      // Without PRODUCTION the assembler never reads the arm: nothing stops.
      {"OneBranch", {"#IFDEF PRODUCTION", "@ CONFIG FOSC = HS", "@ __CONFIG _HS_OSC & _WDT_OFF", "#ENDIF"}, false, 5},
      {"TwoConditionalsBothKept",
       {"#IFDEF PRODUCTION", "@ CONFIG FOSC = HS", "#ENDIF", "#IFDEF PRODUCTION", "@ __CONFIG _HS_OSC & _WDT_OFF",
        "#ENDIF"},
       false, 7},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    for (const bool defined : {true, false}) {
      Lines lines = {defined ? "#DEFINE PRODUCTION" : "' PRODUCTION not defined"};
      lines.insert(lines.end(), k.program.begin(), k.program.end());
      if (!defined && !k.undefined_stops) {
        expect_configuration("16F877A", lines, {with(k877A, {})});
        continue;
      }
      Lines program = {"DEVICE 16F877A"};
      program.insert(program.end(), lines.begin(), lines.end());
      program.insert(program.end(), {"DIM A AS BYTE", "A = 5", "STOP"});
      const compiled_program::Compiled c = compiled_program::Compile(program);
      EXPECT_EQ(c.report(), (Lines{"ERROR", "Error at Line [" + std::to_string(k.line) +
                                                  "]\tIn file [PROG.bas]\t\t*** " + message + "! ***"}))
          << compiled_program::Text(program);
    }
  }
}

// The CONFIG statement beside a configuration line that the assembler may
// keep with it (it takes the word once, and no CONFIG line beside its
// __CONFIG): the build that keeps both stops at the later one's line; the
// build that drops one carries the other's configuration.
TEST(ProgramConfigurationBranches, BuildKeepingTheConfigStatementBesideALineStopsAtItsLine) {
  const std::string word = "The CONFIG command and an assembler __CONFIG both give configuration word $";
  const std::string settings =
      "The CONFIG command cannot be used with assembler CONFIG lines: give every setting in CONFIG "
      "lines, or the whole word with the CONFIG command";
  const struct {
    const char* name;
    std::string device;
    Lines program;   // after the DEVICE line and the line defining PRODUCTION or not
    bool defined_stops;  // the build with PRODUCTION defined stops, else the other
    int line;
    std::string message;
    Lines other;  // the configuration of the build that compiles
  } cases[] = {
      {"LineInArmAfter", "16F877A",
       {"CONFIG XT_OSC, WDT_OFF, LVP_OFF", "#IFDEF PRODUCTION", "@ __CONFIG _HS_OSC & _WDT_ON", "#ENDIF"},
       true, 5, word + "2007", {"__CONFIG _XT_OSC & _WDT_OFF & _LVP_OFF"}},
      {"StatementInArmBefore", "16F877A",
       {"#IFDEF PRODUCTION", "CONFIG XT_OSC, WDT_OFF, LVP_OFF", "#ENDIF",
        "@ __CONFIG _HS_OSC & _WDT_OFF & _LVP_OFF"},
       true, 6, word + "2007", {"__CONFIG _HS_OSC & _WDT_OFF & _LVP_OFF"}},
      {"LineInArmBeforeStatement", "16F877A",
       {"#IFDEF PRODUCTION", "@ __CONFIG _HS_OSC & _WDT_ON", "#ENDIF", "CONFIG XT_OSC, WDT_OFF, LVP_OFF"},
       true, 6, word + "2007", {"__CONFIG _XT_OSC & _WDT_OFF & _LVP_OFF"}},
      {"TwoConditionalsBothKept", "16F877A",
       {"#IFDEF PRODUCTION", "CONFIG XT_OSC, WDT_OFF, LVP_OFF", "#ENDIF", "#IFDEF PRODUCTION",
        "@ CONFIG WDTE = ON", "#ENDIF"},
       true, 7, settings, {with(k877A, {})}},
      {"AsmIfndefArm12F509", "12F509",
       {"CONFIG IntRC_OSC, WDT_OFF, MCLRE_OFF", "ASM", " ifndef PRODUCTION", " __config _XT_OSC & _WDT_OFF",
        " endif", "ENDASM"},
       false, 6, word + "0FFF", {"__CONFIG _IntRC_OSC & _WDT_OFF & _MCLRE_OFF"}},
  };
  // Two statements outside any branch: the library writes the last one's
  // word.
  expect_configuration("16F877A", {"CONFIG XT_OSC, WDT_OFF", "CONFIG HS_OSC, WDT_OFF, LVP_OFF"},
                       {"__CONFIG _HS_OSC & _WDT_OFF & _LVP_OFF"});
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    for (const bool defined : {true, false}) {
      Lines lines = {defined ? "#DEFINE PRODUCTION" : "' PRODUCTION not defined"};
      lines.insert(lines.end(), k.program.begin(), k.program.end());
      if (defined != k.defined_stops) {
        expect_configuration(k.device, lines, k.other);
        continue;
      }
      Lines program = {"DEVICE " + k.device};
      program.insert(program.end(), lines.begin(), lines.end());
      program.insert(program.end(), {"DIM A AS BYTE", "A = 5", "STOP"});
      const compiled_program::Compiled c = compiled_program::Compile(program);
      EXPECT_EQ(c.report(), (Lines{"ERROR", "Error at Line [" + std::to_string(k.line) +
                                                  "]\tIn file [PROG.bas]\t\t*** " + k.message + "! ***"}))
          << compiled_program::Text(program);
    }
  }
}

// The watchdog setting of the program's lines is followed as the CONFIG
// statement's is: on, the library's delay clears the watchdog; off, it does
// not, though DECLARE WATCHDOG ON came before. (The runs are programs under
// tests/programs/device and the gpsim tests below.)
TEST(ProgramWatchdog, CodeFollowsTheProgramsSetting) {
  const struct {
    Lines lines;
    bool clears;
    std::string device = "18F4520";
  } cases[] = {
      {{"@ CONFIG WDT = ON, WDTPS = 128"}, true},
      {{"DECLARE WATCHDOG ON", "ASM", "\tconfig wdt = off", "ENDASM"}, false},
      // Whatever the spelling: a value's bits, an option that may leave
      // the watchdog running.
      {{"DECLARE WATCHDOG ON", "@ __CONFIG _CONFIG2H, 0x00"}, false, "18F452"},
      {{"@ CONFIG WDTEN = SWON"}, true, "18F26K22"},
      {{"@ __CONFIG _CONFIG2H, _WDTEN_NOSLP_2H"}, true, "18F26K22"},
      // Words that turn it off, however spelt, on each core.
      {{"@ __CONFIG .16241"}, false, "16F877A"},
      {{"@ __CONFIG H'3F71'"}, false, "16F877A"},
      {{"@ __CONFIG (_XT_OSC & _WDT_OFF & _LVP_OFF)"}, false, "16F877A"},
      {{"@ __CONFIG 0x3F00 | 0x71"}, false, "16F877A"},
      {{"@ __CONFIG .4091"}, false, "12F509"},
      {{"@ __CONFIG B'111111111010'"}, false, "12F509"},
      {{"@ __CONFIG _CONFIG2H, _WDT_OFF_2H & _WDTPS_128_2H"}, false, "18F452"},
      {{"@ __CONFIG _CONFIG2H, .0", "@ __CONFIG _CONFIG1H, _HS_OSC_1H"}, false, "18F452"},
      {{"@ __CONFIG _CONFIG1H, _HS_OSC_1H", "@ __CONFIG _CONFIG2H, .0"}, false, "18F452"},
      // A J-series word given by number leaves the watchdog's own word
      // erased, on, unless another gives it.
      {{"@ __CONFIG 0x7FFA, 0xC5"}, true, "18F25J50"},
      {{"@ __CONFIG 0x7FF8, 0xE0", "@ __CONFIG 0x7FFA, 0xC5"}, false, "18F25J50"},
  };
  for (const auto& k : cases) {
    Lines program = {"DEVICE " + k.device};
    program.insert(program.end(), k.lines.begin(), k.lines.end());
    program.insert(program.end(), {"DELAYMS 100", "STOP"});
    const compiled_program::Compiled c = compiled_program::Compile(program);
    ASSERT_TRUE(c.compiled()) << compiled_program::Text(c.report());
    ASSERT_TRUE(fs::exists(c.dir / "PROG.HEX")) << compiled_program::Text(c.report());
    const std::string library = testing_support::Read_File(c.dir / "PROG.KVL");
    EXPECT_EQ(lower(library).find("clrwdt") != std::string::npos, k.clears)
        << compiled_program::Text(program);
  }
}

struct DelayCase {
  const char* name;
  std::string device;
  Lines lines;
};

// Each program, its `lines` then a 3 s delay, runs in gpsim past the delay:
// longer than the watchdog's period (about 2.3 s), so that the part resets
// there unless the code clears the watchdog.
void expect_through_long_delay(const std::vector<DelayCase>& cases) {
  std::vector<sim::TextProgram> programs;
  for (const auto& k : cases) {
    Lines lines = k.lines;
    lines.insert(lines.end(), {"DIM STEPS AS BYTE", "STEPS = 1", "DELAYMS 3000", "STEPS = 2"});
    programs.push_back(sim::device_program(std::string(k.name) + ".bas", k.device, lines,
                                           {{"STEPS", 1, 2}}, 3300000));
  }
  sim::expect_all_pass(programs);
}

// A configuration line inside the conditionals of a file the program's
// text includes, or of a macro's body, counts only where the assembler
// keeps it, as one in the program's own arms: with PRODUCTION defined and
// not, however the file is included, the HEX holds the line's word or the
// default's.
TEST(ProgramConfigurationBranches, ConditionalsInsideIncludedFilesAndMacros) {
  const struct Part {
    std::string device, line;
    Lines kept, dropped;
  } parts[] = {
      {"16F877A", "__CONFIG _XT_OSC & _WDT_ON & _PWRTE_ON & _LVP_OFF",
       {"__CONFIG _XT_OSC & _WDT_ON & _PWRTE_ON & _LVP_OFF"}, {with(k877A, {})}},
      {"16F88", "__CONFIG _CONFIG1, _HS_OSC & _WDT_OFF & _LVP_OFF",
       {"__CONFIG _CONFIG1, _HS_OSC & _WDT_OFF & _LVP_OFF"},
       {"__CONFIG _CONFIG1, _FOSC_XT & _WDTE_OFF & _PWRTE_ON & _LVP_OFF & _CPD_OFF & _CP_OFF"}},
      {"12F509", "__CONFIG _XT_OSC & _WDT_ON & _MCLRE_OFF", {"__CONFIG _XT_OSC & _WDT_ON & _MCLRE_OFF"},
       {"__CONFIG _IntRC_OSC & _WDT_OFF & _CP_OFF"}},
      {"18F4520", "CONFIG WDT = ON, WDTPS = 128", {with(k4520, {"WDT = ON", "WDTPS = 128"}), kProtectOff},
       {with(k4520, {}), kProtectOff}},
  };
  const Lines placements[] = {
      {"@ include \"CFG.INC\""},
      {"@ #include \"CFG.INC\""},
      {"#INCLUDE \"CFG.INC\""},
      {"ASM", "  include \"CFG.INC\"", "ENDASM"},
      {"ASM", "SETX macro", "  ifdef PRODUCTION", "  {LINE}", "  endif", "  endm", "ENDASM", "@ SETX"},
  };
  for (const Part& p : parts) {
    const Lines file = {"  ifdef PRODUCTION", "  " + p.line, "  endif"};
    for (const Lines& placement : placements) {
      Lines program;
      for (const std::string& l : placement) program.push_back(l == "  {LINE}" ? "  " + p.line : l);
      SCOPED_TRACE(p.device + " " + placement.back());
      Lines defined = {"#DEFINE PRODUCTION"};
      defined.insert(defined.end(), program.begin(), program.end());
      expect_configuration(p.device, defined, p.kept, file, "CFG.INC");
      expect_configuration(p.device, program, p.dropped, file, "CFG.INC");
    }
  }
  // The file's conditionals read as where they stand: a guard the file
  // defines after it, a name it defines or removes before it.
  const Part& p = parts[0];
  const struct {
    const char* name;
    Lines file;
    const Lines& expected;
  } files[] = {
      {"guard", {"  ifndef CFG_INC", "#define CFG_INC", "  " + p.line, "  endif"}, p.kept},
      {"defined before", {"#define CFG_FAST", "  ifdef CFG_FAST", "  " + p.line, "  endif"}, p.kept},
      {"removed before",
       {"#define CFG_FAST", "#undefine CFG_FAST", "  ifdef CFG_FAST", "  " + p.line, "  endif"}, p.dropped},
      {"else arm", {"  ifndef PRODUCTION", "  else", "  " + p.line, "  endif"}, p.dropped},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    expect_configuration(p.device, {"@ include \"CFG.INC\""}, f.expected, f.file, "CFG.INC");
  }
  // A line that turns the watchdog on, kept or dropped, keeps the clears.
  std::vector<DelayCase> runs;
  std::vector<std::string> names;
  names.reserve(6);
  for (const char* device : {"16F877A", "12F509", "18F4520"}) {
    const Part& part = *std::find_if(std::begin(parts), std::end(parts), [&](const Part& q) { return q.device == device; });
    for (bool defined : {true, false}) {
      Lines lines = {"ASM", "SETX macro", "  ifdef PRODUCTION", "  " + part.line, "  endif", "  endm", "ENDASM",
                     "@ SETX"};
      if (defined) lines.insert(lines.begin(), "#DEFINE PRODUCTION");
      names.push_back(std::string(defined ? "macro_arm_kept_" : "macro_arm_dropped_") + lower(part.device));
      runs.push_back({names.back().c_str(), part.device, lines});
    }
  }
  expect_through_long_delay(runs);
}

// Watchdog settings in conditional assembly, run in gpsim through a 3 s
// delay, longer than the watchdog's period (about 2.3 s): the default
// stands where a branch is dropped, and a line that turns the watchdog on,
// kept or not, keeps the clears, which a dropped line that turns it off
// does not take away. A word whose watchdog bit is set, by a number or by
// leaving the bit's name out, keeps the clears too, and so does an option
// that may leave the watchdog running.
TEST(ProgramWatchdog, BranchesKeepTheClearsTheyNeed) {
  const std::vector<DelayCase> cases = {
      {"dropped_word_16f877a", "16F877A",
       {"#IFDEF PRODUCTION", "@ __CONFIG _HS_OSC & _WDT_OFF & _LVP_OFF & _CP_ALL", "#ENDIF"}},
      {"dropped_word_12f509", "12F509",
       {"#IFDEF PRODUCTION", "@ __CONFIG _XT_OSC & _WDT_OFF & _MCLRE_OFF", "#ENDIF"}},
      {"declared_on_dropped_off_16f877a", "16F877A",
       {"DECLARE WATCHDOG ON", "#IFDEF PRODUCTION", "@ CONFIG WDTE = OFF", "#ENDIF"}},
      {"kept_on_dropped_off_16f877a", "16F877A",
       {"#DEFINE PRODUCTION", "#IFDEF PRODUCTION", "@ __CONFIG _XT_OSC & _WDTE_ON & _LVP_OFF", "#ELSE",
        "@ __CONFIG _XT_OSC & _WDTE_OFF & _LVP_OFF", "#ENDIF"}},
      // The watchdog bit by the word's value, however the word is spelt.
      {"numeric_word_16f877a", "16F877A", {"@ __CONFIG 0x3F75"}},
      {"numeric_word_12f509", "12F509", {"ASM", "\t__config 0xFFE", "ENDASM"}},
      {"config_statement_without_watchdog_16f877a", "16F877A", {"CONFIG XT_OSC, PWRTE_ON, LVP_OFF"}},
      {"config_statement_numeric_12f509", "12F509", {"CONFIG $FFE"}},
      {"numeric_word_18f452", "18F452", {"@ __CONFIG _CONFIG2H, 0x01"}},
      {"noslp_18f26k22", "18F26K22", {"@ CONFIG WDTEN = NOSLP"}},
  };
  expect_through_long_delay(cases);
}

// Every spelling of a configuration value, on each core, run in gpsim
// through the same 3 s delay: where the value leaves the watchdog on, or
// the compiler cannot tell that it turns it off (a symbol of the
// program's, a 16-bit word that leaves the watchdog's word erased), the
// clears keep the part from resetting.
TEST(ProgramWatchdog, EverySpellingThatMayLeaveItOnKeepsTheClears) {
  const std::vector<DelayCase> cases = {
      {"decimal_16f877a", "16F877A", {"@ __CONFIG .16245"}},
      {"decimal_12f509", "12F509", {"@ __CONFIG .4093"}},
      {"decimal_18f452", "18F452", {"@ __CONFIG _CONFIG2H, .1"}},
      {"bracketed_names_16f877a", "16F877A", {"@ __CONFIG (_XT_OSC & _LVP_OFF)"}},
      {"bracketed_names_12f509", "12F509", {"@ __CONFIG (_XT_OSC & _MCLRE_OFF)"}},
      {"bracketed_names_18f452", "18F452", {"@ __CONFIG _CONFIG2H, (_WDTPS_128_2H)"}},
      {"bracketed_number_16f877a", "16F877A", {"@ __CONFIG (0x3F3D)"}},
      {"bracketed_number_12f509", "12F509", {"@ __CONFIG (0xFFD)"}},
      {"bracketed_number_18f452", "18F452", {"@ __CONFIG _CONFIG2H, (0x0F)"}},
      {"expression_16f877a", "16F877A", {"@ __CONFIG 0x3F00 | 0x75"}},
      {"expression_12f509", "12F509", {"@ __CONFIG 0xF00 | 0xFD"}},
      {"expression_18f452", "18F452", {"@ __CONFIG _CONFIG2H, 0x0E | 0x01"}},
      {"symbol_16f877a", "16F877A", {"ASM", "MYCFG equ 0x3F75", "\t__CONFIG MYCFG", "ENDASM"}},
      {"symbol_12f509", "12F509", {"ASM", "MYCFG equ 0xFFD", "\t__CONFIG MYCFG", "ENDASM"}},
      {"symbol_18f452", "18F452", {"ASM", "MYCFG equ 0x0F", "\t__CONFIG _CONFIG2H, MYCFG", "ENDASM"}},
      {"quoted_hex_16f877a", "16F877A", {"@ __CONFIG H'3F75'"}},
      {"quoted_hex_12f509", "12F509", {"@ __CONFIG H'FFD'"}},
      {"names_without_enable_18f452", "18F452", {"@ __CONFIG _CONFIG2H, _WDTPS_128_2H"}},
      {"other_word_only_18f452", "18F452", {"@ __CONFIG _CONFIG1H, _HS_OSC_1H"}},
      {"other_word_only_18f4520", "18F4520", {"@ __CONFIG _CONFIG1H, _OSC_HS_1H"}},
  };
  expect_through_long_delay(cases);
}

// The watchdog clears a compiled program writes, in its code and library.
size_t clears(const compiled_program::Compiled& c) {
  const std::string text =
      lower(testing_support::Read_File(c.dir / "PROG.ASM") + testing_support::Read_File(c.dir / "PROG.KVL"));
  size_t n = 0;
  for (size_t at = 0; (at = text.find("clrwdt", at)) != std::string::npos; at += 6) ++n;
  return n;
}

// A line that the assembler may keep and that turns the watchdog on gives
// the whole program its clears, wherever it lies: in an arm after the
// code, in a macro used there or through a macro defined later, with a
// use's argument put in, in a file the assembler includes. A line after
// the program's END counts for nothing, and lines that leave the watchdog
// off in every build add no clears. Each build's HEX carries the lines it
// keeps and the default's rest, no default beside them; the clears are
// those of the same code with DECLARE WATCHDOG ON (or without any).
TEST(ProgramWatchdog, ALineTheAssemblerMayKeepGivesTheWholeProgramItsClears) {
  const std::string k877AOn = "__CONFIG _XT_OSC & _WDT_ON & _PWRTE_ON & _LVP_OFF";
  const std::vector<std::string> k452 = {"OSC = XT", "PWRT = ON", "WDT = OFF", "LVP = OFF"};
  const Lines setcf = {"ASM", "SETCF macro", "\t" + k877AOn, "\tendm", "ENDASM"};
  // CFGM uses CFGN, defined after it with the line.
  const auto later = [](const std::string& line) {
    return Lines{"ASM", "CFGM macro", "\tCFGN", "\tendm", "CFGN macro", "\t" + line, "\tendm", "ENDASM"};
  };
  const Lines include = {"; settings", "wdt_on_config macro",
                         "\t__CONFIG _WDTE_ON & _FOSC_XT & _LVP_OFF & _PWRTE_ON", "\tendm"};
  const struct {
    const char* name;
    std::string device;
    Lines before, after;  // around the code
    Lines defined;        // the configuration with PRODUCTION defined
    Lines undefined;      // and without; empty: no arm, one build
    bool clears;
    Lines include = {};   // cfg.inc beside the program
  } cases[] = {
      {"MacroInArmAfterCode16F877A", "16F877A", setcf, {"#IFDEF PRODUCTION", "@ SETCF", "#ENDIF"}, {k877AOn},
       {with(k877A, {})}, true},
      {"BasicMacroInArmAfterCode16F877A", "16F877A", {"SETCF MACRO", "@ " + k877AOn, "ENDM"},
       {"#IFDEF PRODUCTION", "SETCF", "#ENDIF"}, {k877AOn}, {with(k877A, {})}, true},
      {"LineInArmAfterCode16F877A", "16F877A", {}, {"#IFDEF PRODUCTION", "@ " + k877AOn, "#ENDIF"}, {k877AOn},
       {with(k877A, {})}, true},
      {"AsmIfndefAfterCode16F877A", "16F877A", {},
       {"ASM", "\tifndef PRODUCTION", "\t" + k877AOn, "\tendif", "ENDASM"}, {with(k877A, {})}, {k877AOn}, true},
      {"StatementInArmAfterCode16F877A", "16F877A", {},
       {"#IFDEF PRODUCTION", "CONFIG XT_OSC, WDT_ON, LVP_OFF", "#ENDIF"}, {"__CONFIG _XT_OSC & _WDT_ON & _LVP_OFF"},
       {with(k877A, {})}, true},
      {"SettingsInArmAfterCode18F452", "18F452", {},
       {"#IFDEF PRODUCTION", "@ CONFIG WDT = ON, WDTPS = 128", "#ENDIF"},
       {with(k452, {"WDT = ON", "WDTPS = 128"}), kProtectOff}, {with(k452, {}), kProtectOff}, true},
      {"LineInArmAfterCode12F509", "12F509", {},
       {"#IFDEF PRODUCTION", "@ __CONFIG _IntRC_OSC & _WDT_ON & _MCLRE_OFF", "#ENDIF"},
       {"__CONFIG _IntRC_OSC & _WDT_ON & _MCLRE_OFF"}, {"__CONFIG _IntRC_OSC & _WDT_OFF & _CP_OFF"}, true},
      {"IncludedMacro16F877A", "16F877A", {"@ include \"cfg.inc\""}, {"@ wdt_on_config"},
       {"__CONFIG _WDTE_ON & _FOSC_XT & _LVP_OFF & _PWRTE_ON"}, {}, true, include},
      {"IncludedLine16F877A", "16F877A", {}, {"#INCLUDE \"cfg.inc\""}, {k877AOn}, {}, true, {"\t" + k877AOn}},
      // The BASIC variable W is not the macro's parameter.
      {"ParameterOn16F877A", "16F877A",
       {"DIM W AS BYTE", "ASM", "setcfg macro w", "\t__CONFIG w", "\tendm", "ENDASM"},
       {"@ setcfg _WDTE_ON & _FOSC_XT & _LVP_OFF & _PWRTE_ON"},
       {"__CONFIG _WDTE_ON & _FOSC_XT & _LVP_OFF & _PWRTE_ON"}, {}, true},
      {"ParametersOff16F877A", "16F877A",
       {"ASM", "setcfg macro osc, wdt", "\t__CONFIG osc & wdt & _LVP_OFF", "\tendm", "ENDASM"},
       {"@ setcfg _HS_OSC, _WDTE_OFF"}, {"__CONFIG _HS_OSC & _WDTE_OFF & _LVP_OFF"}, {}, false},
      {"MacroThroughLaterMacro16F877A", "16F877A", later("__CONFIG _XT_OSC & _WDT_ON & _LVP_OFF"), {"@ CFGM"},
       {"__CONFIG _XT_OSC & _WDT_ON & _LVP_OFF"}, {}, true},
      {"MacroThroughLaterMacro18F452", "18F452", later("CONFIG WDT = ON"), {"@ CFGM"},
       {with(k452, {"WDT = ON"}), kProtectOff}, {}, true},
      {"MacroThroughLaterMacro16F505", "16F505", later("__CONFIG _XT_OSC & _WDT_ON & _MCLRE_OFF"), {"@ CFGM"},
       {"__CONFIG _XT_OSC & _WDT_ON & _MCLRE_OFF"}, {}, true},
      {"LineAfterEnd16F877A", "16F877A", {}, {"@ END", "@ __CONFIG _HS_OSC & _WDT_ON"}, {with(k877A, {})}, {}, false},
      {"LineAfterEnd18F4520", "18F4520", {}, {"@ END", "@ CONFIG WDT = ON"}, {with(k4520, {}), kProtectOff}, {},
       false},
      // Off in every build: the default's clears, none.
      {"OffInEveryArm16F877A", "16F877A",
       {"ASM", "SETOFF macro", "\t__CONFIG _XT_OSC & _WDT_OFF & _LVP_OFF", "\tendm", "ENDASM"},
       {"#IFDEF PRODUCTION", "@ SETOFF", "#ELSE", "@ __CONFIG _HS_OSC & _WDT_OFF & _LVP_OFF", "#ENDIF"},
       {"__CONFIG _XT_OSC & _WDT_OFF & _LVP_OFF"}, {"__CONFIG _HS_OSC & _WDT_OFF & _LVP_OFF"}, false},
  };
  const Lines code = {"DIM B AS BYTE", "B = 0", "WHILE B < 10", "B = B + 1", "WEND", "DELAYMS 100"};
  std::map<std::string, size_t> reference_clears;
  // Without PRODUCTION the compiler knows the one build: its clears only
  // where that build leaves the watchdog running.
  auto runs_watchdog = [](const Lines& config) {
    for (const auto& l : config)
      if (l.find("_WDT_ON") != std::string::npos || l.find("_WDTE_ON") != std::string::npos ||
          l.find("WDT = ON") != std::string::npos)
        return true;
    return false;
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    for (const bool defined : {true, false}) {
      if (!defined && k.undefined.empty()) break;
      // The same code, its clears from the start or none.
      const bool on = defined ? k.clears : runs_watchdog(k.undefined);
      const std::string key = k.device + (on ? " on" : "");
      if (!reference_clears.contains(key)) {
        Lines reference = {"DEVICE " + k.device};
        if (on) reference.push_back("DECLARE WATCHDOG ON");
        reference.insert(reference.end(), code.begin(), code.end());
        reference.insert(reference.end(), {"DIM A AS BYTE", "A = 5", "STOP"});
        const compiled_program::Compiled r = compiled_program::Compile(reference);
        ASSERT_TRUE(r.compiled()) << compiled_program::Text(r.report());
        reference_clears[key] = clears(r);
      }
      // Defined as a variable: the assembler has the name, the compiler
      // does not rule on it, so either arm may be kept.
      Lines lines = {defined ? "DIM PRODUCTION AS BYTE" : "' PRODUCTION not defined"};
      lines.insert(lines.end(), k.before.begin(), k.before.end());
      lines.insert(lines.end(), code.begin(), code.end());
      lines.insert(lines.end(), k.after.begin(), k.after.end());
      const Lines& expected = defined ? k.defined : k.undefined;
      std::optional<compiled_program::Compiled> c;
      expect_configuration(k.device, lines, expected, k.include, "cfg.inc", &c);
      if (!c) continue;
      EXPECT_EQ(clears(*c), reference_clears[key])
          << (defined ? "PRODUCTION defined\n" : "") << compiled_program::Text(lines)
          << testing_support::Read_File(c->dir / "PROG.ASM");
    }
  }
}

// Configuration lines that only the assembler's own reading keeps: an
// included file that picks its line by a symbol it defines itself, a
// recursive macro that gives its word at the deepest use. The HEX holds
// what gpasm makes of the lines it keeps, no default beside them, and the
// code clears the watchdog that a line may turn on.
TEST(ProgramConfiguration, LinesTheAssemblerKeepsByItsOwnReading) {
  const std::string k877AWord = "__CONFIG _XT_OSC & _WDT_ON & _PWRTE_ON & _LVP_OFF";
  const Lines rec = {"REC macro n", " if n > 0", " REC n - 1", " else", " " + k877AWord, " endif", " endm"};
  Lines rec_block = {"ASM"};
  rec_block.insert(rec_block.end(), rec.begin(), rec.end());
  rec_block.push_back("ENDASM");
  rec_block.push_back("@ REC 2");
  const std::vector<std::string> k452 = {"OSC = XT", "PWRT = ON", "WDT = OFF", "LVP = OFF"};
  const struct {
    const char* name;
    std::string device;
    Lines program, file;  // the file is CFG.INC beside the program
    Lines expected;
  } cases[] = {
      {"define", "16F877A", {"@ include \"CFG.INC\""},
       {"#define BOARD 2", " if BOARD == 2", " __CONFIG 0x3F3D", " endif"}, {"__CONFIG 0x3F3D"}},
      {"define, other board", "16F877A", {"@ include \"CFG.INC\""},
       {"#define BOARD 1", " if BOARD == 2", " __CONFIG 0x3F3D", " endif"}, {with(k877A, {})}},
      {"equ", "16F877A", {"ASM", " #include \"CFG.INC\"", "ENDASM"},
       {"WDMODE equ 1", " if WDMODE == 1", " __CONFIG 0x3F3D", " endif"}, {"__CONFIG 0x3F3D"}},
      {"set", "16F877A", {"#INCLUDE \"CFG.INC\""},
       {"WDMODE set 1", " if WDMODE == 1", " __CONFIG 0x3F3D", " else", " __CONFIG 0x3F39", " endif"},
       {"__CONFIG 0x3F3D"}},
      {"=", "16F877A", {"@ include \"CFG.INC\""},
       {"WDMODE = 0", " if WDMODE == 1", " __CONFIG 0x3F3D", " else", " __CONFIG 0x3F39", " endif"},
       {"__CONFIG 0x3F39"}},
      {"settings", "18F452", {"@ include \"CFG.INC\""},
       {"#define BOARD 2", " if BOARD == 2", " CONFIG WDT = ON", " endif"},
       {with(k452, {"WDT = ON"}), kProtectOff}},
      {"recursive macro", "16F877A", rec_block, {}, {k877AWord}},
      {"recursive macro of an included file", "16F877A", {"@ include \"CFG.INC\"", "@ REC 2"}, rec, {k877AWord}},
      // The setting is a parameter's: each use gives its own.
      {"macro naming its setting by a parameter", "18F452",
       {"ASM", "SETS macro s, v", " CONFIG s = v", " endm", "ENDASM", "@ SETS WDT, ON", "@ SETS LVP, OFF"},
       {},
       {with(k452, {"WDT = ON"}), kProtectOff}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    std::optional<compiled_program::Compiled> c;
    expect_configuration(k.device, k.program, k.expected, k.file, "CFG.INC", &c);
    // Each case has a line that may turn the watchdog on, kept or not.
    if (c) EXPECT_GT(clears(*c), 0u) << testing_support::Read_File(c->dir / "PROG.ASM");
  }
}

// A program that tests the reset's time-out flag reads what the reset left,
// however it names the flag: the condition reads a copy of the register
// taken at the start, before any clear of the watchdog. Each
// program loops without clears until the watchdog resets it, and stops
// once it sees the time-out.
TEST(ProgramWatchdog, TheTimeOutFlagReadsWhatTheResetLeft) {
  const struct {
    const char* name;
    std::string device;
    Lines head;
    std::string condition;
  } cases[] = {
      {"status_16f877a", "16F877A", {"DECLARE WATCHDOG ON"}, "STATUS.4 = 0"},
      {"alias_16f877a", "16F877A", {"DECLARE WATCHDOG ON", "SYMBOL TOB = STATUS.4"}, "TOB = 0"},
      {"compound_16f877a", "16F877A", {"DECLARE WATCHDOG ON"}, "ZERO = 0 AND STATUS.4 = 0"},
      {"status_12f509", "12F509", {"DECLARE WATCHDOG ON"}, "STATUS.4 = 0"},
      {"rcon_18f4520", "18F4520", {"@ CONFIG WDT = ON, WDTPS = 256"}, "RCON.3 = 0"},
      {"alias_18f4520", "18F4520", {"@ CONFIG WDT = ON, WDTPS = 256", "SYMBOL TOB = RCON.3"}, "TOB = 0"},
  };
  std::vector<sim::TextProgram> programs;
  for (const auto& k : cases) {
    Lines lines = k.head;
    lines.insert(lines.end(), {"DIM WDTA AS BYTE", "DIM ZERO AS BYTE", "ZERO = 0", "IF " + k.condition + " THEN",
                               "WDTA = 1", "STOP", "ENDIF", "WDTA = 2", "@ goto $"});
    programs.push_back(sim::device_program(std::string(k.name) + ".bas", k.device, lines, {{"WDTA", 1, 1}},
                                           3500000));
    // gpsim stops at a reset unless told to run on.
    programs.back().plan.gpsim_lines.push_back("p" + lower(k.device) + ".BreakOnReset = false");
  }
  sim::expect_all_pass(programs);
  // Only the TO and PD bits, or the whole register, read the copy, and
  // only with the watchdog on: a test of another flag reads the register.
  const struct {
    std::string device, condition;
    bool watchdog, copied;
  } reads[] = {
      {"16F877A", "STATUS.2 = 0", true, false}, {"16F877A", "STATUS.3 = 0", true, true},
      {"16F877A", "STATUS = 0", true, true},    {"16F877A", "STATUS.4 = 0", false, false},
      {"18F4520", "STATUS.4 = 0", true, false}, {"18F4520", "RCON.0 = 0", true, false},
      {"18F4520", "RCON.2 = 0", true, true},
  };
  for (const auto& r : reads) {
    const compiled_program::Compiled c = compiled_program::Compile(
        {"DEVICE " + r.device, r.watchdog ? "DECLARE WATCHDOG ON" : "DECLARE WATCHDOG OFF", "DIM X AS BYTE",
         "IF " + r.condition + " THEN X = 1"});
    ASSERT_TRUE(c.compiled()) << compiled_program::Text(c.report());
    const std::string code = compiled_program::Text(c.lines_of(4));
    const std::string library = testing_support::Read_File(c.dir / "PROG.KVL");
    EXPECT_EQ(code.find("RST@FLG0") != std::string::npos, r.copied) << r.device << " " << r.condition << "\n" << code;
    EXPECT_EQ(library.find("RST@FLG0") != std::string::npos, r.copied) << r.device << " " << r.condition;
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

// A program that gives its own configuration in assembler lines ("@" lines,
// ASM blocks, an INCLUDE file) keeps it: the default leaves out each
// setting and each word the program gives and keeps the rest. Each case's
// HEX must hold, over the whole configuration area, the bytes gputils
// assembles from the expected settings with the part's own header.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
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

class ProgramConfiguration : public ::testing::TestWithParam<Case> {};

TEST_P(ProgramConfiguration, HexCarriesTheProgramsSettingsAndTheDefaultsRest) {
  const Case& k = GetParam();
  Lines program = {"DEVICE " + k.device};
  program.insert(program.end(), k.program.begin(), k.program.end());
  program.insert(program.end(), {"DIM A AS BYTE", "A = 5", "STOP"});
  const compiled_program::Compiled c =
      compiled_program::Compile(program, [&](kestra::CompileContext& ctx) {
        if (!k.include.empty())
          testing_support::Write_File(fs::path(ctx.files.Source_File_Name).parent_path() / "CONF.BAS",
                                      compiled_program::Text(k.include));
      });
  ASSERT_TRUE(c.compiled()) << compiled_program::Text(c.report());
  const fs::path hex = c.dir / "PROG.HEX";
  ASSERT_TRUE(fs::exists(hex)) << compiled_program::Text(c.report());

  const fs::path dir = testing_support::Make_Temp_Dir("config");
  std::string ref = "\tLIST P=" + k.device + "\n\t#include <p" + lower(k.device) + ".inc>\n";
  for (const std::string& l : k.expected) ref += "\t" + l + "\n";
  testing_support::Write_File(dir / "REF.ASM", ref + "\tEND\n");
  const sim::AsmResult r = sim::assemble(dir / "REF.ASM", "");
  ASSERT_TRUE(r.ok) << r.errors;
  const Bytes expected = config_bytes(testing_support::Hex_Bytes(r.hex), c.ctx->dev);
  fs::remove_all(dir);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(config_bytes(testing_support::Hex_Bytes(hex), c.ctx->dev), expected)
      << testing_support::Read_File(c.dir / "PROG.KVL");
}

INSTANTIATE_TEST_SUITE_P(Parts, ProgramConfiguration, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// The watchdog setting of the program's lines is followed as the CONFIG
// statement's is: on, the library's delay clears the watchdog; off, it does
// not, though DECLARE WATCHDOG ON came before. (gpsim's 16-bit models do
// not reset through the watchdog: the 12- and 14-bit runs are programs
// under tests/programs/device.)
TEST(ProgramWatchdog, SixteenBitCodeFollowsTheProgramsSetting) {
  const struct {
    Lines lines;
    bool clears;
  } cases[] = {
      {{"@ CONFIG WDT = ON, WDTPS = 128"}, true},
      {{"DECLARE WATCHDOG ON", "ASM", "\tconfig wdt = off", "ENDASM"}, false},
  };
  for (const auto& k : cases) {
    Lines program = {"DEVICE 18F4520"};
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

}  // namespace

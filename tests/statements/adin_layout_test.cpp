// ADIN and ALL_DIGITAL on the A/D and analogue-select layouts gpsim does
// not model: the whole compile assembles, rd@ad follows the device's
// register layout, the converters ADIN cannot drive are refused at the
// statement's line, and analogue selects behind an address another register
// shares are written with the header's ADSHR bit set.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "driver/device_description.h"
#include "statements/statement_text_fixture.h"
#include "support/process.h"

namespace {
namespace KESTRA_UNITY_ID {

using statement_test::Lines;
using statement_test::StatementText;

using AdinLayout = StatementText;

std::string kvl_text(const std::filesystem::path& dir) {
  std::string kvl = testing_support::Read_File(dir / "PROG.KVL");
  kvl.erase(std::remove(kvl.begin(), kvl.end(), '\r'), kvl.end());
  return kvl;
}

// Parts whose GO bit is GO_NOT_DONE or GO, whose control register is
// ADCON, whose clock sits in ADCON1 beside the reference bits, or whose
// ANSEL and ANCON registers lie outside the access bank.
TEST_F(AdinLayout, NewerLayoutsAssemble) {
  for (const char* device : {"10F320", "12F617", "12F752", "16F707", "16F720", "16F753",
                             "16F722", "18F25K80", "18F46J11", "18F26J53", "18F87J72",
                             "18F66K22", "18F1230"}) {
    compile(device, {"DIM W AS WORD"},
            {"DECLARE ADIN_RES 8", "ALL_DIGITAL = ON", "ADIN 1, W", "W = ADIN 2",
             "ALL_DIGITAL = OFF"});
    const Lines r = report();
    ASSERT_FALSE(r.empty()) << device;
    EXPECT_EQ(r.front().rfind("\tPROGRAM COMPILED OK. ", 0), 0u) << device << ": " << r.front();
  }
}

// The 18F46J11: VCFG kept in ADCON0 around the channel (bits 2-5), the
// clock in ADCON1 beside ADFM, its acquisition time and ADCAL cleared.
TEST_F(AdinLayout, JFamilyRoutine) {
  compile("18F46J11", {"DIM W AS WORD"}, {"DECLARE ADIN_RES 10", "ADIN 5, W"});
  ASSERT_EQ(report().front().rfind("\tPROGRAM COMPILED OK. ", 0), 0u) << report().front();
  const std::string kvl = kvl_text(dir);
  // PP3, the channel's byte, stands as its address.
  const std::string head = "rd@ad rlcf\tWREG,f\n\trlcf\tWREG,f\n\tandlw 60\n\tmovwf ";
  const size_t at = kvl.find(head);
  ASSERT_NE(at, std::string::npos) << kvl;
  const size_t from = at + head.size();
  const std::string pp3 = kvl.substr(from, kvl.find('\n', from) - from);
  const std::string routine =
      "\tmovwf " + pp3 + "\n\tmovfw 4034\n\tandlw 195\n\tiorwf " + pp3 +
      ",w\n\tiorlw 1\n\tmovwf 4034\n\tmovfw 4033\n\tandlw 128\n\tiorlw 3\n\tmovwf 4033\n";
  EXPECT_EQ(kvl.find(routine, at), kvl.find("\tmovwf ", at)) << kvl.substr(at, 300);
}

TEST_F(AdinLayout, Refusals) {
  // No CHS bits in the control register: the header names none (18F45K50)
  // or the channel is chosen elsewhere (18F2331).
  for (const char* device : {"18F45K50", "18F2331"}) {
    compile(device, {"DIM W AS WORD"}, {"ADIN 1, W"});
    EXPECT_EQ(report(), (Lines{error(0, "ADIN does not support the A/D converter of this device")}))
        << device;
  }
  // One 8-bit result register: a wider result is refused where it is
  // declared, or where ADIN meets a resolution declared wider.
  const std::string problem =
      "ADIN_RES 10 not available: the A/D converter of this device gives 8-bit results";
  compile("16F73", {"DIM W AS WORD"}, {"DECLARE ADIN_RES 10", "ADIN 1, W"});
  EXPECT_EQ(report(), (Lines{error(0, problem)}));
  compile("16F73", {"DIM W AS WORD"}, {"DECLARE ADC_RESOLUTION 10", "ADIN 1, W"});
  EXPECT_EQ(report(), (Lines{error(1, problem)}));
}

// ADIN_RES 8 on every 14-bit part ADIN drives reads the high byte of the
// left-justified result, ADRESH of gputils' header, where the part has it
// (the 12F752's ADRES names ADRESL); the 8-bit converter's ADRES
// otherwise.
TEST_F(AdinLayout, EightBitReadingIsTheHeadersAdreshOnEveryPart) {
  namespace fs = std::filesystem;
  std::set<std::string> checked;
  for (const auto& e : fs::directory_iterator(KESTRA_INC_DIR)) {
    if (e.path().extension() != ".INF" || e.path().stem().string().rfind("P", 0) != 0) continue;
    const std::string device = e.path().stem().string().substr(1);
    const auto loaded = kestra::Load_Device_Description(KESTRA_INC_DIR, device);
    if (loaded.status != kestra::DeviceLoadStatus::Ok) continue;
    const auto& d = loaded.description;
    if (d.Onboard_Adc == 0 || d.Adc.channel_bit < 0) continue;
    std::string lower = device;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    // p12f752.inc; rf675f.inc
    fs::path header = fs::path(KESTRA_GPUTILS_DIR) / "header" / ("p" + lower + ".inc");
    if (!fs::exists(header)) header = header.parent_path() / (lower + ".inc");
    std::map<std::string, unsigned long> equates;
    for (const std::string& l : testing_support::Split_Lines(testing_support::Read_File(header))) {
      std::istringstream words(l);
      std::string name, equ, value;
      words >> name >> equ >> value;
      if ((name == "ADRES" || name == "ADRESH") && equ == "EQU" && value.rfind("H'", 0) == 0)
        equates.emplace(name, std::stoul(value.substr(2), nullptr, 16));
    }
    SCOPED_TRACE(device);
    ASSERT_TRUE(equates.count("ADRESH") || equates.count("ADRES"));
    const unsigned long expected = equates.count("ADRESH") ? equates["ADRESH"] : equates["ADRES"];
    compile(device, {"DIM K AS BYTE"}, {"DECLARE ADIN_RES 8", "K = ADIN 1"});
    // The USB parts need the USB files beside the program.
    if (report().front().rfind("\tPROGRAM COMPILED OK. ", 0) != 0) continue;
    // The read after the high byte is cleared, past any bank selection.
    const std::string kvl = kvl_text(dir);
    const size_t routine = kvl.find("rd@ad");
    ASSERT_NE(routine, std::string::npos);
    const size_t read = kvl.find("\tmovf", kvl.find("\tclrf ", routine));
    ASSERT_NE(read, std::string::npos);
    const std::string line = kvl.substr(read, kvl.find('\n', read) - read);
    // "movf n,w", or the 16-bit core's "movfw n".
    EXPECT_TRUE(line == "\tmovf " + std::to_string(expected) + ",w" || line == "\tmovfw " + std::to_string(expected))
        << line;
    checked.insert(device);
  }
  for (const char* part : {"12F752", "12HV752", "16F753", "16HV753", "16F684", "16F877A", "16F73", "18F452"})
    EXPECT_TRUE(checked.count(part)) << part;
}

// The 18F87J50: ANCON0 and ANCON1 lie at ADCON1's and ADCON0's addresses,
// reached while WDTCON.ADSHR (bit 4) is set.
TEST_F(AdinLayout, AllDigitalSetsTheShareBitAroundSharedSelects) {
  compile("18F87J50", {}, {"ALL_DIGITAL = ON", "ALL_DIGITAL = OFF"});
  EXPECT_EQ(statement(0), (Lines{"\tClrf CM2CON", "\tClrf CM1CON", "\tBsf WDTCON,4", "\tMovlw 159",
                                 "\tMovwf ANCON0", "\tMovlw 252", "\tMovwf ANCON1",
                                 "\tBcf WDTCON,4"}));
  EXPECT_EQ(statement(1), (Lines{"\tClrf CM2CON", "\tClrf CM1CON", "\tBsf WDTCON,4",
                                 "\tClrf ANCON0", "\tClrf ANCON1", "\tBcf WDTCON,4"}));
}

// Every device whose ALL_DIGITAL registers include one at an address that
// another register shares (not an alias: it has header bits, and others):
// the header names ADSHR, and each write to such a register happens with
// that bit set, cleared by the statement's end.
TEST_F(AdinLayout, AllDigitalSharedSelectsOnEveryDevice) {
  namespace fs = std::filesystem;
  int devices = 0;
  for (const auto& e : fs::directory_iterator(KESTRA_INC_DIR)) {
    if (e.path().extension() != ".INF" || e.path().stem().string().rfind("P", 0) != 0) continue;
    const std::string device = e.path().stem().string().substr(1);
    const auto loaded = kestra::Load_Device_Description(KESTRA_INC_DIR, device);
    if (loaded.status != kestra::DeviceLoadStatus::Ok || loaded.description.Analogue_Switches.empty())
      continue;
    const auto& d = loaded.description;
    // Only a switch with another name at its address can share it.
    std::map<int32_t, int> names_at;
    for (const auto& r : d.Hardware_Registers) ++names_at[r.address];
    if (std::none_of(d.Analogue_Switches.begin(), d.Analogue_Switches.end(), [&](const auto& sw) {
          return std::any_of(d.Hardware_Registers.begin(), d.Hardware_Registers.end(),
                             [&](const auto& r) { return r.name == sw.reg && names_at[r.address] > 1; });
        }))
      continue;
    std::string lower = "p" + device;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    // The header's bit names of each register, and where ADSHR lies.
    std::map<std::string, std::set<std::string>> bits;
    std::string in, bit_register, bit;
    for (const std::string& l : testing_support::Split_Lines(
             testing_support::Read_File(fs::path(KESTRA_GPUTILS_DIR) / "header" / (lower + ".inc")))) {
      std::istringstream words(l);
      std::string first, second, value;
      words >> first >> second >> value;
      if (l.rfind(";-----", 0) == 0) {
        // ";----- WDTCON Bits ---"
        words.clear();
        words.str(l.substr(6));
        words >> first >> second;
        in = second == "Bits" ? first : "";
      } else if (!in.empty() && second == "EQU" && value.rfind("H'", 0) == 0) {
        // Without the qualifier that names the register (C1OUT_CM1CON0).
        std::string name = first;
        if (name.size() > in.size() + 1 && name.substr(name.size() - in.size() - 1) == "_" + in)
          name.resize(name.size() - in.size() - 1);
        bits[in].insert(name);
        if (name == "ADSHR") {
          bit_register = in;
          bit = std::to_string(std::stoul(value.substr(2), nullptr, 16));
        }
      }
    }
    std::set<std::string> shared;
    for (const auto& sw : d.Analogue_Switches)
      for (const auto& r : d.Hardware_Registers)
        if (r.name == sw.reg)
          for (const auto& o : d.Hardware_Registers)
            if (o.address == r.address && o.name != r.name && !bits[o.name].empty() &&
                bits[o.name] != bits[r.name])
              shared.insert(sw.reg);
    if (shared.empty()) continue;
    SCOPED_TRACE(device);
    ++devices;
    ASSERT_FALSE(bit_register.empty()) << "no ADSHR in the header";
    compile(device, {}, {"ALL_DIGITAL = ON", "ALL_DIGITAL = OFF"});
    for (size_t i = 0; i < 2; ++i) {
      bool set = false;
      int writes = 0;
      for (const std::string& l : statement(i)) {
        if (l == "\tBsf " + bit_register + "," + bit) set = true;
        else if (l == "\tBcf " + bit_register + "," + bit) set = false;
        else if (const size_t sp = l.rfind(' '); sp != std::string::npos && shared.count(l.substr(sp + 1))) {
          EXPECT_TRUE(set) << l;
          ++writes;
        }
      }
      EXPECT_EQ(writes, int(shared.size())) << "statement " << i;
      EXPECT_FALSE(set) << "statement " << i;
    }
  }
  EXPECT_GT(devices, 0);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

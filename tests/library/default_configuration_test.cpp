// A program without CONFIG, compiled at XTAL 4 and at XTAL 20 (with
// DECLARE WATCHDOG ON) on every described part: each setting of the HEX's
// configuration words is decoded by gputils' own description of the part
// (`gpasm -s`) and checked against what the default promises. The meaning
// of the options and which internal oscillators start at 4 MHz are the
// data sheets' facts, stated here. On 16-bit parts the XTAL 4 program's
// XINST bit is also checked against gputils' own assembly of XINST = OFF.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "sim/sim.h"
#include "statements/compiled_program.h"
#include "support/process.h"

namespace {
namespace KESTRA_UNITY_ID {

namespace fs = std::filesystem;
using Bytes = std::map<uint32_t, uint8_t>;

struct Option {
  std::string name;  // upper case
  uint32_t value = 0;
};
struct Setting {
  uint32_t word = 0;  // its word's address
  std::string name;   // upper case
  std::vector<Option> options;
  uint32_t mask = 0;
};
struct Word {
  uint32_t address = 0, erased = 0;
  std::vector<Setting> settings;
};
struct Part {
  bool bytes = false;  // 16-bit core: byte-wide words
  std::string header;  // "p16f877a.inc"
  std::vector<Word> words;
};

std::string upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string trim(const std::string& s) {
  const size_t from = s.find_first_not_of(" \t\r");
  return from == s.npos ? "" : s.substr(from, s.find_last_not_of(" \t\r") + 1 - from);
}

// gpasm's description of every part's configuration words, by name.
const std::map<std::string, Part>& parts() {
  static const std::map<std::string, Part> all = [] {
    std::map<std::string, Part> out;
    const testing_support::ProcessResult r =
        testing_support::Run_Process({"sh", "-c", "gpasm -s 2>/dev/null"}, fs::temp_directory_path());
    std::istringstream in(r.out);
    Part* part = nullptr;
    for (std::string line; std::getline(in, line);) {
      // "  Config Word  : address = ...": the key before the first colon.
      const size_t colon = line.find(':');
      if (colon == line.npos) continue;
      const std::string key = trim(line.substr(0, colon)), value = trim(line.substr(colon + 1));
      unsigned address = 0, mask = 0, erased = 0, option = 0;
      char name[64];
      if (key == "Names") {  // "pic16f877a, p16f877a, 16f877a": the last
        part = &out[upper(trim(value.substr(value.rfind(',') + 1)))];
      } else if (!part) {
        continue;
      } else if (key == "Header File") {
        part->header = value;
      } else if (key == "Class") {
        part->bytes = value == "PIC16E";
      } else if (key == "Config Word" &&
                 std::sscanf(value.c_str(), "address = %x, mask = %x, default = %x", &address,
                             &mask, &erased) == 3) {
        part->words.push_back({address, erased, {}});
      } else if (key == "Directive" && !part->words.empty()) {
        Word& w = part->words.back();
        w.settings.push_back({w.address, upper(value), {}, 0});
      } else if (key == "Option" && !part->words.empty() && !part->words.back().settings.empty() &&
                 std::sscanf(value.c_str(), "%63s = %x", name, &option) == 2) {
        Setting& s = part->words.back().settings.back();
        s.options.push_back({upper(name), option});
        s.mask |= option;
      }
    }
    return out;
  }();
  return all;
}

std::vector<std::string> described_parts() {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(KESTRA_INC_DIR)) {
    if (e.path().extension() != ".INF") continue;
    const std::string stem = e.path().stem().string();
    out.push_back(stem.starts_with("RF") ? stem : stem.substr(1));
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Oscillator options by what they choose.
const std::set<std::string> kCrystal = {"XT", "XT_OSC", "XT_XT"};
const std::set<std::string> kHighSpeed = {"HS", "HS_OSC", "HSHP", "HS2", "HSH"};
// The internal oscillator with both clock pins as I/O (FRCDIV: the fast RC
// oscillator through its postscaler, 8 MHz / 2 from reset).
const std::set<std::string> kInternalIo = {"INTRC",          "INTRCIO",           "INTOSCIO",
                                           "INTRC_RB4",      "INTRC_RB4EN",       "INT",
                                           "INTRC_NOCLKOUT", "INTRC_OSC_NOCLKOUT", "FRCDIV"};
// Parts with an OSCCON whose internal oscillator runs at 4 MHz from reset
// (IRCF reset value 110, or 01 on the 12F752 family); parts without OSCCON
// run theirs at 4 MHz (or as IOSCFS says).
const std::set<std::string> kOscconStartsAt4Mhz = {
    "12F635", "12F683", "16F631", "16F636",  "16F639",  "16F677",  "16F684",  "16F685",
    "16F687", "16F688", "16F689", "16F690",  "16F785",  "16HV785", "16F882",  "16F883",
    "16F884", "16F886", "16F887", "16F913",  "16F914",  "16F916",  "16F917",  "16F946",
    "12F752", "12HV752", "16F753", "16HV753", "18F65J94", "18F66J94", "18F66J99", "18F67J94",
    "18F85J94", "18F86J94", "18F86J99", "18F87J94", "18F95J94", "18F96J94", "18F96J99",
    "18F97J94"};

// An "OSCCON EQU" line in the part's header.
bool has_osccon(const Part& part) {
  const std::string header =
      testing_support::Read_File(fs::path(KESTRA_GPUTILS_DIR) / "header" / part.header);
  const std::string_view text = header;
  for (size_t at = text.find("\nOSCCON"); at != text.npos; at = text.find("\nOSCCON", at + 1)) {
    const std::string_view rest = text.substr(at + 7);
    const size_t equ = rest.find_first_not_of(" \t\r\n");
    if (equ > 0 && equ != rest.npos && rest.substr(equ).starts_with("EQU")) return true;
  }
  return false;
}

// CP, CP0, CP1, ..., CPB, CPC, CPD, CPDF: code protection.
bool code_protection(std::string_view name) {
  if (!name.starts_with("CP")) return false;
  name.remove_prefix(2);
  if (name.empty() || name == "B" || name == "C" || name == "D" || name == "DF") return true;
  return std::ranges::all_of(name, [](char c) { return c >= '0' && c <= '9'; });
}

// The option a setting holds in the HEX (an unknown value: "?").
struct Decoded {
  const Setting* setting;
  std::string option;
  std::string erased;
};

std::vector<Decoded> decode(const Part& part, const std::map<uint32_t, uint8_t>& hex) {
  std::vector<Decoded> out;
  for (const Word& w : part.words) {
    uint32_t value = w.erased;
    if (part.bytes) {
      if (const auto it = hex.find(w.address); it != hex.end()) value = it->second;
    } else if (hex.contains(2 * w.address) && hex.contains(2 * w.address + 1)) {
      value = hex.at(2 * w.address) | uint32_t(hex.at(2 * w.address + 1)) << 8;
    }
    for (const Setting& s : w.settings) {
      Decoded d{&s, "?", "?"};
      for (const Option& o : s.options) {
        if (d.option == "?" && (value & s.mask) == o.value) d.option = o.name;
        if (d.erased == "?" && (w.erased & s.mask) == o.value) d.erased = o.name;
      }
      out.push_back(d);
    }
  }
  return out;
}

const Decoded* find(const std::vector<Decoded>& settings, const std::set<std::string>& names) {
  for (const Decoded& d : settings)
    if (names.contains(d.setting->name)) return &d;
  return nullptr;
}

bool offers(const Decoded* d, const std::set<std::string>& options) {
  if (!d) return false;
  for (const Option& o : d->setting->options)
    if (options.contains(o.name)) return true;
  return false;
}

// The configuration bytes of a file that sets XINST alone.
Bytes xinst_config(const std::string& device, const std::string& option) {
  const fs::path dir = testing_support::Make_Temp_Dir("xinst");
  const fs::path src = dir / "X.ASM";
  testing_support::Write_File(src, "\tLIST P=" + device + "\n\t#include <p" + lower(device) +
                                       ".inc>\n\tCONFIG XINST = " + option + "\n\tEND\n");
  const sim::AsmResult r = sim::assemble(src, "");
  EXPECT_TRUE(r.ok) << device << ": " << r.errors;
  Bytes b = r.hex.empty() ? Bytes{} : testing_support::Hex_Bytes(r.hex);
  fs::remove_all(dir);
  return b;
}

// The extended instruction set is off: with it on, the access bank's low
// addresses, where the program keeps its variables, become offsets from
// FSR2. The bit is found by assembling XINST = ON and XINST = OFF with
// gputils' own header; the program's HEX must hold the OFF value there.
void expect_xinst_off(const std::string& device, const compiled_program::Compiled& c) {
  const Bytes on = xinst_config(device, "ON"), off = xinst_config(device, "OFF");
  uint32_t at = 0, mask = 0;
  for (const auto& [a, v] : off)
    if (const auto it = on.find(a); it != on.end() && it->second != v) {
      at = a;
      mask = it->second ^ v;
    }
  ASSERT_NE(mask, 0u) << device << ": no byte differs between XINST ON and OFF";

  ASSERT_TRUE(c.compiled()) << device;
  const Bytes program = testing_support::Hex_Bytes(c.dir / "PROG.HEX");
  const auto it = program.find(at);
  ASSERT_NE(it, program.end()) << device << ": the HEX leaves the XINST byte erased (XINST on)";
  EXPECT_EQ(it->second & mask, off.at(at) & mask) << device << ": XINST on at " << std::hex << at;
}

class DefaultConfiguration : public ::testing::TestWithParam<std::string> {};

TEST_P(DefaultConfiguration, HexHoldsWhatTheDefaultPromises) {
  const std::string device = GetParam();
  ASSERT_TRUE(parts().contains(device)) << device << " has no description in gpasm -s";
  const Part& part = parts().at(device);
  // A 16-bit part whose header offers XINST: the XTAL 4 program's HEX is
  // checked for it, ahead of the USB skip.
  const fs::path header = fs::path(KESTRA_GPUTILS_DIR) / "header" / ("p" + lower(device) + ".inc");
  const bool xinst = device.starts_with("18") &&
                     testing_support::Read_File(header).find("XINST = OFF") != std::string::npos;
  for (const int xtal : {4, 20}) {
    SCOPED_TRACE(device + " at XTAL " + std::to_string(xtal));
    const bool watchdog = xtal == 20;
    compiled_program::Lines program = {"DEVICE " + device, "XTAL " + std::to_string(xtal)};
    if (watchdog) program.push_back("DECLARE WATCHDOG ON");
    program.insert(program.end(), {"DIM A AS BYTE", "A = 5"});
    const compiled_program::Compiled c = compiled_program::Compile(program);
    if (xinst && xtal == 4) {
      SCOPED_TRACE("XINST off, by gputils' CONFIG XINST = ON / OFF");
      expect_xinst_off(device, c);
    }
    const compiled_program::Lines report = c.report();
    if (std::ranges::any_of(report, [](const std::string& l) { return l.find("USB_DEFS") != l.npos; }))
      GTEST_SKIP() << device << ": a program on a USB part needs the vendor's USB files";
    ASSERT_TRUE(c.compiled() && fs::exists(c.dir / "PROG.HEX")) << testing::PrintToString(report);
    const std::vector<Decoded> settings = decode(part, testing_support::Hex_Bytes(c.dir / "PROG.HEX"));

    // The oscillator: its mode, and the settings that go with it.
    const Decoded* osc = find(settings, {"FOSC", "OSC", "FOSC0"});
    const Decoded* primary = find(settings, {"POSCMD"});
    const Decoded* speed = find(settings, {"IOSCFS"});
    const Decoded* clock_out = find(settings, {"CLKOEN", "CLKOUTEN"});
    const bool internal = xtal == 4 && (osc ? offers(osc, kInternalIo) : speed != nullptr) &&
                          (!has_osccon(part) || kOscconStartsAt4Mhz.contains(device));
    std::set<const Setting*> checked;
    auto expect = [&](const Decoded* d, const std::set<std::string>& options) {
      if (!d) return;
      checked.insert(d->setting);
      EXPECT_TRUE(options.contains(d->option)) << d->setting->name << " = " << d->option;
    };
    auto erased = [&](const Decoded* d) {
      if (d) expect(d, {d->erased});
    };
    if (internal) {
      expect(osc, kInternalIo);
      expect(speed, {"4MHZ", "OFF"});  // 12F510, 16F506: IOSCFS OFF is 4 MHz
      expect(clock_out, {"OFF"});
      erased(primary);
    } else {
      // The crystal's mode: XT at 4 MHz, HS above, the other where a part
      // has one of them; the erased setting where it has neither.
      const bool primary_modes = primary && offers(osc, {"PRI"});
      const Decoded* modes = primary_modes ? primary : osc;
      const std::set<std::string> xt = primary_modes ? std::set<std::string>{"MS"} : kCrystal;
      const std::set<std::string> hs = primary_modes ? std::set<std::string>{"HS"} : kHighSpeed;
      const std::set<std::string>& first = xtal == 4 ? xt : hs;
      const std::set<std::string>& second = xtal == 4 ? hs : xt;
      if (offers(modes, first)) expect(modes, first);
      else if (offers(modes, second)) expect(modes, second);
      else erased(modes);
      if (primary_modes) expect(osc, {"PRI"});
      erased(speed);
      erased(clock_out);
    }

    for (const Decoded& d : settings) {
      const std::string& name = d.setting->name;
      if (name == "WDTE" || name == "WDT" || name == "WDTEN")
        expect(&d, {watchdog ? "ON" : "OFF"});
      else if (name == "PWRTE" || name == "PWRT" || name == "PWRTEN" || name == "NPWRTEN")
        expect(&d, {"ON"});
      else if (name == "LVP" || name == "XINST")
        expect(&d, {"OFF"});
      else if (code_protection(name))
        expect(&d, {"OFF"});
    }
    // Everything else, MCLRE among it, keeps its erased value (settings that
    // share bits with a checked one, such as IOFSCS with IOSCFS, aside).
    for (const Decoded& d : settings) {
      if (checked.contains(d.setting)) continue;
      bool shares = false;
      for (const Setting* s : checked)
        shares = shares || (s->word == d.setting->word && (s->mask & d.setting->mask));
      if (!shares) erased(&d);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Parts, DefaultConfiguration, ::testing::ValuesIn(described_parts()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

}  // namespace KESTRA_UNITY_ID
}  // namespace

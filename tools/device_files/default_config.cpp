// Rules by the names gpasm gives the settings, not by device:
// - oscillator: the FOSC or OSC setting; the crystal mode is XT, the
//   high-speed mode HS (the first of each list the device has). A device
//   with only one of them uses it for both; one with neither gets none.
//   The internal oscillator with its pins as I/O, where it runs at 4 MHz
//   from reset: a device without OSCCON, or one of the families whose
//   OSCCON starts at 4 MHz; with IOSCFS set to its 4 MHz option.
// - watchdog: WDTE, WDT or WDTEN, options ON and OFF.
// - power-up timer: PWRTE, PWRT, PWRTEN or nPWRTEN, option ON.
// - low-voltage programming: LVP, option OFF.
// - the 16-bit extended instruction set: XINST, option OFF (with it on, the
//   access bank's low addresses would be offsets from FSR2).
// - code protection: CP, CPn, CPB, CPC and CPD, option OFF.
// On the 12- and 14-bit cores a setting is written as the header's name
// whose value is the setting's option with every other bit of its word
// set: "_FOSC_XT" when the header has it, else another name of that value
// in the word's section (the older "_XT_OSC").

#include "default_config.h"

#include <cctype>
#include <algorithm>
#include <regex>
#include <set>
#include <sstream>

namespace devfiles {

namespace {

std::string upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

const ConfigDirective* find_directive(const ConfigWord& w, const std::vector<std::string>& names) {
  for (const std::string& n : names)
    for (const ConfigDirective& d : w.directives)
      if (upper(d.name) == n) return &d;
  return nullptr;
}

const ConfigOption* find_option(const ConfigDirective& d, const std::vector<std::string>& names) {
  for (const std::string& n : names)
    for (const ConfigOption& o : d.options)
      if (upper(o.name) == n) return &o;
  return nullptr;
}

std::vector<std::string> name_parts(const std::string& name) {
  std::vector<std::string> parts;
  std::istringstream in(name);
  for (std::string part; std::getline(in, part, '_');)
    if (!part.empty()) parts.push_back(part);
  return parts;
}

// The header's name for option `o` of `d`, from the section of the word.
std::string header_symbol(const std::vector<Equate>& section, const ConfigDirective& d,
                          const ConfigOption& o, uint32_t word_bits) {
  const uint32_t value = (word_bits & ~d.mask()) | o.value;
  const std::string dir = upper(d.name), opt = upper(o.name);
  const std::string exact = "_" + dir + "_" + opt;
  for (const Equate& e : section)
    if (e.name == exact && e.value == value) return e.name;
  // Older names: one that holds the option's or the setting's name.
  for (const std::string& wanted : {opt, dir})
    for (const Equate& e : section) {
      if (e.value != value) continue;
      for (const std::string& part : name_parts(e.name))
        if (part == wanted) return e.name;
    }
  return "";
}

struct Rule {
  const char* role;
  std::vector<std::string> directives;
  std::vector<std::string> options;
};

const std::vector<std::string> kOscillator = {"FOSC", "OSC"};
const std::vector<std::string> kCrystal = {"XT", "XT_OSC", "XT_XT"};
const std::vector<std::string> kHighSpeed = {"HS", "HS_OSC", "HSHP", "HS2", "HSH"};
const std::vector<std::string> kInternal = {"INTRC_RB4EN", "INTRCIO",    "INTOSCIO",
                                            "INTRC_NOCLKOUT", "INTRC_OSC_NOCLKOUT",
                                            "INTOSC_OSC_NOCLKOUT", "INTRC"};

// Devices with an OSCCON whose frequency bits start at 4 MHz.
bool oscillator_starts_at_4mhz(const ProcessorProperties& p, const HeaderData& h) {
  static const std::set<std::string> kFamilies = {
      "12F683", "16F684", "16F685", "16F687", "16F688", "16F689", "16F690", "16F785",
      "16HV785", "16F882", "16F883", "16F884", "16F886", "16F887", "16F913", "16F914",
      "16F916", "16F917", "16F946"};
  const bool osccon = std::ranges::any_of(h.registers, [](const Equate& e) { return e.name == "OSCCON"; });
  return !osccon || kFamilies.contains(p.name);
}

bool is_code_protection(const std::string& directive) {
  static const std::regex cp("CP([0-9]+|B|C|D)?");
  return std::regex_match(upper(directive), cp);
}

}  // namespace

std::vector<DefaultFuse> Default_Configuration(const ProcessorProperties& p, const HeaderData& h,
                                               int core, std::vector<std::string>& missing) {
  std::vector<DefaultFuse> out;
  const uint32_t word_bits = core == 12 ? 0xFFF : 0x3FFF;
  auto add = [&](const char* role, size_t word, const ConfigDirective& d, const ConfigOption& o) {
    DefaultFuse f{role, p.config_words[word].address, d.name, o.name, ""};
    if (core != 18) {
      f.symbol = word < h.config_sections.size()
                     ? header_symbol(h.config_sections[word], d, o, word_bits)
                     : std::string();
      if (f.symbol.empty()) {
        missing.push_back(std::string(role) + " " + d.name + "=" + o.name);
        return;
      }
    }
    out.push_back(f);
  };

  const std::vector<Rule> rules = {
      {"WATCHDOG_ON", {"WDTE", "WDT", "WDTEN"}, {"ON"}},
      {"WATCHDOG_OFF", {"WDTE", "WDT", "WDTEN"}, {"OFF"}},
      {"POWER_UP_TIMER", {"PWRTE", "PWRT", "PWRTEN", "NPWRTEN"}, {"ON"}},
      {"LVP_OFF", {"LVP"}, {"OFF"}},
      {"XINST_OFF", {"XINST"}, {"OFF"}},
  };
  for (size_t w = 0; w < p.config_words.size(); ++w) {
    const ConfigWord& word = p.config_words[w];
    if (const ConfigDirective* osc = find_directive(word, kOscillator)) {
      const ConfigOption* xt = find_option(*osc, kCrystal);
      const ConfigOption* hs = find_option(*osc, kHighSpeed);
      if (xt || hs) {
        add("CRYSTAL", w, *osc, xt ? *xt : *hs);
        add("HIGH_SPEED", w, *osc, hs ? *hs : *xt);
      }
      const ConfigOption* rc = find_option(*osc, kInternal);
      if (rc && oscillator_starts_at_4mhz(p, h)) {
        add("INTERNAL", w, *osc, *rc);
        for (size_t v = 0; v < p.config_words.size(); ++v)
          if (const ConfigDirective* fs = find_directive(p.config_words[v], {"IOSCFS"}))
            if (const ConfigOption* o = find_option(*fs, {"4MHZ", "OFF"})) add("INTERNAL", v, *fs, *o);
      }
    }
    for (const Rule& r : rules)
      if (const ConfigDirective* d = find_directive(word, r.directives))
        if (const ConfigOption* o = find_option(*d, r.options)) add(r.role, w, *d, *o);
    for (const ConfigDirective& d : word.directives)
      if (is_code_protection(d.name))
        if (const ConfigOption* o = find_option(d, {"OFF"})) add("CODE_PROTECT_OFF", w, d, *o);
  }
  return out;
}

}  // namespace devfiles

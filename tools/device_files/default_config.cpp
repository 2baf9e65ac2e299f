// Rules by the names gpasm gives the settings, not by device:
// - oscillator: the FOSC, OSC or FOSC0 setting; the crystal mode is XT, the
//   high-speed mode HS (the first of each list the device has). A device
//   with only one of them uses it for both; one with neither gets none.
//   Where that setting only chooses the primary oscillator (PRI), the
//   primary oscillator's own setting (POSCMD) gives the crystal mode (MS)
//   or the high-speed mode (HS) beside it.
// - the internal oscillator with its pins as I/O, where it runs at 4 MHz
//   from reset: a device without OSCCON, one whose OSCCON has the HTS bit
//   (its 8 MHz oscillator's postscaler starts at 4 MHz), or the option
//   FRCDIV (the fast RC oscillator, divided by 2 from reset). With it,
//   IOSCFS at its 4 MHz option and the clock output (CLKOEN, CLKOUTEN)
//   off. A device whose only clock is the internal oscillator (no
//   oscillator setting, but IOSCFS) gets the 4 MHz option alone.
// - watchdog: WDTE, WDT or WDTEN, options ON and OFF.
// - power-up timer: PWRTE, PWRT, PWRTEN or nPWRTEN, option ON.
// - low-voltage programming: LVP, option OFF.
// - the 16-bit extended instruction set: XINST, option OFF (with it on, the
//   access bank's low addresses would be offsets from FSR2).
// - code protection: CP, CPn, CPB, CPC and CPD, option OFF.
// A setting's other names are the settings of its word whose options have
// the same names and bits.
// On the 12- and 14-bit cores a setting is written as the header's name
// whose value is the setting's option with every other bit of its word
// set: "_FOSC_XT" when the header has it, else another name of that value
// in the word's section (the older "_XT_OSC").

#include "default_config.h"

#include <cctype>
#include <optional>
#include <algorithm>
#include <regex>
#include <set>
#include <sstream>

namespace devfiles {

namespace {

const ConfigDirective* find_directive(const ConfigWord& w, const std::vector<std::string>& names) {
  for (const std::string& n : names)
    for (const ConfigDirective& d : w.directives)
      if (Upper(d.name) == n) return &d;
  return nullptr;
}

const ConfigOption* find_option(const ConfigDirective& d, const std::vector<std::string>& names) {
  for (const std::string& n : names)
    for (const ConfigOption& o : d.options)
      if (Upper(o.name) == n) return &o;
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
  const std::string dir = Upper(d.name), opt = Upper(o.name);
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

const std::vector<std::string> kOscillator = {"FOSC", "OSC", "FOSC0"};
const std::vector<std::string> kPrimaryMode = {"POSCMD"};
const std::vector<std::string> kPrimary = {"PRI"};
const std::vector<std::string> kCrystal = {"XT", "XT_OSC", "XT_XT", "MS"};
const std::vector<std::string> kHighSpeed = {"HS", "HS_OSC", "HSHP", "HS2", "HSH"};
const std::vector<std::string> kInternal = {"INTRC_RB4EN", "INTRC_RB4", "INTRCIO", "INTOSCIO",
                                            "INTRC_NOCLKOUT", "INTRC_OSC_NOCLKOUT",
                                            "INTOSC_OSC_NOCLKOUT", "INTRC", "INT", "FRCDIV"};
const std::vector<std::string> kSpeed = {"IOSCFS"};
const std::vector<std::string> kClockOut = {"CLKOEN", "CLKOUTEN"};

// Whether the internal oscillator option `rc` runs at 4 MHz from reset.
bool starts_at_4mhz(const ConfigOption& rc, const HeaderData& h) {
  if (Upper(rc.name) == "FRCDIV") return true;
  const bool osccon = std::ranges::any_of(h.registers, [](const Equate& e) { return e.name == "OSCCON"; });
  const auto bits = h.bits.find("OSCCON");
  return !osccon || (bits != h.bits.end() && bits->second.contains("HTS"));
}

bool same_options(const ConfigDirective& a, const ConfigDirective& b) {
  return std::ranges::equal(a.options, b.options, [](const ConfigOption& x, const ConfigOption& y) {
    return Upper(x.name) == Upper(y.name) && x.value == y.value;
  });
}

bool is_code_protection(const std::string& directive) {
  static const std::regex cp("CP([0-9]+|B|C|D)?");
  return std::regex_match(Upper(directive), cp);
}

}  // namespace

std::vector<DefaultFuse> Default_Configuration(const ProcessorProperties& p, const HeaderData& h,
                                               int core, std::vector<std::string>& missing) {
  std::vector<DefaultFuse> out;
  const uint32_t word_bits = core == 12 ? 0xFFF : 0x3FFF;
  auto add = [&](const char* role, size_t word, const ConfigDirective& d, const ConfigOption& o) {
    DefaultFuse f{role, p.config_words[word].address, d.name, o.name, "", {}, d.mask(), o.value};
    for (const ConfigDirective& other : p.config_words[word].directives)
      if (&other != &d && same_options(other, d)) f.aliases.push_back(other.name);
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
  // Each setting, with the word that holds it, by its names.
  struct Found {
    size_t word;
    const ConfigDirective* directive;
  };
  auto find = [&](const std::vector<std::string>& names) -> std::optional<Found> {
    for (size_t w = 0; w < p.config_words.size(); ++w)
      if (const ConfigDirective* d = find_directive(p.config_words[w], names)) return Found{w, d};
    return std::nullopt;
  };
  auto add_option = [&](const char* role, const std::optional<Found>& f,
                        const std::vector<std::string>& options) {
    if (!f) return;
    if (const ConfigOption* o = find_option(*f->directive, options)) add(role, f->word, *f->directive, *o);
  };

  // The oscillator's settings stand before the other settings of the word
  // that chooses the oscillator.
  const auto osc = find(kOscillator);
  bool internal = false;
  if (osc) {
    const auto mode = find(kPrimaryMode);
    const ConfigOption* primary = mode ? find_option(*osc->directive, kPrimary) : nullptr;
    const ConfigDirective& modes = primary ? *mode->directive : *osc->directive;
    const ConfigOption* xt = find_option(modes, kCrystal);
    const ConfigOption* hs = find_option(modes, kHighSpeed);
    if (xt || hs) {
      const size_t w = primary ? mode->word : osc->word;
      const std::pair<const char*, const ConfigOption*> roles[] = {{"CRYSTAL", xt ? xt : hs},
                                                                   {"HIGH_SPEED", hs ? hs : xt}};
      for (const auto& [role, option] : roles) {
        if (primary) add(role, osc->word, *osc->directive, *primary);
        add(role, w, modes, *option);
      }
    }
    const ConfigOption* rc = find_option(*osc->directive, kInternal);
    if (rc && starts_at_4mhz(*rc, h)) {
      add("INTERNAL", osc->word, *osc->directive, *rc);
      internal = true;
    }
  } else {
    internal = find(kSpeed).has_value();  // the internal oscillator is its only clock
  }
  if (internal) {
    add_option("INTERNAL", find(kSpeed), {"4MHZ", "OFF"});
    add_option("INTERNAL", find(kClockOut), {"OFF"});
  }

  const size_t oscillator_lines = out.size();
  for (size_t w = 0; w < p.config_words.size(); ++w) {
    const ConfigWord& word = p.config_words[w];
    if (osc && w == osc->word) std::rotate(out.begin(), out.begin() + oscillator_lines, out.end());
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

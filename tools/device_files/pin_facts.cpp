// Where a module's line is, by the names of gputils' header:
// - A port's bit section names the pins a module uses (SCL1 under PORTB,
//   CCP2_PORTC under PORTC). A line's names are tried in order, the first
//   that names any pin counting: the I2C clock SCL1, SCL, then the SPI
//   clock SCK1, SCK its I2C mode shares; a name may carry a qualifier
//   ("CCP2_PORTB", "CCP2A").
// - Where those names stand at several pins, a configuration setting
//   chooses: the option of the erased word, whose text in the header names
//   one of them ("CCP2 input/output is multiplexed with RC1"). The setting
//   must name the module, by its own name (CCP2MX) or in that text.
// - Where the port sections name none, such a setting's erased option may
//   name the pin alone ("CCP1 function on RB0").
// - Otherwise a twin's data (Twin_Key), then a data sheet's pins for the
//   families whose headers name none, then the usual pin (RC3/RC4, RC2/RC1).

#include "pin_facts.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <regex>
#include <set>

namespace devfiles {

namespace {

constexpr int A = 0, B = 8, C = 16, D = 24;

struct PinFunction {
  const char* fact;
  std::vector<std::string> names;   // the port sections' names, by preference
  std::vector<std::string> module;  // what names the module in a setting
  int usual;
};

const std::vector<PinFunction>& functions() {
  static const std::vector<PinFunction> f = {
      {"MSSP_SCL_PIN", {"SCL1", "SCL", "SCK1", "SCK"}, {"SCL", "SCK"}, C + 3},
      {"MSSP_SDA_PIN", {"SDA1", "SDA", "SDI1", "SDI"}, {"SDA", "SDI"}, C + 4},
      {"CCP1_PIN", {"CCP1", "ECCP1", "P1A"}, {"CCP1"}, C + 2},
      {"CCP2_PIN", {"CCP2", "ECCP2", "P2A"}, {"CCP2"}, C + 1},
  };
  return f;
}

// The families whose headers name neither the pins nor a setting that
// chooses them (the older 12- and 14-bit headers, the 18F2455/4550 and
// 18F2xK50/45K50 USB parts, the 18F K80 parts): their data sheets' pins.
struct Family {
  std::vector<std::string> names;
  std::vector<std::pair<std::string, int>> pins;
};

const std::vector<Family>& families() {
  static const std::vector<Family> f = {
      {{"16F87", "16F88", "16F818", "16F819"}, {{"MSSP_SCL_PIN", B + 4}, {"MSSP_SDA_PIN", B + 1}}},
      {{"16F677", "16F687", "16F689", "16F690"}, {{"MSSP_SCL_PIN", B + 6}, {"MSSP_SDA_PIN", B + 4}}},
      {{"16C717", "16C770", "16C771"}, {{"MSSP_SCL_PIN", B + 2}, {"MSSP_SDA_PIN", B + 4}}},
      {{"18F2455", "18F2550", "18F4455", "18F4550", "18F2458", "18F2553", "18F4458", "18F4553",
        "18F24K50", "18F25K50", "18F45K50", "18LF24K50", "18LF25K50", "18LF45K50"},
       {{"MSSP_SCL_PIN", B + 1}, {"MSSP_SDA_PIN", B + 0}}},
      {{"12F615", "12HV615", "12F617", "12F683", "12F752", "12HV752"}, {{"CCP1_PIN", A + 2}}},
      {{"16C712", "16C716", "16C717", "16C770", "16C771", "16F716", "16F627", "16F628", "16F627A",
        "16F628A", "16F648A"},
       {{"CCP1_PIN", B + 3}}},
      {{"16F616", "16HV616", "16F684", "16F685", "16F690", "16F720", "16F721", "16LF720",
        "16LF721", "16F753", "16HV753", "16F785", "16HV785", "16F913", "16F916"},
       {{"CCP1_PIN", C + 5}}},
      {{"16F914", "16F917", "16F946"}, {{"CCP1_PIN", C + 5}, {"CCP2_PIN", D + 2}}},
      {{"16F720", "16F721", "16LF720", "16LF721"}, {{"MSSP_SCL_PIN", B + 6}, {"MSSP_SDA_PIN", B + 4}}},
      {{"16F913", "16F914", "16F916", "16F917", "16F946"},
       {{"MSSP_SCL_PIN", C + 6}, {"MSSP_SDA_PIN", C + 7}}},
      {{"18F25K80", "18F26K80", "18LF25K80", "18LF26K80"}, {{"CCP1_PIN", B + 4}, {"CCP2_PIN", C + 2}}},
      {{"18F45K80", "18F46K80", "18F65K80", "18F66K80", "18LF45K80", "18LF46K80", "18LF65K80",
        "18LF66K80"},
       {{"CCP1_PIN", D + 4}, {"CCP2_PIN", C + 2}}},
  };
  return f;
}

// A port section's name for the line `base`: itself, or with a qualifier.
bool names_line(const std::string& name, const std::string& base) {
  if (name.compare(0, base.size(), base) != 0) return false;
  const std::string rest = name.substr(base.size());
  return rest.empty() || rest[0] == '_' ||
         (rest.size() == 1 && std::isupper(static_cast<unsigned char>(rest[0])));
}

// The pins a text names: "RC1", "RB3-All other modes", "GP2".
std::set<int> pins_in(const std::string& text) {
  static const std::regex pin(R"(\b(?:R([A-K])|GP)([0-7])\b)");
  std::set<int> pins;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pin); it != std::sregex_iterator(); ++it) {
    const int port = (*it)[1].matched ? (*it)[1].str()[0] - 'A' : 0;
    pins.insert(port * 8 + ((*it)[2].str()[0] - '0'));
  }
  return pins;
}

// The header's text of a setting's option: its description line, or the
// comment of its equate ("_CCP2MX_RC1", "_CCP2MX_PORTC_3H").
std::string option_text(const HeaderData& h, const std::string& setting, const std::string& option) {
  const std::string s = Upper(setting), o = Upper(option);
  if (auto it = h.option_texts.find(s + "=" + o); it != h.option_texts.end()) return it->second;
  const std::string equate = "_" + s + "_" + o;
  for (auto it = h.option_texts.lower_bound(equate);
       it != h.option_texts.end() && it->first.compare(0, equate.size(), equate) == 0; ++it)
    if (it->first.size() == equate.size() || it->first[equate.size()] == '_') return it->second;
  return "";
}

// The pin the erased configuration chooses for the line among `among`
// (any pin where `among` is empty): each setting that names the module and
// whose erased option's text names exactly one such pin; all must agree.
std::optional<int> erased_choice(const ProcessorProperties& p, const HeaderData& h,
                                 const PinFunction& f, const std::set<int>& among) {
  std::optional<int> chosen;
  for (const ConfigWord& w : p.config_words)
    for (const ConfigDirective& d : w.directives) {
      const ConfigOption* o = w.Erased_Option(d);
      if (!o || d.options.size() < 2) continue;
      const std::string text = option_text(h, d.name, o->name);
      const std::string said = Upper(d.name) + " " + Upper(text);
      if (std::none_of(f.module.begin(), f.module.end(),
                       [&](const std::string& m) { return said.find(m) != std::string::npos; }))
        continue;
      std::set<int> named;
      for (int pin : pins_in(text))
        if (among.empty() || among.count(pin)) named.insert(pin);
      if (named.size() != 1) continue;
      if (chosen && *chosen != *named.begin()) return std::nullopt;
      chosen = *named.begin();
    }
  return chosen;
}

// Whether the part has the pin: its port, and the bit where the header
// names the port's pins.
bool on_part(const HeaderData& h, int pin) {
  const std::string letter(1, char('A' + pin / 8));
  for (const std::string& port : {"PORT" + letter, letter == "A" ? std::string("GPIO") : ""}) {
    if (port.empty() ||
        std::none_of(h.registers.begin(), h.registers.end(), [&](const Equate& e) { return e.name == port; }))
      continue;
    const auto pins = h.port_pins.find(port);
    return pins == h.port_pins.end() || (pins->second >> (pin % 8) & 1) != 0;
  }
  return false;
}

}  // namespace

PinFacts Own_Pins(const ProcessorProperties& p, const HeaderData& h) {
  PinFacts out;
  for (const PinFunction& f : functions()) {
    std::set<int> named;
    for (const std::string& base : f.names) {
      for (const auto& [name, pins] : h.pin_names)
        if (names_line(name, base)) named.insert(pins.begin(), pins.end());
      if (!named.empty()) break;
    }
    std::optional<int> pin;
    if (named.size() == 1) pin = *named.begin();
    else pin = erased_choice(p, h, f, named);
    if (pin) out[f.fact] = *pin;
  }
  return out;
}

std::string Twin_Key(const HeaderData& h) {
  std::set<std::string> registers;
  for (const Equate& e : h.registers) registers.insert(e.name + "=" + std::to_string(e.value));
  std::string key;
  for (const std::string& r : registers) key += r + ";";
  for (const auto& [port, pins] : h.port_pins) key += port + ":" + std::to_string(pins) + ";";
  return key;
}

PinFacts Device_Pins(const std::string& name, const HeaderData& h, const PinFacts& own,
                     const std::vector<PinFacts>& twins) {
  PinFacts out;
  for (const PinFunction& f : functions()) {
    std::optional<int> pin;
    if (auto it = own.find(f.fact); it != own.end()) pin = it->second;
    if (!pin) {
      std::set<int> agreed;
      for (const PinFacts& t : twins)
        if (auto it = t.find(f.fact); it != t.end()) agreed.insert(it->second);
      if (agreed.size() == 1) pin = *agreed.begin();
    }
    for (const Family& family : families())
      if (!pin && std::find(family.names.begin(), family.names.end(), name) != family.names.end())
        for (const auto& [fact, p] : family.pins)
          if (fact == f.fact) pin = p;
    if (!pin) pin = f.usual;
    if (on_part(h, *pin)) out[f.fact] = *pin;
  }
  return out;
}

}  // namespace devfiles

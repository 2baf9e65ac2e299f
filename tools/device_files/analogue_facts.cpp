// ADIN's layout (devices whose converter ADIN can drive):
//
// - ADC_CONTROL_ADDRESS: ADCON0, or ADCON where the header names it so.
// - ADC_CHANNEL_BIT, ADC_CHANNEL_WIDTH: CHS0 and the CHS bits that follow
//   it in the control register (a CHS3 held apart, as on the 16F737, is
//   left out: those parts reach channels 0-7).
// - ADC_GO_BIT: GO_DONE, GO_NOT_DONE or GO of the control register.
// - ADC_CLOCK_ADDRESS, ADC_CLOCK_BIT, ADC_CLOCK_WIDTH: the register that
//   holds ADCS0 (ADCON0, ADCON1, ADCON2 or ANSEL) and the ADCS bits that
//   follow it there (an ADCS2 in another register is left to the program).
// - ADC_CONTROL_KEEP, ADC_CLOCK_KEEP: the bits of each register the
//   routine keeps (the reference, the justification, ANSEL's inputs); 0
//   when it writes the whole register. The routine's own fields are the
//   channel, the clock, the acquisition time (ACQT) and ADCAL.
// A converter without CHS bits in its control register (the 18F2331
// family's, or a header that names none) or, on the 16-bit core, with a
// register outside the access bank gets none of these: ADIN refuses it.
//
// ALL_DIGITAL's registers, comparators first, each once by address:
// DIGITAL_<register> is written by ALL_DIGITAL ON, ANALOGUE_<register> by
// OFF.
// - CMCON, CMCON0, CMxCON, CMxCON0 with CM bits: 7 (comparators off) and 0;
//   with an enable bit (CxON, CMON, CON, CMEN): 0 and 0.
// - ANSEL, ANSELH, ANSELx, ANSELn, ANCONn: the analogue-select bits (ANS,
//   AN, ANSEL, ANSx: 1 is analogue) cleared or set; PCFG bits there (1 is
//   digital) set or cleared. The whole register is written.
// - ADCON1 with PCFG bits: where the converter has VCFG bits of its own, the
//   PCFG field is one bit per input or a code whose all-ones value is all
//   digital (18F2620, 18F4550, 18F1320 families): every PCFG bit set; where
//   PCFG also chooses the reference (16F877A, 16F73, 18F452): 7. OFF: 0.
// - SHARE_BIT_<register>: a select register whose address another register
//   (not an alias: other bits) shares, on a part whose header names ADSHR,
//   is reached only while ADSHR is set (18F87J50, J11, J16, J55 families):
//   that bit, as its register's address * 8 + bit.

#include "analogue_facts.h"

#include <regex>
#include <set>

namespace devfiles {

namespace {

using Bits = std::map<std::string, uint32_t>;

const Bits& bits_of(const HeaderData& h, const std::string& reg) {
  static const Bits none;
  auto it = h.bits.find(reg);
  return it == h.bits.end() ? none : it->second;
}

int position(const Bits& b, const std::string& name) {
  auto it = b.find(name);
  return it == b.end() ? -1 : int(it->second);
}

// NAME0, NAME1 ... at consecutive positions: the lowest position and count.
std::pair<int, int> field(const Bits& b, const std::string& name) {
  const int low = position(b, name + "0");
  if (low < 0) return {-1, 0};
  int width = 1;
  while (position(b, name + std::to_string(width)) == low + width) ++width;
  return {low, width};
}

uint32_t mask(std::pair<int, int> f) {
  return f.first < 0 ? 0 : ((1u << f.second) - 1) << f.first;
}

uint32_t matching(const Bits& b, const std::regex& names) {
  uint32_t m = 0;
  for (const auto& [name, pos] : b)
    if (std::regex_match(name, names)) m |= 1u << pos;
  return m;
}

// Named bits outside `ours`: the register must be read and these kept.
bool has_others(const Bits& b, uint32_t ours, const std::regex& also_ours) {
  for (const auto& [name, pos] : b)
    if (!(ours & (1u << pos)) && !std::regex_match(name, also_ours)) return true;
  return false;
}

void adin_layout(const HeaderData& h, const std::map<std::string, uint32_t>& regs,
                 uint32_t access_sfr_start, std::vector<std::pair<std::string, int64_t>>& out) {
  const std::string control = regs.count("ADCON0") ? "ADCON0" : regs.count("ADCON") ? "ADCON" : "";
  if (control.empty()) return;
  const Bits& cb = bits_of(h, control);
  const auto channel = field(cb, "CHS");
  int go = -1;
  for (const char* n : {"GO_DONE", "GO_NOT_DONE", "GO"})
    if (go < 0) go = position(cb, n);
  if (channel.first < 0 || go < 0 || position(cb, "ADON") != 0) return;
  std::string clock_reg;
  for (const char* r : {control.c_str(), "ADCON1", "ADCON2", "ANSEL"})
    if (clock_reg.empty() && regs.count(r) && position(bits_of(h, r), "ADCS0") >= 0) clock_reg = r;
  if (clock_reg.empty()) return;
  const Bits& kb = bits_of(h, clock_reg);
  const auto clock = field(kb, "ADCS");
  const std::regex flags("GO_DONE|GO_NOT_DONE|GO|NOT_DONE|DONE|GODONE|ADON|ADIF|ADCAL|CHS[0-9]+|ADCS[0-9]+");
  const uint32_t adcal = position(cb, "ADCAL") >= 0 ? 1u << position(cb, "ADCAL") : 0;
  uint32_t control_ours = mask(channel) | adcal | (clock_reg == control ? mask(clock) : 0);
  const uint32_t control_keep = has_others(cb, control_ours, flags) ? ~control_ours & 255 : 0;
  uint32_t clock_ours = mask(clock) | mask(field(kb, "ACQT"));
  if (position(kb, "ADCAL") >= 0) clock_ours |= 1u << position(kb, "ADCAL");
  const uint32_t clock_keep =
      clock_reg == control ? 0 : has_others(kb, clock_ours, flags) ? ~clock_ours & 255 : 0;
  // The 16-bit routine reaches its registers through the access bank.
  for (const char* r : {control.c_str(), clock_reg.c_str(), "ADRESH", "ADRESL", "ADRES"})
    if (regs.count(r) && regs.at(r) < access_sfr_start) return;
  out.push_back({"ADC_CONTROL_ADDRESS", regs.at(control)});
  out.push_back({"ADC_CHANNEL_BIT", channel.first});
  out.push_back({"ADC_CHANNEL_WIDTH", channel.second});
  out.push_back({"ADC_GO_BIT", go});
  out.push_back({"ADC_CONTROL_KEEP", control_keep});
  out.push_back({"ADC_CLOCK_ADDRESS", regs.at(clock_reg)});
  out.push_back({"ADC_CLOCK_BIT", clock.first});
  out.push_back({"ADC_CLOCK_WIDTH", clock.second});
  out.push_back({"ADC_CLOCK_KEEP", clock_keep});
}

// The ADSHR bit (address * 8 + bit) where the header names it; -1 otherwise.
int64_t share_bit(const HeaderData& h, const std::map<std::string, uint32_t>& regs) {
  for (const auto& [reg, b] : h.bits)
    if (const int bit = position(b, "ADSHR"); bit >= 0 && regs.count(reg))
      return int64_t(regs.at(reg)) * 8 + bit;
  return -1;
}

// A register's bit names without the qualifier that names the register
// (C1OUT_CM1CON0 under CM1CON0 is C1OUT).
Bits plain_bits(const HeaderData& h, const std::string& reg) {
  Bits out;
  const std::string qualifier = "_" + reg;
  for (const auto& [bit_name, pos] : bits_of(h, reg)) {
    std::string name = bit_name;
    if (name.size() > qualifier.size() &&
        name.compare(name.size() - qualifier.size(), qualifier.size(), qualifier) == 0)
      name.resize(name.size() - qualifier.size());
    out.emplace(name, pos);
  }
  return out;
}

// Another register at the register's address: a name there with bits of
// its own (an alias names the same bits, or none).
bool address_shared(const HeaderData& h, const std::map<std::string, uint32_t>& regs,
                    const std::string& reg) {
  for (const auto& [name, address] : regs) {
    if (name == reg || address != regs.at(reg)) continue;
    const Bits b = plain_bits(h, name);
    if (!b.empty() && b != plain_bits(h, reg)) return true;
  }
  return false;
}

void digital_switches(const HeaderData& h, const std::map<std::string, uint32_t>& regs,
                      std::vector<std::pair<std::string, int64_t>>& out) {
  std::set<uint32_t> done;
  const int64_t shared_by = share_bit(h, regs);
  auto add = [&](const std::string& reg, uint32_t on, uint32_t off) {
    if (!done.insert(regs.at(reg)).second) return;
    out.push_back({"DIGITAL_" + reg, on});
    out.push_back({"ANALOGUE_" + reg, off});
  };
  auto add_select = [&](const std::string& reg, uint32_t on, uint32_t off) {
    const size_t before = out.size();
    add(reg, on, off);
    if (out.size() != before && shared_by >= 0 && address_shared(h, regs, reg))
      out.push_back({"SHARE_BIT_" + reg, shared_by});
  };
  static const std::regex comparator("CMCON0?|CM[0-9]CON0?");
  static const std::regex enable("C[0-9]ON|CMON|CON|CMEN[0-9]");
  for (const Equate& e : h.registers) {
    if (!std::regex_match(e.name, comparator)) continue;
    const Bits& b = bits_of(h, e.name);
    if (field(b, "CM").second >= 3) add(e.name, 7, 0);
    else if (matching(b, enable)) add(e.name, 0, 0);
  }
  static const std::regex select("ANSEL[A-Z0-9]?|ANCON[0-9]");
  static const std::regex analogue_bits("(ANS|AN|ANSEL|ANS[A-Z])[0-9]+");
  static const std::regex digital_bits("PCFG[0-9]+");
  for (const Equate& e : h.registers) {
    if (!std::regex_match(e.name, select)) continue;
    const Bits& b = bits_of(h, e.name);
    if (const uint32_t a = matching(b, analogue_bits)) add_select(e.name, 0, a);
    else if (const uint32_t d = matching(b, digital_bits)) add_select(e.name, d, 0);
  }
  if (regs.count("ADCON1")) {
    const uint32_t pcfg = matching(bits_of(h, "ADCON1"), digital_bits);
    static const std::regex reference("VCFG.*");
    bool own_reference = false;
    for (const char* r : {"ADCON0", "ADCON1", "ADCON2"})
      own_reference = own_reference || matching(bits_of(h, r), reference) != 0;
    if (pcfg) add("ADCON1", own_reference ? pcfg : 7, 0);
  }
}

}  // namespace

std::vector<std::pair<std::string, int64_t>> Analogue_Facts(
    const HeaderData& h, const std::map<std::string, uint32_t>& regs, uint32_t access_sfr_start) {
  std::vector<std::pair<std::string, int64_t>> out;
  if (regs.count("ADRES") || regs.count("ADRESH")) adin_layout(h, regs, access_sfr_start, out);
  digital_switches(h, regs, out);
  return out;
}

}  // namespace devfiles

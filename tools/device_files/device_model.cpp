// Device facts derived from gputils' data. Where gputils has no such fact
// it is derived by rule:
//
// - Core: class PIC12 -> 12, PIC14 -> 14, PIC16E -> 18. The enhanced
//   classes (PIC12E, PIC14E) use MOVLB banking and are left out, as are
//   12-bit parts with more than four RAM banks (bank bit 7 of FSR) and parts
//   whose header lacks the core's basic registers.
// - RAM: the unprotected DATABANK, SHAREBANK and ACCESSBANK lines of the
//   linker script (protected ones are SFRs and mirrors, listed as such:
//   RAM_FROM/RAM_TO, MIRROR_FROM/MIRROR_TO/MIRROR_OF, REGISTERS_FROM/TO;
//   REGISTER_MIRROR_FROM/TO/OF: a register address the header names no
//   register at shows the register named where its bank bits are dropped,
//   register_mirrors). A
//   protected SHAREBANK line mirrors the unprotected line of its name, or
//   else, on the 12/14-bit cores, the RAM its addresses show with bank bits
//   dropped (place_protected_bytes). Where a script keeps the part's own
//   SHAREBANK lines commented out ("////SHAREBANK": gputils changed the
//   lines in use for its linker), they decide the addresses they cover
//   (Read_Linker_Data). The header's __BADRAM addresses are
//   neither RAM nor registers. A bank's START and
//   END are its lowest and highest such address; Ram_Banks counts the banks
//   from bank 0 up that hold RAM without a gap (16-bit USB RAM in a bank
//   beyond a gap is not described); Ram_Capacity is the number of bytes in
//   those banks. Unused pairs are written 0/0.
// - Actual_Banks (12/14): the highest bank index, "Bank Number" - 1.
// - Code_Page_Count (12/14): "Page Number". Program_Memory_Size: words, on
//   the 16-bit core bytes. 16-bit bank 0 starts at 0; the access bank is
//   the ACCESSBANK range; Lfsr_Needed is 1 (every PIC18 has LFSR).
// - Device_Port_Count: 1 for a part whose only port is GPIO or one PORTx;
//   otherwise the letter index of its highest PORTx (A = 1, so PORTE gives
//   5 even without PORTD).
// - Onboard_Adc / Adc_Resolution: ADRESH present -> 1/10, ADRES -> 1/8.
// - Onboard_Uart: TXSTA. Onboard_Usb: UCON (16-bit) or UCTRL (14-bit).
// - Mssp_Type: 2 with SSPCON2 (master-capable MSSP), 1 with only SSPCON,
//   SSPCON1 or SSPSTAT (slave-only SSP), else 0.
// - MSSP_SCL_PIN / MSSP_SDA_PIN (devices with an MSSP or SSP only): the I2C
//   pins as port index * 8 + bit (RC3 = 19); CCP1_PIN / CCP2_PIN (devices
//   with CCP1CON, CCP2CON): the CCP outputs. From the header's port
//   sections and pin-select settings (pin_facts.cpp); a pin the part lacks
//   is left out.
// - <port>_PINS (GPIO, PORTA ... PORTK): the pins the port has, as a mask,
//   from the pin names of the header's bit section of the port; a port
//   that stands in for another (PORTB for GPIO or PORTA) has that port's
//   pins. Left out where the header names no pins of the port.
// - ADC_* (ADIN's converter layout) and DIGITAL_* / ANALOGUE_* (the
//   registers ALL_DIGITAL writes): analogue_facts.cpp.
// - RESET_FLAGS_ADDRESS, RESET_FLAGS_BITS: STATUS or RCON, where its header
//   bit section names the reset's TO and PD flags (NOT_TO, NOT_PD or TO,
//   PD), and those two bits as a mask.
// - Flash_Capable: EECON1 with EEADRH on the 12/14-bit cores (program memory
//   reached through EEADR/EEADRH); EECON1 on the 16-bit core (table writes).
// - Has_Internal_Osc: OSCCAL present.
// - Eeprom_Size / Eeprom_Address: gpasm's "EEPROM Range"; 0/0 without one.
// - ID_START / ID_SIZE, CONFIG_START / CONFIG_SIZE: gpasm's "Idlocs
//   Range" and "Config" (or "Config Range"), where it gives them past
//   program memory.
// - CONFIG fuse names (12/14 only; CONFIG is refused on the 16-bit core):
//   the options of the first configuration word, as the header names them
//   without the leading "_", masked to the word's 12 or 14 bits. A name
//   that would clash with another header symbol is left out.

#include "device_model.h"

#include "analogue_facts.h"

#include <algorithm>
#include <bit>
#include <map>
#include <utility>
#include <set>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace devfiles {

namespace {

std::string hex(uint32_t v, int width) {
  std::ostringstream s;
  s << std::uppercase << std::hex;
  s.width(width);
  s.fill('0');
  s << v;
  return s.str();
}

// The <port>_PINS facts: each port name the device answers to, with the
// pins of the port register it names.
void add_port_pins(const HeaderData& h, const std::map<std::string, uint32_t>& regs,
                   std::vector<std::pair<std::string, int64_t>>& header) {
  std::map<uint32_t, uint32_t> pins_at;  // port register address -> pins
  for (const auto& [port, pins] : h.port_pins)
    if (auto it = regs.find(port); it != regs.end()) pins_at[it->second] |= pins;
  std::vector<std::string> ports = {"GPIO"};
  for (char c = 'A'; c <= 'K'; ++c) ports.push_back(std::string("PORT") + c);
  for (const std::string& port : ports) {
    auto reg = regs.find(port);
    if (reg == regs.end()) continue;
    if (auto it = pins_at.find(reg->second); it != pins_at.end())
      header.push_back({port + "_PINS", it->second});
  }
}

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Names the generators and the library writers use that some headers spell
// otherwise: each target name is defined from the first source name that
// the device has.
struct AliasGroup {
  std::vector<std::string> targets;
  std::vector<std::string> sources;
};

const std::vector<AliasGroup>& alias_groups() {
  static const std::vector<AliasGroup> groups = {
      {{"EEDATA", "EEDAT"}, {"EEDATA", "EEDAT"}},
      {{"SSPCON", "SSPCON1"}, {"SSPCON", "SSPCON1", "SSP1CON1"}},
      {{"SSPCON2"}, {"SSP1CON2"}},
      {{"SSPADD"}, {"SSP1ADD"}},
      {{"SSPBUF"}, {"SSP1BUF"}},
      {{"SSPSTAT"}, {"SSP1STAT"}},
      {{"TXSTA"}, {"TXSTA1", "TX1STA"}},
      {{"RCSTA"}, {"RCSTA1", "RC1STA"}},
      {{"TXREG"}, {"TXREG1", "TX1REG"}},
      {{"RCREG"}, {"RCREG1", "RC1REG"}},
      {{"SPBRG"}, {"SPBRG1", "SP1BRG"}},
      {{"CMCON"}, {"CMCON0"}},
  };
  return groups;
}

const std::vector<std::string>& core_registers(int core) {
  static const std::vector<std::string> r12 = {"INDF", "PCL", "STATUS", "FSR"};
  static const std::vector<std::string> r14 = {"INDF", "PCL", "STATUS", "FSR", "PCLATH", "INTCON"};
  static const std::vector<std::string> r18 = {"WREG",  "STATUS", "BSR",     "FSR0L",   "FSR0H",
                                               "INDF0", "PCL",    "PCLATH",  "TBLPTRL", "TBLPTRH",
                                               "TABLAT", "PRODL", "PRODH",   "INTCON"};
  return core == 12 ? r12 : core == 14 ? r14 : r18;
}

// The 12-bit shadows of TRIS and OPTION are the library's own RAM bytes.
bool is_12bit_shadow(const std::string& name) {
  return name == "TRISA" || name == "TRISB" || name == "TRISC" || name == "TRISIO" ||
         name == "OPTION_REG";
}

// The RAM byte a protected address shows where the core drops bank bits
// it does not decode (banks 2 and 3 of the 16F73 show banks 0 and 1): the
// same offset in a bank whose number lacks some of the address's bank bits,
// fewest bits dropped first, the higher first; none when no such byte is RAM.
std::optional<uint32_t> ram_shown(const std::vector<RamRange>& ram, uint32_t a,
                                  uint32_t bank_size) {
  const uint32_t bank = a / bank_size, offset = a % bank_size;
  auto is_ram = [&](uint32_t b) {
    return std::any_of(ram.begin(), ram.end(),
                       [&](const RamRange& r) { return r.start <= b && b <= r.end; });
  };
  for (int dropped = 1; dropped <= std::popcount(bank); ++dropped)
    for (uint32_t m = bank; m != 0; m = (m - 1) & bank)  // submasks, highest first
      if (std::popcount(m) == dropped && is_ram((bank & ~m) * bank_size + offset))
        return (bank & ~m) * bank_size + offset;
  return std::nullopt;
}

// The registers the unnamed register addresses show: where the header
// names no register at an address, the core reaches the one named at the
// same offset of a bank whose number lacks some of the address's bank bits
// (fewest bits dropped first, the higher first), as it shows RAM
// (ram_shown): PORTB at $06 is at $106 too, TRISB at $86 at $186, STATUS
// in every bank. Runs of such addresses, each with the register its first
// shows.
std::vector<MirrorRange> register_mirrors(const std::vector<RamRange>& registers,
                                          const std::set<uint32_t>& named, uint32_t bank_size) {
  std::vector<MirrorRange> out;
  for (const RamRange& r : registers)
    for (uint32_t a = r.start; a <= r.end; ++a) {
      const uint32_t bank = a / bank_size, offset = a % bank_size;
      if (bank == 0 || named.count(a)) continue;
      std::optional<uint32_t> shown;
      for (int dropped = 1; dropped <= std::popcount(bank) && !shown; ++dropped)
        for (uint32_t m = bank; m != 0 && !shown; m = (m - 1) & bank)
          if (std::popcount(m) == dropped && named.count((bank & ~m) * bank_size + offset))
            shown = (bank & ~m) * bank_size + offset;
      if (!shown) continue;
      if (!out.empty() && out.back().end + 1 == a && offset != 0 &&
          out.back().of + (a - out.back().start) == *shown)
        out.back().end = a;
      else
        out.push_back({a, a, *shown});
    }
  return out;
}

// The protected lines no unprotected line names (data.registers), byte by
// byte: a SHAREBANK line's byte is a window onto the RAM it shows when
// `banks_alias`; nothing where the header calls the address unimplemented;
// else a register (a protected DATABANK line holds registers or RAM of a
// peripheral's own, such as USB buffers).
void place_protected_bytes(LinkerData& data, uint32_t bank_size, bool banks_alias,
                           const std::set<uint32_t>& bad) {
  // A RAM line that the header calls partly unimplemented is read as such a
  // window too (the 16F873's banks 2 and 3 show banks 0 and 1).
  if (banks_alias) {
    std::vector<RamRange> ram;
    for (const RamRange& r : data.ram) {
      const auto b = bad.lower_bound(r.start);
      if (b != bad.end() && *b <= r.end)
        data.registers.push_back({r.start, r.end, r.access, true});
      else
        ram.push_back(r);
    }
    data.ram = std::move(ram);
  }
  std::vector<RamRange> registers;
  for (const RamRange& r : data.registers)
    for (uint32_t a = r.start; a <= r.end; ++a) {
      if (bad.count(a)) continue;
      if (const auto shown = banks_alias && r.shared ? ram_shown(data.ram, a, bank_size) : std::nullopt) {
        std::vector<MirrorRange>& m = data.mirrors;
        if (!m.empty() && m.back().end + 1 == a && m.back().of + (a - m.back().start) == *shown)
          m.back().end = a;
        else
          data.mirrors.push_back({a, a, *shown});
      } else if (!registers.empty() && registers.back().end + 1 == a) {
        registers.back().end = a;
      } else {
        registers.push_back({a, a, false});
      }
    }
  data.registers = std::move(registers);
}

}  // namespace

std::string Device_File_Stem(const std::string& name) {
  if (name == "RF509AF" || name == "RF509AG") return name;
  return "P" + name;
}

bool Build_Device_Model(const ProcessorProperties& p, const LinkerData& linker_data,
                        const HeaderData& h, const PinFacts& pins, DeviceModel& out,
                        std::string& skipped_because) {
  LinkerData data = linker_data;
  const std::vector<RamRange>& ram = data.ram;
  DeviceModel m;
  m.name = p.name;
  m.header_file = p.header_file;
  if (p.klass == "PIC12") m.core = 12;
  else if (p.klass == "PIC14") m.core = 14;
  else if (p.klass == "PIC16E") m.core = 18;
  else {
    skipped_because = "class " + p.klass + " does not fit the bank model";
    return false;
  }
  const int core = m.core;
  if (core != 18 && p.bank_count > 4) {
    skipped_because = "more than four RAM banks";
    return false;
  }

  for (const Equate& e : h.registers)
    if (!(core == 12 && is_12bit_shadow(e.name))) m.registers.push_back({e.name, e.value});
  std::map<std::string, uint32_t> regs;
  for (const Symbol& s : m.registers) regs.emplace(s.name, s.value);
  for (const std::string& r : core_registers(core))
    if (!regs.count(r)) {
      skipped_because = "its header has no " + r;
      return false;
    }
  auto reg = [&](const std::string& n) -> std::optional<uint32_t> {
    auto it = regs.find(n);
    if (it == regs.end()) return std::nullopt;
    return it->second;
  };
  std::map<std::string, bool> added;
  auto free_name = [&](const std::string& n) { return !h.symbols.count(n) && !added.count(n); };
  auto add_alias = [&](const std::string& n, uint32_t v) {
    if (!free_name(n)) return;
    m.aliases.push_back({n, v});
    added[n] = true;
    regs.emplace(n, v);
  };

  // RAM banks.
  const uint32_t bank_size = core == 18 ? 256 : p.bank_size;
  if (bank_size == 0) {
    skipped_because = "no bank size";
    return false;
  }
  // The 16-bit core decodes every bank bit.
  place_protected_bytes(data, bank_size, core != 18, h.bad_ram);
  std::map<uint32_t, std::pair<uint32_t, uint32_t>> banks;
  std::map<uint32_t, uint32_t> bank_bytes;
  bool have_access = false;
  uint32_t access_start = 0, access_end = 0;
  for (const RamRange& r : ram) {
    uint32_t k = r.start / bank_size;
    if (r.end < r.start || r.end / bank_size != k) {
      skipped_because = "a RAM range crosses a bank";
      return false;
    }
    auto [it, fresh] = banks.emplace(k, std::make_pair(r.start, r.end));
    if (!fresh) {
      it->second.first = std::min(it->second.first, r.start);
      it->second.second = std::max(it->second.second, r.end);
    }
    bank_bytes[k] += r.end - r.start + 1;
    if (r.access) {
      access_start = have_access ? std::min(access_start, r.start) : r.start;
      access_end = have_access ? std::max(access_end, r.end) : r.end;
      have_access = true;
    }
  }
  const uint32_t max_pairs = core == 18 ? 16 : 4;
  uint32_t ram_banks = 0;
  while (ram_banks < max_pairs && banks.count(ram_banks)) ++ram_banks;
  if (ram_banks == 0) {
    skipped_because = "no general-purpose RAM in bank 0";
    return false;
  }
  if (core == 18 && !have_access) {
    skipped_because = "no access bank";
    return false;
  }
  uint32_t ram_capacity = 0;
  std::vector<std::pair<uint32_t, uint32_t>> pairs(max_pairs, {0, 0});
  for (uint32_t k = 0; k < ram_banks; ++k) {
    pairs[k] = banks[k];
    ram_capacity += bank_bytes[k];
  }
  if (core == 18) pairs[0].first = 0;

  // Ports. The compiler's pin numbers 0-7 and its default pins name PORTB;
  // a part whose only port is GPIO (or one PORTx) is the GPIO kind, where
  // PORTB stands for GPIO.
  std::string letters;
  for (char c = 'A'; c <= 'K'; ++c)
    if (reg(std::string("PORT") + c)) letters += c;
  int port_count;
  if ((reg("GPIO") && letters.find('B') == std::string::npos) || letters.size() == 1) {
    port_count = 1;
    if (!reg("GPIO")) add_alias("GPIO", *reg(std::string("PORT") + letters[0]));
    add_alias("PORTB", *reg("GPIO"));
    if (core != 12) {
      if (!reg("TRISIO")) {
        auto t = reg(letters.empty() ? "TRISA" : std::string("TRIS") + letters[0]);
        if (t) add_alias("TRISIO", *t);
      }
      if (reg("TRISIO")) add_alias("TRISB", *reg("TRISIO"));
    }
  } else if (!letters.empty()) {
    port_count = letters.back() - 'A' + 1;
    // A part without PORTB (PORTA and PORTC only): its first port stands in.
    if (!reg("PORTB") && reg("PORTA")) {
      add_alias("PORTB", *reg("PORTA"));
      if (core != 12 && reg("TRISA")) add_alias("TRISB", *reg("TRISA"));
    }
  } else {
    skipped_because = "no I/O port";
    return false;
  }

  for (const AliasGroup& g : alias_groups()) {
    std::optional<uint32_t> v;
    for (const std::string& s : g.sources)
      if ((v = reg(s))) break;
    if (!v)
      for (const std::string& t : g.targets)
        if ((v = reg(t))) break;
    if (v)
      for (const std::string& t : g.targets)
        if (!reg(t)) add_alias(t, *v);
  }

  if (core == 18) {
    // WORD moves through TBLPTRL and PRODL name their high bytes so.
    add_alias("TBLPTRLH", *reg("TBLPTRH"));
    add_alias("PRODLH", *reg("PRODH"));
  }

  // The 12-bit TRIS shadow of a GPIO part: the library defines TRISIO as
  // TRISB, its first system variable, placed at BANK0_START.
  if (core == 12 && port_count == 1) {
    m.inf_only.push_back({"TRISIO", pairs[0].first});
    added["TRISIO"] = true;
  }

  if (core != 18) {
    const uint32_t mask = core == 12 ? 0xFFF : 0x3FFF;
    for (const Equate& e : h.config_options) {
      if (e.name.size() < 2 || e.name[0] != '_') continue;
      std::string n = e.name.substr(1);
      if (!free_name(n)) continue;
      m.fuses.push_back({n, e.value & mask});
      added[n] = true;
    }
  }
  m.pic18_macros = core == 18;
  m.default_config = Default_Configuration(p, h, core, m.config_missing);

  // Facts.
  const bool adc10 = reg("ADRESH").has_value(), adc8 = reg("ADRES").has_value();
  const int adc = adc10 || adc8 ? 1 : 0, adc_res = adc10 ? 10 : adc8 ? 8 : 0;
  const int uart = reg("TXSTA") ? 1 : 0;
  const int usb = reg("UCON") || (core == 14 && reg("UCTRL")) ? 1 : 0;
  const int mssp = reg("SSPCON2") ? 2 : (reg("SSPCON") || reg("SSPCON1") || reg("SSPSTAT")) ? 1 : 0;
  const int flash = core == 18 ? (reg("EECON1") ? 1 : 0) : (reg("EECON1") && reg("EEADRH") ? 1 : 0);
  const int osc = reg("OSCCAL") ? 1 : 0;
  const int64_t ee_size = p.has_eeprom ? int64_t(p.eeprom_end) - p.eeprom_start + 1 : 0;
  const int64_t ee_addr = p.has_eeprom ? p.eeprom_start : 0;
  auto& hd = m.header;
  hd.push_back({"DEVICE_CORE", core});
  hd.push_back({"RAM_CAPACITY", ram_capacity});
  hd.push_back({"PROGRAM_MEMORY_SIZE", p.program_size});
  if (core == 18) {
    hd.push_back({"DEVICE_PORT_COUNT", port_count});
    hd.push_back({"ONBOARD_ADC", adc});
    hd.push_back({"ADC_RESOLUTION", adc_res});
    hd.push_back({"EEPROM_SIZE", ee_size});
    hd.push_back({"RAM_BANKS", ram_banks});
    for (uint32_t k = 0; k < ram_banks; ++k) {
      hd.push_back({"BANK" + std::to_string(k) + "_START", pairs[k].first});
      hd.push_back({"BANK" + std::to_string(k) + "_END", pairs[k].second});
    }
    hd.push_back({"ACCESS_RAM_START", access_start});
    hd.push_back({"ACCESS_RAM_END", access_end});
    hd.push_back({"LFSR_NEEDED", 1});
    hd.push_back({"ONBOARD_UART", uart});
    hd.push_back({"ONBOARD_USB", usb});
    hd.push_back({"FLASH_CAPABLE", flash});
    hd.push_back({"MSSP_TYPE", mssp});
    hd.push_back({"EEPROM_ADDRESS", ee_addr});
    hd.push_back({"SPARE", 0});
    hd.push_back({"SPARE", 0});
  } else {
    hd.push_back({"CODE_PAGE_COUNT", p.page_count});
    hd.push_back({"ACTUAL_BANKS", p.bank_count == 0 ? 0 : p.bank_count - 1});
    hd.push_back({"DEVICE_PORT_COUNT", port_count});
    hd.push_back({"ONBOARD_ADC", adc});
    hd.push_back({"ADC_RESOLUTION", adc_res});
    hd.push_back({"EEPROM_SIZE", ee_size});
    for (int k = 0; k < 4; ++k) {
      hd.push_back({"BANK" + std::to_string(k) + "_START", pairs[k].first});
      hd.push_back({"BANK" + std::to_string(k) + "_END", pairs[k].second});
    }
    hd.push_back({"RAM_BANKS", ram_banks});
    hd.push_back({"ONBOARD_UART", uart});
    hd.push_back({"ONBOARD_USB", usb});
    hd.push_back({"FLASH_CAPABLE", flash});
    hd.push_back({"MSSP_TYPE", mssp});
    hd.push_back({"EEPROM_ADDRESS", ee_addr});
    hd.push_back({"HAS_INTERNAL_OSC", osc});
    hd.push_back({"SPARE", 0});
  }
  // Read by name after the positional facts.
  // A pin left out (one the part lacks) leaves HPWM its own.
  auto add_pin = [&](const std::string& fact) {
    if (auto it = pins.find(fact); it != pins.end()) hd.push_back({fact, it->second});
  };
  if (reg("CCP1CON")) {
    add_pin("CCP1_PIN");
    if (reg("CCP2CON")) add_pin("CCP2_PIN");
  }
  // Those past program memory (some parts keep their configuration in its
  // last words).
  // (A size, not the last address: 65535 cannot be written.)
  if (p.idlocs_end != 0 && p.idlocs_start >= p.program_size) {
    hd.push_back({"ID_START", p.idlocs_start});
    hd.push_back({"ID_SIZE", int64_t(p.idlocs_end) - p.idlocs_start + 1});
  }
  if (p.config_end != 0 && p.config_start >= p.program_size) {
    hd.push_back({"CONFIG_START", p.config_start});
    hd.push_back({"CONFIG_SIZE", int64_t(p.config_end) - p.config_start + 1});
  }
  if (mssp > 0) {
    add_pin("MSSP_SCL_PIN");
    add_pin("MSSP_SDA_PIN");
  }
  // What lies behind each data address: RAM, a window onto RAM, or the
  // special function registers; nothing elsewhere.
  for (const RamRange& r : ram) {
    hd.push_back({"RAM_FROM", r.start});
    hd.push_back({"RAM_TO", r.end});
  }
  for (const MirrorRange& r : data.mirrors) {
    hd.push_back({"MIRROR_FROM", r.start});
    hd.push_back({"MIRROR_TO", r.end});
    hd.push_back({"MIRROR_OF", r.of});
  }
  for (const RamRange& r : data.registers) {
    hd.push_back({"REGISTERS_FROM", r.start});
    hd.push_back({"REGISTERS_TO", r.end});
  }
  // The 16-bit core decodes every bank bit: its registers have no mirrors.
  if (core != 18) {
    std::set<uint32_t> named;
    for (const Symbol& r : m.registers) named.insert(r.value);
    for (const MirrorRange& r : register_mirrors(data.registers, named, bank_size)) {
      hd.push_back({"REGISTER_MIRROR_FROM", r.start});
      hd.push_back({"REGISTER_MIRROR_TO", r.end});
      hd.push_back({"REGISTER_MIRROR_OF", r.of});
    }
  }
  add_port_pins(h, regs, hd);
  // ADIN's converter layout and ALL_DIGITAL's registers (analogue_facts.h).
  const uint32_t access_sfr_start = core == 18 ? 0xF00 + access_end + 1 : 0;
  for (const auto& fact : Analogue_Facts(h, regs, access_sfr_start)) hd.push_back(fact);
  // The register whose bits the header names the reset's TO and PD flags:
  // a program reads there what the reset left. The core keeps them in
  // STATUS or RCON; a header that repeats those names under another
  // register's section (the 18F63J11's RCREG) does not move them.
  for (const auto& entry : h.bits) {
    // Named apart: a lambda cannot take a structured binding in every compiler.
    const std::string& name = entry.first;
    const auto& bits = entry.second;
    if (name != "STATUS" && name != "RCON") continue;
    auto position = [&](const char* bit) -> std::optional<uint32_t> {
      for (const std::string& n : {std::string(bit), "NOT_" + std::string(bit)})
        if (auto it = bits.find(n); it != bits.end()) return it->second;
      return std::nullopt;
    };
    const auto to = position("TO"), pd = position("PD");
    const auto address = reg(name);
    if (!to || !pd || !address) continue;
    hd.push_back({"RESET_FLAGS_ADDRESS", *address});
    hd.push_back({"RESET_FLAGS_BITS", (1u << *to) | (1u << *pd)});
  }

  // The reader turns 65535 into -1 and reads signed 32-bit values.
  auto check = [&](const std::string& what, int64_t v) {
    if (v == 65535 || v < 0 || v > 0x7FFFFFFF)
      throw std::runtime_error(m.name + ": " + what + " = " + std::to_string(v) +
                               " cannot be written to its description file");
  };
  for (const auto& [k, v] : m.header) check(k, v);
  for (const auto* list : {&m.registers, &m.aliases, &m.inf_only, &m.fuses})
    for (const Symbol& s : *list) check(s.name, s.value);

  std::set<std::string> listed;
  for (const auto* list : {&m.registers, &m.aliases, &m.inf_only, &m.fuses})
    for (const Symbol& s : *list) listed.insert(s.name);
  for (const std::string& n : h.symbols)
    if (!listed.count(n)) m.assembler_names.push_back(n);

  out = std::move(m);
  return true;
}

std::string Inf_Text(const DeviceModel& m) {
  std::string t;
  for (const auto& [k, v] : m.header) t += k + " = " + std::to_string(v) + "\n";
  t += "** HARDWARE REGISTERS **\n";
  for (const auto* list : {&m.registers, &m.aliases, &m.inf_only, &m.fuses})
    for (const Symbol& s : *list) t += s.name + " = $" + hex(s.value, 2) + "\n";
  t += "** ASSEMBLER NAMES **\n";
  for (const std::string& n : m.assembler_names) t += n + "\n";
  t += "** DEFAULT CONFIGURATION **\n";
  for (const DefaultFuse& f : m.default_config) {
    t += f.role + " $" + hex(f.word, 4) + " " + f.directive + " " + f.option;
    if (!f.symbol.empty()) t += " " + f.symbol;
    t += "\n";
  }
  // "WATCHDOG_BITS <word> <mask> <off>": the watchdog's bits in its word,
  // and their value with it off; any other value may leave it running.
  for (const DefaultFuse& f : m.default_config)
    if (f.role == "WATCHDOG_OFF")
      t += "WATCHDOG_BITS $" + hex(f.word, 4) + " $" + hex(f.mask, 2) + " $" + hex(f.value, 2) + "\n";
  // "ALIAS <other name> <setting>", once for each.
  std::set<std::string> aliases;
  for (const DefaultFuse& f : m.default_config)
    for (const std::string& a : f.aliases)
      if (aliases.insert(a + " " + f.directive).second) t += "ALIAS " + a + " " + f.directive + "\n";
  return t;
}

// What gpasm 1.4 accepts, checked by hand: on the 12- and 14-bit cores it
// knows movfw, tstf, negf, addcf, subcf, b, bz, bnz, bc, bnc, bdc, bndc,
// lcall, lgoto and the flag mnemonics skpz, skpnz, skpc, skpnc, skpdc,
// skpndc, clrc, setc, clrz, setz, clrdc, setdc. On the 16-bit core it still
// knows the flag mnemonics and bz/bnz/bc/bnc (native there), but not movfw,
// rlf, rrf, tstf, addcf, subcf, b, lcall, lgoto, bdc or bndc. The emitters
// write movfw, rlf and rrf on every core and in-line BDC/BNDC pass through
// as written, so the 16-bit file defines those five as macros. A "$" in a
// bdc/bndc target counts from the bra, one word after the macro's start.
std::string Kxd_Text(const DeviceModel& m) {
  std::string t;
  t += "; " + Device_File_Stem(m.name) + ".kxd: register, bit and CONFIG names of the " + m.name +
       ".\n";
  t += "; Generated from gputils' processor data; do not edit.\n";
  t += "\t#include <" + lower(m.header_file) + ">\n";
  t += "\tNOLIST\n";
  auto equ = [&](const Symbol& s) {
    std::string pad(s.name.size() < 16 ? 16 - s.name.size() : 1, ' ');
    t += s.name + pad + "EQU  H'" + hex(s.value, 4) + "'\n";
  };
  if (!m.aliases.empty()) {
    t += "; Names the compiler uses that the header spells otherwise or lacks.\n";
    for (const Symbol& s : m.aliases) equ(s);
  }
  if (!m.fuses.empty()) {
    t += "; CONFIG fuse names as the CONFIG statement writes them.\n";
    for (const Symbol& s : m.fuses) equ(s);
  }
  if (m.pic18_macros) {
    t += "; Mnemonics of the 12- and 14-bit cores that the compiler also writes here.\n";
    t += "movfw\tmacro\tkxd@f\n\tmovf\tkxd@f,W\n\tendm\n";
    t += "rlf\tmacro\tkxd@f,kxd@d\n\trlcf\tkxd@f,kxd@d\n\tendm\n";
    t += "rrf\tmacro\tkxd@f,kxd@d\n\trrcf\tkxd@f,kxd@d\n\tendm\n";
    t += "bdc\tmacro\tkxd@l\n\tbtfsc\tSTATUS,DC\n\tbra\tkxd@l\n\tendm\n";
    t += "bndc\tmacro\tkxd@l\n\tbtfss\tSTATUS,DC\n\tbra\tkxd@l\n\tendm\n";
  }
  t += "\tLIST\n";
  return t;
}

}  // namespace devfiles

// The generated device files in the INC folder: their facts against the
// devices' data sheets, the rules for unusual parts, every file's
// consistency, and that the .kxd files assemble with what the compiler and
// the library write (and run, for the 16-bit core's extra mnemonics).
#include <gtest/gtest.h>

#include "target/core_target.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "driver/device_description.h"
#include "target/pin_direction.h"
#include "target/ram_layout.h"
#include "library/frame/library_frame.h"
#include "sim/sim.h"
#include "support/process.h"

namespace {
namespace KESTRA_UNITY_ID {

namespace fs = std::filesystem;

const fs::path kInc = KESTRA_INC_DIR;

kestra::DeviceDescription load(const std::string& device) {
  kestra::DeviceLoadResult r = kestra::Load_Device_Description(kInc, device);
  EXPECT_EQ(r.status, kestra::DeviceLoadStatus::Ok) << device << ": " << r.message;
  return r.description;
}

// Every description in the INC folder: the device it names and its file.
struct Described {
  std::string device;
  fs::path inf;
  std::string stem() const { return inf.stem().string(); }
};
std::vector<Described> descriptions() {
  std::vector<Described> out;
  for (const auto& e : fs::directory_iterator(kInc)) {
    if (e.path().extension() != ".INF") continue;
    const std::string stem = e.path().stem().string();
    out.push_back({stem == "RF509AF" || stem == "RF509AG" ? stem : stem.substr(1), e.path()});
  }
  return out;
}

std::map<std::string, int32_t> registers_of(const kestra::DeviceDescription& d) {
  std::map<std::string, int32_t> m;
  for (const auto& r : d.Hardware_Registers) m.emplace(r.name, r.address);
  return m;
}

// Data-sheet values. Program memory in words (16-bit core: bytes); banks as
// general-purpose RAM ranges, shared RAM counted in the bank it appears in
// first; pages and Actual_Banks of the 16-bit core are the fixed 2.
struct Sheet {
  const char* device;
  int core, ram, program, pages, actual_banks;
  std::vector<std::pair<int, int>> banks;
  int eeprom, eeprom_address;
  int uart, mssp, adc, adc_bits, ports;
};

const Sheet kSheets[] = {
    {"16F84", 14, 68, 1024, 1, 1, {{0x0C, 0x4F}}, 64, 0x2100, 0, 0, 0, 0, 2},
    {"16F628A", 14, 224, 2048, 1, 3, {{0x20, 0x7F}, {0xA0, 0xEF}, {0x120, 0x14F}}, 128, 0x2100,
     1, 0, 0, 0, 2},
    {"16F877A", 14, 368, 8192, 4, 3,
     {{0x20, 0x7F}, {0xA0, 0xEF}, {0x110, 0x16F}, {0x190, 0x1EF}}, 256, 0x2100, 1, 2, 1, 10, 5},
    {"12C508", 12, 25, 512, 1, 0, {{0x07, 0x1F}}, 0, 0, 0, 0, 0, 0, 1},
    {"12F675", 14, 64, 1024, 1, 1, {{0x20, 0x5F}}, 128, 0x2100, 0, 0, 1, 10, 1},
    {"18F452", 18, 1536, 32768, 2, 2,
     {{0x000, 0x0FF}, {0x100, 0x1FF}, {0x200, 0x2FF}, {0x300, 0x3FF}, {0x400, 0x4FF},
      {0x500, 0x5FF}},
     256, 0xF00000, 1, 2, 1, 10, 5},
};

TEST(DeviceFiles, HeadersMatchTheDataSheets) {
  for (const Sheet& s : kSheets) {
    SCOPED_TRACE(s.device);
    kestra::DeviceDescription d = load(s.device);
    EXPECT_EQ(d.Device_Core, s.core);
    EXPECT_EQ(d.Ram_Capacity, s.ram);
    EXPECT_EQ(d.Program_Memory_Size, s.program);
    EXPECT_EQ(d.Code_Page_Count, s.pages);
    EXPECT_EQ(d.Actual_Banks, s.actual_banks);
    EXPECT_EQ(d.Ram_Banks, int(s.banks.size()));
    for (size_t k = 0; k < 16; ++k) {
      std::pair<int, int> want = k < s.banks.size() ? s.banks[k] : std::pair<int, int>{0, 0};
      if (s.core != 18 && k >= 4) break;
      EXPECT_EQ(d.Bank_Start[k], want.first) << "bank " << k;
      EXPECT_EQ(d.Bank_End[k], want.second) << "bank " << k;
    }
    EXPECT_EQ(d.Eeprom_Size, s.eeprom);
    EXPECT_EQ(d.Eeprom_Address, s.eeprom_address);
    EXPECT_EQ(d.Onboard_Uart, s.uart);
    EXPECT_EQ(d.Mssp_Type, s.mssp);
    EXPECT_EQ(d.Onboard_Adc, s.adc);
    EXPECT_EQ(d.Adc_Resolution, s.adc_bits);
    EXPECT_EQ(d.Device_Port_Count, s.ports);
    EXPECT_EQ(d.Onboard_Usb, 0);
    if (s.core == 18) {
      EXPECT_EQ(d.Access_Ram_Start, 0);
      EXPECT_EQ(d.Access_Ram_End, 0x7F);
      EXPECT_EQ(d.Last_Bank_End, 0x5FF);
      EXPECT_EQ(d.Lfsr_Needed, 1);
    }
  }
  EXPECT_EQ(load("16F877A").Flash_Capable, 1);  // EECON1 with EEADRH
  EXPECT_EQ(load("16F628A").Flash_Capable, 0);  // data EEPROM only
  EXPECT_EQ(load("12C508").Has_Internal_Osc, 1);
  EXPECT_EQ(load("16F877A").Has_Internal_Osc, 0);
}

// Parts whose ports do not follow the PORTA/PORTB pattern get the names
// the compiler's pin numbers and default pins use.
// The header's other names reach the description: bit names, the W and F
// destinations and, on the 16-bit core, the ACCESS and BANKED words.
TEST(DeviceFiles, DescriptionsListTheNamesTheAssemblerKnows) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"16F84", {"RB5", "Z", "C", "DC", "W", "F", "RP0", "GIE"}},
      {"18F452", {"RB5", "Z", "W", "A", "ACCESS", "BANKED", "GIE"}},
      {"12C508", {"GP5", "Z", "W", "F"}},
  };
  for (const auto& [device, names] : cases) {
    SCOPED_TRACE(device);
    kestra::DeviceState d;
    static_cast<kestra::DeviceDescription&>(d) = load(device);
    for (const auto& n : names) EXPECT_TRUE(d.Defines_Assembler_Name(n)) << n;
    // Registers stay in their own list.
    EXPECT_FALSE(d.Defines_Assembler_Name("STATUS"));
  }
}

TEST(DeviceFiles, PortNamesOfUnusualParts) {
  struct Case {
    const char* device;
    int ports;
    std::map<std::string, int32_t> names;
  } cases[] = {
      // GPIO only: PORTB stands for GPIO; the 12-bit TRIS shadow TRISIO is
      // the library's first RAM byte.
      {"12C508", 1, {{"GPIO", 6}, {"PORTB", 6}, {"TRISIO", 7}}},
      {"12F675", 1, {{"GPIO", 5}, {"PORTB", 5}, {"TRISIO", 0x85}, {"TRISB", 0x85}}},
      // PORTA only: treated as GPIO.
      {"10F320", 1, {{"GPIO", 5}, {"PORTB", 5}, {"TRISIO", 6}, {"TRISB", 6}}},
      // PORTA and PORTC, no PORTB: PORTA stands in for it.
      {"16F676", 3, {{"PORTB", 5}, {"TRISB", 0x85}, {"PORTC", 7}}},
      // PORTB and PORTC on a 12-bit part.
      {"16F505", 3, {{"PORTB", 6}, {"PORTC", 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    kestra::DeviceDescription d = load(c.device);
    EXPECT_EQ(d.Device_Port_Count, c.ports);
    auto regs = registers_of(d);
    for (const auto& [name, address] : c.names) EXPECT_EQ(regs[name], address) << name;
  }
  // 12-bit shadows are the library's, never hardware registers.
  auto r508 = registers_of(load("12C508"));
  for (const char* n : {"TRISA", "TRISB", "TRISC", "OPTION_REG"}) EXPECT_EQ(r508.count(n), 0u) << n;
  // USB RAM beyond a gap in the banks is not described.
  EXPECT_EQ(load("18F13K50").Ram_Banks, 1);
  EXPECT_EQ(load("18F4550").Onboard_Usb, 1);
  EXPECT_EQ(load("16C745").Onboard_Usb, 1);
}

const std::vector<std::string>& core_names(int core) {
  static const std::vector<std::string> c12 = {"INDF", "PCL", "STATUS", "FSR", "PORTB"};
  static const std::vector<std::string> c14 = {"INDF",   "PCL",    "STATUS", "FSR",
                                               "PCLATH", "INTCON", "PORTB",  "TRISB",
                                               "OPTION_REG"};
  static const std::vector<std::string> c18 = {
      "WREG",    "STATUS",  "BSR",     "FSR0L",    "FSR0H",   "INDF0",   "POSTINC0",
      "PREINC0", "PCL",     "PCLATH",  "PCLATU",   "TBLPTRL", "TBLPTRH", "TBLPTRU",
      "TABLAT",  "PRODL",   "PRODH",   "TBLPTRLH", "PRODLH",  "INTCON",  "INTCON2",
      "PORTB",   "TRISB"};
  return core == 12 ? c12 : core == 14 ? c14 : c18;
}

// Every description reads, describes its banks without gaps or wraps, and
// names the registers the generators write for its core.
TEST(DeviceFiles, EveryDescriptionIsConsistent) {
  int files = 0;
  for (const auto& e : fs::directory_iterator(kInc)) {
    if (e.path().extension() != ".INF") continue;
    ++files;
    std::string stem = e.path().stem().string();
    std::string device = stem == "RF509AF" || stem == "RF509AG" ? stem : stem.substr(1);
    SCOPED_TRACE(device);
    kestra::DeviceLoadResult r = kestra::Load_Device_Description(kInc, device);
    ASSERT_EQ(r.status, kestra::DeviceLoadStatus::Ok) << r.message;
    const kestra::DeviceDescription& d = r.description;
    ASSERT_TRUE(d.Device_Core == 12 || d.Device_Core == 14 || d.Device_Core == 18);
    EXPECT_TRUE(fs::exists(kInc / (stem + ".kxd")));

    int pairs = d.Device_Core == 18 ? 16 : 4;
    int32_t bytes = 0;
    ASSERT_GE(d.Ram_Banks, 1);
    for (int k = 0; k < pairs; ++k) {
      if (k < d.Ram_Banks) {
        EXPECT_TRUE(kestra::Bank_In_Use(d, k)) << "bank " << k;
        if (k > 0) {
          EXPECT_GT(d.Bank_Start[k], d.Bank_End[k - 1]) << "bank " << k;
        }
        bytes += d.Bank_End[k] - d.Bank_Start[k] + 1;
      } else {
        EXPECT_EQ(d.Bank_Start[k], 0) << "bank " << k;
        EXPECT_EQ(d.Bank_End[k], 0) << "bank " << k;
      }
    }
    EXPECT_EQ(d.Ram_Capacity, bytes);
    if (d.Device_Core != 18) {
      EXPECT_GE(d.Actual_Banks, d.Ram_Banks - 1);
      EXPECT_LE(d.Actual_Banks, 3);
      EXPECT_GE(d.Code_Page_Count, 1);
      EXPECT_LE(d.Code_Page_Count, 4);
    } else {
      EXPECT_LE(d.Access_Ram_End, d.Bank_End[0]);
    }
    EXPECT_EQ(d.Eeprom_Size == 0, d.Eeprom_Address == 0);
    EXPECT_GE(d.Device_Port_Count, 1);

    std::set<std::string> seen;
    for (const auto& reg : d.Hardware_Registers) {
      EXPECT_TRUE(seen.insert(reg.name).second) << "twice: " << reg.name;
      EXPECT_NE(reg.address, -1) << reg.name;
    }
    for (const std::string& n : core_names(d.Device_Core)) EXPECT_TRUE(seen.count(n)) << n;
    if (d.Device_Port_Count == 1) {
      EXPECT_TRUE(seen.count("GPIO"));
      EXPECT_TRUE(seen.count("TRISIO"));
    }
    // One register holds the reset's TO and PD flags: STATUS, or RCON on
    // the 16-bit core.
    const auto regs = registers_of(d);
    const std::string flags_register = d.Device_Core == 18 ? "RCON" : "STATUS";
    ASSERT_EQ(d.Reset_Flags.size(), 1u);
    EXPECT_EQ(int32_t(d.Reset_Flags[0].address), regs.at(flags_register));
    // The library's pin routines reach the TRIS register of each port a
    // pin number names, where the port has one (a core whose TRIS
    // instruction serves every port needs none).
    const std::pair<const char*, const char*> ports[] = {
        {"GPIO", "TRISIO"}, {"PORTA", "TRISA"}, {"PORTB", "TRISB"}, {"PORTC", "TRISC"}};
    const bool tris_instruction =
        kestra::Core_Target_Of(d.Device_Core).pin_direction == kestra::PinDirection::TrisInstruction;
    for (const auto& [port, tris] : ports)
      if (regs.count(port) && (tris_instruction || regs.count(tris))) {
        EXPECT_TRUE(kestra::Pin_Direction_Reached(d, uint32_t(regs.at(port)))) << port;
      }
  }
  EXPECT_GT(files, 0) << "no device descriptions in " << kInc;
}

// ---- RAM windows and unimplemented addresses against gputils' data ---------

const fs::path kGputils = KESTRA_GPUTILS_DIR;

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A linker script's SHAREBANK lines. The commented-out ones
// ("////SHAREBANK", `own`) are the part's own map where gputils changed
// the lines in use for its linker.
struct ShareLine {
  std::string name;
  uint32_t start = 0, end = 0;
  bool is_protected = false;
  bool own = false;
};
std::vector<ShareLine> share_lines(const fs::path& lkr) {
  std::vector<ShareLine> out;
  std::istringstream in(testing_support::Read_File(lkr));
  for (std::string line; std::getline(in, line);) {
    size_t b = line.find_first_not_of("/ \t");
    if (b == std::string::npos || line.compare(b, 9, "SHAREBANK") != 0) continue;
    ShareLine l;
    l.own = line.find("////") < b;
    std::istringstream words(line.substr(b + 9));
    for (std::string w; words >> w;) {
      if (w.rfind("NAME=", 0) == 0) l.name = w.substr(5);
      else if (w.rfind("START=", 0) == 0) l.start = uint32_t(std::stoul(w.substr(6), nullptr, 0));
      else if (w.rfind("END=", 0) == 0) l.end = uint32_t(std::stoul(w.substr(4), nullptr, 0));
      else if (w == "PROTECTED") l.is_protected = true;
    }
    out.push_back(l);
  }
  return out;
}

// The addresses a header's __BADRAM lines name, and its __MAXRAM.
struct HeaderRam {
  std::set<uint32_t> bad;
  uint32_t max = 0;
};
HeaderRam header_ram(const fs::path& inc) {
  HeaderRam out;
  std::istringstream in(testing_support::Read_File(inc));
  const std::regex item(R"(H'([0-9A-Fa-f]+)'(\s*-\s*H'([0-9A-Fa-f]+)')?)");
  for (std::string line; std::getline(in, line);) {
    line = line.substr(0, line.find(';'));
    const bool bad = line.find("__BADRAM") != std::string::npos;
    const bool max = line.find("__MAXRAM") != std::string::npos;
    if (!bad && !max) continue;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), item); it != std::sregex_iterator();
         ++it) {
      const uint32_t from = uint32_t(std::stoul((*it)[1], nullptr, 16));
      const uint32_t to = (*it)[3].matched ? uint32_t(std::stoul((*it)[3], nullptr, 16)) : from;
      if (max) out.max = std::max(out.max, to);
      else
        for (uint32_t a = from; a <= to; ++a) out.bad.insert(a);
    }
  }
  return out;
}

// Over every description:
// - the part's own lines, where a script has them, hold: their RAM is
//   RAM, and each window shows the RAM line of its name byte for byte;
// - a window the lines in use give to a RAM line, outside the part's own
//   lines, is a window (never RAM of its own or a register);
// - every window shows a RAM byte at its own offset in a bank;
// - an address the header calls unimplemented holds no register (unless
//   the header names one there) and, where banks are windows of each
//   other, no RAM either; past __MAXRAM there is nothing (but what the
//   description names).
TEST(DeviceFiles, WindowsAndUnimplementedAddressesFollowGputils) {
  int checked = 0, own_maps = 0;
  for (const auto& e : fs::directory_iterator(kInc)) {
    if (e.path().extension() != ".INF") continue;
    const std::string device = e.path().stem().string().substr(1);
    const fs::path lkr = kGputils / "lkr" / (lower(device) + "_g.lkr");
    const fs::path inc = kGputils / "header" / ("p" + lower(device) + ".inc");
    if (!fs::exists(lkr) || !fs::exists(inc)) continue;
    SCOPED_TRACE(device);
    ++checked;
    const kestra::DeviceDescription d = load(device);
    const std::vector<ShareLine> lines = share_lines(lkr);
    auto own_covers = [&](uint32_t a) {
      return std::any_of(lines.begin(), lines.end(),
                         [&](const ShareLine& l) { return l.own && l.start <= a && a <= l.end; });
    };
    // The RAM line a window shows: the part's own first.
    auto ram_line = [&](const ShareLine& w) -> const ShareLine* {
      for (bool own : {true, false})
        for (const ShareLine& r : lines)
          if (r.own == own && !r.is_protected && r.name == w.name) return &r;
      return nullptr;
    };
    own_maps += std::any_of(lines.begin(), lines.end(), [](const ShareLine& l) { return l.own; });
    for (const ShareLine& l : lines) {
      const ShareLine* shown = l.is_protected ? ram_line(l) : &l;
      if (!shown || (!l.own && own_covers(l.start))) continue;
      for (uint32_t a = l.start; a <= l.end; ++a) {
        const kestra::DataByte b = kestra::Data_Byte_At(d, a);
        EXPECT_EQ(b.what, kestra::DataBehind::Ram) << "address " << a;
        if (l.own) {
          EXPECT_EQ(b.byte, shown->start + (a - l.start)) << "address " << a;
        } else if (l.is_protected) {
          EXPECT_NE(b.byte, a) << "address " << a;
        }
      }
    }
    const uint32_t bank = d.Device_Core == 12 ? 32 : d.Device_Core == 14 ? 128 : 256;
    for (const auto& m : d.Mirror_Ranges)
      for (uint32_t a = m.from; a <= m.to; ++a) {
        const uint32_t shown = m.of + (a - m.from);
        EXPECT_EQ(shown % bank, a % bank) << "window " << a;
        EXPECT_EQ(kestra::Data_Byte_At(d, shown).what, kestra::DataBehind::Ram) << "window " << a;
      }
    const HeaderRam h = header_ram(inc);
    std::set<uint32_t> named;
    for (const auto& r : d.Hardware_Registers) named.insert(uint32_t(r.address));
    for (const uint32_t a : h.bad) {
      if (named.count(a)) continue;
      const kestra::DataBehind what = kestra::Data_Byte_At(d, a).what;
      EXPECT_NE(what, kestra::DataBehind::Register) << "address " << a;
      if (d.Device_Core != 18) {
        EXPECT_EQ(what, kestra::DataBehind::Nothing) << "address " << a;
      }
    }
    if (h.max > 0 && d.Device_Core != 18)
      for (uint32_t a = h.max + 1; a < h.max + 1 + bank; ++a)
        if (!named.count(a))
          EXPECT_EQ(kestra::Data_Byte_At(d, a).what, kestra::DataBehind::Nothing) << "address " << a;
  }
  EXPECT_GT(checked, 400);
  // Scripts with the part's own lines among the devices described.
  EXPECT_GT(own_maps, 20);
}

// The windows of parts whose scripts name them by no RAM line: banks 2 and 3
// showing banks 0 and 1, the 12-bit shared bytes of each bank, and the
// 16F873's banks 2 and 3, which its script lists as RAM.
TEST(DeviceFiles, WindowsShowTheRamOfTheirAddresses) {
  struct Case {
    const char* device;
    uint32_t address;
    kestra::DataBehind what;
    uint32_t byte;
  } const cases[] = {
      {"16F73", 0x120, kestra::DataBehind::Ram, 0x20},
      {"16F73", 0x1FF, kestra::DataBehind::Ram, 0xFF},
      {"16F72", 0x13F, kestra::DataBehind::Ram, 0x3F},
      // Bank 3 of the 16F818 and 16F819 shows bank 0 from $20.
      {"16F818", 0x1A0, kestra::DataBehind::Ram, 0x20},
      {"16F819", 0x1EF, kestra::DataBehind::Ram, 0x6F},
      {"16F818", 0x1C0, kestra::DataBehind::Ram, 0x40},
      {"16F870", 0x16F, kestra::DataBehind::Ram, 0x6F},
      {"16F526", 0x2D, kestra::DataBehind::Ram, 0x0D},
      {"16F526", 0x6F, kestra::DataBehind::Ram, 0x0F},
      {"16F873A", 0x120, kestra::DataBehind::Ram, 0x20},
      {"16F873A", 0x1A0, kestra::DataBehind::Ram, 0xA0},
      {"16F873A", 0x110, kestra::DataBehind::Nothing, 0},
      // $F0-$FF is bank 1's own RAM, not a window onto $70.
      {"16F873A", 0xF0, kestra::DataBehind::Ram, 0xF0},
      {"16F874", 0x1F0, kestra::DataBehind::Ram, 0xF0},
      {"16F873A", 0x170, kestra::DataBehind::Ram, 0x70},
      // A bank's own registers and its RAM stay what they are.
      {"16F73", 0x10F, kestra::DataBehind::Register, 0x10F},
      {"16F877A", 0x120, kestra::DataBehind::Ram, 0x120},
      // Unimplemented addresses among the registers.
      {"16F84", 0x07, kestra::DataBehind::Nothing, 0},
      {"16F628A", 0x13, kestra::DataBehind::Nothing, 0},
      {"16F877A", 0x105, kestra::DataBehind::Nothing, 0},
  };
  for (const Case& c : cases) {
    const kestra::DataByte b = kestra::Data_Byte_At(load(c.device), c.address);
    EXPECT_EQ(b.what, c.what) << c.device << " " << c.address;
    if (c.what != kestra::DataBehind::Nothing) {
      EXPECT_EQ(b.byte, c.byte) << c.device << " " << c.address;
    }
  }
  // The 16F873A's 192 bytes of RAM lie in banks 0 and 1.
  EXPECT_EQ(load("16F873A").Ram_Banks, 2);
  EXPECT_EQ(load("16F873A").Ram_Capacity, 192);
}

// The banks that reach a register, by its address and its mirrors: PORTB
// from banks 0 and 2 and TRISB from 1 and 3 of a 14-bit part, a 12-bit
// port from every bank, a 16-bit register of the access bank from every
// bank and a bank's own RAM from that bank alone.
TEST(DeviceFiles, TheBanksThatReachARegisterThroughItsMirrors) {
  struct Case {
    const char* device;
    const char* reg;  // a register's name, or "" for `address`
    uint32_t address;
    std::vector<int32_t> banks;
  } const cases[] = {
      {"16F877A", "PORTB", 0, {0, 2}},
      {"16F877A", "TRISB", 0, {1, 3}},
      {"16F877A", "TMR0", 0, {0, 2}},
      {"16F877A", "OPTION_REG", 0, {1, 3}},
      {"16F877A", "STATUS", 0, {0, 1, 2, 3}},
      {"16F877A", "PORTA", 0, {0}},
      {"16F877A", "EEDATA", 0, {2}},
      {"16F877A", "", 0x120, {2}},
      {"16F877A", "", 0x70, {0, 1, 2, 3}},
      {"16F628A", "PORTB", 0, {0, 2}},
      {"16F628A", "TRISB", 0, {1, 3}},
      {"16F887", "PORTB", 0, {0, 2}},
      {"16F887", "TRISB", 0, {1, 3}},
      {"16F505", "PORTB", 0, {0, 1, 2, 3}},
      {"16F505", "PORTC", 0, {0, 1, 2, 3}},
      {"16F505", "", 0x38, {1}},
      {"12F509", "GPIO", 0, {0, 1}},
      {"12F509", "", 0x30, {1}},
      {"18F452", "PORTB", 0, {0, 1, 2, 3, 4, 5}},
      {"18F452", "", 0x190, {1}},
  };
  for (const Case& c : cases) {
    const kestra::DeviceDescription d = load(c.device);
    uint32_t address = c.address;
    for (const auto& r : d.Hardware_Registers)
      if (r.name == c.reg) address = uint32_t(r.address);
    const int32_t banks = d.Device_Core == 18 ? d.Ram_Banks : d.Actual_Banks + 1;
    std::vector<int32_t> reached;
    for (int32_t b = 0; b < banks; ++b)
      if (kestra::Bank_Shows(d, address, b)) reached.push_back(b);
    EXPECT_EQ(reached, c.banks) << c.device << " " << c.reg << " " << address;
  }
}

// The names a header's port bit sections give, each with the pins it
// stands at (port index * 8 + bit, GPIO as PORTA).
std::map<std::string, std::set<int32_t>> port_section_names(const fs::path& header) {
  const std::regex equate(R"(^(\w+)\s+EQU\s+H'([0-9A-Fa-f]+)')");
  std::map<std::string, std::set<int32_t>> names;
  int32_t port = -1;
  for (const std::string& l : testing_support::Split_Lines(testing_support::Read_File(header))) {
    std::smatch m;
    if (l.rfind(";-----", 0) == 0) {
      std::istringstream words(l.substr(6));
      std::string reg, bits;
      words >> reg >> bits;
      port = bits != "Bits" ? -1
             : reg == "GPIO" ? 0
             : reg.size() == 5 && reg.rfind("PORT", 0) == 0 ? reg[4] - 'A'
                                                             : -1;
      continue;
    }
    if (port < 0 || !std::regex_search(l, m, equate)) continue;
    const int32_t bit = int32_t(std::stoul(m[2], nullptr, 16));
    if (bit < 8) names[m[1]].insert(port * 8 + bit);
  }
  return names;
}

// Every port the header gives bit names gets the pins those names are,
// whatever follows the port bit (the CAN parts' RB0_PORTB, RB1_PORTB).
TEST(DeviceFiles, EachPortsBitNamesYieldItsPins) {
  const std::regex port_pin(R"(^R([A-K])([0-7])(_\w+)?$)"), gpio_pin(R"(^GP(IO)?([0-7])(_\w+)?$)");
  int ports = 0;
  for (const Described& described : descriptions()) {
    const std::string& device = described.device;
    const fs::path header = kGputils / "header" / (lower(described.stem()) + ".inc");
    if (!fs::exists(header)) continue;
    SCOPED_TRACE(device);
    std::map<std::string, int32_t> named;  // port -> pins its bit names are
    for (const auto& [name, pins] : port_section_names(header))
      for (const int32_t pin : pins) {
        std::smatch p;
        const std::string bit = std::to_string(pin % 8);
        if (pin < 8 && std::regex_match(name, p, gpio_pin) && p[2] == bit) named["GPIO"] |= 1 << (pin % 8);
        else if (std::regex_match(name, p, port_pin) && p[1].str()[0] - 'A' == pin / 8 && p[2] == bit)
          named["PORT" + p[1].str()] |= 1 << (pin % 8);
      }
    const kestra::DeviceDescription d = load(device);
    const auto regs = registers_of(d);
    for (const auto& [name, pins] : named) {
      if (!regs.count(name)) continue;
      ++ports;
      auto it = std::find_if(d.Port_Pins.begin(), d.Port_Pins.end(),
                             [&](const auto& p) { return p.first == name; });
      ASSERT_NE(it, d.Port_Pins.end()) << name;
      EXPECT_EQ(it->second, pins) << name;
    }
  }
  EXPECT_GT(ports, 0);
}

// ---- the module pins against gputils' header --------------------------------

constexpr int32_t kA = 0, kB = 8, kC = 16, kD = 24, kE = 32;

// What each module line is called in a port's bit section, by preference:
// the I2C lines share the pins of the SPI clock and input. A name may
// carry a qualifier (CCP2_PORTB, CCP2A).
struct ModuleLine {
  const char* fact;
  std::vector<std::string> names;
};
const ModuleLine kModuleLines[] = {
    {"MSSP_SCL_PIN", {"SCL1", "SCL", "SCK1", "SCK"}},
    {"MSSP_SDA_PIN", {"SDA1", "SDA", "SDI1", "SDI"}},
    {"CCP1_PIN", {"CCP1", "ECCP1", "P1A"}},
    {"CCP2_PIN", {"CCP2", "ECCP2", "P2A"}},
};

// The line's pin as the description gives it; nullopt where the part has
// no such module.
std::optional<int32_t> module_pin(const kestra::DeviceDescription& d, const std::string& fact) {
  auto has = [&](const char* r) {
    return std::any_of(d.Hardware_Registers.begin(), d.Hardware_Registers.end(),
                       [&](const auto& reg) { return reg.name == r; });
  };
  if (fact == "MSSP_SCL_PIN" && d.Mssp_Type > 0) return d.Mssp_Scl_Pin;
  if (fact == "MSSP_SDA_PIN" && d.Mssp_Type > 0) return d.Mssp_Sda_Pin;
  if (fact == "CCP1_PIN" && has("CCP1CON")) return d.Ccp1_Pin;
  if (fact == "CCP2_PIN" && has("CCP2CON")) return d.Ccp2_Pin;
  return std::nullopt;
}

std::string pin_name(int32_t pin) {
  return pin < 0 ? "none" : std::string("R") + char('A' + pin / 8) + std::to_string(pin % 8);
}

// Wherever the header's port sections name a module's line, the
// description's pin is one they name.
TEST(DeviceFiles, ModulePinsAreThoseTheHeaderNames) {
  int facts = 0;
  for (const auto& e : fs::directory_iterator(kInc)) {
    if (e.path().extension() != ".INF") continue;
    const std::string stem = e.path().stem().string();
    const fs::path header = kGputils / "header" / (lower(stem) + ".inc");
    if (stem.rfind("P", 0) != 0 || !fs::exists(header)) continue;
    const std::string device = stem.substr(1);
    SCOPED_TRACE(device);
    const auto names = port_section_names(header);
    const kestra::DeviceDescription d = load(device);
    for (const ModuleLine& line : kModuleLines) {
      std::set<int32_t> named;
      for (const std::string& base : line.names) {
        const std::regex qualified(base + R"((_\w+|[A-Z])?)");
        for (const auto& [name, pins] : names)
          if (std::regex_match(name, qualified)) named.insert(pins.begin(), pins.end());
        if (!named.empty()) break;
      }
      const std::optional<int32_t> pin = module_pin(d, line.fact);
      if (named.empty() || !pin) continue;
      ++facts;
      std::string listed;
      for (int32_t p : named) listed += " " + pin_name(p);
      EXPECT_TRUE(named.count(*pin)) << line.fact << " = " << pin_name(*pin) << ", header:" << listed;
    }
  }
  EXPECT_GT(facts, 800);
}

// The pins of parts where they are not RC3/RC4 and RC2/RC1, or where a
// pin-select setting chooses among those the header names (at its erased
// state), or where the header names none (-1: the part has no such line).
TEST(DeviceFiles, ModulePinsMatchTheDataSheets) {
  constexpr int32_t kSkip = -2;
  struct Case {
    const char* device;
    int32_t scl, sda, ccp1, ccp2;
  } const cases[] = {
      {"16F877A", kC + 3, kC + 4, kC + 2, kC + 1},
      // CCP2MX erased: RC1, not RB3 (or RE7).
      {"18F452", kC + 3, kC + 4, kC + 2, kC + 1},
      {"18F8722", kC + 3, kC + 4, kC + 2, kC + 1},
      {"18F46K22", kC + 3, kC + 4, kC + 2, kC + 1},
      {"18F87K22", kC + 3, kC + 4, kC + 2, kC + 1},
      // SSPMX erased: SCL on RC5, SDA on RC4 (RD3/RD2 otherwise).
      {"18F4431", kC + 5, kC + 4, kC + 2, kC + 1},
      {"18F2331", kC + 5, kC + 4, kC + 2, kC + 1},
      // CCP2 without a choice.
      {"18C601", kC + 3, kC + 4, kC + 2, kB + 3},
      {"18C858", kC + 3, kC + 4, kC + 2, kE + 7},
      // The J50/J53 parts: the I2C lines of MSSP1 on PORTB.
      {"18F27J53", kB + 4, kB + 5, kSkip, kSkip},
      {"18F46J50", kB + 4, kB + 5, kSkip, kSkip},
      {"18LF24J50", kB + 4, kB + 5, kSkip, kSkip},
      {"18LF14K22", kB + 6, kB + 4, kC + 5, -1},
      {"18F13K50", kB + 6, kB + 4, kC + 5, -1},
      // The LIN part's header names no I2C lines: those of its twin.
      {"18F14K22LIN", kB + 6, kB + 4, kC + 5, -1},
      // Headers that name no I2C lines.
      {"18F4550", kB + 1, kB + 0, kC + 2, kC + 1},
      {"18F45K50", kB + 1, kB + 0, kC + 2, kC + 1},
      {"18LF24K50", kB + 1, kB + 0, kC + 2, kC + 1},
      // CCPMX erased: CCP1 on RB0 (16F88), RB2 (16F818).
      {"16F88", kB + 4, kB + 1, kB + 0, -1},
      {"16F818", kB + 4, kB + 1, kB + 2, -1},
      {"16F690", kB + 6, kB + 4, kC + 5, -1},
      // Slave-only modules, which HBUSOUT refuses: still their own pins.
      {"16F917", kC + 6, kC + 7, kC + 5, kD + 2},
      {"16F913", kC + 6, kC + 7, kC + 5, -1},
      {"16F946", kC + 6, kC + 7, kC + 5, kD + 2},
      {"16F720", kB + 6, kB + 4, kC + 5, -1},
      {"16LF721", kB + 6, kB + 4, kC + 5, -1},
      {"12F683", kSkip, kSkip, kA + 2, -1},
      // The K80 parts: ECCP1 on RB4 (28 pins) or RD4, CCP2 on RC2.
      {"18F25K80", kC + 3, kC + 4, kB + 4, kC + 2},
      {"18LF26K80", kC + 3, kC + 4, kB + 4, kC + 2},
      {"18F45K80", kC + 3, kC + 4, kD + 4, kC + 2},
      {"18LF46K80", kC + 3, kC + 4, kD + 4, kC + 2},
      {"18F66K80", kC + 3, kC + 4, kD + 4, kC + 2},
      {"18LF65K80", kC + 3, kC + 4, kD + 4, kC + 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    const kestra::DeviceDescription d = load(c.device);
    const std::pair<const char*, int32_t> want[] = {
        {"MSSP_SCL_PIN", c.scl}, {"MSSP_SDA_PIN", c.sda}, {"CCP1_PIN", c.ccp1}, {"CCP2_PIN", c.ccp2}};
    for (const auto& [fact, pin] : want) {
      if (pin == kSkip) continue;
      EXPECT_EQ(pin_name(module_pin(d, fact).value_or(-1)), pin_name(pin)) << fact;
    }
  }
}

// No description names a pin its part lacks: each pin fact lies on a port
// of the part and, where the header names the port's pins, on one of them.
// An MSSP whose pins no description line gives is left to the compiler's
// default, RC3 and RC4, only on a part without PORTC (which HBUSIN and
// HBUSOUT refuse).
TEST(DeviceFiles, EveryPinFactIsAPinOfThePart) {
  int facts = 0;
  for (const auto& [device, inf] : descriptions()) {
    SCOPED_TRACE(device);
    const kestra::DeviceDescription d = load(device);
    const auto regs = registers_of(d);
    auto port_of = [&](int32_t pin) {
      const std::string port = std::string("PORT") + char('A' + pin / 8);
      return pin < 8 && !regs.count(port) ? std::string("GPIO") : port;
    };
    auto on_part = [&](int32_t pin) {
      const std::string port = port_of(pin);
      if (pin < 0 || !regs.count(port)) return false;
      auto it = std::find_if(d.Port_Pins.begin(), d.Port_Pins.end(),
                             [&](const auto& p) { return p.first == port; });
      return it == d.Port_Pins.end() || (it->second >> (pin % 8) & 1) != 0;
    };
    bool mssp_named = false;
    for (const std::string& l : testing_support::Split_Lines(testing_support::Read_File(inf))) {
      if (l.rfind("** ", 0) == 0) break;
      const size_t eq = l.find(" = ");
      if (eq == std::string::npos || !l.substr(0, eq).ends_with("_PIN")) continue;
      ++facts;
      mssp_named = mssp_named || l.rfind("MSSP_", 0) == 0;
      const int32_t pin = std::stoi(l.substr(eq + 3));
      EXPECT_TRUE(on_part(pin)) << l << " (" << pin_name(pin) << ")";
    }
    if (d.Mssp_Type > 0 && !mssp_named) {
      EXPECT_FALSE(regs.count(port_of(d.Mssp_Scl_Pin))) << pin_name(d.Mssp_Scl_Pin);
    }
  }
  EXPECT_GT(facts, 800);
}

// ---- the .kxd files with gpasm ---------------------------------------------

struct Assembled {
  sim::AsmResult result;
};

Assembled assemble(const sim::TempDir& dir, const std::string& name, const std::string& text) {
  fs::path file = dir.path() / name;
  testing_support::Write_File(file, text);
  Assembled a;
  a.result = sim::assemble(file, "");
  return a;
}

std::string kxd_include(const std::string& device) {
  return "\t#include " + (kInc / ("P" + device + ".kxd")).string() + "\n";
}

// Lines that make the assembly fail unless every name of the description is
// an assembler name of the same value (header defines included).
std::string agreement_checks(const std::string& device) {
  std::string t;
  for (const auto& reg : load(device).Hardware_Registers)
    t += "\tif (" + reg.name + ") != D'" + std::to_string(reg.address) + "'\n\terror \"" +
         reg.name + " differs\"\n\tendif\n";
  return t;
}

TEST(DeviceKxd, TwelveBitFileLeavesTheShadowsToTheLibrary) {
  sim::TempDir dir;
  std::string head = "\tLIST  P = 12C508, f = INHX8M, w = 2, x = on, r = DEC, mm = ON, n = 0, c = 255\n" +
                     kxd_include("12C508");
  // Alone, the file defines none of the shadow names.
  std::string undefined;
  for (std::string n : {"TRISA", "TRISB", "TRISC", "TRISIO", "OPTION_REG"})
    undefined += "\tifdef " + n + "\n\terror \"" + n + " is defined\"\n\tendif\n";
  Assembled alone = assemble(dir, "alone.asm", head + undefined + "\tend\n");
  EXPECT_TRUE(alone.result.ok) << alone.result.errors;

  // As the library uses it: CONFIG line, shadow equates, the TRISIO define,
  // and GPIO written as PORTB.
  int32_t trisio = registers_of(load("12C508"))["TRISIO"];
  Assembled lib = assemble(dir, "lib.asm",
                           head + "\t__CONFIG INTRC_OSC&WDT_OFF&MCLRE_OFF \n" +
                               "TRISB = " + std::to_string(trisio) + "\n" +
                               "\t#Define TRISIO TRISB\n"
                               "\torg 0\n\tmovlw 8\n\tmovwf TRISIO\n\ttris PORTB\n"
                               "\tmovwf PORTB\n\tmovfw PORTB\n\tskpz\n\tclrf GPIO\n" +
                               agreement_checks("12C508") + "\tend\n");
  EXPECT_TRUE(lib.result.ok) << lib.result.errors;
}

TEST(DeviceKxd, FourteenBitFileGivesTheLibrarysNames) {
  sim::TempDir dir;
  Assembled a = assemble(
      dir, "p877a.asm",
      "\tLIST  P = 16F877A,f = INHX8M ,w = 2, x = on, r = DEC, mm = ON, n = 0, c = 255\n" +
          kxd_include("16F877A") +
          "\t__CONFIG XT_OSC&WDT_OFF&PWRTE_ON&LVP_OFF \n"
          "\torg 0\n\tbsf STATUS,RP1\n\tmovfw EEDAT\n\tbcf STATUS,RP1\n\tmovwf SSPCON1\n"
          "\tskpz\n\tmovfw RCREG\n" +
          agreement_checks("16F877A") + "\tend\n");
  EXPECT_TRUE(a.result.ok) << a.result.errors;
  // A GPIO part: PORTB and TRISB stand for GPIO and TRISIO.
  Assembled g = assemble(dir, "p675.asm",
                         "\tLIST  P = 12F675,f = INHX8M, r = DEC\n" + kxd_include("12F675") +
                             "\t__CONFIG INTRC_OSC_NOCLKOUT&WDT_OFF \n"
                             "\torg 0\n\tclrf PORTB\n\tbsf STATUS,RP0\n\tclrf TRISB\n" +
                             agreement_checks("12F675") + "\tend\n");
  EXPECT_TRUE(g.result.ok) << g.result.errors;

  // The checks do fail on a name that disagrees.
  Assembled bad = assemble(dir, "bad.asm",
                           "\tLIST  P = 16F877A, r = DEC\n" + kxd_include("16F877A") +
                               "\tif (PORTB) != 7\n\terror \"PORTB differs\"\n\tendif\n\tend\n");
  EXPECT_FALSE(bad.result.ok);
  EXPECT_NE(bad.result.errors.find("PORTB differs"), std::string::npos) << bad.result.errors;
}

// Every device's default configuration assembles with its device file
// (the crystal form without the watchdog; on the 12- and 14-bit cores every
// header name the description gives must be defined too, which covers the
// high-speed form with the watchdog) and names the watchdog's off setting.
TEST(DeviceKxd, EveryDefaultConfigurationAssembles) {
  sim::TempDir dir;
  int devices = 0;
  for (const Described& described : descriptions()) {
    const std::string& device = described.device;
    const std::string stem = described.stem();
    SCOPED_TRACE(device);
    const kestra::DeviceDescription d = load(device);
    ++devices;
    const auto lines = kestra::Default_Configuration_Lines(d, 4, false);
    ASSERT_FALSE(lines.empty());
    std::string text = "\tLIST P = " + device + ", r = DEC\n\t#include \"" +
                       (kInc / (stem + ".kxd")).string() + "\"\n";
    for (const std::string& l : lines) text += l + "\n";
    for (const auto& f : d.Default_Config)
      if (!f.symbol.empty())
        text += "\tifndef " + f.symbol + "\n\terror \"" + f.symbol + " undefined\"\n\tendif\n";
    text += "\torg 0\n\tnop\n\tend\n";
    Assembled a = assemble(dir, "config.asm", text);
    EXPECT_TRUE(a.result.ok) << text << a.result.errors;
    EXPECT_TRUE(std::any_of(d.Default_Config.begin(), d.Default_Config.end(), [](const auto& f) {
      return f.role == kestra::ConfigRole::Watchdog_Off;
    }));
  }
  EXPECT_GT(devices, 0);
}

// On the 16-bit core the file adds movfw, rlf, rrf, bdc and bndc; the
// program runs them and checks what they did.
TEST(DeviceKxd, SixteenBitMnemonicsWorkInTheSimulator) {
  std::string source =
      "\tLIST  P = 18F452,f = INHX32 ,w = 2, x = on, r = DEC, mm = ON, n = 0, c = 255\n" +
      kxd_include("18F452") +
      "ROTL equ 32\nROTR equ 33\nMOVED equ 34\nFLAGS equ 35\nHIGHB equ 36\n"
      "\torg 0\n"
      "\tmovlw 129\n\tmovwf ROTL\n"
      "\tbcf STATUS,C\n"
      "\trlf ROTL,F\n"      // 129 << 1 through C: ROTL = 2, C = 1
      "\trrf ROTL,W\n"      // C into bit 7: W = 129
      "\tmovwf ROTR\n"
      "\tmovfw ROTL\n"
      "\tmovwf MOVED\n"
      "\tclrf FLAGS\n"
      "\tmovlw 15\n\taddlw 1\n"  // DC set
      "\tbdc dc_set\n"
      "\tbra dc_done\n"
      "dc_set\n\tbsf FLAGS,0\n"
      "dc_done\n"
      "\tmovlw 1\n\taddlw 1\n"   // DC clear
      "\tbndc ndc_set\n"
      "\tbra ndc_done\n"
      "ndc_set\n\tbsf FLAGS,1\n"
      "ndc_done\n"
      "\tmovlw 171\n\tmovwf TBLPTRH\n"
      "\tmovff TBLPTRLH,HIGHB\n"
      "test_done\n\tbra test_done\n" +
      agreement_checks("18F452") + "\tend\n";
  sim::Plan plan;
  plan.device = "18F452";
  plan.cycles = 1000;
  plan.expects = {{"ROTL", 1, 2}, {"ROTR", 1, 129}, {"MOVED", 1, 2}, {"FLAGS", 1, 3}, {"HIGHB", 1, 171}};
  sim::Outcome o = sim::run_text(source, "kxd18.asm", plan);
  EXPECT_TRUE(o.passed) << o.report;
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

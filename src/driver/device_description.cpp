/*
 * Turns the text of a device's description file into a DeviceDescription and remembers the result
 * per file. The loader checks the device name, finds the file whatever its letter case, bounds its
 * size and asks the cache before it reads and parses. The parser takes the first lines by
 * position, because the core number decides what the later ones mean, then goes over the lines
 * above the register marker again by key, and last walks the three marked sections in file order.
 * A failed parse leaves an error text and an empty description. The cache is the one state shared
 * between calls, and a mutex guards it.
 */
#include "driver/device_description.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>

#include "platform/paths.h"
#include "state/diagnostics.h"
#include "target/core_target.h"

namespace kestra {

namespace {

namespace fs = std::filesystem;

// Descriptions read in this process, by file: one is used again while its
// file keeps its size and time of writing (passes 1 and 2 load the same
// files; the fuzz target compiles thousands of programs).
struct CachedDescription {
  uintmax_t size = 0;
  fs::file_time_type written;
  DeviceDescription description;
};
// Held for one lookup or one store, not across the parse between them: two threads may both miss
// and parse the same file, and the later store then replaces the earlier.
std::mutex cache_lock;
std::map<std::string, CachedDescription> description_cache;

// A hit needs both the size and the time to match, and hands out a copy made under the lock. On a
// miss `out` is left untouched and the stale entry stays until keep_description overwrites it.
bool cached_description(const std::string& file, uintmax_t size, fs::file_time_type written,
                        DeviceDescription& out) {
  std::lock_guard<std::mutex> hold(cache_lock);
  auto it = description_cache.find(file);
  if (it == description_cache.end() || it->second.size != size || it->second.written != written)
    return false;
  out = it->second.description;
  return true;
}

void keep_description(const std::string& file, uintmax_t size, fs::file_time_type written,
                      const DeviceDescription& d) {
  std::lock_guard<std::mutex> hold(cache_lock);
  description_cache[file] = CachedDescription{size, written, d};
}

// A description file is a few hundred short lines; anything far larger is
// not one.
constexpr uintmax_t Max_Description_Bytes = 1 << 20;

bool is_word_char(char c) {
  // isalnum takes a negative char as undefined behaviour, so bytes above 127 go through unsigned
  // char first.
  unsigned char u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '_' || c == '"' || c == '$' || c == '%' || c == '-' ||
         c == '~' || c == '#';
}

// The scanner's word rules on one line: skip blanks; a quoted character
// reads as its code; otherwise a run of word characters.
struct LineScanner {
  std::string_view text;
  size_t pos = 0;

  // Leaves pos on the character it returns, or returns a null character at the end of the text.
  // When only blanks remain, pos rests on the last blank, so a read_word that follows gives an
  // empty word.
  char peek_nonblank() {
    if (pos >= text.size()) return '\0';
    char c;
    do {
      c = text[pos++];
      if (c == '\t') c = ' ';
    } while (c == ' ' && pos < text.size());
    --pos;
    return c;
  }

  std::string read_word() {
    peek_nonblank();
    if (pos < text.size() && text[pos] == '"') {
      // "A" in quotes becomes the word 65. The step of three covers quote, character and closing
      // quote without looking at the last one, and min keeps pos inside a line that ends early.
      // The signed type makes byte $E9 read as -23.
      signed char code = pos + 1 < text.size() ? static_cast<signed char>(text[pos + 1]) : 0;
      pos = std::min(pos + 3, text.size());
      peek_nonblank();
      return std::to_string(int(code));
    }
    std::string word;
    while (pos < text.size() && is_word_char(text[pos])) word += text[pos++];
    return word;
  }
};

// Signed 32-bit conversion of a whole word: decimal, or hexadecimal after
// "$" or "0X". Anything else, or a value out of range, reads as 0.
int32_t convert_value(const std::string& word) {
  size_t i = 0;
  bool negative = false;
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) negative = word[i++] == '-';
  int base = 10;
  if (i < word.size() && word[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < word.size() && word[i] == '0' && (word[i + 1] == 'X' || word[i + 1] == 'x')) {
    base = 16;
    i += 2;
  }
  // A lone sign or a bare hexadecimal prefix has no digits and gives 0, as an empty word does.
  if (i >= word.size()) return 0;
  uint64_t v = 0;
  for (; i < word.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(word[i]);
    int d;
    if (std::isdigit(c)) d = c - '0';
    else if (base == 16 && std::isxdigit(c)) d = std::toupper(c) - 'A' + 10;
    else return 0;
    v = v * base + d;
    // Checked after each digit, so v is at most 32 bits wide before the next multiplication and
    // the 64-bit value cannot wrap, however long the word is.
    if (v > 0xFFFFFFFFull) return 0;
  }
  if (base == 10) {
    // The negative side reaches one further: -2147483648 is kept while 2147483648 reads as 0. The
    // negation is done in 64 bits because that lowest value has no positive 32-bit counterpart.
    if (negative ? v > 0x80000000ull : v > 0x7FFFFFFFull) return 0;
    return negative ? static_cast<int32_t>(-static_cast<int64_t>(v)) : static_cast<int32_t>(v);
  }
  // Hexadecimal words fill all 32 bits and are taken as a bit pattern, so $FFFFFFFF gives -1 where
  // the same number in decimal would give 0.
  int32_t r = static_cast<int32_t>(static_cast<uint32_t>(v));
  return negative ? -r : r;
}

// The lines are views into `text`, which must outlive them. Blank lines are kept, since the header
// is read by line number; a final newline adds no extra line. Dropping the carriage return lets
// the markers, compared as whole lines, match in files with either line ending.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

constexpr std::pair<std::string_view, ConfigRole> kConfigRoles[] = {
    {"CRYSTAL", ConfigRole::Crystal},
    {"HIGH_SPEED", ConfigRole::High_Speed},
    {"INTERNAL", ConfigRole::Internal},
    {"WATCHDOG_ON", ConfigRole::Watchdog_On},
    {"WATCHDOG_OFF", ConfigRole::Watchdog_Off},
    {"POWER_UP_TIMER", ConfigRole::Power_Up_Timer},
    {"LVP_OFF", ConfigRole::Lvp_Off},
    {"XINST_OFF", ConfigRole::Xinst_Off},
    {"CODE_PROTECT_OFF", ConfigRole::Code_Protect_Off},
};

bool is_config_name(const std::string& word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  });
}

// "CRYSTAL $2007 FOSC XT _FOSC_XT". The names keep their letter case (the
// 16-bit CONFIG directive takes them as written); a line with an unknown
// role or a malformed word is skipped, so it can never reach the library
// file.
std::optional<ConfigFuse> read_config_fuse(std::string_view line) {
  std::istringstream in{std::string(line)};
  std::string role, word;
  ConfigFuse f;
  // The first four words are required. The symbol after them is optional: when it is absent the
  // read fails quietly and f.symbol stays empty.
  if (!(in >> role >> word >> f.directive >> f.option)) return std::nullopt;
  in >> f.symbol;
  const auto* known = std::find_if(std::begin(kConfigRoles), std::end(kConfigRoles),
                                   [&](const auto& r) { return r.first == role; });
  if (known == std::end(kConfigRoles)) return std::nullopt;
  f.role = known->second;
  if (word.size() < 2 || word[0] != '$') return std::nullopt;
  // $2007 becomes 8199. A word with a bad digit converts to 0, so the test for a positive address
  // refuses it along with a real zero.
  int32_t address = convert_value(word);
  if (address <= 0) return std::nullopt;
  f.word = uint32_t(address);
  for (const std::string* name : {&f.directive, &f.option})
    if (!is_config_name(*name)) return std::nullopt;
  if (!f.symbol.empty() && !is_config_name(f.symbol)) return std::nullopt;
  return f;
}

// "WATCHDOG_BITS $2007 $04 $00": word, mask and the value with it off.
std::optional<DeviceDescription::WatchdogBits> read_watchdog_bits(std::string_view line) {
  std::istringstream in{std::string(line)};
  std::string key, word, mask, off;
  if (!(in >> key >> word >> mask >> off) || key != "WATCHDOG_BITS") return std::nullopt;
  const int32_t values[] = {convert_value(word), convert_value(mask), convert_value(off)};
  for (int32_t v : values)
    if (v < 0) return std::nullopt;
  // The mask must have a bit set, and the off value may use only bits of the mask: $04 with $00
  // passes, $04 with $08 is refused because 8 & ~4 is 8. A mask that does not convert reads as 0
  // and is refused here too.
  if (values[1] == 0 || (values[2] & ~values[1]) != 0) return std::nullopt;
  return DeviceDescription::WatchdogBits{uint32_t(values[0]), uint32_t(values[1]), uint32_t(values[2])};
}

// "ALIAS IOFSCS IOSCFS": another name of a setting, then the setting's own.
std::optional<std::pair<std::string, std::string>> read_config_alias(std::string_view line) {
  std::istringstream in{Upper_Trimmed(line)};
  std::string key, alias, setting;
  if (!(in >> key >> alias >> setting) || key != "ALIAS") return std::nullopt;
  if (!is_config_name(alias) || !is_config_name(setting)) return std::nullopt;
  return std::pair{alias, setting};
}

}  // namespace

InfoLine Read_Info_Line(std::string_view line) {
  std::string text = Upper_Trimmed(line);
  LineScanner sc{text};
  InfoLine out;
  out.key = sc.read_word();
  sc.peek_nonblank();
  // One character after the key is dropped whatever it is, so the value has to stand behind a
  // separator: "RAM_TO = $7F" gives the key RAM_TO and the value 127.
  if (sc.pos < text.size()) ++sc.pos;  // the separator
  out.value = convert_value(sc.read_word());
  // Applies to every value read through here, positional or named, in decimal or as $FFFF.
  if (out.value == 65535) out.value = -1;
  return out;
}

// ADIN's converter layout (ADC_...) and ALL_DIGITAL's registers
// (DIGITAL_<register>, ANALOGUE_<register>, in pairs, and SHARE_BIT_<register>
// after a pair whose register shares its address).
static void read_analogue_fact(const InfoLine& l, DeviceDescription& d) {
  static const std::pair<std::string_view, int32_t AdcLayout::*> kAdc[] = {
      {"ADC_CONTROL_ADDRESS", &AdcLayout::control_address},
      {"ADC_CHANNEL_BIT", &AdcLayout::channel_bit},
      {"ADC_CHANNEL_WIDTH", &AdcLayout::channel_width},
      {"ADC_GO_BIT", &AdcLayout::go_bit},
      {"ADC_CONTROL_KEEP", &AdcLayout::control_keep},
      {"ADC_CLOCK_ADDRESS", &AdcLayout::clock_address},
      {"ADC_CLOCK_BIT", &AdcLayout::clock_bit},
      {"ADC_CLOCK_WIDTH", &AdcLayout::clock_width},
      {"ADC_CLOCK_KEEP", &AdcLayout::clock_keep},
  };
  for (const auto& [key, field] : kAdc)
    if (l.key == key) d.Adc.*field = l.value;
  const std::string_view key = l.key;
  // A DIGITAL_ line opens an entry; the other two prefixes only complete the newest entry, and
  // only when the register name after the prefix is the same. A line out of order is dropped. The
  // numbers 8, 9 and 10 are the lengths of the prefixes.
  if (key.starts_with("DIGITAL_"))
    d.Analogue_Switches.push_back({std::string(key.substr(8)), l.value, 0});
  if (key.starts_with("ANALOGUE_") && !d.Analogue_Switches.empty() &&
      d.Analogue_Switches.back().reg == key.substr(9))
    d.Analogue_Switches.back().analogue = l.value;
  if (key.starts_with("SHARE_BIT_") && !d.Analogue_Switches.empty() &&
      d.Analogue_Switches.back().reg == key.substr(10))
    d.Analogue_Switches.back().share_bit = l.value;
}

bool Parse_Device_Description(std::string_view text, DeviceDescription& out, std::string& error) {
  // Cleared first and filled only by the move at the end, so a failure never leaves a half-read
  // description behind.
  out = DeviceDescription{};
  std::vector<std::string_view> lines = split_lines(text);
  // The line count the current stage requires. too_short reads it by reference, and `value` does
  // not check its index, so each stage must raise it and test it before reading further lines.
  size_t needed = 3;
  auto value = [&](size_t i) { return Read_Info_Line(lines[i]).value; };
  auto too_short = [&] {
    error = "the file ends after " + std::to_string(lines.size()) + " lines; its header needs " +
            std::to_string(needed);
    return false;
  };
  if (lines.size() < needed) return too_short();
  DeviceDescription d;
  d.Device_Core = value(0);
  d.Ram_Capacity = value(1);
  d.Program_Memory_Size = value(2);
  // The CORE key names the layout of the rest: a core of the access bank
  // gives its bank count, the pairs and the access bank's bounds; the others
  // four bank pairs at fixed lines.
  if (!Is_Known_Core(d.Device_Core)) {
    error = "the first line names the core " + std::to_string(d.Device_Core) +
            "; only 12, 14 and 18 are known";
    return false;
  }
  if (Core_Target_Of(d.Device_Core).access_bank) {
    needed = 8;
    if (lines.size() < needed) return too_short();
    d.Device_Port_Count = value(3);
    d.Onboard_Adc = value(4);
    d.Adc_Resolution = value(5);
    d.Eeprom_Size = value(6);
    d.Ram_Banks = value(7);
    // Must come before the conversion to size_t below, where a negative count would turn into a
    // huge one.
    if (d.Ram_Banks < 0) {
      error = "the bank count " + std::to_string(d.Ram_Banks) + " is negative";
      return false;
    }
    // Bank pairs, then eight facts and two spare lines.
    needed = 8 + 2 * size_t(d.Ram_Banks) + 10;
    if (lines.size() < needed) return too_short();
    size_t at = 8;
    for (int32_t k = 0; k < d.Ram_Banks; ++k, at += 2) {
      // Only the first 16 pairs are stored, but `at` still moves past the others, so the facts
      // behind them are found at the right lines. Last_Bank_End keeps the end of the last pair
      // stored.
      if (k >= 16) continue;
      d.Bank_Start[k] = value(at);
      d.Bank_End[k] = value(at + 1);
      d.Last_Bank_End = d.Bank_End[k];
    }
    // `at` is now 8 plus twice the bank count: with 16 banks the eight facts are at indexes 40 to
    // 47, and the 50 lines required include the two spare ones.
    d.Access_Ram_Start = value(at);
    d.Access_Ram_End = value(at + 1);
    d.Lfsr_Needed = value(at + 2) != 0 ? 1 : 0;
    d.Onboard_Uart = value(at + 3);
    d.Onboard_Usb = value(at + 4);
    d.Flash_Capable = value(at + 5);
    d.Mssp_Type = value(at + 6);
    d.Eeprom_Address = value(at + 7);
    d.Code_Page_Count = 2;
    d.Actual_Banks = 2;
  } else {
    needed = 25;
    if (lines.size() < needed) return too_short();
    d.Code_Page_Count = value(3);
    d.Actual_Banks = value(4);
    d.Device_Port_Count = value(5);
    d.Onboard_Adc = value(6);
    d.Adc_Resolution = value(7);
    d.Eeprom_Size = value(8);
    // The four pairs take indexes 9 to 16, start before end, which is why the bank count follows
    // at 17.
    for (int k = 0; k < 4; ++k) {
      d.Bank_Start[k] = value(9 + 2 * k);
      d.Bank_End[k] = value(10 + 2 * k);
    }
    d.Ram_Banks = value(17);
    d.Onboard_Uart = value(18);
    d.Onboard_Usb = value(19);
    d.Flash_Capable = value(20);
    d.Mssp_Type = value(21);
    d.Eeprom_Address = value(22);
    d.Has_Internal_Osc = value(23);
  }

  size_t marker = lines.size();
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == Hardware_Registers_Marker) {
      marker = i;
      break;
    }
  if (marker == lines.size()) {
    error = "the line \"" + std::string(Hardware_Registers_Marker) + "\" is missing";
    return false;
  }
  // Facts read by name between the positional ones and the registers.
  int32_t id_size = 0, config_size = 0;
  // Starts again at the first line, so the keys of the positional lines are compared too. For a
  // single fact that is repeated the last line wins; list facts add an entry each time.
  for (size_t k = 0; k < marker; ++k) {
    const InfoLine l = Read_Info_Line(lines[k]);
    if (l.key == "MSSP_SCL_PIN") d.Mssp_Scl_Pin = l.value;
    if (l.key == "MSSP_SDA_PIN") d.Mssp_Sda_Pin = l.value;
    if (l.key == "CCP1_PIN") d.Ccp1_Pin = l.value;
    if (l.key == "CCP2_PIN") d.Ccp2_Pin = l.value;
    if (l.key == "RESET_FLAGS_ADDRESS") d.Reset_Flags.push_back({uint32_t(l.value), 0});
    if (l.key == "RESET_FLAGS_BITS" && !d.Reset_Flags.empty()) d.Reset_Flags.back().bits = uint32_t(l.value);
    if (l.key == "ID_START") d.Id_Start = l.value;
    if (l.key == "ID_SIZE") id_size = l.value;
    if (l.key == "CONFIG_START") d.Config_Start = l.value;
    if (l.key == "CONFIG_SIZE") config_size = l.value;
    // Ranges: a FROM line opens one, the lines after it complete it.
    const uint32_t v = uint32_t(l.value);
    // A new range ends where it starts, so without its TO line it covers one address. RAM_FROM =
    // $20 followed by RAM_TO = $7F gives 32 to 127. A TO or OF line with no range open is ignored.
    if (l.key == "RAM_FROM") d.Ram_Ranges.push_back({v, v});
    if (l.key == "MIRROR_FROM") d.Mirror_Ranges.push_back({v, v});
    if (l.key == "REGISTERS_FROM") d.Register_Ranges.push_back({v, v});
    if (l.key == "RAM_TO" && !d.Ram_Ranges.empty()) d.Ram_Ranges.back().to = v;
    if (l.key == "MIRROR_TO" && !d.Mirror_Ranges.empty()) d.Mirror_Ranges.back().to = v;
    if (l.key == "MIRROR_OF" && !d.Mirror_Ranges.empty()) d.Mirror_Ranges.back().of = v;
    if (l.key == "REGISTERS_TO" && !d.Register_Ranges.empty()) d.Register_Ranges.back().to = v;
    auto& shown = d.Register_Mirror_Ranges;
    if (l.key == "REGISTER_MIRROR_FROM") shown.push_back({v, v});
    if (l.key == "REGISTER_MIRROR_TO" && !shown.empty()) shown.back().to = v;
    if (l.key == "REGISTER_MIRROR_OF" && !shown.empty()) shown.back().of = v;
    const std::string_view pins = "_PINS";
    if (l.key.size() > pins.size() && l.key.ends_with(pins))
      d.Port_Pins.emplace_back(l.key.substr(0, l.key.size() - pins.size()), l.value);
    read_analogue_fact(l, d);
  }
  // Worked out after the loop so that start and size may come in either order. The end is
  // inclusive: a start of $2000 and a size of 4 end at $2003. Without a positive size the end
  // keeps its default.
  if (id_size > 0) d.Id_End = d.Id_Start + id_size - 1;
  if (config_size > 0) d.Config_End = d.Config_Start + config_size - 1;
  size_t i = marker + 1;
  // The three loops share i, and each ++i steps over the marker that stopped the loop before. If a
  // marker is missing, its loop runs to the end of the file and the later sections stay empty.
  for (; i < lines.size() && lines[i] != Assembler_Names_Marker; ++i) {
    InfoLine l = Read_Info_Line(lines[i]);
    if (l.key.empty()) continue;  // a blank line would make a nameless record
    d.Hardware_Registers.push_back({l.key, l.value});
  }
  for (++i; i < lines.size() && lines[i] != Default_Config_Marker; ++i) {
    std::string name = Upper_Trimmed(lines[i]);
    if (!name.empty()) d.Assembler_Names.push_back(std::move(name));
  }
  for (++i; i < lines.size(); ++i) {
    // Each line is offered to all three readers; their first words differ, so at most one accepts
    // it. Lines that none accepts are skipped without an error, and the last valid watchdog line
    // wins.
    if (auto fuse = read_config_fuse(lines[i])) d.Default_Config.push_back(std::move(*fuse));
    if (auto alias = read_config_alias(lines[i])) d.Config_Aliases.push_back(std::move(*alias));
    if (auto bits = read_watchdog_bits(lines[i])) d.Watchdog_Bits = *bits;
  }
  std::sort(d.Assembler_Names.begin(), d.Assembler_Names.end());
  out = std::move(d);
  return true;
}

DeviceLoadResult Load_Device_Description(const fs::path& inc_folder, std::string_view device_name) {
  DeviceLoadResult r;
  if (!Is_Valid_Device_Name(device_name)) {
    r.status = DeviceLoadStatus::Bad_Name;
    r.message = "'" + std::string(device_name.substr(0, 40)) +
                "' is not a device name (letters and digits, at most " +
                std::to_string(Max_Device_Name_Length) + ")";
    return r;
  }
  std::string file_name = Device_Description_File_Name(device_name);
  fs::path folder = inc_folder;
  // A path with a trailing slash has no file name. Its parent is the same folder without the
  // slash, which lets the search below split it into the holding folder and the folder's own name.
  if (!folder.has_filename()) folder = folder.parent_path();  // "INC/"
  r.file = folder / file_name;
  // The folder's own name may differ in case too, so it is matched as well.
  std::string found =
      Find_File_Nocase(folder.parent_path().string(), folder.filename().string() + "/" + file_name);
  std::error_code ec;
  if (found.empty() || !fs::is_regular_file(found, ec)) {
    // No message is set here; r.file still names the path that was looked for.
    r.status = DeviceLoadStatus::Not_Found;
    return r;
  }
  r.file = found;
  uintmax_t size = fs::file_size(r.file, ec);
  if (ec || size > Max_Description_Bytes) {
    r.status = DeviceLoadStatus::Damaged;
    r.message = ec ? "cannot read " + r.file.string() : r.file.string() + " is too large";
    return r;
  }
  // If the time cannot be read, ec stays set to the end: the cache is neither asked nor filled,
  // but the file is still parsed. Size and time are taken before the contents, so a file rewritten
  // meanwhile fails to match on a later load and is read again.
  const fs::file_time_type written = fs::last_write_time(r.file, ec);
  if (!ec && cached_description(found, size, written, r.description)) {
    r.status = DeviceLoadStatus::Ok;
    return r;
  }
  std::ifstream in(r.file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) {
    r.status = DeviceLoadStatus::Damaged;
    r.message = "cannot read " + r.file.string();
    return r;
  }
  std::string error;
  if (!Parse_Device_Description(text.str(), r.description, error)) {
    r.status = DeviceLoadStatus::Damaged;
    r.message = r.file.string() + ": " + error;
    return r;
  }
  // Only a description that parsed is kept, so a damaged file is read afresh on each load.
  if (!ec) keep_description(found, size, written, r.description);
  r.status = DeviceLoadStatus::Ok;
  return r;
}

}  // namespace kestra

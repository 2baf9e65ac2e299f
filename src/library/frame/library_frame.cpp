/*
 * Writes the parts of the assembler library that do not depend on one core's instruction writer:
 * the output file itself, the default configuration, the header's listings and equates, and a few
 * start-up instructions. Text goes through a LibraryFile, which sends it either to disk or to
 * lines kept in the compile context. The writing functions take their data from that context, and
 * failures end up in its ErrorMemo and Error_Count. The default configuration has two outlets, the
 * library or the program text, and one shared test chooses between them.
 */
#include "library/frame/library_frame.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "library/frame/routine_selection.h"
#include "emit/bank_select.h"
#include "emit/line_writer.h"
#include "emit/reset_flags.h"
#include "state/context.h"
#include "state/request_flags.h"
#include "target/core_target.h"
#include "front_end/operand_lookup.h"
#include "state/compile_state.h"
#include "state/library_inputs.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/settings.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "state/ui_state.h"
#include "platform/paths.h"

namespace kestra {

namespace {

// Pads with zeros to at least `digits` upper-case digits but never cuts: 0x1F with 4 gives "001F",
// 0x12345 with 4 gives "12345". A 32-bit value needs 8 digits at most, well inside the buffer for
// the widths used here.
std::string hex(uint32_t value, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X", digits, value);
  return buf;
}

// The debugger's type for a record, or empty when it has none.
std::string type_suffix(const Var_Record& r) {
  switch (r.Var_Type) {
    case kind::BYTE: return ",DT_BYTE,1";
    case kind::WORD: return ",DT_WORD,2";
    case kind::DWORD: return ",DT_DWORD,4";
    case kind::FLOAT: return ",DT_IEEE_FLOAT,4";
    // The last field is the size in bytes, in hex for arrays: 16 bytes give "10". A word array is
    // described as bytes too, so its element count is doubled first, and 16 words give "20".
    case kind::BYTE_ARRAY: return ",DT_BYTE," + hex(r.Var_Size, 2);
    case kind::WORD_ARRAY: return ",DT_BYTE," + hex(2u * r.Var_Size, 2);
    default: return "";
  }
}

// Shared by the variable listing and the equates, so a kind added here appears in both.
// CONSTANT_NO_LIST is left out on purpose of the test: the equates add it themselves, and the
// listing's system part must not show a constant as an address.
bool is_system_kind(int k) {
  return k == var_kind::SYSTEM || k == var_kind::NO_LIST || k == var_kind::CONTEXT_SAVE ||
         k == var_kind::USB_BLOCK;
}

}  // namespace

bool LibraryFile::open(CompileContext& ctx) {
  const std::string& name = ctx.files.Library_File_Name;
  if (ctx.switches.In_Memory) {
    // From here on this pointer selects the in-memory path in line() and close(), and no file is
    // touched. The context has to outlive this object, because the destructor's close() still
    // stores the lines in it.
    kept_in_ = &ctx;
    return true;
  }
  // Binary mode, because line() writes "\r\n" itself; a text stream on Windows would turn that
  // into "\r\r\n".
  out_.open(name, std::ios::binary | std::ios::trunc);
  Core = ctx.dev.Device_Core;
  ctx_ = &ctx;
  if (out_) return true;
  ctx.ui->message_box("Unable to Create " + name + "\r\nMake sure it's not Write Protected");
  ctx.buf.ErrorMemo.push_back("Unable to Create Library file " + name);
  ctx.drv.Error_Count++;
  return false;
}

void LibraryFile::close() {
  if (kept_in_) {
    // The whole text is handed over in one move, replacing what was kept under the same name.
    // Resetting kept_in_ afterwards makes a second close(), such as the destructor's after an
    // explicit call, do nothing.
    kept_in_->buf.Kept_Output[kept_in_->files.Library_File_Name] = std::move(lines_);
    lines_.clear();
    kept_in_ = nullptr;
  } else if (out_.is_open()) {
    // A full disk shows at the last flush: the close is checked too.
    out_.close();
    // The stream's fail state is sticky, so this one test also catches a write that failed many
    // lines earlier. After a failed open the stream is not open, so this branch is not reached and
    // the failure is not reported twice.
    if (out_.fail() && ctx_) {
      const std::string& name = ctx_->files.Library_File_Name;
      ctx_->ui->message_box("Unable to Write " + name +
                            "\r\nMake sure the disk is not full");
      ctx_->buf.ErrorMemo.push_back("Unable to Write Library file " + name);
      ctx_->drv.Error_Count++;
    }
  }
}

std::string Support_File_Path(const CompileContext& ctx, const std::string& name) {
  // Without an INC folder the answer is the same empty string as for a file that was not found, so
  // callers need only one test.
  if (ctx.files.Inc_Folder.empty()) return "";
  return Find_File_Nocase(ctx.files.Inc_Folder, name);
}

std::string Device_Definition_Include(const CompileContext& ctx) {
  // Same name as the description file ("P16F84", "RF509AF"), other extension.
  std::string base = Device_Description_File_Name(ctx.dev.Device_Name);
  base = base.substr(0, base.rfind('.'));
  const std::string kxd = Support_File_Path(ctx, base + ".kxd");
  if (!kxd.empty()) return Include_Line(kxd);
  std::string lower;
  // The fallback header name is lower case, which matters where file names are case-sensitive:
  // "P16F84" becomes <p16f84.inc>. The cast is needed because tolower is undefined for a negative
  // char.
  for (char c : base) lower += char(std::tolower(static_cast<unsigned char>(c)));
  return "\t#include <" + lower + ".inc>";
}

namespace {

// "\tifndef <symbol>", the lines, "\tendif": the lines count where the
// program's kept lines do not define the symbol.
void add_guarded(std::vector<std::string>& out, bool guarded, const std::string& symbol,
                 const std::vector<std::string>& lines) {
  // Returning early avoids an empty ifndef/endif pair when there is nothing to guard.
  if (lines.empty()) return;
  if (guarded) out.push_back("\tifndef " + symbol);
  out.insert(out.end(), lines.begin(), lines.end());
  if (guarded) out.push_back("\tendif");
}

}  // namespace

std::vector<std::string> Default_Configuration_Lines(const DeviceDescription& dev,
                                                     uint32_t xtal_mhz, bool watchdog,
                                                     const ProgramConfiguration& program) {
  // The internal oscillator, where the device has one at 4 MHz, stands in
  // for a 4 MHz crystal.
  const bool internal = xtal_mhz == 4 && std::ranges::any_of(dev.Default_Config, [](const ConfigFuse& f) {
                          return f.role == ConfigRole::Internal;
                        });
  if (program.default_watchdog_off) watchdog = false;
  // Exactly one of the three oscillator roles applies at a given crystal. At 20 MHz it is
  // High_Speed; at 4 MHz it is Internal if the device lists such a fuse, otherwise Crystal.
  // Likewise exactly one watchdog role applies, and roles not named here are taken
  // unconditionally.
  auto applies = [&](ConfigRole role) {
    switch (role) {
      case ConfigRole::Crystal: return xtal_mhz <= 4 && !internal;
      case ConfigRole::Internal: return internal;
      case ConfigRole::High_Speed: return xtal_mhz > 4;
      case ConfigRole::Watchdog_On: return watchdog;
      case ConfigRole::Watchdog_Off: return !watchdog;
      default: return true;
    }
  };
  const ConfigurationGiven& always = program.always;
  const ConfigurationGiven& branched = program.branched;
  // Named settings: one line each, guarded where a branch's line names it.
  auto named_lines = [&] {
    std::vector<std::string> out;
    for (const ConfigFuse& f : dev.Default_Config)
      if (applies(f.role) && !always.gives_setting(f.directive))
        add_guarded(out, branched.gives_setting(f.directive), Program_Configuration_Symbol(f.directive),
                    {"\tCONFIG " + f.directive + " = " + f.option});
    return out;
  };
  // One __CONFIG per word, in the order the words first appear; none for a
  // word the program gives.
  auto word_lines = [&] {
    std::vector<std::string> out;
    if (always.any_word) return out;
    std::vector<std::pair<uint32_t, std::string>> words;
    for (const ConfigFuse& f : dev.Default_Config) {
      // A fuse without a symbol has no __CONFIG spelling, so it can only appear in the named form.
      if (!applies(f.role) || f.symbol.empty() || always.gives_word(f.word)) continue;
      // A linear search over a vector keeps the words in the order of Default_Config, which a
      // sorted map would not. Two fuses of word 0x2007 with symbols A and B end up as one line,
      // "__CONFIG 0x2007, A & B".
      auto it = std::find_if(words.begin(), words.end(),
                             [&](const auto& w) { return w.first == f.word; });
      if (it == words.end())
        words.emplace_back(f.word, f.symbol);
      else
        it->second += " & " + f.symbol;
    }
    for (const auto& [word, names] : words)
      add_guarded(out, branched.gives_word(word), Program_Configuration_Symbol(word),
                  {"\t__CONFIG 0x" + hex(word, 4) + ", " + names});
    return out;
  };
  // The assembler takes no __CONFIG beside CONFIG lines: named settings
  // where the core writes them so or the program's own lines outside a
  // branch do, and nothing beside a word such lines give. Else the form of
  // the lines a branch gives, where the assembler keeps one.
  std::vector<std::string> lines;
  // Three outcomes. The named form is used alone when the core or an unconditional CONFIG line
  // calls for it, and dropped entirely if an unconditional __CONFIG exists. The word form is used
  // alone when no branch holds a CONFIG line, or when an unconditional __CONFIG already rules the
  // named form out. Otherwise both forms are written and the assembler picks one, since only it
  // knows which branch was taken.
  if (Core_Target_Of(dev.Device_Core).named_config_settings || !always.settings.empty()) {
    if (!always.gives_words())
      add_guarded(lines, branched.gives_words(), Program_Configuration_Symbol("WORDS"), named_lines());
  } else if (branched.settings.empty() || always.gives_words()) {
    lines = word_lines();
  } else {
    lines.push_back("\tifdef " + Program_Configuration_Symbol("SETTINGS"));
    for (const std::string& line : named_lines()) lines.push_back(line);
    lines.push_back("\telse");
    for (const std::string& line : word_lines()) lines.push_back(line);
    lines.push_back("\tendif");
  }
  return lines;
}

namespace {

// The default goes into the program text, after its own lines, where a
// line of them lies in a conditional branch, and before an END of the
// program's own, which would leave it out after the program.
bool default_in_program_text(const CompileContext& ctx) {
  return !ctx.lib.Program_Config.branched.empty() || !ctx.lib.Program_Ends.empty();
}

}  // namespace

void Write_Default_Configuration(CompileContext& ctx, LibraryFile& lib) {
  // Emit_Default_Configuration_After_Program tests the same two conditions, with the second one
  // reversed, for its final block. Keep them in step, or the default is written in both places or
  // in neither.
  if (ctx.lib.Config_Used || default_in_program_text(ctx)) return;
  for (const std::string& line : Default_Configuration_Lines(
           ctx.dev, ctx.dev.Xtal_Mhz, Default_Watchdog(ctx), ctx.lib.Program_Config))
    lib.line(line);
}

void Emit_Default_Configuration_After_Program(CompileContext& ctx) {
  // Before each END: what the lines before it gave, all the assembler has
  // read when it stops there.
  auto& lines = ctx.buf.asmlist;
  auto& ids = ctx.buf.asm_ids;
  // The ids run parallel to the lines only when both lists have the same length. This is decided
  // once, before any edit, and each erase and insert below is then mirrored to keep them aligned.
  const bool numbered = ids.size() == lines.size();
  size_t end = 0;
  for (size_t at = 0; at < lines.size();) {
    if (lines[at] != kDefaultConfigurationBeforeEnd) {
      ++at;
      continue;
    }
    // The marker line goes even when a CONFIG statement makes the default unnecessary, so it does
    // not reach the assembler. After the erase `at` already names the following line, which is why
    // the loop does not step forward here.
    lines.erase(lines.begin() + std::ptrdiff_t(at));
    if (numbered) ids.erase(ids.begin() + std::ptrdiff_t(at));
    if (ctx.lib.Config_Used || end >= ctx.lib.Program_Ends.size()) continue;
    // Markers and Program_Ends entries are matched by order: the first marker takes the first
    // entry, and so on. Each entry carries the configuration and watchdog state as they stood at
    // that END.
    const ConfigurationAtEnd& e = ctx.lib.Program_Ends[end++];
    const auto text = Default_Configuration_Lines(ctx.dev, ctx.dev.Xtal_Mhz, e.watchdog, e.given);
    lines.insert(lines.begin() + std::ptrdiff_t(at), text.begin(), text.end());
    if (numbered) ids.insert(ids.begin() + std::ptrdiff_t(at), text.size(), 0);
    // Skips the lines just inserted. With the marker at 5 and two lines of text, these land at 5
    // and 6 and the scan resumes at 7, on the line that followed the marker.
    at += text.size();
  }
  if (ctx.lib.Config_Used || !default_in_program_text(ctx)) return;
  for (const std::string& line : Default_Configuration_Lines(
           ctx.dev, ctx.dev.Xtal_Mhz, Default_Watchdog(ctx), ctx.lib.Program_Config))
    Emit_Asm_Line(ctx, line);
}

// Returns 0 on success as well as on a failed open, because line() does not count words and
// nothing else here does. The error count tells the two apart.
uint32_t Write_Minimal_Library(CompileContext& ctx) {
  LibraryFile lib;
  if (!lib.open(ctx)) return 0;
  lib.line("\tLIST P=" + ctx.dev.Device_Name + ", R=DEC");
  lib.line(Device_Definition_Include(ctx));
  Write_Default_Configuration(ctx, lib);
  lib.line("\torg 0");
  return lib.Library_Word_Count;
}

std::string Include_Line(const std::string& path) {
  // gpasm ends a quoted name at any double quote; <> holds one.
  if (path.find('"') != std::string::npos) return "\t#include <" + path + ">";
  return "\t#include \"" + path + "\"";
}

bool Include_Support_File(CompileContext& ctx, LibraryFile& lib, const std::string& name) {
  const std::string path = Support_File_Path(ctx, name);
  if (path.empty()) {
    Report_Missing_Support_File(ctx, name);
    return false;
  }
  lib.line(Include_Line(path));
  return true;
}

void Report_Missing_Support_File(CompileContext& ctx, const std::string& name) {
  ctx.buf.ErrorMemo.push_back("Cannot find " + name + " file. Make sure it's in the INC folder");
  ctx.drv.Error_Count++;
}

void Write_Debugger_File_Block(CompileContext& ctx, LibraryFile& lib) {
  lib.line(";{");
  lib.line(";FILE F1 = " + ctx.files.Source_File_Name);
  const auto& list = ctx.sources.Source_File_List;
  // The list is indexed from 0 and F1 is the main source, so entry 0 is skipped and F2 is list[1].
  // The second bound keeps the index inside the list if the count is larger than its size.
  for (uint32_t n = 2; n <= ctx.sources.Source_File_Count && n - 1 < list.size(); ++n)
    lib.line(";FILE F" + std::to_string(n) + " = " + list[n - 1]);
  lib.line(";}");
}

void Write_Variable_Listing(CompileContext& ctx, LibraryFile& lib) {
  lib.line(";[Variable Listing]");
  auto listing_line = [&](const Var_Record& r, const std::string& suffix) {
    lib.line(";" + r.Var_Name + "," + hex(Variable_Address(ctx, r.Var_Target), 4) + suffix);
  };
  // Copies: Variable_Address may declare nothing here (pass 4), but the
  // table must not be walked by reference while lookups run.
  const std::vector<Var_Record> records = ctx.sym.Var_Records;
  if (ctx.settings.Show_System_Variables != 0) {
    for (const auto& r : records) {
      if (!is_system_kind(r.Var_Kind)) continue;
      // Among system variables only the four scalar types are listed; bits and arrays are passed
      // over.
      if (r.Var_Type != kind::BYTE && r.Var_Type != kind::WORD && r.Var_Type != kind::DWORD &&
          r.Var_Type != kind::FLOAT)
        continue;
      listing_line(r, type_suffix(r));
    }
  }
  for (const auto& r : records) {
    if (r.Var_Listed != 1) continue;
    if (r.Var_Type == kind::BIT) {
      // For a bit, Var_Size holds the bit number rather than a size: bit 3 at address 0x20 is
      // listed as "0020.3".
      lib.line(";" + r.Var_Name + "," + hex(Variable_Address(ctx, r.Var_Target), 4) + "." +
               std::to_string(r.Var_Size) + ",DT_BIT");
      continue;
    }
    const std::string suffix = type_suffix(r);
    if (!suffix.empty()) listing_line(r, suffix);
  }
  lib.line(";[End Listing]");
}

void Write_System_Variable_Equates(CompileContext& ctx, LibraryFile& lib) {
  for (const auto& r : ctx.sym.Var_Records)
    if (is_system_kind(r.Var_Kind) || r.Var_Kind == var_kind::CONSTANT_NO_LIST)
      lib.line(r.Var_Name + " = " + std::to_string(r.Var_Address));
}

void Write_Header_Opening(CompileContext& ctx, LibraryFile& lib, bool relist) {
  lib.line("LIST");
  Write_Debugger_File_Block(ctx, lib);
  Write_Variable_Listing(ctx, lib);
  if (relist) {
    lib.line("NOLIST");
    lib.line("");
    lib.line("LIST");
  }
  if (ctx.lib.Config_Used) lib.line(" #define " + std::string(kConfigRequest) + " 1");
  if (ctx.settings.Watchdog_Enabled != 0) lib.line(" #define " + std::string(kWatchdogRequest) + " 1");
}

namespace {

// What the frame defines beside the device's equates and the banks'.
constexpr std::string_view kHserialParity = "HSERIAL_PARITY", kHserialSpbrg = "HSERIAL_SPBRG",
                           kHserialTxsta = "HSERIAL_TXSTA", kHserialRcsta = "HSERIAL_RCSTA",
                           kHserialBaud = "HSERIAL_BAUD";
// Frame_Defines answers from this list and the device table, so a new name written by the frame
// has to be entered here too. Entries are upper-cased when compared, because not all are spelt in
// capitals.
constexpr std::string_view kFrameNames[] = {kConfigRequest, kWatchdogRequest, kRamBank,      kLcdCsInverted,
                                            kGpioDirection, kHserialParity,   kHserialSpbrg, kHserialTxsta,
                                            kHserialRcsta,  kHserialBaud};

struct Device_Equate {
  std::string_view name;
  int64_t (*value)(const DeviceState& dev);
};
// The order of rows has no effect, since Write_Device_Equates follows the order of the names it is
// given. Names must be in capitals here, as Frame_Defines compares them unchanged.
constexpr Device_Equate kDeviceEquates[] = {
    {"XTAL", [](const DeviceState& d) -> int64_t { return d.Xtal_Mhz; }},
    {"_CORE", [](const DeviceState& d) -> int64_t { return d.Device_Core; }},
    {"_MAXMEM", [](const DeviceState& d) -> int64_t { return d.Program_Memory_Size; }},
    {"_ADC", [](const DeviceState& d) -> int64_t { return d.Onboard_Adc; }},
    {"_ADC_RES", [](const DeviceState& d) -> int64_t { return d.Adc_Resolution; }},
    {"_EEPROM", [](const DeviceState& d) -> int64_t { return d.Eeprom_Size; }},
    {"_PAGES", [](const DeviceState& d) -> int64_t { return d.Code_Page_Count; }},
    {"_BANKS", [](const DeviceState& d) -> int64_t { return d.Actual_Banks; }},
    {"RAM_BANKS", [](const DeviceState& d) -> int64_t { return d.Ram_Banks; }},
    {"_USART", [](const DeviceState& d) -> int64_t { return d.Onboard_Uart; }},
    {"_USB", [](const DeviceState& d) -> int64_t { return d.Onboard_Usb; }},
    {"_FLASH", [](const DeviceState& d) -> int64_t { return d.Flash_Capable; }},
};

}  // namespace

void Write_Device_Equates(const CompileContext& ctx, LibraryFile& lib, std::string_view names) {
  // A name that is not in the table produces no line and no error.
  For_Each_Name(names, [&](std::string_view name) {
    for (const auto& e : kDeviceEquates)
      if (e.name == name) lib.line(std::string(name) + " = " + std::to_string(e.value(ctx.dev)));
  });
}

void Write_Bank_Equates(const CompileContext& ctx, LibraryFile& lib) {
  const auto& dev = ctx.dev;
  for (int k = 0; k <= 3; ++k) {
    // A start of 0 marks banks 1 to 3 as absent, but is a valid start for bank 0, which is
    // therefore written regardless.
    if (k > 0 && dev.Bank_Start[k] == 0) continue;
    lib.line(Bank_Equate(std::to_string(k), false) + " = " + std::to_string(dev.Bank_Start[k]));
    lib.line(Bank_Equate(std::to_string(k), true) + " = " + std::to_string(dev.Bank_End[k]));
  }
  lib.line(std::string(kRamBank) + " = 0");
}

std::string Bank_Equate(std::string_view bank, bool end) {
  return "BANK" + std::string(bank) + (end ? "_END" : "_START");
}

bool Frame_Defines(std::string_view name) {
  if (std::ranges::any_of(kDeviceEquates, [&](const Device_Equate& e) { return e.name == name; }) ||
      std::ranges::any_of(kFrameNames, [&](std::string_view n) { return Upper_Trimmed(n) == name; }))
    return true;
  // BANK<n>_START, BANKA_END ...
  for (const bool end : {false, true}) {
    // Taking the tail from Bank_Equate keeps this test and the written names in one spelling:
    // "BANK_START" without its first four characters is "_START".
    const std::string tail = Bank_Equate("", end).substr(4);
    // The size test demands at least one character between "BANK" and the tail. Without it
    // "BANK_END" would pass, since all_of is true for an empty range. For "BANK12_END" the part
    // left over is "12".
    if (!name.starts_with("BANK") || !name.ends_with(tail) || name.size() <= 4 + tail.size()) continue;
    const std::string_view bank = name.substr(4, name.size() - 4 - tail.size());
    if (bank == "A" || std::ranges::all_of(bank, [](char c) { return c >= '0' && c <= '9'; })) return true;
  }
  return false;
}

void Write_Serial_Constants(CompileContext& ctx, LibraryFile& lib, LibraryRequestFlags& need,
                            uint32_t oscillator_hz) {
  auto& s = ctx.settings;
  auto dec = [](uint32_t v) { return std::to_string(v); };
  if (!s.Hserial_Spbrg_Declared() && s.Hserial_Baud != 0) {
    const uint32_t ratio = oscillator_hz / s.Hserial_Baud;
    // Bit 2 of TXSTA selects the high baud rate, which divides by 16 instead of 64. Adding half
    // the divisor before the shift rounds to nearest. At 20 MHz and 9600 baud the ratio is 2083,
    // giving 129 at high speed and 32 at low speed.
    s.Hserial_Spbrg = (s.Hserial_Txsta & 4) ? ((ratio + 8) >> 4) - 1 : ((ratio + 32) >> 6) - 1;
  }
  // Has to come before the tests of Need_HRSOUT and Need_HRSIN below, so that requests arising
  // from the settings are counted.
  Setting_Requests(ctx, need);
  auto equate = [&](std::string_view name, uint32_t v) { lib.line(std::string(name) + " = " + dec(v)); };
  if (s.Hserial_Parity_Declared()) equate(kHserialParity, 1);
  if (need.Need_HRSOUT == 1 || need.Need_HRSIN == 1) {
    equate(kHserialSpbrg, s.Hserial_Spbrg);
    equate(kHserialTxsta, s.Hserial_Txsta);
    equate(kHserialRcsta, s.Hserial_Rcsta);
    equate(kHserialBaud, s.Hserial_Baud);
  }
  // The crystal's MHz as the I2C clock (3.58 MHz counts as 3 here).
  if (s.Hbus_Bitrate_Declared() && s.Hbus_Bitrate != 0)
    s.Hbus_Bitrate = ctx.dev.Xtal_Mhz * 1000u / (s.Hbus_Bitrate * 4u) - 1;
}

std::string No_Handler_Return(const CompileContext& ctx) {
  // On these devices retfie sets the global interrupt enable again, while return leaves it as it
  // is.
  return ctx.dispatch.Basic_Interrupt_Declared ? "return" : "retfie";
}

void Write_Eeprom_Data(const CompileContext& ctx, LibraryFile& lib) {
  if (ctx.lib.Eeprom_Data_In_Program) {
    // The program's EDATA in conditional assembly counts its bytes after
    // these; all go after the program.
    lib.line(std::string(kEepromCountSymbol) + " = " + std::to_string(ctx.lib.Eeprom_Data_Values.size()));
    return;
  }
  if (!ctx.lib.Eeprom_Data_Used) return;
  lib.line("\tOrg " + std::to_string(uint32_t(ctx.dev.Eeprom_Address)));
  for (uint32_t v : ctx.lib.Eeprom_Data_Values) lib.line("\tDE " + std::to_string(v));
}

void Name_System_Variables(RoutineWriter& w) {
  static const char* const kNames[] = {
      "GPR",  "BPF",   "BPFH", "GEN",  "GENH", "GEN2", "GEN2H", "GEN3", "GEN3H",
      "GEN4", "GEN4H", "PP0",  "PP0H", "PP1",  "PP1H", "PP2",   "PP2H", "PP3",
      "PP3H", "PP4",   "PP4H", "PP5",  "PP5H", "PP6",  "PP6H",  "PP7",  "PP7H"};
  for (const char* name : kNames) {
    std::string n = name;
    // The lookup comes first so that names the program does not have are passed over instead of
    // being given an address.
    if (Find_Variable(w.ctx, false, n)) w.name_register(name, Variable_Address(w.ctx, name));
  }
}

void Write_Float_Flags_Start(RoutineWriter& w) {
  std::string fp_flags = "_FP_FLAGS";
  if (!Find_Variable(w.ctx, false, fp_flags)) return;
  w.ins("bsf _FP_FLAGS,6");
  w.ins("bsf _FP_FLAGS,7");
}

void Write_Graphic_Lcd_Start(RoutineWriter& w) {
  const auto& ctx = w.ctx;
  if (ctx.settings.Lcd_Type != 1) return;
  // RAM is not cleared by a reset, so these variables need a defined start before the display
  // routines read them.
  if (ctx.lib.Glcd_Font_Used) w.ins("clrf GLCD_FONT");
  if (ctx.lib.Glcd_Effects_Used) w.ins("clrf GLCD_FLAG");
}

void Write_Reset_Flags_Copy(RoutineWriter& w) {
  auto& ctx = w.ctx;
  if (!ctx.lib.Reset_Flags_Copied) return;
  const auto& flags = ctx.dev.Reset_Flags;
  // The position in Reset_Flags decides the destination: register i goes to the variable named by
  // Reset_Flags_Copy(i). The copy has to precede any clrwdt, since that instruction sets both TO
  // and PD.
  for (size_t i = 0; i < flags.size(); ++i)
    w.copy(std::to_string(flags[i].address),
           std::to_string(Variable_Address(ctx, Reset_Flags_Copy(i))));
}

void Write_Register_Load(RoutineWriter& w, uint32_t value, const std::string& reg) {
  // Overwrites W. The value must fit in eight bits, the size of the movlw literal.
  w.ins("movlw " + std::to_string(value));
  w.ins("movwf " + w.address_of(reg));
}

}  // namespace kestra

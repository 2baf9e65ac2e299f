/*
 * Writes the assembler text that surrounds the library's routines: device include, default
 * configuration, source file list, variable listing and equates. A LibraryFile has to be opened
 * first; it either writes to disk or, for an in-memory compile, remembers the context and hands
 * its lines over on close. The writing functions add lines to it from the device, settings and
 * symbol tables of the shared CompileContext. A library file that cannot be created or a support
 * file that is not found throws nothing: it is recorded in ErrorMemo and raises Error_Count.
 */
#include "library/library_frame.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "state/context.h"
#include "target/core_target.h"
#include "front_end/operand_lookup.h"
#include "state/compile_state.h"
#include "state/library_inputs.h"
#include "state/device.h"
#include "state/settings.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "state/ui_state.h"
#include "platform/paths.h"

namespace kestra {

namespace {

std::string hex(uint32_t value, int digits) {
  char buf[16];
  // The width is a minimum, not a limit: hex(10, 2) gives 0A, while a larger value keeps all its
  // digits. A 32-bit value has at most eight, which fits the buffer.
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
    case kind::BYTE_ARRAY: return ",DT_BYTE," + hex(r.Var_Size, 2);
    // Word arrays are listed as bytes, hence the doubling: ten words give 14 in hex.
    case kind::WORD_ARRAY: return ",DT_BYTE," + hex(2u * r.Var_Size, 2);
    default: return "";
  }
}

bool is_system_kind(int k) {
  return k == var_kind::SYSTEM || k == var_kind::NO_LIST || k == var_kind::CONTEXT_SAVE ||
         k == var_kind::USB_BLOCK;
}

}  // namespace

bool LibraryFile::open(CompileContext& ctx) {
  const std::string& name = ctx.files.Library_File_Name;
  if (ctx.switches.In_Memory) {
    // No file is created here; the pointer also tells close() which way to finish, so the context
    // must outlive this object's use.
    kept_in_ = &ctx;
    return true;
  }
  // Binary mode keeps line ends exactly as written, and trunc discards an earlier library of the
  // same name.
  out_.open(name, std::ios::binary | std::ios::trunc);
  Core = ctx.dev.Device_Core;
  if (out_) return true;
  ctx.ui->message_box("Unable to Create " + name + "\r\nMake sure it's not Write Protected");
  ctx.buf.ErrorMemo.push_back("Unable to Create Library file " + name);
  ctx.drv.Error_Count++;
  return false;
}

void LibraryFile::close() {
  if (kept_in_) {
    kept_in_->buf.Kept_Output[kept_in_->files.Library_File_Name] = std::move(lines_);
    // A moved-from container has no guaranteed content, so it is emptied explicitly.
    lines_.clear();
    kept_in_ = nullptr;
  } else {
    out_.close();
  }
}

std::string Support_File_Path(const CompileContext& ctx, const std::string& name) {
  if (ctx.files.Inc_Folder.empty()) return "";
  return Find_File_Nocase(ctx.files.Inc_Folder, name);
}

std::string Device_Definition_Include(const CompileContext& ctx) {
  // Same name as the description file ("P16F84", "RF509AF"), other extension.
  std::string base = Device_Description_File_Name(ctx.dev.Device_Name);
  // Cuts at the last dot only; a name without one stays whole, because substr accepts npos as the
  // length.
  base = base.substr(0, base.rfind('.'));
  const std::string kxd = Support_File_Path(ctx, base + ".kxd");
  if (!kxd.empty()) return Include_Line(kxd);
  std::string lower;
  // The cast matters: tolower is undefined for negative char values.
  for (char c : base) lower += char(std::tolower(static_cast<unsigned char>(c)));
  return "\t#include <" + lower + ".inc>";
}

std::vector<std::string> Default_Configuration_Lines(const DeviceDescription& dev,
                                                     uint32_t xtal_mhz, bool watchdog) {
  auto applies = [&](ConfigRole role) {
    switch (role) {
      // This test and the next split the range with no gap: 4 MHz takes the crystal fuse, 5 MHz
      // the high-speed one.
      case ConfigRole::Crystal: return xtal_mhz <= 4;
      case ConfigRole::High_Speed: return xtal_mhz > 4;
      case ConfigRole::Watchdog_On: return watchdog;
      case ConfigRole::Watchdog_Off: return !watchdog;
      default: return true;
    }
  };
  std::vector<std::string> lines;
  if (Core_Target_Of(dev.Device_Core).named_config_settings) {
    for (const ConfigFuse& f : dev.Default_Config)
      if (applies(f.role)) lines.push_back("\tCONFIG " + f.directive + " = " + f.option);
    return lines;
  }
  // One __CONFIG per word, in the order the words first appear.
  std::vector<std::pair<uint32_t, std::string>> words;
  for (const ConfigFuse& f : dev.Default_Config) {
    // A fuse without a symbol cannot be named in a __CONFIG line, so it is left out of this form
    // only.
    if (!applies(f.role) || f.symbol.empty()) continue;
    auto it = std::find_if(words.begin(), words.end(),
                           [&](const auto& w) { return w.first == f.word; });
    // The first fuse of a word opens its entry and later ones are joined on, so A and B in word
    // 0x2007 become "__CONFIG 0x2007, A & B".
    if (it == words.end())
      words.emplace_back(f.word, f.symbol);
    else
      it->second += " & " + f.symbol;
  }
  for (const auto& [word, names] : words)
    lines.push_back("\t__CONFIG 0x" + hex(word, 4) + ", " + names);
  return lines;
}

void Write_Default_Configuration(CompileContext& ctx, LibraryFile& lib) {
  // Defaults are written only when the program set no configuration of its own.
  if (ctx.lib.Config_Used) return;
  for (const std::string& line :
       Default_Configuration_Lines(ctx.dev, ctx.dev.Xtal_Mhz, ctx.settings.Watchdog_Enabled != 0))
    lib.line(line);
}

uint32_t Write_Minimal_Library(CompileContext& ctx) {
  LibraryFile lib;
  // Zero here means failure; open() has already reported the error.
  if (!lib.open(ctx)) return 0;
  lib.line("\tLIST P=" + ctx.dev.Device_Name + ", R=DEC");
  lib.line(Device_Definition_Include(ctx));
  Write_Default_Configuration(ctx, lib);
  lib.line("\torg 0");
  return lib.Library_Word_Count;
}

std::string Include_Line(const std::string& path) { return "\t#include \"" + path + "\""; }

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
  // F1 is the main source, so list[0] is skipped and F2 comes from list[1]. The size check stops
  // the loop if the count exceeds the list.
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
      // Only scalar system variables are listed; arrays and bits are passed over.
      if (r.Var_Type != kind::BYTE && r.Var_Type != kind::WORD && r.Var_Type != kind::DWORD &&
          r.Var_Type != kind::FLOAT)
        continue;
      listing_line(r, type_suffix(r));
    }
  }
  for (const auto& r : records) {
    if (r.Var_Listed != 1) continue;
    if (r.Var_Type == kind::BIT) {
      // For a bit, Var_Size holds the bit number: address 0x20 with size 3 is listed as 0020.3.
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
  // Equates use the record's own Var_Address in decimal, not the looked-up, hexadecimal address of
  // the listing.
  for (const auto& r : ctx.sym.Var_Records)
    if (is_system_kind(r.Var_Kind) || r.Var_Kind == var_kind::CONSTANT_NO_LIST)
      lib.line(r.Var_Name + " = " + std::to_string(r.Var_Address));
}

}  // namespace kestra

// The 14-bit library file from "LIST" to the EEPROM data: debugger blocks,
// defines, processor line, device equates, floating-point requests, macros,
// the register-load include, system-variable equates, serial constants, the
// USB block and EDATA.
#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

#include "emit/bank_select.h"
#include "state/context.h"
#include "state/compile_state.h"
#include "state/device.h"
#include "state/library_inputs.h"
#include "state/settings.h"
#include "platform/paths.h"
#include "library/frame/writer_14.h"

namespace kestra {

namespace {

namespace fs = std::filesystem;

// ---- floating-point include size ---------------------------------------------

// The words of FL14SC.INC: each requested entry's own block and, once, each
// shared block that a requested entry uses (tests/library check these
// against gpasm's listing of the file).
struct FloatRequest {
  const char* symbol;  // "FPA@32_REQ"
  RequestFlag flag;
  uint16_t words;
};
constexpr FloatRequest kFloatRequests[] = {
    {"TAEQB@32_REQ", &LibraryRequestFlags::Need_TAEQB_32, 20},
    {"TAGEB@32_REQ", &LibraryRequestFlags::Need_TAGEB_32, 4},
    {"TAGTB@32_REQ", &LibraryRequestFlags::Need_TAGTB_32, 1},
    {"FPS@32_REQ", &LibraryRequestFlags::Need_FP_SUB, 2},
    {"FPA@32_REQ", &LibraryRequestFlags::Need_FP_ADD, 119},
    {"FPD@32_REQ", &LibraryRequestFlags::Need_FP_DIVIDE, 77},
    {"FPM@32_REQ", &LibraryRequestFlags::Need_FP_MULTIPLY, 57},
    {"INT@3232_REQ", &LibraryRequestFlags::Need_FLOAT_TO_DWORD, 74},
    {"FLO@0832U_REQ", &LibraryRequestFlags::Need_BYTE_TO_FLOAT, 4},
    {"FLO@1632U_REQ", &LibraryRequestFlags::Need_WORD_TO_FLOAT, 3},
    {"FLO@3232S_REQ", &LibraryRequestFlags::Need_DWORD_TO_FLOAT, 20},
};

struct FloatPiece {
  uint16_t words;
  std::array<RequestFlag, 4> used_by;
};
constexpr FloatPiece kFloatPieces[] = {
    // the ordering test behind TAGEB@32 and TAGTB@32
    {42, {&LibraryRequestFlags::Need_TAGEB_32, &LibraryRequestFlags::Need_TAGTB_32}},
    // the exchange of A and B
    {17,
     {&LibraryRequestFlags::Need_TAGEB_32, &LibraryRequestFlags::Need_TAGTB_32,
      &LibraryRequestFlags::Need_FP_ADD}},
    // normalising, rounding and range of every float result
    {65,
     {&LibraryRequestFlags::Need_FP_ADD, &LibraryRequestFlags::Need_FP_DIVIDE,
      &LibraryRequestFlags::Need_FP_MULTIPLY, &LibraryRequestFlags::Need_DWORD_TO_FLOAT}},
};

// ---- USB block -----------------------------------------------------------------

// The file in the source's folder, else in INC/USB; empty when in neither.
std::string usb_file(const CompileContext& ctx, const std::string& name, bool source_first) {
  if (source_first) {
    fs::path folder = fs::path(ctx.files.Source_File_Name).parent_path();
    std::string found = Find_File_Nocase(folder.empty() ? "." : folder.string(), name);
    if (!found.empty()) return found;
  }
  return Support_File_Path(ctx, "USB/" + name);
}

std::optional<uint32_t> usb_failure(Writer14& w, const std::string& line) {
  w.ctx.buf.ErrorMemo.push_back(line);
  w.ctx.drv.Error_Count++;
  return 10u;
}

std::optional<uint32_t> write_usb_block(Writer14& w) {
  auto& ctx = w.ctx;
  const auto& s = ctx.settings;
  if (s.Usb_Show_Enum != 0) w.text("#define SHOW#ENUM#STATUS 1");
  if (s.Usb_Count_Errors != 0) w.text("#define COUNT#ERRORS 1");
  w.text("\torg 1800h");
  for (const char* name : {"USB_DEFS.INC", "USB_CH9.ASM"}) {
    const std::string path = usb_file(ctx, name, false);
    if (path.empty())
      return usb_failure(w, std::string("Cannot find ") + name +
                                " file. Make sure it's in the INC/USB folder");
    w.text(Include_Line(path));
  }
  const std::string class_name = s.Usb_Class_Name.empty() ? "HIDCLASS.ASM" : s.Usb_Class_Name;
  std::string path = usb_file(ctx, class_name, true);
  if (path.empty()) path = usb_file(ctx, "HIDCLASS.ASM", false);
  if (path.empty())
    return usb_failure(w, "Cannot find HIDCLASS.ASM file. Make sure it's in the INC/USB folder");
  w.text(Include_Line(path));
  path = s.Usb_Descriptor_Name.empty() ? "" : usb_file(ctx, s.Usb_Descriptor_Name, true);
  if (path.empty())
    return usb_failure(w, "Cannot find USB descriptor file " + s.Usb_Descriptor_Name);
  w.text(Include_Line(path));
  return std::nullopt;
}

// ---- macros ----------------------------------------------------------------------

// Sets or clears PCLATH bit 3 (and bit 4 at width 8) for the page of dest.
void page_bit_group(Writer14& w) {
  if (w.Page_Select_Width <= 3) return;
  // Expanded among the program's lines, in the radix they set.
  const std::string p = Any_Radix(uint32_t(std::stoul(w.reg("PCLATH"))));
  w.text("\tif ((dest & " + Any_Radix(2048) + ") == 0)");
  w.text("\tbcf " + p + ",3");
  w.text("\telse");
  w.text("\tbsf " + p + ",3");
  w.text("\tendif");
  if (w.Page_Select_Width == 8) {
    w.text("\tif ((dest & " + Any_Radix(4096) + ") == 0)");
    w.text("\tbcf " + p + ",4");
    w.text("\telse");
    w.text("\tbsf " + p + ",4");
    w.text("\tendif");
  }
}

// A target already passed: page 0 takes one clrf.
void known_target_group(Writer14& w) {
  if (w.Page_Select_Width <= 3) return;
  w.text("\tif ((dest & " + Any_Radix(6144) + ") == 0)");
  w.text("\tclrf " + Any_Radix(uint32_t(std::stoul(w.reg("PCLATH")))));
  w.text("\telse");
  page_bit_group(w);
  w.text("\tendif");
}

void page_aware_macro(Writer14& w, const std::string& head, const std::string& instruction,
                      bool watchdog_check) {
  w.text(head);
  if (watchdog_check) {
    w.text("\tif($ == dest)");
    w.text("\tclrwdt");
    w.text("\tendif");
  }
  w.text("\tif (dest < 1)");
  page_bit_group(w);
  w.text("\telse");
  w.text("\tif (dest > $)");
  page_bit_group(w);
  w.text("\telse");
  known_target_group(w);
  w.text("\tendif");
  w.text("\tendif");
  w.text("\t" + instruction + " dest");
  w.text("\tendm");
}

// RP0 then RP1, only the bits that differ between banks `from` and `to`.
void bank_bit_changes(Writer14& w, int from, int to) {
  if ((from & 1) != (to & 1)) w.text((to & 1) ? "\tbsf 3,5" : "\tbcf 3,5");
  if ((from & 2) != (to & 2)) w.text((to & 2) ? "\tbsf 3,6" : "\tbcf 3,6");
}

}  // namespace

void Write_Macros_14(Writer14& w) {
  const bool watchdog = w.ctx.settings.Watchdog_Enabled != 0;
  page_aware_macro(w, "f@call macro dest", "call", false);
  page_aware_macro(w, "f@jump macro dest", "goto", watchdog);

  w.text("set@page macro dest");
  const bool empty = !watchdog && w.Page_Select_Width <= 3;
  if (watchdog) {
    w.text("\tif(dest == $)");
    w.text("\tclrwdt");
    w.text("\tendif");
  }
  page_bit_group(w);
  // gpasm crashes on a call of a macro without a body line.
  if (empty) w.text("\t; one code page: no page bits");
  w.text("\tendm");

  const uint32_t banks = w.ctx.dev.Actual_Banks;
  w.text("s@b\tmacro varin");
  for (int k = 0; k <= 3; ++k) {
    if (k > 0 && banks < uint32_t(k)) break;
    w.text("\tif((varin & 384) == " + dec(k * 128) + ")");
    for (int j = 0; j <= 3; ++j) {
      if (j == k) continue;
      w.text("\tif(ram_bank == " + dec(j) + ")");
      bank_bit_changes(w, j, k);
      w.text("\tendif");
    }
    w.text(std::string(kRamBank) + " = " + dec(k));
    w.text("\tendif");
  }
  w.text("\tendm");

  w.text("r@b\tmacro");
  w.text("\tif((ram_bank & 1) != 0)");
  w.text("\tbcf 3,5");
  w.text("\tendif");
  if (banks > 1) {
    w.text("\tif((ram_bank & 2) != 0)");
    w.text("\tbcf 3,6");
    w.text("\tendif");
  }
  w.text(std::string(kRamBank) + " = 0");
  w.text("\tendm");
}

void Write_Float_Requests_14(Writer14& w) {
  auto& need = w.need;
  uint32_t size = 0;
  for (const auto& r : kFloatRequests) {
    if (need.*r.flag == 0) continue;
    // Subtraction is an addition; the small conversions widen to 32 bits.
    if (r.flag == &LibraryRequestFlags::Need_FP_SUB) need.Need_FP_ADD = 1;
    if (r.flag == &LibraryRequestFlags::Need_BYTE_TO_FLOAT ||
        r.flag == &LibraryRequestFlags::Need_WORD_TO_FLOAT)
      need.Need_DWORD_TO_FLOAT = 1;
    w.text(std::string(r.symbol) + " = 1");
    w.Float_Requested = true;
    size += r.words;
  }
  for (const auto& piece : kFloatPieces)
    if (std::any_of(piece.used_by.begin(), piece.used_by.end(),
                    [&](RequestFlag f) { return f && need.*f != 0; }))
      size += piece.words;
  w.Float_Library_Size = uint16_t(size);
}

std::optional<uint32_t> Write_Header_14(Writer14& w) {
  auto& ctx = w.ctx;
  auto& dev = ctx.dev;
  auto& s = ctx.settings;
  Write_Header_Opening(ctx, w.file, true);
  if (s.Debug_Req != 0) w.text(" #define DEBUG@REQ 1");
  w.text("\tLIST  P = " + dev.Device_Name +
         ",f = INHX8M ,w = 2, x = on, r = DEC, mm = ON, n = 0, c = 255");
  w.text(Device_Definition_Include(ctx));

  Write_Device_Equates(ctx, w.file,
                       "XTAL _CORE _MAXMEM _ADC _ADC_RES _EEPROM _PAGES _BANKS RAM_BANKS _USART "
                       "_USB _FLASH");
  Write_Bank_Equates(ctx, w.file);

  Write_Float_Requests_14(w);
  if (ctx.lib.Config_Used) w.text(ctx.lib.Config_Text);
  else Write_Default_Configuration(ctx, w.file);
  Write_Macros_14(w);

  if (!Include_Support_File(ctx, w.file, "REG_LD14.INC")) {
    w.file.Library_Word_Count = 10;
    return 10u;
  }
  Write_System_Variable_Equates(ctx, w.file);
  w.look_up_system_addresses();

  Write_Serial_Constants(ctx, w.file, w.need, dev.Xtal_Mhz * 1000000u);

  if (dev.Onboard_Usb == 1)
    if (auto failed = write_usb_block(w)) return failed;

  Write_Eeprom_Data(ctx, w.file);
  return std::nullopt;
}

}  // namespace kestra

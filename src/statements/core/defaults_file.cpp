// SET_DEFAULTS: a group of settings preset from INC/DEFAULTS/<name>.INI.
#include <cctype>
#include <filesystem>
#include <type_traits>

#include "state/branch_state.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "state/messages.h"
#include "front_end/scanner.h"
#include "state/compile_state.h"
#include "state/device.h"
#include "state/settings.h"
#include "state/source_state.h"
#include "state/ui_state.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "state/diagnostics.h"
#include "front_end/scanner.h"
#include "statements/core/settings_statements.h"
#include "target/core_target.h"

namespace kestra {

namespace {

// Integer and Switch rows are both fetched as numbers, but a Switch is folded to 0 or 1 before it
// is stored. Text rows hold port names and are checked as such.
enum class IniKind { Integer, Switch, Text };

// One row ties an INI key to its default and to the setter of one context field. The kind decides
// which function pointer Read_Defaults_File calls, with no null test, so Integer and Switch rows
// must fill number and Text rows must fill text.
struct DefaultsKey {
  const char* section;
  const char* key;
  IniKind kind;
  uint32_t default_value;       // Integer, Switch
  const char* default_text;     // Text; nullptr: the I2C port of the core
  void (*number)(CompileContext&, uint32_t);  // Integer, Switch
  std::string* (*text)(CompileContext&);      // Text
};

// Supplies the last two members of a row at once: the setter, then a null text. The expression
// must be written in terms of c, the lambda's parameter, and the cast takes its type from the
// field, so one macro serves fields of different types.
#define NUM(expr)                                                 \
  [](CompileContext& c, uint32_t v) {                             \
    expr = static_cast<std::remove_reference_t<decltype(expr)>>(v); \
  },                                                              \
      nullptr
// The mirror of NUM: a null number, then the address of a string inside the context, through which
// the reader assigns.
#define TEXT(expr) nullptr, [](CompileContext& c) { return &(expr); }

// Every key is assigned, in this order, whether or not the file holds it.
const DefaultsKey kDefaultsKeys[] = {
    {"GENERAL", "XTAL", IniKind::Integer, 4, nullptr, NUM(c.dev.Xtal_Mhz)},
    {"GENERAL", "BOOTLOADER_REQ", IniKind::Switch, 1, nullptr, NUM(c.settings.Bootloader_Req)},
    {"GENERAL", "DISPLAY_PARAMS", IniKind::Switch, 1, nullptr, NUM(c.settings.Macro_Params_On)},
    {"GENERAL", "REMARKS_REQ", IniKind::Switch, 1, nullptr, NUM(c.diag.Source_Markers_On)},
    {"GENERAL", "WATCHDOG", IniKind::Switch, 0, nullptr, NUM(c.settings.Watchdog_Enabled)},
    {"I2C", "SDA_PORT", IniKind::Text, 0, nullptr, TEXT(c.settings.Sda_Port)},
    {"I2C", "SDA_PIN", IniKind::Integer, 0, nullptr, NUM(c.settings.Sda_Bit)},
    {"I2C", "SCL_PORT", IniKind::Text, 0, nullptr, TEXT(c.settings.Scl_Port)},
    {"I2C", "SCL_PIN", IniKind::Integer, 1, nullptr, NUM(c.settings.Scl_Bit)},
    {"LCD", "LCD_DTPORT", IniKind::Text, 0, "PORTB", TEXT(c.settings.Lcd_Dt_Port)},
    {"LCD", "LCD_DTPIN", IniKind::Integer, 4, nullptr, NUM(c.settings.Lcd_Dt_Bit)},
    {"LCD", "LCD_RSPORT", IniKind::Text, 0, "PORTB", TEXT(c.settings.Lcd_Rs_Port)},
    {"LCD", "LCD_RSPIN", IniKind::Integer, 3, nullptr, NUM(c.settings.Lcd_Rs_Bit)},
    {"LCD", "LCD_ENPORT", IniKind::Text, 0, "PORTB", TEXT(c.settings.Lcd_En_Port)},
    {"LCD", "LCD_ENPIN", IniKind::Integer, 2, nullptr, NUM(c.settings.Lcd_En_Bit)},
    {"LCD", "LCD_INTERFACE", IniKind::Integer, 4, nullptr, NUM(c.settings.Lcd_Interface)},
    {"LCD", "LCD_LINES", IniKind::Integer, 2, nullptr, NUM(c.settings.Lcd_Lines)},
    {"LCD", "LCD_TYPE", IniKind::Integer, 0, nullptr, NUM(c.settings.Lcd_Type)},
    {"LCD", "LCD_RWPORT", IniKind::Text, 0, "PORTE", TEXT(c.settings.Lcd_Rw_Port)},
    {"LCD", "LCD_RWPIN", IniKind::Integer, 0, nullptr, NUM(c.settings.Lcd_Rw_Bit)},
    {"LCD", "LCD_CS1PORT", IniKind::Text, 0, "PORTE", TEXT(c.settings.Lcd_Cs1_Port)},
    {"LCD", "LCD_CS1PIN", IniKind::Integer, 1, nullptr, NUM(c.settings.Lcd_Cs1_Bit)},
    {"LCD", "LCD_CS2PORT", IniKind::Text, 0, "PORTE", TEXT(c.settings.Lcd_Cs2_Port)},
    {"LCD", "LCD_CS2PIN", IniKind::Integer, 2, nullptr, NUM(c.settings.Lcd_Cs2_Bit)},
    {"LCD", "INTERNAL_FONT", IniKind::Switch, 0, nullptr, NUM(c.settings.Internal_Font)},
    {"LCD", "GLCD_INVERT_CS_REQ", IniKind::Switch, 0, nullptr, NUM(c.settings.Glcd_Cs_Invert)},
    {"SERIAL", "RSOUT_MODE", IniKind::Integer, 1, nullptr, NUM(c.settings.Rsout_Mode)},
    {"SERIAL", "RSIN_MODE", IniKind::Integer, 1, nullptr, NUM(c.settings.Rsin_Mode)},
    {"SERIAL", "RSOUT_PACE", IniKind::Integer, 0, nullptr, NUM(c.settings.Rsout_Pace)},
    {"SERIAL", "RSIN_TIMEOUT", IniKind::Integer, 10000, nullptr, NUM(c.settings.Rsin_Timeout)},
    {"SERIAL", "SERIAL_BAUD", IniKind::Integer, 9600, nullptr, NUM(c.settings.Serial_Baud)},
    {"SERIAL", "RSOUT_PORT", IniKind::Text, 0, "PORTB", TEXT(c.settings.Rsout_Port)},
    {"SERIAL", "RSOUT_PIN", IniKind::Integer, 0, nullptr, NUM(c.settings.Rsout_Bit)},
    {"SERIAL", "RSIN_PORT", IniKind::Text, 0, "PORTB", TEXT(c.settings.Rsin_Port)},
    {"SERIAL", "RSIN_PIN", IniKind::Integer, 1, nullptr, NUM(c.settings.Rsin_Bit)},
    {"KEYPAD", "KEYPAD_PORT", IniKind::Text, 0, "PORTB", TEXT(c.settings.Keypad_Port)},
    {"SERIAL", "HSER_SPBRG", IniKind::Integer, 32, nullptr, NUM(c.settings.Hserial_Spbrg)},
    {"SERIAL", "HSER_TXSTA", IniKind::Integer, 32, nullptr, NUM(c.settings.Hserial_Txsta)},
    {"SERIAL", "HSER_RCSTA", IniKind::Integer, 144, nullptr, NUM(c.settings.Hserial_Rcsta)},
    {"SERIAL", "HSER_BAUD", IniKind::Integer, 2400, nullptr, NUM(c.settings.Hserial_Baud)},
    {"HI2C", "HBUS_BITRATE", IniKind::Integer, 9, nullptr, NUM(c.settings.Hbus_Bitrate)},
};

#undef NUM
#undef TEXT

// Fastest crystal of any core; 0 would divide by zero in the timings.
constexpr uint32_t kMaxXtal = 40;

// A register name: a letter or "_", then letters, digits and "_".
bool is_register_name(const std::string& s) {
  // "PORTB" passes; "PORTB.0" stops at the dot and "7SEG" at its first character.
  if (s.empty() || s.size() > 34) return false;
  // The cast matters because the character functions are undefined for a negative char, which a
  // byte above 127 can be.
  if (!std::isalpha(static_cast<unsigned char>(s[0])) && s[0] != '_') return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

}  // namespace

// Works in two steps: the table loop stores a value for every key, then the rates are tested
// against the stored crystal. A refused value is replaced by its default and reading goes on, so
// the settings end up complete even when an error is raised.
void Read_Defaults_File(CompileContext& ctx, const std::string& path) {
  IniFile ini;
  ini.load(path);
  // Holds the first refusal only; later ones still fall back to their defaults but add no text, so
  // a file yields at most one error.
  std::string problem;
  auto refuse = [&](const DefaultsKey& k, const std::string& why) {
    if (problem.empty()) problem = std::string(k.key) + " " + why;
  };
  // Depends on the target core, so it cannot stand in the constant table; rows with no default
  // text use it.
  const char* i2c_port = Core_Target(ctx).i2c_port;
  for (const auto& k : kDefaultsKeys) {
    switch (k.kind) {
      case IniKind::Integer: {
        auto v = uint32_t(ini.read_integer(k.section, k.key, k.default_value));
        // The string_view makes this a comparison of characters; comparing the bare pointers would
        // test addresses.
        if (std::string_view(k.key) == "XTAL" && (v == 0 || v > kMaxXtal)) {
          // With XTAL=48 the error reads "XTAL 48 is not a supported crystal frequency" and 4 is
          // stored.
          refuse(k, std::to_string(v) + " is not a supported crystal frequency");
          v = k.default_value;
        }
        k.number(ctx, v);
        break;
      }
      case IniKind::Switch: {
        // Any nonzero number counts as on, so 5 is stored as 1.
        k.number(ctx, ini.read_integer(k.section, k.key, k.default_value) != 0 ? 1 : 0);
        break;
      }
      case IniKind::Text: {
        std::string fallback = k.default_text ? k.default_text : i2c_port;
        // The fallback covers only an absent key; an empty string handed back is still a value and
        // is refused by the name check below.
        std::string v = ini.read_string(k.section, k.key).value_or(fallback);
        if (!is_register_name(v)) {
          refuse(k, "'" + v + "' is not a port name");
          v = fallback;
        }
        *k.text(ctx) = v;
        break;
      }
    }
  }
  // Rates the file gives must work at the file's crystal; a rate that does
  // not is refused and the key's default used.
  auto check_rate = [&](const char* key, uint32_t& field, uint32_t fallback, auto rate_problem) {
    // A rate the file does not give is left alone, so a default that does not suit the crystal
    // raises no error here.
    if (!ini.read_string("SERIAL", key)) return;
    // The field already holds the file's rate and the context its crystal, which is why this
    // cannot run inside the table loop.
    std::string p = rate_problem(ctx, field);
    if (p.empty()) return;
    field = fallback;
    if (problem.empty()) problem = p;
  };
  // The fallbacks here and for HSER_BAUD repeat the defaults in the table rows; change both
  // together.
  check_rate("SERIAL_BAUD", ctx.settings.Serial_Baud, 9600, Serial_Baud_Problem);
  // When SPBRG counts as declared, the file's HSER_BAUD stays as read, untested.
  if (!ctx.settings.Hserial_Spbrg_Declared())
    check_rate("HSER_BAUD", ctx.settings.Hserial_Baud, 2400, Hserial_Baud_Problem);
  if (!problem.empty())
    Report_Error(ctx, Message::Default_File, {std::filesystem::path(path).filename().string(), problem});
}

// Both early exits come before the name is read, so a refused line never touches the settings. A
// line that no build keeps is passed over first and so raises no error for lying in an arm.
void Set_Defaults_Statement(CompileContext& ctx) {
  // The settings hold one value for every build: a file read where the
  // assembler may drop the line would rule the builds that drop it.
  if (Never_Kept(ctx)) return Skip_Statement(ctx);
  if (ctx.branch.In_Conditional_Branch()) {
    Report_Error(ctx, Message::Set_Defaults_In_Arm);
    return Skip_Statement(ctx);
  }
  // The "=" is optional: the name may follow the keyword directly.
  if (Peek_Nonblank_Char(ctx) == '=') Step_Over(ctx);
  Read_Word(ctx);
  const std::string name = ctx.scan.Current_Word;
  if (name.empty()) {
    Report_Error(ctx, Error_Code::Missing, "FILE NAME");
    return;
  }
  // The extension is added here, so the source gives the bare name; an empty path means that no
  // such file was found.
  std::string path = Find_File_Nocase(ctx.files.Defaults_Folder, name + ".INI");
  if (!path.empty()) {
    Read_Defaults_File(ctx, path);
    return;
  }
  // An unknown name is not a compile error: the settings stay as they were, and the box is tied to
  // one pass so that it does not appear again in the others.
  if (ctx.drv.Compile_Pass == 4)
    ctx.ui->message_box("Unrecognised DEFAULT file '" + name + "'\r\nUsing Compiler Defaults.");
}

}  // namespace kestra

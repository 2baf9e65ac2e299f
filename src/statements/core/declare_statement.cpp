// DECLARE: one table row per key; the readers below do the common work of
// each value kind, and the few keys with more to them have their own.
#include <optional>
#include <set>
#include <string>
#include <vector>
#include <utility>

#include "state/branch_state.h"
#include "state/context.h"
#include "state/device.h"
#include "state/expression_state.h"
#include "state/settings.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "state/diagnostics.h"
#include "front_end/number_literals.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "expression/expression.h"
#include "statements/core/settings_statements.h"
#include "statements/hardware_io/hardware_io.h"
#include "target/core_target.h"
#include "emit/line_writer.h"

namespace kestra {

namespace {

constexpr Error_Code kMissingValue = Error_Code::Value_Missing;

// ---- value readers -------------------------------------------------------

uint32_t read_constant(CompileContext& ctx) {
  uint32_t v = Evaluate_Constant_Expression(ctx);
  // The evaluator reads one character past the expression: step back onto
  // it so that a ":" after the value starts the next statement.
  if (ctx.scan.Line_Pos > 0) --ctx.scan.Line_Pos;
  return v;
}

bool read_switch(CompileContext& ctx) {
  Read_Word(ctx);
  return Parse_Switch_Value(ctx, ctx.scan.Current_Word);
}

bool read_port(CompileContext& ctx, std::string& port) {
  Read_Operand_Word(ctx);
  if (ctx.scan.Current_Word.empty()) {
    Report_Error(ctx, kMissingValue, "");
    return false;
  }
  const auto found = Lookup_Operand(ctx, true, ctx.scan.Current_Word);
  if (!found || found->kind != kind::BYTE) {
    Report_Error(ctx, Message::Not_Valid_Port_Declaration);
    return false;
  }
  if (!Check_Port_Name(ctx, found->name)) return false;
  port = found->name;
  return true;
}

// A name in double quotes, taken from the upper-case line up to the closing
// quote (not consumed) or the line end; an apostrophe is kept and ends it.
// An empty name is refused.
bool read_file_name(CompileContext& ctx, const DeclareKey& key, std::string& name) {
  if (Peek_Nonblank_Char(ctx) != '"') {
    Report_Error(ctx, Message::Quotes_Missing_In_Declare, {key.name});
    return false;
  }
  Step_Over(ctx);
  // The name between the quotes, apostrophes too. Without a closing quote
  // it runs to an apostrophe (kept; the comment it opens follows), an ELSE
  // or the end of the line.
  const auto& line = ctx.scan.Line_Text;
  const bool closed = line.find('"', ctx.scan.Line_Pos) < ctx.scan.Line_Length;
  std::string text;
  while (!At_Line_End(ctx)) {
    char c = Current_Char(ctx);
    if (!closed && c == '\'') {
      text += c;
      break;
    }
    if (!closed && Word_At(ctx, ctx.scan.Line_Pos, "ELSE")) {
      while (!text.empty() && Is_Blank(text.back())) text.pop_back();
      break;
    }
    Step_Over(ctx);
    if (c == '"') break;
    text += c;
  }
  if (text.empty()) {
    Report_Error(ctx, kMissingValue, "");
    return false;
  }
  name = text;
  return true;
}

bool read_word_value(CompileContext& ctx, const DeclareKey& key) {
  Read_Word(ctx);
  const std::string& w = ctx.scan.Current_Word;
  if (w.empty()) {
    Report_Error(ctx, kMissingValue, "");
    return false;
  }
  for (const auto& wv : key.words)
    if (wv.word == w) {
      key.store(ctx, wv.value);
      break;
    }
  return true;  // an unknown word leaves the value as it was
}

bool read_checked_constant(CompileContext& ctx, const DeclareKey& key) {
  uint32_t v = read_constant(ctx);
  std::string problem = key.check ? key.check(ctx, v) : std::string();
  if (problem.empty()) {
    key.store(ctx, v);
    if (key.after) key.after(ctx);
    return true;
  }
  bool store = key.refused == RefusedValue::StoreAndFlag || key.refused == RefusedValue::Store;
  if (store) key.store(ctx, v);
  Report_Error(ctx, Message::Setting_Refused, {problem});
  return key.refused == RefusedValue::StoreAndFlag || key.refused == RefusedValue::DropAndFlag;
}

// ---- checks of constant values ------------------------------------------

// The crystal is kept in whole MHz: a fraction cut off would run every
// delay and rate off by as much.
std::string check_xtal(CompileContext& ctx, uint32_t v) {
  return Is_Supported_Xtal(Core_Target(ctx), v) && !ctx.expr.Const_Fraction_Cut
             ? std::string()
             : Message_Text(Message::Crystal_Frequency_Not_Supported);
}
std::string check_serial_data(CompileContext&, uint32_t v) {
  return v >= 4 && v <= 9 ? std::string() : Message_Text(Message::Invalid_Amount_Serial_Data_Bits);
}
std::string check_lcd_interface(CompileContext&, uint32_t v) {
  return v == 4 || v == 8 ? std::string() : Message_Text(Message::Invalid_Lcd_Interface_Type);
}
std::string check_lcd_lines(CompileContext&, uint32_t v) {
  return v == 1 || v == 2 || v == 4 ? std::string() : Message_Text(Message::Invalid_Number_Of_Lines);
}
std::string check_font_addr(CompileContext&, uint32_t v) {
  return v <= 7 ? std::string() : Message_Text(Message::Invalid_Slave_Address_Font_Eeprom);
}
std::string check_pulsin_maximum(CompileContext&, uint32_t v) {
  int32_t s = int32_t(v);
  if (s <= 0) return Message_Text(Message::Pulsin_Maximum_Count_Cannot_0);
  if (s > 65535) return Message_Text(Message::Pulsin_Maximum_Count_Cannot_Over_65535);
  return {};
}
// A width above 8 bits reads ADRESH and ADRESL, which a converter with one
// 8-bit result register (ADRES) lacks.
std::string check_adin_res(CompileContext& ctx, uint32_t v) {
  return Adin_Res_Problem(ctx, v);
}
std::string check_serial_baud(CompileContext& ctx, uint32_t v) {
  return Serial_Baud_Problem(ctx, v);
}
// TXSTA, SPBRG and the crystal may follow: the rate is judged at the
// pass's end, on this line.
void remember_hserial_baud_line(CompileContext& ctx) {
  ctx.settings.Hserial_Baud_Line = ctx.Current_Line_Number;
  ctx.settings.Hserial_Baud_File = ctx.Current_File_Name;
}
std::string check_hbus_bitrate(CompileContext& ctx, uint32_t v) {
  return Hbus_Bitrate_Problem(ctx, v);
}

// A new crystal can spoil a rate declared before it in the pass.
void recheck_declared_rates(CompileContext& ctx) {
  const auto& s = ctx.settings;
  std::string problem;
  if (s.Seen("SERIAL_BAUD")) problem = Serial_Baud_Problem(ctx, s.Serial_Baud);
  if (problem.empty() && s.Hbus_Bitrate_Declared())
    problem = Hbus_Bitrate_Problem(ctx, s.Hbus_Bitrate);
  if (!problem.empty()) Report_Error(ctx, Message::Setting_Refused, {problem});
}

// ---- rows with more to them ----------------------------------------------

void warn(CompileContext& ctx, const std::string& text) { Report_Warning(ctx, Warning_Kind::Text, text); }

bool bit_test_allowed(CompileContext& ctx) {
  if (Core_Target(ctx).optimised_bit_test) return true;
  warn(ctx,
       "OPTIMISE_BIT_TEST option only applies to 14, and 16-bit core devices. Declaration will "
       "be ignored");
  return false;
}

bool optimise_bit_test(CompileContext& ctx, const DeclareKey&) {
  ctx.settings.Optimise_Bit_Test = read_switch(ctx);
  if (ctx.settings.Optimise_Bit_Test == 1) warn(ctx, "Using Optimised Comparison Testing.");
  return false;
}

// Once ON it stays ON for the pass, silently.
bool show_system_variables(CompileContext& ctx, const DeclareKey&) {
  const bool on = read_switch(ctx);
  if (ctx.settings.Show_System_Variables == 0) ctx.settings.Show_System_Variables = on;
  return false;
}

bool bootloader(CompileContext& ctx, const DeclareKey&) {
  auto& s = ctx.settings;
  Read_Word(ctx);
  const std::string w = ctx.scan.Current_Word;
  bool high;
  if (w == "LOW_MEMORY" || w == "LOW_MEM" || w == "LOW") {
    s.Bootloader_Req = 1;
    s.Bootloader_Low = 1;
    return true;
  }
  if (w == "HIGH_MEMORY" || w == "HIGH_MEM" || w == "HIGH") high = true;
  else high = Parse_Switch_Value(ctx, w);
  if (high) {
    s.Bootloader_Req = 1;
    s.Bootloader_Low = 0;
    Declare_System_Variable(ctx, "BPF");
  } else {
    s.Bootloader_Req = 0;
  }
  return true;
}

bool icd_allowed(CompileContext& ctx) {
  if (Core_Target(ctx).in_circuit_debug) return true;
  Report_Error(ctx, Message::Invalid_Pic_Type_Icd);
  return false;
}

bool icd(CompileContext& ctx, const DeclareKey&) {
  ctx.settings.Icd_Req = read_switch(ctx);
  if (ctx.settings.Icd_Req == 1) {
    Declare_System_Variable(ctx, "AAAAAA_");
    Declare_System_Variable(ctx, "AAAAAAH_");
  }
  return true;
}

bool pll_allowed(CompileContext& ctx) {
  if (Core_Target(ctx).pll) return true;
  warn(ctx,
       "PLL option is only available with 16-bit core devices. Declaration will be ignored");
  return false;
}

bool pll_req(CompileContext& ctx, const DeclareKey&) {
  auto& xtal = ctx.dev.Xtal_Mhz;
  if (!read_switch(ctx)) {
    ctx.settings.Pll_Req = 0;
    return true;
  }
  if (xtal == 10) warn(ctx, "XTAL values of 10MHz may no oscillate when using the PLL option");
  if (xtal > 10) {
    warn(ctx, "XTAL values over 10MHz cannot be multiplied by 4. Declaration will be ignored");
    return false;
  }
  ctx.settings.Pll_Req = 1;
  xtal *= 4;
  warn(ctx, "Now operating at a frequency of " + std::to_string(xtal) +
                "MHz using PLL fuse configuration");
  recheck_declared_rates(ctx);
  return true;
}

bool internal_bus(CompileContext& ctx, const DeclareKey&) {
  auto& s = ctx.settings;
  s.Internal_Bus = read_switch(ctx);
  s.Scl_Port = "PORTB";
  s.Scl_Bit = 7;
  s.Sda_Port = "PORTB";
  s.Sda_Bit = 6;
  return true;
}

bool lcd_type(CompileContext& ctx, const DeclareKey&) {
  Read_Word(ctx);
  const std::string w = ctx.scan.Current_Word;
  if (w.empty()) {
    Report_Error(ctx, kMissingValue, "");
    return false;
  }
  uint32_t& type = ctx.settings.Lcd_Type;
  type = Is_Number_Start(w[0]) ? Parse_Number(ctx, w) : 0;
  if (w == "GRAPHIC") type = 1;
  else if (w == "ALNUM" || w == "ALPHA" || w == "ALPHANUMERIC") type = 0;
  if (type > 1) {
    Report_Error(ctx, Message::Invalid_Display_Type);
    return false;
  }
  return true;
}

bool internal_font(CompileContext& ctx, const DeclareKey&) {
  ctx.settings.Internal_Font = read_switch(ctx);
  if (ctx.dev.Flash_Capable == 0) {
    Report_Error(ctx, Message::Invalid_Device_Internal_Font);
    return false;
  }
  return true;
}

bool glcd_fast_strobe(CompileContext& ctx, const DeclareKey&) {
  Read_Word(ctx);
  if (ctx.scan.Current_Word.empty()) {
    Report_Error(ctx, kMissingValue, "");
    return false;
  }
  if (Parse_Switch_Value(ctx, ctx.scan.Current_Word)) {
    ctx.settings.Glcd_Strobe_Delay = 0;
    ctx.settings.Glcd_Read_Delay = 0;
  }
  return true;
}

// A named conversion clock may be given again; a number counts as given.
bool adin_tad(CompileContext& ctx, const DeclareKey&) {
  static constexpr WordValue kClocks[] = {
      {"2_FOSC", 0}, {"8_FOSC", 1}, {"32_FOSC", 2}, {"FRC", 3}};
  Peek_Word(ctx);
  const std::string w = ctx.scan.Current_Word;
  if (w.empty()) {
    Report_Error(ctx, kMissingValue, "");
    return false;
  }
  for (const auto& c : kClocks)
    if (c.word == w) {
      ctx.settings.Adin_Tad = c.value;
      Read_Operand_Word(ctx);
      return false;
    }
  ctx.settings.Adin_Tad = read_constant(ctx);
  return true;
}

// ---- table ----------------------------------------------------------------

template <class T>
void assign(T& field, uint32_t v) {
  field = static_cast<T>(v);
}

#define SET(expr) [](CompileContext& c, uint32_t v) { assign(expr, v); }
#define PIN(port, bit) [](CompileContext& c) { return PinField{&c.settings.port, &c.settings.bit}; }
#define TEXT(field) [](CompileContext& c) { return &c.settings.field; }

constexpr WordValue kModeWords[] = {{"TRUE", 0}, {"0", 0}, {"INVERTED", 1}, {"1", 1}};
constexpr WordValue kParityWords[] = {{"EVEN", 1}, {"1", 1}, {"ODD", 0}, {"0", 0}};

constexpr std::string_view kOverride = "This DECLARE will override the previous one";
constexpr std::string_view kOveride = "This DECLARE will overide the previous one";

using V = DeclareValue;
using R = DeclareRepeat;
using F = RefusedValue;

#define SWITCH_KEY(key, field) \
  DeclareKey { .name = key, .value = V::Switch, .repeat = R::Once, .store = SET(field) }
#define CONST_KEY(key, field) \
  DeclareKey { .name = key, .value = V::Constant, .repeat = R::Once, .store = SET(field) }
#define PIN_KEY(key, port, bit) \
  DeclareKey { .name = key, .value = V::Pin, .repeat = R::Once, .pin = PIN(port, bit) }
#define BANK_KEY(k, rule)                                                           \
  DeclareKey{.name = "BANK" #k "_START", .value = V::Constant, .repeat = rule,        \
             .has_seen_flag = (rule) == R::Once, .store = SET(c.dev.Bank_Start[k])},  \
  DeclareKey {                                                                      \
    .name = "BANK" #k "_END", .value = V::Constant, .repeat = rule,                 \
    .has_seen_flag = (rule) == R::Once, .store = SET(c.dev.Bank_End[k])             \
  }

const DeclareKey kDeclareKeys[] = {
    {.name = "SIGNED_DWORD_TERMS", .value = V::Switch, .repeat = R::Once,
     .store = SET(c.settings.Signed_Dword_Terms), .after_declare_only = true},
    {.name = "OPTIMISE_BIT_TEST", .value = V::Special, .repeat = R::Again, .has_seen_flag = false,
     .special = optimise_bit_test, .gate = bit_test_allowed},
    SWITCH_KEY("DEBUG_REQ", c.settings.Debug_Req),
    {.name = "BYTE_MATH", .value = V::Switch, .repeat = R::Again, .has_seen_flag = false,
     .store = SET(c.settings.Byte_Math)},
    {.name = "SHOW_SYSTEM_VARIABLES", .value = V::Special, .repeat = R::Again,
     .has_seen_flag = false, .special = show_system_variables},
    {.name = "USB_DESCRIPTOR", .value = V::FileName, .repeat = R::Once,
     .text = TEXT(Usb_Descriptor_Name)},
    {.name = "USB_CLASS_FILE", .value = V::FileName, .repeat = R::Once,
     .text = TEXT(Usb_Class_Name)},
    SWITCH_KEY("USB_SHOW_ENUM", c.settings.Usb_Show_Enum),
    SWITCH_KEY("USB_COUNT_ERRORS", c.settings.Usb_Count_Errors),
    {.name = "XIN_TRANSLATE", .value = V::Switch, .repeat = R::Once,
     .store = SET(c.settings.Xin_Translate), .after_declare_only = true},
    {.name = "XOUT_TRANSLATE", .value = V::Switch, .repeat = R::Once,
     .store = SET(c.settings.Xout_Translate), .after_declare_only = true},
    SWITCH_KEY("FSR_CONTEXT_SAVE", c.settings.Fsr_Context_Save),
    SWITCH_KEY("BANK_SELECT_SWITCH", c.settings.Bank_Select_Switch),
    BANK_KEY(0, R::Once),
    BANK_KEY(1, R::Once),
    BANK_KEY(2, R::Once),
    BANK_KEY(3, R::Once),
    BANK_KEY(4, R::Again),
    BANK_KEY(5, R::Again),
    BANK_KEY(6, R::Again),
    BANK_KEY(7, R::Again),
    BANK_KEY(8, R::Again),
    BANK_KEY(9, R::Again),
    BANK_KEY(10, R::Again),
    BANK_KEY(11, R::Again),
    BANK_KEY(12, R::Again),
    BANK_KEY(13, R::Again),
    BANK_KEY(14, R::Again),
    BANK_KEY(15, R::Again),
    {.name = "BANKA_START", .value = V::Constant, .repeat = R::Again, .has_seen_flag = false,
     .store = SET(c.dev.Access_Ram_Start)},
    {.name = "BANKA_END", .value = V::Constant, .repeat = R::Again, .has_seen_flag = false,
     .store = SET(c.dev.Access_Ram_End)},
    {.name = "PIC_PAGES", .value = V::Constant, .repeat = R::Override,
     .store = SET(c.dev.Code_Page_Count), .override_text = kOverride},
    CONST_KEY("RAM_BANKS", c.dev.Ram_Banks),
    CONST_KEY("AVAILABLE_RAM", c.dev.Program_Memory_Size),
    {.name = "CORE", .value = V::Constant, .repeat = R::Once,
     .store = [](CompileContext& c, uint32_t v) { c.dev.Device_Core = v == 16 ? 18 : int(v); }},
    SWITCH_KEY("ONBOARD_ADC", c.dev.Onboard_Adc),
    CONST_KEY("ADC_RESOLUTION", c.dev.Adc_Resolution),
    CONST_KEY("EEPROM_SIZE", c.dev.Eeprom_Size),
    CONST_KEY("ACTUAL_BANKS", c.dev.Actual_Banks),
    SWITCH_KEY("ONBOARD_UART", c.dev.Onboard_Uart),
    SWITCH_KEY("ONBOARD_USB", c.dev.Onboard_Usb),
    SWITCH_KEY("FLASH_CAPABLE", c.dev.Flash_Capable),
    CONST_KEY("MSSP_TYPE", c.dev.Mssp_Type),
    {.name = "WATCHDOG", .value = V::Switch, .repeat = R::Override,
     .store = SET(c.settings.Watchdog_Enabled), .override_text = kOveride},
    SWITCH_KEY("LIBRARY", c.settings.Library_Option),
    {.name = "BOOTLOADER", .value = V::Special, .repeat = R::Override, .special = bootloader,
     .override_text = kOveride},
    {.name = "ICD", .value = V::Special, .repeat = R::Override, .special = icd,
     .gate = icd_allowed, .override_text = kOveride},
    {.name = "XTAL", .value = V::Constant, .repeat = R::Once, .store = SET(c.dev.Xtal_Mhz),
     .check = check_xtal, .refused = F::DropAndFlag, .after = recheck_declared_rates},
    {.name = "PLL_REQ", .value = V::Special, .repeat = R::Once, .special = pll_req,
     .gate = pll_allowed},
    PIN_KEY("RSOUT_PIN", Rsout_Port, Rsout_Bit),
    PIN_KEY("RSIN_PIN", Rsin_Port, Rsin_Bit),
    {.name = "SERIAL_BAUD", .value = V::Constant, .repeat = R::Once,
     .store = SET(c.settings.Serial_Baud), .check = check_serial_baud, .refused = F::Drop},
    {.name = "RSOUT_MODE", .value = V::Word, .repeat = R::Once,
     .store = SET(c.settings.Rsout_Mode), .words = kModeWords},
    {.name = "RSIN_MODE", .value = V::Word, .repeat = R::Once,
     .store = SET(c.settings.Rsin_Mode), .words = kModeWords},
    CONST_KEY("RSOUT_PACE", c.settings.Rsout_Pace),
    CONST_KEY("RSIN_TIMEOUT", c.settings.Rsin_Timeout),
    {.name = "SERIAL_DATA", .value = V::Constant, .repeat = R::Once,
     .store = SET(c.settings.Serial_Data), .check = check_serial_data,
     .refused = F::StoreAndFlag},
    PIN_KEY("SDA_PIN", Sda_Port, Sda_Bit),
    PIN_KEY("SCL_PIN", Scl_Port, Scl_Bit),
    {.name = "BUS_DELAYMS", .value = V::None, .repeat = R::Once},
    SWITCH_KEY("SLOW_BUS", c.settings.Slow_Bus),
    {.name = "INTERNAL_BUS", .value = V::Special, .repeat = R::Once, .special = internal_bus},
    {.name = "BUS_SCL", .value = V::Switch, .repeat = R::Once,
     .store = SET(c.settings.Bus_Scl), .after_declare_only = true},
    {.name = "HBUS_BITRATE", .value = V::Constant, .repeat = R::Once,
     .store = SET(c.settings.Hbus_Bitrate), .check = check_hbus_bitrate, .refused = F::Drop},
    PIN_KEY("LCD_DTPIN", Lcd_Dt_Port, Lcd_Dt_Bit),
    PIN_KEY("LCD_RSPIN", Lcd_Rs_Port, Lcd_Rs_Bit),
    PIN_KEY("LCD_ENPIN", Lcd_En_Port, Lcd_En_Bit),
    {.name = "LCD_DTPORT", .value = V::Port, .repeat = R::Once, .text = TEXT(Lcd_Dt_Port)},
    PIN_KEY("LCD_RWPIN", Lcd_Rw_Port, Lcd_Rw_Bit),
    PIN_KEY("LCD_CS1PIN", Lcd_Cs1_Port, Lcd_Cs1_Bit),
    PIN_KEY("LCD_CS2PIN", Lcd_Cs2_Port, Lcd_Cs2_Bit),
    {.name = "LCD_INTERFACE", .value = V::Constant, .repeat = R::Once,
     .store = SET(c.settings.Lcd_Interface), .check = check_lcd_interface, .refused = F::Drop},
    {.name = "LCD_LINES", .value = V::Constant, .repeat = R::Once,
     .store = SET(c.settings.Lcd_Lines), .check = check_lcd_lines, .refused = F::Drop},
    {.name = "LCD_TYPE", .value = V::Special, .repeat = R::Once, .special = lcd_type},
    {.name = "INTERNAL_FONT", .value = V::Special, .repeat = R::Once, .special = internal_font},
    {.name = "FONT_ADDR", .value = V::Constant, .repeat = R::Once,
     .store = SET(c.settings.Font_Addr), .check = check_font_addr, .refused = F::Store},
    SWITCH_KEY("GLCD_CS_INVERT", c.settings.Glcd_Cs_Invert),
    {.name = "GLCD_FAST_STROBE", .value = V::Special, .repeat = R::Once,
     .special = glcd_fast_strobe},
    CONST_KEY("GLCD_STROBE_DELAY", c.settings.Glcd_Strobe_Delay),
    CONST_KEY("GLCD_READ_DELAY", c.settings.Glcd_Read_Delay),
    {.name = "KEYPAD_PORT", .value = V::Port, .repeat = R::Once, .text = TEXT(Keypad_Port)},
    CONST_KEY("BUTTON_DELAY", c.settings.Button_Delay),
    CONST_KEY("SHIFT_DELAYUS", c.settings.Shift_Delayus),
    {.name = "ADIN_TAD", .value = V::Special, .repeat = R::Once, .special = adin_tad},
    CONST_KEY("ADIN_STIME", c.settings.Adin_Stime),
    {.name = "ADIN_DELAY", .value = V::Constant, .repeat = R::Once,
     .store = SET(c.settings.Adin_Stime), .seen_as = "ADIN_STIME"},
    {.name = "ADIN_RES", .value = V::Constant, .repeat = R::Once,
     .store = SET(c.settings.Adin_Res), .check = check_adin_res, .refused = F::Drop},
    {.name = "PULSIN_MAXIMUM", .value = V::Constant, .repeat = R::Once,
     .store = SET(c.settings.Pulsin_Maximum), .check = check_pulsin_maximum,
     .refused = F::Store},
    {.name = "HSERIAL_PARITY", .value = V::Word, .repeat = R::Once,
     .store = SET(c.settings.Hserial_Parity), .words = kParityWords},
    CONST_KEY("HSERIAL_SPBRG", c.settings.Hserial_Spbrg),
    CONST_KEY("HSERIAL_TXSTA", c.settings.Hserial_Txsta),
    CONST_KEY("HSERIAL_RCSTA", c.settings.Hserial_Rcsta),
    {.name = "HSERIAL_BAUD", .value = V::Constant, .repeat = R::Once,
     .store = SET(c.settings.Hserial_Baud), .after = remember_hserial_baud_line},
    SWITCH_KEY("HSERIAL_CLEAR", c.settings.Hserial_Clear),
    PIN_KEY("CCP1_PIN", Ccp1_Port, Ccp1_Bit),
    PIN_KEY("CCP2_PIN", Ccp2_Port, Ccp2_Bit),
};

#undef SET
#undef PIN
#undef TEXT
#undef SWITCH_KEY
#undef CONST_KEY
#undef PIN_KEY
#undef BANK_KEY

// The value of the key that holds (SettingsState::Declared_In) came from a
// line that a build may keep without this one (a key given once: its first
// value holds), or drop while it keeps this one (otherwise the last holds).
bool apart_from_holding_value(CompileContext& ctx, std::string_view seen_name, bool first_holds) {
  const auto& in = ctx.settings.Declared_In;
  const auto earlier = in.find(seen_name);
  if (earlier == in.end()) return false;
  const BranchPath& here = Current_Branch_Path(ctx);
  return first_holds ? !Kept_With(earlier->second, here) : !Kept_With(here, earlier->second);
}

// The values a DECLARE may set are those of `settings` and `dev`; where
// it was read is not one.
bool same_values(const CompileContext& ctx, SettingsState settings, const DeviceState& dev) {
  settings.Hserial_Baud_Line = ctx.settings.Hserial_Baud_Line;
  settings.Hserial_Baud_File = ctx.settings.Hserial_Baud_File;
  return settings == ctx.settings && dev == ctx.dev;
}

// A value given inside conditional assembly is its arm's own unless one
// given before holds in every build that keeps this line (an earlier one
// outside the arm, or in it). One given in another arm of a conditional
// this line lies in holds only where this one is dropped.
bool arms_own_value(const CompileContext& ctx, std::string_view seen_name) {
  const auto& in = ctx.settings.Declared_In;
  const auto earlier = in.find(seen_name);
  return earlier == in.end() || Kept_Apart(earlier->second, Current_Branch_Path(ctx));
}

// A key that changes nothing on this device: the converter's on a device
// without one.
bool without_effect(const CompileContext& ctx, const DeclareKey& key) {
  return key.name.starts_with("ADIN") && ctx.dev.Onboard_Adc == 0;
}

// Every build that keeps the lines of `at` keeps one of `paths`: one lies
// where `at` is kept, or each arm of a conditional opened there keeps one.
bool every_build_keeps_one(const std::vector<BranchPath>& paths, const BranchPath& at) {
  for (const BranchPath& p : paths)
    if (Kept_With(p, at)) return true;
  for (const BranchPath& p : paths) {
    if (p.size() <= at.size() || !Kept_With(at, p)) continue;
    BranchPath arm = at;
    arm.push_back({p[at.size()].conditional, 0});
    if (!every_build_keeps_one(paths, arm)) continue;
    arm.back().arm = 1;
    if (every_build_keeps_one(paths, arm)) return true;
  }
  return false;
}

// Reads the value of a row and stores it; true when the key counts as given.
bool read_and_store(CompileContext& ctx, const DeclareKey& key) {
  switch (key.value) {
    case V::Switch:
      key.store(ctx, read_switch(ctx));
      return true;
    case V::Constant:
      return read_checked_constant(ctx, key);
    case V::Pin: {
      // Counted as given even when refused.
      if (const auto pin = Read_Pin_Declaration(ctx)) {
        PinField f = key.pin(ctx);
        *f.port = pin->name;
        *f.bit = uint32_t(pin->bit);
      }
      return true;
    }
    case V::Port:
      return read_port(ctx, *key.text(ctx));
    case V::FileName:
      return read_file_name(ctx, key, *key.text(ctx));
    case V::Word:
      return read_word_value(ctx, key);
    case V::None:  // a value written after the key is passed over
      Skip_Statement(ctx);
      return true;
    case V::Special:
      return key.special(ctx, key);
  }
  return false;
}

}  // namespace

std::span<const DeclareKey> Declare_Key_Table() { return kDeclareKeys; }

const DeclareKey* Find_Declare_Key(std::string_view name) {
  for (const auto& k : kDeclareKeys)
    if (k.name == name) return &k;
  return nullptr;
}

bool Is_Settings_Statement_Word(std::string_view word) {
  const DeclareKey* key = Find_Declare_Key(word);
  return key && !key->after_declare_only;
}

bool Parse_Switch_Value(CompileContext& ctx, const std::string& word) {
  if (word == "ON" || word == "TRUE" || word == "1") return true;
  if (word == "OFF" || word == "FALSE" || word == "0") return false;
  if (word.empty()) Report_Error(ctx, kMissingValue, "");
  else Report_Error(ctx, Message::Invalid_Switch);
  return false;
}

std::optional<Operand> Read_Pin_Declaration(CompileContext& ctx) {
  Read_Operand_Word(ctx);
  if (ctx.scan.Current_Word.empty()) {
    Report_Error(ctx, kMissingValue, "");
    return std::nullopt;
  }
  const auto pin = Lookup_Operand(ctx, true, ctx.scan.Current_Word);
  const bool is_bit = pin && pin->kind == kind::BIT;
  if (is_bit && pin->bit >= 0 && pin->bit < 8) return pin;
  if (is_bit) Report_Error(ctx, Message::Invalid_Bit_Number);
  else Report_Error(ctx, Message::Not_Valid_Port_Bit_Combination);
  return std::nullopt;
}

void Declare_Statement(CompileContext& ctx, DeclareForm form) {
  auto& scan = ctx.scan;
  uint32_t statement_start = scan.Line_Pos;
  if (form == DeclareForm::AfterDeclare) Read_Word(ctx);
  else scan.Current_Word = ctx.Statement_Word;
  const std::string key_name = scan.Current_Word;
  if (Peek_Nonblank_Char(ctx) == '=') Step_Over(ctx);

  const DeclareKey* key = Find_Declare_Key(key_name);
  if (!key) {
    // Not ours: passed to the assembler as a define.
    scan.Line_Pos = statement_start;
    Read_Rest_Of_Statement(ctx);
    Emit_Asm_Line(ctx, "\t#Define " + scan.Current_Word);
    return;
  }
  // The assembler never reads it: no build takes its value.
  if (Never_Kept(ctx)) return Skip_Statement(ctx);
  // An ignored declaration's value is passed over; what follows it is compiled.
  if (key->gate && !key->gate(ctx)) return Skip_Statement(ctx);

  std::string seen_name(key->seen_as.empty() ? key->name : key->seen_as);
  bool given_before = key->has_seen_flag && ctx.settings.Seen(seen_name);
  // A key given once whose value may be given again until it counts as
  // given (ADIN_TAD's named clocks): the last holds till then.
  const bool first_holds = key->repeat == R::Once && (!key->has_seen_flag || given_before);
  const bool apart = apart_from_holding_value(ctx, seen_name, first_holds);
  auto ignored = [&] {
    warn(ctx, "Declare '" + key_name +
                  "' Has already been used in the program. This declaration will be ignored");
    Skip_Statement(ctx);
  };
  if (given_before && first_holds && !apart) return ignored();

  // Where the two lines may reach the assembler apart, the values are
  // compared: the code is written for one.
  const BranchPath& here = Current_Branch_Path(ctx);
  const bool arms_own = !here.empty() && key->value != V::None && arms_own_value(ctx, seen_name);
  std::optional<std::pair<SettingsState, DeviceState>> before;
  if (apart) before.emplace(ctx.settings, ctx.dev);
  const auto errors = ctx.diag.Errors_Raised;
  const bool given = read_and_store(ctx, *key);
  const bool read = errors == ctx.diag.Errors_Raised;
  const bool differs = before && read && !same_values(ctx, before->first, before->second);
  if (before && (differs || first_holds)) {
    ctx.settings = std::move(before->first);
    ctx.dev = std::move(before->second);
  }
  // Every arm must give it (judged at the pass's end); a key that changes
  // nothing on the device is left alone.
  if (read && arms_own && !without_effect(ctx, *key))
    ctx.settings.Declared_In_Arms.push_back(
        {key_name, seen_name, here, ctx.Current_Line_Number, ctx.Current_File_Name});
  if (differs) return Report_Error(ctx, Message::Declare_Differs_Between_Branches, {key_name});
  // Given where every build keeps it: each arm's value is compared with it.
  if (read && here.empty()) ctx.settings.Declared_Outside_Arms.insert(seen_name);
  // The same value as one a build may keep without this line: this one
  // holds where that one is dropped.
  if (read && apart && first_holds) return;
  if (given_before && first_holds) return ignored();
  if (given_before && key->repeat == R::Override) warn(ctx, std::string(key->override_text));
  if (given && key->has_seen_flag) ctx.settings.Declare_Seen_Flags.insert(seen_name);
  if (given || (read && key->value != V::None)) ctx.settings.Declared_In[seen_name] = here;
}

void Refuse_Declarations_In_Some_Arms(CompileContext& ctx) {
  const auto& all = ctx.settings.Declared_In_Arms;
  std::set<std::pair<std::string, uint32_t>> refused;
  for (const auto& d : all) {
    // The arms of the outermost conditional it lies in.
    const uint32_t outer = d.path.front().conditional;
    std::vector<BranchPath> paths;
    for (const auto& other : all)
      if (other.seen_name == d.seen_name && other.path.front().conditional == outer)
        paths.push_back(other.path);
    if (ctx.settings.Declared_Outside_Arms.contains(d.seen_name) || every_build_keeps_one(paths, {}) ||
        !refused.insert({d.seen_name, outer}).second)
      continue;
    Report_Error_At(ctx, d.line, d.file, Message::Declare_In_Some_Arms_Only, {d.key});
  }
}

}  // namespace kestra

// The settings block: compiler switches, the ports, pins, modes and timings
// of the library routines, written by DECLARE, SET_DEFAULTS files, REMARKS
// and MACRO_PARAMS. Device facts that DECLARE may override (core, banks,
// pages, crystal ...) live in DeviceState; the key table reaches both.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>

namespace kestra {

struct CompileContext;

struct SettingsState {
  // Compiler switches.
  int Signed_Dword_Terms = 0;
  int Optimise_Bit_Test = 1;
  int Debug_Req = 0;
  int Byte_Math = 0;
  int Show_System_Variables = 0;
  int Usb_Show_Enum = 0, Usb_Count_Errors = 0;
  int Xin_Translate = 0, Xout_Translate = 0;
  int Fsr_Context_Save = 1;
  int Bank_Select_Switch = 0;
  int Watchdog_Enabled = 0;
  int Library_Option = 1;
  int Bootloader_Req = 1, Bootloader_Low = 0;
  int Icd_Req = 0;
  int Macro_Params_On = 1;
  // Source_Markers_On (REMARKS) lives with the diagnostics that write the markers.
  int Pll_Req = 0;

  // USB file names: kept from pass to pass.
  std::string Usb_Descriptor_Name;
  std::string Usb_Class_Name;

  // Software serial.
  std::string Rsout_Port = "PORTB";
  uint32_t Rsout_Bit = 0;
  std::string Rsin_Port = "PORTB";
  uint32_t Rsin_Bit = 1;
  uint32_t Serial_Baud = 9600;
  uint32_t Rsout_Mode = 1, Rsin_Mode = 1;
  uint32_t Rsout_Pace = 0;
  uint32_t Rsin_Timeout = 10000;
  uint32_t Serial_Data = 0;

  // Software and hardware I2C ("PORTB" on the 12-bit core, set by the reset).
  std::string Sda_Port = "PORTA";
  uint32_t Sda_Bit = 0;
  std::string Scl_Port = "PORTA";
  uint32_t Scl_Bit = 1;
  int Slow_Bus = 0, Internal_Bus = 0, Bus_Scl = 0;
  uint32_t Hbus_Bitrate = 9;  // SSPADD value for 100 kbit/s, or the declared rate

  // Alphanumeric and graphic LCD.
  std::string Lcd_Dt_Port = "PORTB";
  uint32_t Lcd_Dt_Bit = 4;
  std::string Lcd_Rs_Port = "PORTB";
  uint32_t Lcd_Rs_Bit = 3;
  std::string Lcd_En_Port = "PORTB";
  uint32_t Lcd_En_Bit = 2;
  std::string Lcd_Rw_Port = "PORTE";
  uint32_t Lcd_Rw_Bit = 0;
  std::string Lcd_Cs1_Port = "PORTE";
  uint32_t Lcd_Cs1_Bit = 1;
  std::string Lcd_Cs2_Port = "PORTE";
  uint32_t Lcd_Cs2_Bit = 2;
  uint32_t Lcd_Interface = 4;
  uint32_t Lcd_Lines = 2;
  uint32_t Lcd_Type = 0;  // 0 alphanumeric, 1 graphic
  uint32_t Internal_Font = 0;
  uint32_t Font_Addr = 0;
  int Glcd_Cs_Invert = 0;
  uint32_t Glcd_Strobe_Delay = 0, Glcd_Read_Delay = 0;

  // Keypad, button, shift, A/D, pulse.
  std::string Keypad_Port = "PORTB";
  uint32_t Button_Delay = 50;
  uint32_t Shift_Delayus = 0;
  uint32_t Adin_Tad = 3;
  uint32_t Adin_Stime = 50;
  uint32_t Adin_Res = 0;
  uint32_t Pulsin_Maximum = 0;

  // Hardware serial.
  int Hserial_Parity = 0;
  uint32_t Hserial_Spbrg = 32, Hserial_Txsta = 32, Hserial_Rcsta = 144;
  uint32_t Hserial_Baud = 2400;
  int Hserial_Clear = 1;

  // Capture/compare pins.
  std::string Ccp1_Port = "PORTB";
  uint32_t Ccp1_Bit = 2;
  std::string Ccp2_Port = "PORTC";
  uint32_t Ccp2_Bit = 1;

  // Keys given by DECLARE in this pass (a key given twice is ignored with a
  // warning). ADIN_DELAY is recorded as ADIN_STIME.
  std::set<std::string, std::less<>> Declare_Seen_Flags;
  bool Seen(std::string_view key) const { return Declare_Seen_Flags.contains(key); }

  bool Usb_Descriptor_Declared() const { return Seen("USB_DESCRIPTOR"); }
  bool Usb_Class_Declared() const { return Seen("USB_CLASS_FILE"); }
  bool Hbus_Bitrate_Declared() const { return Seen("HBUS_BITRATE"); }
  bool Hserial_Parity_Declared() const { return Seen("HSERIAL_PARITY"); }
  bool Hserial_Spbrg_Declared() const { return Seen("HSERIAL_SPBRG"); }
};

// Pass reset: every setting back to its default, the seen flags cleared.
// The USB names, the device facts and the crystal stay.
void Reset_Settings(CompileContext& ctx);

// DECLARE key [=] value; after_declare 0 when the key is the statement word.
void Declare_Statement(CompileContext& ctx, int after_declare);
// SET_DEFAULTS [=] name: reads INC/DEFAULTS/<name>.INI.
void Set_Defaults_Statement(CompileContext& ctx);
// REMARKS [=] ON|OFF: the per-line source markers of the program file.
void Remarks_Directive(CompileContext& ctx);
// DEFINE ...: the whole line as an assembler define.
void Define_Directive(CompileContext& ctx);

// "ON", "TRUE", "1" give true; "OFF", "FALSE", "0" false; an empty word is
// error 15 and any other "Invalid switch" (both false).
bool Parse_Switch_Value(CompileContext& ctx, const std::string& word);
// A port and bit at the cursor; on true the pin is in Operand_Name/Operand_Bit.
bool Read_Pin_Declaration(CompileContext& ctx);
// True when the device has the port; otherwise reports why.
bool Check_Port_Name(CompileContext& ctx, const std::string& name);
// The settings of a defaults file (every key of the file format assigned).
void Read_Defaults_File(CompileContext& ctx, const std::string& path);

// Crystal frequencies that DECLARE XTAL accepts on the core.
bool Is_Supported_Xtal(int core, uint32_t mhz);

// Timings the library computes from the settings. Each returns an empty text
// when the value works at the present crystal, else the error to report.
std::string Serial_Baud_Problem(const CompileContext& ctx, uint32_t baud);
std::string Hserial_Baud_Problem(const CompileContext& ctx, uint32_t baud);
std::string Hbus_Bitrate_Problem(const CompileContext& ctx, uint32_t kbits);

// The DECLARE keys.
enum class DeclareValue : uint8_t {
  Switch,    // ON/OFF, TRUE/FALSE, 1/0
  Constant,  // a constant expression
  Pin,       // PORTB.0, or a BYTE variable with a bit
  Port,      // PORTA ... PORTE, GPIO
  FileName,  // a name in double quotes
  Word,      // one of the row's own words
  None,      // nothing read
  Special,   // the row's own reader
};

enum class DeclareRepeat : uint8_t {
  Once,      // a second one in the pass is ignored with a warning
  Again,     // every one is read and stored
  Override,  // a second one warns and is read and stored
};

// What a constant key does with a value its check refuses.
enum class RefusedValue : uint8_t {
  StoreAndFlag,  // stored, key counted as given
  Store,         // stored, key not counted as given
  Drop,          // not stored, key not counted as given
  DropAndFlag,   // not stored, key counted as given
};

struct DeclareKey;
// A row's own work after the repeat rule; returns true to mark the key seen.
using DeclareReader = bool (*)(CompileContext& ctx, const DeclareKey& key);

struct PinField {
  std::string* port;
  uint32_t* bit;
};

struct WordValue {
  std::string_view word;
  uint32_t value;
};

struct DeclareKey {
  std::string_view name;
  DeclareValue value;
  DeclareRepeat repeat;
  bool has_seen_flag = true;
  // Switch, Constant, Word: where the value goes.
  void (*store)(CompileContext&, uint32_t) = nullptr;
  // Pin, Port, FileName.
  PinField (*pin)(CompileContext&) = nullptr;
  std::string* (*text)(CompileContext&) = nullptr;
  // Constant: the error for a refused value, empty when accepted.
  std::string (*check)(CompileContext&, uint32_t) = nullptr;
  RefusedValue refused = RefusedValue::StoreAndFlag;
  // Word: the accepted words.
  std::span<const WordValue> words = {};
  // Special: the reader; others: a refusal before the repeat rule (true = go on).
  DeclareReader special = nullptr;
  bool (*gate)(CompileContext&) = nullptr;
  // Called after a value has been stored (cross-checks).
  void (*after)(CompileContext&) = nullptr;
  std::string_view override_text = {};
  std::string_view seen_as = {};  // seen flag shared with another key
};

std::span<const DeclareKey> Declare_Key_Table();
const DeclareKey* Find_Declare_Key(std::string_view name);

}  // namespace kestra

// The settings block: compiler switches, the ports, pins, modes and timings
// of the library routines, written by DECLARE, SET_DEFAULTS files, REMARKS
// and MACRO_PARAMS.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "state/branch_state.h"

namespace kestra {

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
  // The program's configuration lines may leave the watchdog running in a
  // build the assembler keeps, as the pass before found: the clears start
  // with the program, and a line that turns it off stops none. Where only
  // that turned the clears on, the default configuration's watchdog stays
  // off (Default_Watchdog).
  int Watchdog_Fuse = 0;
  int Watchdog_By_Lines_Alone = 0;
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
  // Where HSERIAL_BAUD was declared: its rate is judged at the pass's end.
  uint32_t Hserial_Baud_Line = 0;
  std::string Hserial_Baud_File;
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

  // The conditional-assembly branch of the DECLARE whose value holds for
  // each key (by its name in Declare_Seen_Flags): the first one of a key
  // given once, else the last.
  std::map<std::string, BranchPath, std::less<>> Declared_In;

  // A DECLARE inside conditional assembly whose value no line kept with it
  // gave before (its own, or the one another arm of its conditional gave):
  // a build that drops its arm would keep the value unless every arm gives it.
  struct ArmDeclaration {
    std::string key;        // as written
    std::string seen_name;  // as in Declare_Seen_Flags
    BranchPath path;
    uint32_t line = 0;
    std::string file;
    bool operator==(const ArmDeclaration&) const = default;
  };
  std::vector<ArmDeclaration> Declared_In_Arms;
  // The keys given outside every conditional the assembler may drop.
  std::set<std::string, std::less<>> Declared_Outside_Arms;

  bool operator==(const SettingsState&) const = default;
};

}  // namespace kestra

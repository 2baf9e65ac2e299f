// One compile's state, grouped by owner. A compile can run in-process more
// than once (tests do this): nothing survives between compiles unless it is
// kept here on purpose.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "driver/device_description.h"
#include "driver/dispatcher.h"
#include "driver/include_expansion.h"
#include "driver/line_reader.h"
#include "driver/symbol_tables.h"
#include "driver/ui.h"
#include "emit/diagnostics.h"
#include "emit/emitter_state.h"
#include "emit/number_literals.h"
#include "emit/operand_lookup.h"
#include "emit/scanner.h"
#include "expression/expression.h"
#include "library/library_inputs.h"
#include "library/request_flags.h"
#include "statements/core/declarations.h"
#include "statements/core/settings.h"

namespace kestra {

// File names derived from the command line.
struct Files {
  std::string Source_File_Name;   // as given
  std::string Exe_Folder;         // folder of the executable, trailing '/'
  std::string Inc_Folder;         // Exe_Folder + "INC/" (matched case-insensitively)
  std::string Defaults_Folder;    // Inc_Folder + "DEFAULTS/"
  std::string Error_File_Name;    // <source>.KVR
  std::string Asm_File_Name;      // <source>.ASM
  std::string Hex_File_Name;      // <source>.HEX
  std::string Library_File_Name;  // <source>.KVL
  std::string Listing_File_Name;  // <source>.LST
};

// Command-line switches and the once-only guard.
struct Switches {
  bool Quit_When_Done = false;      // -q
  bool Hide_Report_Switch = false;  // -m
  bool Compiled_Once = false;
};

// Line buffers: the merged source, the generated program and the report.
struct Buffers {
  std::vector<std::string> loadfile;
  std::vector<std::string> workfile;
  std::vector<std::string> asmlist;
  std::vector<std::string> ErrorMemo;
};

// State of the compile driver.
struct DriverState {
  int Compile_Pass = 0;
  uint32_t Error_Count = 0;
  bool Compile_Failed = false;
  bool Assembler_Failed = false;
  bool Compile_Cancelled = false;
  bool Assembler_Result = false;
  bool Default_Device_Used = true;
  bool Device_Declared = false;
  int32_t Program_Line_Count = 0;
  int32_t Current_Line_Index = 0;
  int32_t Line_Index_Limit = 100000;
  bool Ram_Exhausted = false;
  bool Misplaced_Terminator = false;
  uint32_t Code_Words_Used = 0;
  bool Float_Library_High = false;
  bool Interrupt_Declared = false;
  // Interrupt handler labels (ON_INTERRUPT, ON_LOW_INTERRUPT): these labels
  // keep the RAM bank selection.
  std::string Interrupt_Label, High_Interrupt_Label, Low_Interrupt_Label;
  std::string Include_Error_Text;
};

// The target device: the facts of its description file (loaded before
// passes 1 and 2 and kept for passes 3 and 4; DECLARE may change them, and
// the system variables lower BANK0_END and BANK2_END) and the names the
// driver keeps beside them.
struct DeviceState : DeviceDescription {
  DeviceState() {
    Device_Port_Count = 1;
    Code_Page_Count = 1;
    Eeprom_Address = 8448;
  }
  std::string Device_Name = "16F84";
  uint32_t Xtal_Mhz = 4;
  // Ports and direction registers of pin numbers 0-7 (low) and 8-15 (high).
  std::string Pin_Port_Low = "PORTB", Pin_Port_High = "PORTA";
  std::string Pin_Tris_Low = "TRISB", Pin_Tris_High = "TRISA";
  // The device whose description the facts and Hardware_Registers hold;
  // empty when the last load failed.
  std::string Loaded_Device;
  std::string Load_Problem;  // why the last load failed, when more than "not found"
  // Where pass 2 put the context-save bytes and the USB work block, below
  // the bank ends it lowered (0: not reserved). Pass 3 places them there.
  int32_t Context_Save_Start = 0;
  int32_t Usb_Block_Start = 0;
  bool Has_Register(std::string_view name) const {
    for (const auto& r : Hardware_Registers)
      if (r.name == name) return true;
    return false;
  }
};

// RAM use as the summary reports it.
struct RamState {
  uint32_t User_Ram_Used = 0;
  uint32_t System_Variable_Count = 0;
  uint32_t System_Variable_Overflow = 0;
  // Every variable lies in bank 0 (16-bit core: below address 256).
  bool All_Vars_One_Bank = true;
};

// Generated-label counters, restarted by every pass.
struct LabelCounters {
  uint32_t Label_Counter = 1, Compare_Label_Count = 1, Local_Label_Counter = 1,
           Next_Label_Counter = 1, Emitter_Label_Counter = 1, Data_Reader_Counter = 1;
};

struct CompileContext {
  Files files;
  Switches switches;
  Buffers buf;
  DriverState drv;
  DeviceState dev;
  RamState ram;
  SymbolTables sym;
  OperandState operand;
  NumberState num;
  ExpressionState expr;
  LabelCounters counters;
  Diagnostics diag;
  SettingsState settings;
  DeclarationState decl;
  EmitterState emit;
  LibraryRequestFlags requests;
  LibraryInputs lib;
  SourceFiles sources;
  LineState line;
  ScannerState scan;
  DispatchState dispatch;
  Ui* ui = &null_ui();
  // The statement being compiled and the position of its source line.
  std::string Statement_Word;
  uint32_t Current_Line_Number = 0;  // within its file, from 0
  std::string Current_File_Name;     // without folder
  int32_t Eeprom_Data_Count = 0;
};

}  // namespace kestra

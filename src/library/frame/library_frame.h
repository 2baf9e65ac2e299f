// What the three library writers share: the file with its word count, the
// support-file rule and the parts of the header that every core writes alike.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "state/library_inputs.h"

namespace kestra {

struct CompileContext;
struct DeviceDescription;
struct LibraryRequestFlags;
class RoutineWriter;

class LibraryFile {
 public:
  LibraryFile() = default;
  LibraryFile(const LibraryFile&) = delete;
  LibraryFile& operator=(const LibraryFile&) = delete;
  ~LibraryFile() { close(); }

  // Creates the library file; on failure reports it (message box, error
  // line, error count) and returns false. The in-memory compile writes it
  // into a string, kept at close.
  bool open(CompileContext& ctx);
  // Closes the file; a write or the close that failed is reported as open
  // reports its failure.
  void close();

  // A line as it stands; routine text goes through RoutineText, which
  // counts its words.
  void line(const std::string& text) {
    if (kept_in_)
      lines_.push_back(text);
    else
      out_ << text << "\r\n";
  }

  // Program words written since "org 0"; from the interrupt vector on it is
  // the address of the next word.
  uint32_t Library_Word_Count = 0;
  // The device's core, set by open(): it gives the words of an instruction.
  int Core = 14;

 private:
  std::ofstream out_;
  CompileContext* ctx_ = nullptr;  // told of a failed write
  std::vector<std::string> lines_;
  CompileContext* kept_in_ = nullptr;  // the in-memory compile
};

// Path of a support file in the INC folder (letter case of the folder and
// the name ignored); empty when it is not there.
std::string Support_File_Path(const CompileContext& ctx, const std::string& name);

// The line that includes the device's register names: P<device>.kxd from the
// INC folder, or gputils' own header when the folder has none.
std::string Device_Definition_Include(const CompileContext& ctx);

// The configuration a program without CONFIG gets, in its core's form: the
// internal oscillator at XTAL 4 where the device has one that runs at 4 MHz,
// else the oscillator's crystal mode (XTAL of 4 MHz and below) or high-speed mode,
// the watchdog on only with DECLARE WATCHDOG, the power-up timer on,
// low-voltage programming and code protection off; each only where the
// device has that setting. "\t__CONFIG <word>, <names joined by &>" per
// configuration word on the 12- and 14-bit cores, "\tCONFIG <setting> =
// <option>" per setting on the 16-bit core, or on any core whose program
// writes CONFIG lines. What the program's own lines give is left out: each
// setting they name, each word a __CONFIG gives, and every line of the
// named form beside a __CONFIG. What lines inside conditional branches give
// is left to the assembler: each such setting or word is written inside
// "ifndef" of the symbol those lines define, and on the 12- and 14-bit
// cores the form inside "ifdef CONFIG@SETTINGS" (named) ... "else" (words).
std::vector<std::string> Default_Configuration_Lines(const DeviceDescription& dev,
                                                     uint32_t xtal_mhz, bool watchdog,
                                                     const ProgramConfiguration& program = {});

// Writes those lines into the library file when no CONFIG statement was
// compiled, no configuration line of the program's lies in a conditional
// branch and the program's own assembler text has no END.
void Write_Default_Configuration(CompileContext& ctx, LibraryFile& lib);
// Writes them into the program text otherwise, when no CONFIG statement
// was compiled: at its end, after the program's own lines, and before
// each END of the program's own, as the lines before it give them.
void Emit_Default_Configuration_After_Program(CompileContext& ctx);

// Until a core has its own writer: processor, radix, register names, org 0.
uint32_t Write_Minimal_Library(CompileContext& ctx);

// "\t#include" and the quoted path; in angle brackets when the path holds a
// double quote.
std::string Include_Line(const std::string& path);

// The support-file rule: when `name` is in the INC folder writes its
// include line and returns true; otherwise reports it missing and returns
// false (the caller ends the file).
bool Include_Support_File(CompileContext& ctx, LibraryFile& lib, const std::string& name);
// Appends "Cannot find <name> file. Make sure it's in the INC folder" and
// counts the error.
void Report_Missing_Support_File(CompileContext& ctx, const std::string& name);

// ";{", ";FILE F1 = " + the source path, one line per included file, ";}".
void Write_Debugger_File_Block(CompileContext& ctx, LibraryFile& lib);

// ";[Variable Listing]" ... ";[End Listing]": the system variables (with
// SHOW_SYSTEM_VARIABLES), then every declared variable, with its address
// and debugger type.
void Write_Variable_Listing(CompileContext& ctx, LibraryFile& lib);

// "name = address" for every system, NO_LIST, context-save and USB record,
// and "name = value" for every NO_LIST constant.
void Write_System_Variable_Equates(CompileContext& ctx, LibraryFile& lib);

// The header's first lines: "LIST", the debugger's file block and the
// variable listing; with `relist` "NOLIST", a blank line and "LIST" again;
// then the defines of a CONFIG statement and of DECLARE WATCHDOG.
void Write_Header_Opening(CompileContext& ctx, LibraryFile& lib, bool relist);

// "NAME = value" for each device equate of `names` (blank-separated, in the
// core's order): XTAL, _CORE, _MAXMEM, _ADC, _ADC_RES, _EEPROM, _PAGES,
// _BANKS, RAM_BANKS, _USART, _USB, _FLASH.
void Write_Device_Equates(const CompileContext& ctx, LibraryFile& lib, std::string_view names);

// BANK0_START and BANK0_END, those of banks 1 to 3 that start above 0, and
// "ram_bank = 0".
void Write_Bank_Equates(const CompileContext& ctx, LibraryFile& lib);
// A bank's equate: BANK<bank>_START or BANK<bank>_END.
std::string Bank_Equate(std::string_view bank, bool end);
// The defines of a configuration and of a running watchdog.
inline constexpr std::string_view kConfigRequest = "CONFIG_REQ", kWatchdogRequest = "WATCHDOG_REQ";
// The graphic LCD's chip-select sense; the 12-bit core's name of GPIO's
// direction shadow.
inline constexpr std::string_view kLcdCsInverted = "LCD_CS_INVERTED", kGpioDirection = "TRISIO";
// Whether the frame may define `name` (upper case): a device's or a
// bank's equate, a serial constant, the defines above.
bool Frame_Defines(std::string_view name);
// Whether the library may define `name` (upper case) on some core: the
// frame's names, a routine's label, a system variable a routine names.
bool Library_May_Define(std::string_view name);

// The hardware serial constants: SPBRG from the baud rate at the
// oscillator's `oscillator_hz` unless declared; HSERIAL_PARITY, which
// requests hs@par; the HSERIAL_ equates where HRSIN or HRSOUT is used. A
// declared I2C rate in kbit/s becomes the SSPADD value.
void Write_Serial_Constants(CompileContext& ctx, LibraryFile& lib, LibraryRequestFlags& need,
                            uint32_t oscillator_hz);

// A vector's return where the build keeps no handler of its: "return"
// where ON INTERRUPT's check waits for interrupts off, else "retfie".
std::string No_Handler_Return(const CompileContext& ctx);

// EDATA's values: "\tOrg" the EEPROM's address and a "\tDE" line for each;
// where EDATA also counts bytes in the program text, only the count those
// start from (the program's end places them all).
void Write_Eeprom_Data(const CompileContext& ctx, LibraryFile& lib);

// Opens the library file and writes it through a writer of the core.
template <class Writer>
uint32_t Write_Library_File(CompileContext& ctx, uint32_t (*write)(Writer&)) {
  LibraryFile file;
  if (!file.open(ctx)) return 0;
  Writer w(ctx, file);
  return write(w);
}

// Names those of GPR, BPF, BPFH, GEN .. GEN4H and PP0 .. PP7H that the
// variable table holds as the writer's registers.
void Name_System_Variables(RoutineWriter& w);

// Start@'s lines for the program's settings: the float flags' bits 6 and 7
// where the program has _FP_FLAGS, GLCD_FONT and GLCD_FLAG cleared where a
// graphic LCD's font or effects are used.
void Write_Float_Flags_Start(RoutineWriter& w);
void Write_Graphic_Lcd_Start(RoutineWriter& w);
// Where the program reads the copy of the reset's TO and PD flags: the
// register that holds them copied, first thing at Start@ and at the end of
// each routine that sleeps, before the clear of its exit. RAM bank 0 must
// be selected.
void Write_Reset_Flags_Copy(RoutineWriter& w);
// "movlw value" and "movwf" the device register's address.
void Write_Register_Load(RoutineWriter& w, uint32_t value, const std::string& reg);

}  // namespace kestra

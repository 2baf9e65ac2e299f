// What the three library writers share: the file with its word count, the
// support-file rule and the parts of the header that every core writes alike.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace kestra {

struct CompileContext;
struct DeviceDescription;

class LibraryFile {
 public:
  // Creates the library file; on failure reports it (message box, error
  // line, error count) and returns false.
  bool open(CompileContext& ctx);
  void close() { out_.close(); }

  // A line as it stands; routine text goes through RoutineText, which
  // counts its words.
  void line(const std::string& text) { out_ << text << "\r\n"; }

  // Program words written since "org 0"; from the interrupt vector on it is
  // the address of the next word.
  uint32_t Library_Word_Count = 0;
  // The device's core, set by open(): it gives the words of an instruction.
  int Core = 14;

 private:
  std::ofstream out_;
};

// Path of a support file in the INC folder (letter case of the folder and
// the name ignored); empty when it is not there.
std::string Support_File_Path(const CompileContext& ctx, const std::string& name);

// The line that includes the device's register names: P<device>.kxd from the
// INC folder, or gputils' own header when the folder has none.
std::string Device_Definition_Include(const CompileContext& ctx);

// The configuration a program without CONFIG gets, in its core's form: the
// oscillator's crystal mode (XTAL of 4 MHz and below) or high-speed mode,
// the watchdog on only with DECLARE WATCHDOG, the power-up timer on,
// low-voltage programming and code protection off; each only where the
// device has that setting. "\t__CONFIG <word>, <names joined by &>" per
// configuration word on the 12- and 14-bit cores, "\tCONFIG <setting> =
// <option>" per setting on the 16-bit core.
std::vector<std::string> Default_Configuration_Lines(const DeviceDescription& dev,
                                                     uint32_t xtal_mhz, bool watchdog);

// Writes those lines when no CONFIG statement was compiled.
void Write_Default_Configuration(CompileContext& ctx, LibraryFile& lib);

// Until a core has its own writer: processor, radix, register names, org 0.
uint32_t Write_Minimal_Library(CompileContext& ctx);

// "\t#include" and the quoted path.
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

}  // namespace kestra

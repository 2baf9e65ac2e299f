// The compile driver's own state that every area reads: file names, switches,
// the line buffers, the pass and error counts, RAM use and the label counters.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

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
  // The in-memory compile (Compile_Text) reads the main source from here.
  std::string Source_Text;
};

// Command-line switches and the once-only guard.
struct Switches {
  bool Quit_When_Done = false;      // -q
  bool Hide_Report_Switch = false;  // -m
  bool Compiled_Once = false;
  // Compile_Text: the main source from Files::Source_Text, the outputs kept
  // in Buffers::Kept_Output, no assembler run.
  bool In_Memory = false;
  // Tests: the conditional the compiler rules on at this source line (from
  // 1) is ruled the other way, so the assembler's confirmation fails there.
  uint64_t Misread_Arm_Line = 0;
  // Test seam: a skip of the program's own is taken to pass over one
  // instruction whatever follows it, so that the listing check after the
  // assembler shows what it finds.
  bool Test_Skips_Misjudged = false;
  // Test seam: the check after assembly takes each jump of the program's
  // to land one word past where its machine word sends it.
  bool Test_Jumps_Misdecoded = false;
};

// Line buffers: the merged source, the generated program and the report.
struct Buffers {
  std::vector<std::string> loadfile;
  std::vector<std::string> workfile;
  std::vector<std::string> asmlist;
  // Pass 4: a number for each line of asmlist (0: none), moved with it, so
  // that a line the compiler judged is found again where it ends up.
  std::vector<uint64_t> asm_ids;
  uint64_t Next_Asm_Id = 0;
  std::vector<std::string> ErrorMemo;
  // The in-memory compile's outputs by the path they would have been saved
  // to (.ASM, .KVL, .KVR), one string a line.
  std::map<std::string, std::vector<std::string>> Kept_Output;
};

// What a line of the program text (.ASM) is: a line of the program's own
// text, a line the compiler wrote among those (its words, or moved in
// front of a skip of the program's, where they run before the instruction
// they stand in front of), or compiled code; None for the rest (the frame,
// comments and labels of compiled code).
enum class LineRole : uint8_t { None, Program, Added, Added_In_Front, Compiled };

// What the compiler assumed of the assembler's addresses, for the checks
// after gpasm (driver/listing_checks.h, driver/program_jumps.h): a skip
// passes over one instruction (`line`, the skip; `other`, that
// instruction), or a jump of the program's text (`line`) lands where the
// program's lines alone make it land. Lines are of the .ASM from 1 once it
// is saved, asm_ids before. `text` is the line as written, `where` names
// an included file's line.
struct ListingAssumption {
  enum class What : uint8_t { Skip, Jump } what = What::Skip;
  uint64_t line = 0, other = 0;
  std::string text, where;
  // The program's line (from 1) that wrote it: an included file's, the
  // include line.
  uint64_t source_line = 0;
  std::string source_file;
};

// State of the compile driver.
struct DriverState {
  std::vector<ListingAssumption> Listing_Assumptions;
  // The role of each line of the saved .ASM (from line 1 at index 0).
  std::vector<LineRole> Asm_Line_Roles;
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
  // The labels that ON_INTERRUPT and ON_LOW_INTERRUPT statements name, in
  // any conditional arm, since the compile began (ON_LOW_INTERRUPT's also
  // apart): a handler's start sets the RAM bank the vector leaves.
  std::set<std::string> Interrupt_Handler_Labels, Low_Interrupt_Handler_Labels;
  // 16-bit core: the high- and low-priority vectors have a handler.
  bool High_Interrupt_Used = false, Low_Interrupt_Used = false;
  std::string Include_Error_Text;
  // The folder gpasm reads processor headers from, once asked of it this
  // compile (Assembler_Header_Folder); nullopt inside where it cannot say.
  mutable std::optional<std::optional<std::string>> Assembler_Header_Folder;
  // Why the compile is refused before any file is written or deleted: an
  // INCLUDE file that is one of the outputs. "" when it is not.
  std::string Refusal_Text;
};

// RAM use as the summary reports it.
struct RamState {
  uint32_t User_Ram_Used = 0;
  uint32_t System_Variable_Count = 0;
  uint32_t System_Variable_Overflow = 0;
  // When the system variables do not fit: the AT variables that take
  // bytes of their bank.
  std::vector<std::string> System_Area_At;
  // Every variable lies in bank 0 (16-bit core: below address 256).
  bool All_Vars_One_Bank = true;
  // Two arranged variables on one RAM byte, as the internal error names
  // them ("": none).
  std::string Shared_Ram_Byte;
  // Variables AT another variable's name whose final bytes cannot hold
  // them: the error line of each, naming the line it was declared on.
  std::vector<std::string> At_Name_Refusals;
};

// Generated-label counters, restarted by every pass.
struct LabelCounters {
  uint32_t Label_Counter = 1, Compare_Label_Count = 1, Local_Label_Counter = 1,
           Next_Label_Counter = 1, Emitter_Label_Counter = 1, Data_Reader_Counter = 1,
           Page_Label_Counter = 1;
};

}  // namespace kestra

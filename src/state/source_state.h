// Where the compile stands in the source: the files of the merged source, the
// line and statement being read, the scanner's cursor, the dispatcher's
// statement hooks and the index of the array element being written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/operand.h"
#include "state/keyword_table.h"

namespace kestra {

struct CompileContext;
using StatementHandler = void (*)(CompileContext&);

// The files of the merged source.
struct SourceFiles {
  uint32_t Source_File_Count = 1;         // files taken so far, main file included
  std::vector<std::string> Source_File_List;  // path of file n at entry n (0: main)
  std::vector<uint32_t> Including_File;   // file number of the file that included n
};

// The line being compiled.
struct LineState {
  std::string Line_Text_Verbatim;  // leading blanks removed, trailing kept, not cut
  uint32_t Current_File_Index = 0; // file number of the current line (main file 0)
  bool Label_On_Line = false;      // the line began with a label definition
  bool Label_Only_Line = false;    // nothing followed the label: no dispatch
  bool Nul_In_Line = false;        // the line as read held a NUL byte
  // What the line loop hands each statement to instead of the dispatcher.
  // Tests install their own.
  StatementHandler Statement_Dispatcher = nullptr;
  // The driver's line loop and statement loop, through which block
  // statements compile their bodies. The loops set them when they run.
  int (*Compile_Lines)(CompileContext&) = nullptr;
  StatementHandler Compile_Statements = nullptr;
  // For the emitters below them: the value of assembler text the program
  // wrote, through the literal reader, and the lines of a file its text
  // includes, as the assembler finds it (false where none can be read).
  std::optional<uint32_t> (*Assembler_Text_Value)(CompileContext&, std::string_view) = nullptr;
  bool (*Read_Assembler_Include)(const CompileContext&, const std::string& name,
                                 std::vector<std::string>& lines, std::string* path, bool headers) = nullptr;
  // Whether the assembler finds the file an include line names.
  bool (*Assembler_Include_Found)(const CompileContext&, const std::string& name) = nullptr;
  // A name the compiler's library may define though the source never
  // writes it (a setting's, as the library names it).
  bool (*Compiler_May_Name)(CompileContext&, const std::string& name) = nullptr;
  // Block statements open around this one (Nesting_Level).
  uint32_t Block_Depth = 0;
  // Variables whose address Variable_Address reads through the program's
  // text, and whether that reading came back to one of them (a define
  // whose text names nothing reads the name again): no value.
  std::vector<std::string> Addresses_Being_Read;
  bool Address_Read_Again = false;
};

// Blocks open at once, each a recursion of the line loop; a block begun on
// the line of an earlier block's end compiles inside that block's statement
// and counts as one more.
inline constexpr uint32_t kMaxBlockNesting = 64;

// The scanner's cursor over the current statement line.
struct ScannerState {
  std::string Line_Text;        // current line, upper case, at most kMaxLineLength
  std::string Source_Line_Raw;  // the same line with its case as written
  uint32_t Line_Pos = 0;        // next character to read
  uint32_t Line_Length = 0;     // characters in the line
  std::string Current_Word;     // the word last read or peeked
  uint16_t List_Item_Count = 0; // items read so far in the current list
};

struct DispatchState {
  // Class of the word of the last Keyword_Token lookup.
  KeywordClass Keyword_Class = KeywordClass::None;

  // Statement hooks. Interrupts_Enabled is cleared by the pass reset and in
  // pass 1; Debug_Enabled is cleared before every statement of passes 1-3,
  // so the debug hook appears in pass 4 only.
  bool Interrupts_Enabled = false;
  bool Debug_Enabled = false;
  // Set by ON INTERRUPT and ON_SOFT_INTERRUPT; cleared by the pass reset.
  bool Basic_Interrupt_Declared = false;
  // Label of the ON DEBUG handler, stored by On_Debug_Statement.
  std::string Debug_Handler_Label;
  // Routine called before statements while BASIC interrupts are enabled,
  // stored by On_Basic_Interrupt_Statement ("INT@LBL1").
  std::string Interrupt_Check_Label;

  // DATA tables: the first DATA statement of a pass sets Data_Table_Present
  // and makes Data_End_Label; the dispatcher places that label once, at the
  // first later statement that is not DATA.
  bool Data_Table_Present = false;
  bool Data_End_Placed = false;
  std::string Data_End_Label;
  // The WORD temporary holding the offset of the next byte from "T@Start",
  // and the reader routine's label ("Dat@rd1").
  std::string Data_Pointer_Name;
  std::string Data_Reader_Name;

  // The last label made by Place_New_Label.
  std::string New_Label_Name;
};

struct OperandState {
  // The index of the array element that a write stores into, set by the
  // writer's caller from Parse_Array_Index.
  Operand Array_Index{Kind::BYTE, "PP0"};
};

}  // namespace kestra

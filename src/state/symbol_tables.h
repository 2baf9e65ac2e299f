// Symbol tables: the variable table, the label and macro tables and the
// compiler temporaries, with the RAM allocation cursor they share.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <set>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "state/branch_state.h"
#include "state/operand.h"

namespace kestra {

struct CompileContext;
struct DeviceState;

// How a record of the variable table was declared (Var_Kind_Codes).
namespace var_kind {
inline constexpr int HARDWARE = 1;  // device register or reserved name
inline constexpr int USER = 2;      // user variable, its parts, BIT holder bytes
inline constexpr int SYSTEM = 3;    // working registers and temporaries
inline constexpr int CONSTANT = 4;
inline constexpr int ALIAS = 5;  // aliases and BIT variables: no RAM of their own
inline constexpr int BYTE_ARRAY_HEAD = 7;
inline constexpr int WORD_ARRAY_HEAD = 8;
inline constexpr int WORD_ARRAY_HIGH = 9;
inline constexpr int BYTE_ARRAY_ELEMENT = 15;
inline constexpr int WORD_ARRAY_ELEMENT = 16;
inline constexpr int AT_ADDRESS = 18;
inline constexpr int BYTE_ARRAY_AT = 20;
inline constexpr int WORD_ARRAY_AT = 21;
inline constexpr int WORD_ARRAY_AT_HIGH = 22;
inline constexpr int BYTE_ARRAY_AT_ELEMENT = 28;
inline constexpr int WORD_ARRAY_AT_ELEMENT = 29;
inline constexpr int NO_LIST = 31;
inline constexpr int CONSTANT_NO_LIST = 32;
inline constexpr int CONTEXT_SAVE = 58;
inline constexpr int USB_BLOCK = 59;

// Records placed by AT: they keep the address they were given.
constexpr bool Is_At(int vk) {
  return vk == AT_ADDRESS || vk == BYTE_ARRAY_AT || vk == WORD_ARRAY_AT ||
         vk == WORD_ARRAY_AT_HIGH || vk == BYTE_ARRAY_AT_ELEMENT || vk == WORD_ARRAY_AT_ELEMENT;
}
// A program variable's records that the RAM arrangement places.
constexpr bool Is_Program_Variable(int vk) {
  return vk == USER || vk == BYTE_ARRAY_HEAD || vk == WORD_ARRAY_HEAD || vk == WORD_ARRAY_HIGH ||
         vk == BYTE_ARRAY_ELEMENT || vk == WORD_ARRAY_ELEMENT || vk == NO_LIST;
}
// Records that hold a RAM byte of their own: array heads and a WORD
// array's "H" record share their element 0's.
constexpr bool Owns_A_Byte(int vk) {
  return vk != BYTE_ARRAY_HEAD && vk != WORD_ARRAY_HEAD && vk != WORD_ARRAY_HIGH &&
         vk != BYTE_ARRAY_AT && vk != WORD_ARRAY_AT && vk != WORD_ARRAY_AT_HIGH;
}
// Records the RAM arrangement places: the program's and the system's.
constexpr bool Is_Arranged(int vk) { return vk == SYSTEM || Is_Program_Variable(vk); }
}  // namespace var_kind

// Table limits. Names are counted without a terminator.
inline constexpr uint32_t kMaxVariables = 5000;
inline constexpr uint32_t kMaxVariableNameLength = 34;
inline constexpr uint32_t kMaxLabels = 1000;
inline constexpr uint32_t kMaxLabelNameLength = 32;
inline constexpr uint32_t kMaxDuplicateLabels = 200;
inline constexpr uint32_t kMaxMacros = 200;
inline constexpr uint32_t kMaxMacroNameLength = 32;

// Where the temporary-underflow message sends the user.
inline constexpr const char* kSupportContact = "support@kestra.example";

// One record of the variable table: one RAM byte or one name.
struct Var_Record {
  std::string Var_Name;      // as written into the program (after Safe_Asm_Name)
  std::string Var_Target;    // base name: the storage the record stands for
  uint32_t Var_Address = 0;  // RAM address, a constant's value or an alias's target
  Kind Var_Type = kind::BYTE;
  uint16_t Var_Size = 0;     // bit number of a BIT, element count of an array
  uint8_t Var_Kind = 0;      // var_kind code
  uint8_t Var_Listed = 0;    // 1 on the head record of a declaration
  // An array's head: its elements are not one run of bytes from the head
  // (recorded by the declaration, then by the RAM arrangement).
  uint8_t Var_Split = 0;
  // A record placed AT another variable's name owns no RAM: it shares byte
  // Var_Offset of the declaration listed as Var_Follows, wherever the RAM
  // arrangement finally puts that byte ("" for all others).
  std::string Var_Follows;
  uint32_t Var_Offset = 0;
  // Where such a declaration's listed record was read (line counted from
  // 1), for a refusal made once its bytes are placed.
  uint32_t Var_Line = 0;
  std::string Var_File;
};

struct DuplicateLabelLine {
  uint32_t line = 0;  // counted from 1
  std::string file;
};

// Where a label is defined: its branch, and whether the assembler surely
// takes it as a label (a BASIC label, or one in the place of a label in
// assembler text that names no macro).
struct LabelDefinition {
  BranchPath branch;
  bool basic = false;
  bool surely_label = true;
};

// How the program's own assembler text defines a symbol: once for the
// whole text (equ, constant), from its line on until set again (set, "=",
// variable, "+=" ...), or as text put where the name stands from its line
// on (#define), which #undefine takes away.
enum class SymbolForm : uint8_t { Fixed, Set, Text, Undefine };

// One definition of such a symbol: its value as written ("" where none is
// given or the assembler works it out from the symbol's last value), and
// where it stands. `placed`: the assembler reads it where it stands, not
// at each use of a macro or round of a while loop.
struct SymbolDefinition {
  std::string value;
  SymbolForm form = SymbolForm::Fixed;
  uint32_t line = 0;  // in the merged source
  BranchPath branch;
  bool placed = true;
};

// Where the assembler reads a symbol: the line and its branch; in a
// directive (a value of equ, set ..., a while's condition, a count), which
// the assembler works out as it reaches the line, so only the definitions
// before it count; an instruction's operand takes an equ's from anywhere.
struct SymbolUse {
  uint32_t line = 0;
  BranchPath branch;
  bool directive = false;
};

// A name of the program's own assembler text: a label, or a symbol of
// equ, set, "=", #define, constant or variable.
// A macro of that text: its parameters, and those its body puts in a
// label's place, whose arguments each use places as labels.
struct ProgramSymbol {
  bool label = false;
  std::vector<SymbolDefinition> definitions;  // a symbol's
  std::vector<std::string> parameters;
  std::set<size_t> label_parameters;
};

struct MacroEntry {
  std::string Macro_Name;
  Kind Macro_Return_Type = kind::NONE;  // BYTE, WORD, DWORD, FLOAT or none
};

// Labels, RETURNs and GOSUBs in source order, gathered in pass 2: how deep
// GOSUBs nest, as far as the program text shows it.
enum class FlowMark : uint8_t { Label, Return, Gosub };
struct FlowEvent {
  FlowMark mark;
  std::string label;  // the label placed, or the GOSUB's target
};

struct SymbolTables {
  // Variable table, rebuilt in passes 1 to 3 and kept into pass 4.
  std::vector<Var_Record> Var_Records;
  uint32_t Var_Count() const { return uint32_t(Var_Records.size()); }
  // The program's declarations made where the assembler never reads them:
  // out of the table elsewhere, back in it inside such arms, whose lines
  // are still written.
  std::vector<Var_Record> Never_Kept_Records;

  // Allocation cursor: the next free RAM byte, and the address given to a
  // record that takes no RAM.
  uint32_t Next_Ram_Address = 0;
  uint32_t Record_Address = 0;

  // Labels and macros, collected in pass 1 and kept to the end of the compile.
  std::vector<std::string> Label_Names;
  // What the program's own assembler text defines (an ASM block's line,
  // an "@" line, #DEFINE), gathered in pass 1, by name, upper case: its
  // labels (a macro's body's among them: the macro places them) and its
  // symbols, each with every definition's value as written.
  std::map<std::string, ProgramSymbol> Program_Symbols;
  // Pass 1: the macro of that text whose body is being read.
  std::string Open_Program_Macro;
  // Where the symbols whose values the literal reader is reading are read,
  // the innermost last: a #define's text where its name stands, another
  // symbol's value at its definition.
  std::vector<SymbolUse> Symbol_Uses;
  std::vector<DuplicateLabelLine> Duplicate_Label_Lines;
  // The branch of every definition of each label, gathered in pass 1.
  std::map<std::string, std::vector<LabelDefinition>> Label_Definitions;
  // The labels, of BASIC and of assembler text, whose lines this pass has
  // passed outside any conditional branch: a later declaration of the name
  // is refused.
  std::set<std::string> Labels_Met;
  // The labels, of BASIC and of assembler text, whose lines this pass has
  // passed, in any branch or macro body.
  std::set<std::string> Labels_Passed;
  // Pass 3: those that no name of the table repeated at their line, with
  // where they stand, checked again once the library's routines and
  // variables are known.
  std::vector<std::pair<std::string, DuplicateLabelLine>> Labels_To_Recheck;
  // The entry labels of the routines the library writes, known before the
  // last pass: a label of the name in a conditional branch stops the
  // build that keeps it.
  std::set<std::string> Library_Labels;
  // The labels every definition of which lies in a conditional branch,
  // worked out once pass 1 has gathered them.
  std::optional<std::set<std::string>> Branch_Only_Labels;
  // This pass: the references to them already checked, each at its line
  // and branch.
  std::set<std::string> Branch_References_Checked;
  // This pass: how many definitions of each label repeated across
  // branches it has passed.
  std::map<std::string, int> Branch_Definitions_Met;
  std::vector<MacroEntry> Macro_Table;
  Kind Current_Macro_Return_Type = kind::WORD;
  std::vector<FlowEvent> Flow_Events;
  // A CDATA table's labels, each with the offset of the last byte a CSTR
  // string from it reads (its zero byte, or the table's last), kept from
  // the pass before for a CSTR ahead of the table.
  std::vector<std::pair<std::string, uint32_t>> Cdata_String_Ends;
  // Flow events met so far in this pass: a later pass meets them in pass
  // 2's order.
  size_t Flow_Event_Count = 0;
  // The program text pass 2 wrote, each line with whether it was copied
  // from the program unread (an "@" line, an ASM block's line): which code
  // a handler reaches.
  struct WrittenLine {
    std::string text;
    bool program_text = false;
  };
  std::vector<WrittenLine> Pass2_Lines;
  // Pass 2's line of each RETFIE FAST, in the order of the statements, and
  // the statements met so far in this pass.
  std::vector<size_t> Fast_Return_Lines;
  size_t Fast_Return_Count = 0;
  // The lines of Pass2_Lines the code after a label reaches, worked out
  // once when asked.
  std::map<std::string, std::vector<bool>> Reach_From;

  // Compiler temporaries "KVL@VAR" + depth.
  int32_t Temp_Variable_Depth = 0;
  std::string Temp_Variable_Name;

  uint32_t Duplicate_Label_Count() const { return uint32_t(Duplicate_Label_Lines.size()); }
};

// Driver hooks: the variable table before passes 1 to 3, the label and macro
// tables once before pass 1, the temporaries at every pass reset.
void Clear_Variable_Table(CompileContext& ctx);
void Clear_Label_And_Macro_Tables(CompileContext& ctx);
void Reset_Symbol_Pass_State(CompileContext& ctx);

// Adds the record name for what: its kind, its bit (element count of an
// array) and its name as the base name the record stands for. allocate
// takes Next_Ram_Address, otherwise the record gets Record_Address. The
// caller advances Next_Ram_Address.
void Add_Variable(CompileContext& ctx, bool allocate, std::string name, int var_kind,
                  bool listed, Operand what);
// Takes the program's declarations (not the system's, nor the device's)
// from record `from` on out of the table, into Never_Kept_Records.
void Drop_Program_Declarations(CompileContext& ctx, size_t from);
// Puts Never_Kept_Records back at the table's end.
void Restore_Never_Kept_Declarations(CompileContext& ctx);
// Adds a record of the type at Next_Ram_Address without the RAM and gap
// checks (hardware registers, fixed system variables).
void Add_Variable_Entry(CompileContext& ctx, const std::string& name, int var_kind,
                        Kind type = Kind::BYTE);
// Moves Next_Ram_Address and Record_Address out of the gaps between banks 0 to 3.
void Skip_Reserved_Ram(CompileContext& ctx);
// The address, or the start of the next bank when it lies in the gap
// between banks 0 to 3.
uint32_t Past_Reserved_Ram(const DeviceState& dev, uint32_t address);
// The RAM of an array's bytes from `start` on: consecutive, or with
// `non_banked` the general-purpose bytes stepping over the gaps between
// banks (the first byte too, when `start` lies in a gap).
std::vector<uint32_t> Array_Bytes(const DeviceState& dev, uint32_t start, uint32_t bytes,
                                  bool non_banked);
// The records [first, second) of the declaration that record i belongs to:
// a variable's listed record and the records after it that are not listed
// (parts, an array's elements), placed by the arrangement or AT; a system
// variable's name and its "H" parts.
std::pair<size_t, size_t> Declaration_Records(const std::vector<Var_Record>& table, size_t i);
// The byte of its declaration (from `from`) that record i holds: an array
// head element 0's, a WORD array's "H" record element 0's high byte.
uint32_t Declaration_Byte(const std::vector<Var_Record>& table, size_t from, size_t i);
// Records on the array head at `head` whether its elements lie one after
// the other.
void Record_Array_Run(std::vector<Var_Record>& table, size_t head);
// The array's elements lie one after the other from its head.
bool Array_Is_One_Run(const CompileContext& ctx, const std::string& array);
// Prefixes "_" to one-letter names that are not labels and to names whose
// second character is "#", so they cannot clash with assembler words.
void Safe_Asm_Name(CompileContext& ctx, std::string& name);

// 1 when the label table holds name, -1 otherwise (always in pass 1).
// With report, a label only conditional branches define gets the check
// of Check_Label_References.
int Find_Label(CompileContext& ctx, bool report, const std::string& name);
// A line the compiler writes (not text copied from the program), before
// it is written: each label it names that only conditional branches
// define is asked for with ifndef, and the build that keeps none of its
// definitions stops at the BASIC line. Names under ifdef, ifndef and in
// error texts are not references.
void Check_Label_References(CompileContext& ctx, std::string_view line);
void Add_Label_Name(CompileContext& ctx, const std::string& name);
// A label of text copied from the program, gathered in pass 1. `placed`:
// in the first column or with a colon, where the assembler takes a label;
// a word elsewhere may call a macro of an included file.
void Add_Asm_Label(CompileContext& ctx, const std::string& name, bool placed);
// A symbol the program's own assembler text defines at the current line,
// with its value as written ("" none) and the word that defines it ("EQU",
// "SET", "=", "+=", "#DEFINE", "#UNDEFINE", "CONSTANT", "VARIABLE" ...),
// noted in pass 1; each later pass notes its branch as that pass numbers
// the conditionals.
void Add_Program_Symbol(CompileContext& ctx, const std::string& name, const std::string& value,
                        const std::string& word);
// Pass 1: a line of the program's own assembler text (`label` the label
// it places, `word` its macro's name where it uses one) followed through
// the macros it defines: the labels a use of one places.
void Follow_Program_Macro_Labels(CompileContext& ctx, std::string_view line, const std::string& label,
                                 const std::string& word);
// The name as the program's own assembler text defines it; null if it
// does not.
const ProgramSymbol* Find_Program_Symbol(const CompileContext& ctx, const std::string& name);
// A label of the program (BASIC or assembler text) that no line this pass
// has passed places: the assembler knows it in its last pass only.
bool Label_Only_Below(const CompileContext& ctx, const std::string& name);
// A symbol (no label, no macro) the program's own assembler text defines.
bool Is_Program_Symbol(const CompileContext& ctx, const std::string& name);
// The current line, as an instruction's operand there reads a symbol.
SymbolUse Symbol_Use_Here(const CompileContext& ctx, bool directive = false);
// The definition that surely gives a symbol its value where `use` reads
// it, in every build the assembler may make: null where the name is no
// such symbol, where builds may keep other definitions or none (a branch
// apart from the use's, a macro body, a while loop), and where the
// assembler has not reached one yet (a set or #define after the use, any
// after a directive); a #define taken away by #undefine gives none.
const SymbolDefinition* Program_Symbol_Definition(const CompileContext& ctx, const std::string& name,
                                                  const SymbolUse& use);
// Where `use` reads a name, a #define of it may put its text there in some
// build the assembler may make: one before the use that no #undefine every
// such build keeps takes away since, or one in a macro body.
bool Program_Define_May_Hold(const CompileContext& ctx, const std::string& name, const SymbolUse& use);
// The value text of that definition at the current line; none for a
// label, a name defined otherwise or not at all.
std::optional<std::string> Program_Symbol_Text(const CompileContext& ctx, const std::string& name);
// Notes a label, RETURN or GOSUB in pass 2.
void Record_Flow_Event(CompileContext& ctx, FlowMark mark, const std::string& label = "");
void Add_Macro_Name(CompileContext& ctx, const std::string& name);
// True when the name is a macro (never in pass 1); sets Current_Macro_Return_Type.
bool Find_Macro(CompileContext& ctx, bool report, const std::string& name);
// A macro the BASIC program defines has the name (the table of pass 1).
bool Is_Macro_Name(const CompileContext& ctx, const std::string& name);

// Reserves the temporary of the current depth (type 0 BYTE, 1 WORD, 4 DWORD
// adds its byte parts) and returns its name.
std::string Push_Temp_Variable(CompileContext& ctx, Kind type);
void Pop_Temp_Variable(CompileContext& ctx);

// Searches the table for name, which receives the one-letter guard in place:
// the first match as an operand (kind, base name, bit, record address).
std::optional<Operand> Search_Variable_Table(CompileContext& ctx, std::string& name);
// The program declares `name` (as Search_Variable_Table names it) only
// where the assembler never reads the declaration.
bool Declared_Only_Where_Never_Kept(const CompileContext& ctx, const std::string& name);

// A one-byte system variable, declared on first use.
void Declare_System_Variable(CompileContext& ctx, const std::string& name);
// Declare_System_Variable for each name of the list.
void Declare_System_Variables(CompileContext& ctx, std::initializer_list<const char*> names);
// A space-separated list of names, as the core target gives a routine's
// registers ("" none).
void Declare_Register_List(CompileContext& ctx, std::string_view names);
// The same for a typed one (0 BYTE, 1 WORD, 4 DWORD, 22 FLOAT, others one
// byte) with its byte parts, when the name is not yet declared.
void Declare_Typed_System_Variable(CompileContext& ctx, Kind type, const std::string& name);
// A SYSTEM variable of the name and type is declared.
bool Is_System_Variable(const CompileContext& ctx, const std::string& name, Kind type);

}  // namespace kestra

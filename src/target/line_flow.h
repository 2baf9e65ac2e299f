// A line of the program text as the assembler reads it: the label it
// defines and the code it holds, with where that code goes next (the
// instruction table's flow, and rows for the library's jump and call
// macros and the assembler's own words).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "target/instruction_table.h"

namespace kestra {

// How many instructions the assembler writes for a line's code. Its own
// macros write a count that depends on the core and the part.
enum class CodeSize : uint8_t {
  One,             // an instruction row the core has, B, MOVFW, SKPZ ...
  Two,             // ADDCF, SUBDCF ...
  // The row's instruction where the core has it, else the assembler's two
  // (NEGF, BZ ... on the 12- and 14-bit cores).
  RowOrTwo,
  PageBits,        // PAGESEL: one per code-page bit
  PageBitsAndOne,  // LGOTO, LCALL: the page bits and the Goto or Call
  PageWord,        // PAGESELW: two (a Movlw and its store) where there are page bits
  BankBits,        // BANKSEL: one per RAM-bank bit, Movlb on the 16-bit core
  IndirectBank,    // BANKISEL: the IRP bit, on the 14-bit core only
  // The library's page-aware jump or call (F@Jump, F@Call, Go@to): one
  // Goto or Call where the core's reach all of program memory.
  PageAware,
  // Table data: its words in `items`, the same on every core (DT and DTM
  // one per byte, DB two bytes to a word, DW, DATA and DA one per number
  // and per two characters of a string); unknown where an item is neither
  // a string nor a value.
  DataItems,
  // DE: its bytes in `items`, one word each, two to a word on the 16-bit
  // core.
  DataBytes,
  // FILL: its count operand in `value`: words, bytes on the 16-bit core.
  FillCount,
  Unknown,         // a macro of the library's or the program's
};

struct AsmLine {
  // Its mnemonic, directive or macro word, upper case ("MOVLW", "IF").
  std::string word;
  std::string label;         // the label it defines, upper case; "" if none
  // The label stands where the assembler takes one (the first column, or
  // before a colon); elsewhere the word may call a macro it alone knows.
  bool label_placed = false;
  // The names it defines ("name equ ...", "name = ...", "name set ...",
  // "#define name ...", "constant a = 1, b = 2", "variable v"), upper
  // case, each with its value as written ("" where none is given or an
  // assignment such as "+= 1" leaves it unknown) and the word that
  // defines it ("EQU", "SET", "=", "+=", "++", "#DEFINE", "CONSTANT",
  // "VARIABLE"; "#UNDEFINE" takes a #define away).
  struct Symbol {
    std::string name, value, word;
  };
  std::vector<Symbol> symbols;
  // Its first word is the name it defines ("name equ ...", "name = ...",
  // "name macro"): the assembler reads it so only in the first column.
  bool defines_first = false;
  bool code = false;         // holds an instruction, a macro or table data
  // Its instruction row, where it has one.
  std::optional<Op> op;
  CodeSize size = CodeSize::Unknown;
  Flow flow = Flow::Next;
  // The labels its operand names, upper-case words: a jump or call target,
  // or an address (a literal such as "low L").
  std::vector<std::string> targets, addresses;
  bool relative = false;     // a target "$ + n" (forward) or "$", "$ - n"
  bool forward = false;
  bool writes_pc = false;    // a computed jump: it writes PCL
  std::optional<uint32_t> items;  // DataItems, DataBytes
  // The operand its size or flow rests on, as written: FILL's count,
  // the condition of WHILE, IF, IFDEF and IFNDEF; the file an include line
  // names.
  std::string value;
  // The register an instruction on a register names, upper case ("PORTB",
  // "3"); STATUS for the assembler's flag skips (SKPZ ...).
  std::string reg;
};

// Reads one line. Lines the compiler writes itself put labels in the
// first column and code after a tab; text it copies from the program (an
// "@" line, an ASM block's line) may hold an instruction in the first
// column, and a first word no mnemonic, directive or macro is a label.
// The operands of copied text are not read: its code names nothing.
AsmLine Read_Asm_Line(std::string_view text, bool program_text);

// Where the operand of a line's code word `a.word` stands in `text`: its
// first character and its length, blanks and the comment left off (a
// Call's second operand, FAST, too). Empty at the line's end where there
// is none.
std::pair<size_t, size_t> Operand_Span(std::string_view text, const AsmLine& a);

// A directive or table-data word of the assembler, upper case ("ORG", "DW").
bool Is_Assembler_Directive(std::string_view word);
// A code word the reader knows, upper case: an instruction row, a macro of
// the assembler's or the library's, table data.
bool Is_Known_Code_Word(std::string_view word);

}  // namespace kestra

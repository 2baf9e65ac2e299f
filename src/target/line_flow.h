// A line of the program text as the assembler reads it: the label it
// defines and the code it holds, with where that code goes next (the
// instruction table's flow, and rows for the library's jump and call
// macros and the assembler's own words).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "target/instruction_table.h"

namespace kestra {

struct AsmLine {
  // Its mnemonic, directive or macro word, upper case ("MOVLW", "IF").
  std::string word;
  std::string label;         // the label it defines, upper case; "" if none
  // The label stands where the assembler takes one (the first column, or
  // before a colon); elsewhere the word may call a macro it alone knows.
  bool label_placed = false;
  bool code = false;         // holds an instruction, a macro or table data
  // Its code is one row of the instruction table: one instruction.
  bool instruction = false;
  // The library's page-aware jump or call (F@Jump, F@Call, Go@to): one
  // Goto or Call where the core's reach all program memory.
  bool page_aware = false;
  Flow flow = Flow::Next;
  // The labels its operand names, upper-case words: a jump or call target,
  // or an address (a literal such as "low L").
  std::vector<std::string> targets, addresses;
  bool relative = false;     // a target "$ + n" (forward) or "$", "$ - n"
  bool forward = false;
  bool writes_pc = false;    // a computed jump: it writes PCL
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

// A directive or table-data word of the assembler, upper case ("ORG", "DW").
bool Is_Assembler_Directive(std::string_view word);

}  // namespace kestra

// Device-level statements that the dispatcher hands on: the statement hooks
// and the device, interrupt, debug and port statements, macros, in-line
// assembler and its directives and the in-line PIC mnemonics.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "expression/value_functions.h"
#include "state/messages.h"

namespace kestra {

struct CompileContext;

// The statement hooks the dispatcher writes before most statements: the
// debug hook while Debug_Enabled, then the interrupt-check call while
// Interrupts_Enabled. Statements that place them themselves call them too.
void Statement_Hooks(CompileContext& ctx);
void Debug_Hook(CompileContext& ctx);

// Just before a label of the program is written, a BASIC label or one its
// assembler text defines: true when the label starts an interrupt handler,
// whose entry then sets the RAM bank (Ram_Bank_At_Interrupt_Entry).
bool Interrupt_Handler_Starts(CompileContext& ctx, const std::string& label);

// After the program, and before each END of its own assembler text: where
// ON_INTERRUPT or ON_LOW_INTERRUPT stands in a conditional arm, the
// symbol the vector jumps to, as the handler of the last such statement
// the build keeps.
void Emit_Interrupt_Vector_Targets(CompileContext& ctx);

// Device-level and interrupt statements.
void Device_Statement(CompileContext& ctx);
void On_Interrupt_Statement(CompileContext& ctx);
void On_Low_Interrupt_Statement(CompileContext& ctx);
void On_Basic_Interrupt_Statement(CompileContext& ctx);  // ON INTERRUPT, ON_SOFT_INTERRUPT
void On_Debug_Statement(CompileContext& ctx);
void Org_Statement(CompileContext& ctx);
void Config_Statement(CompileContext& ctx);
// A line of the program's own assembler text: a CONFIG or __CONFIG line
// there is noted for the default configuration to leave out, and its
// watchdog setting followed as the CONFIG statement follows it.
// A macro's body gives its configuration where the macro is used.
// Called before the line is written: the conditionals of the text it brings
// (an included file, a macro's body) are written again there, around the
// symbols of the configuration lines inside them.
void Note_Program_Configuration(CompileContext& ctx, std::string_view line);
// Before an END of the program's own assembler text, which ends the
// assembly there: the place of a default configuration written in the
// program text (Program_Ends).
void Note_Program_End(CompileContext& ctx, std::string_view line);
void Context_Statement(CompileContext& ctx);
void Set_Osccal_Statement(CompileContext& ctx);
void On_Statement(CompileContext& ctx);  // ON INTERRUPT, ON DEBUG
// ENABLE / DISABLE [DEBUG | INTERRUPT | INTERRUPTS]: the hooks switched on or off.
void Enable_Statement(CompileContext& ctx);
void Disable_Statement(CompileContext& ctx);
void Resume_Statement(CompileContext& ctx);      // the return from a BASIC interrupt
void Exit_Debug_Statement(CompileContext& ctx);  // back to where the debug hook left
void Portb_Pullups_Statement(CompileContext& ctx);
void All_Digital_Statement(CompileContext& ctx);

// Macros (Find_Macro: state/symbol_tables.h; Macro_Call, which conditions
// and expressions call too: expression/value_functions.h).
void Macro_Params_Directive(CompileContext& ctx);
void Macro_Statement(CompileContext& ctx);  // a macro name as the statement word
void Endm_Statement(CompileContext& ctx);
void Exitm_Statement(CompileContext& ctx);

// In-line assembler and assembler directives.
void Asm_Block_Statement(CompileContext& ctx);  // ASM ... ENDASM
// ASM: the block, then "NULL" as the statement word so that the line loop
// does not take it for a block end.
void Asm_Statement(CompileContext& ctx);
void Asm_Line_Statement(CompileContext& ctx);   // a line beginning with "@"
void Error_Directive(CompileContext& ctx);
void Asm_Include_Directive(CompileContext& ctx);
void Asm_If_Directive(CompileContext& ctx);
void Asm_Else_Directive(CompileContext& ctx);
void Asm_Endif_Directive(CompileContext& ctx);
void Asm_Define_Directive(CompileContext& ctx);
void Asm_Undefine_Directive(CompileContext& ctx);
void Asm_Ifdef_Directive(CompileContext& ctx);
void Asm_Ifndef_Directive(CompileContext& ctx);
void Asm_While_Directive(CompileContext& ctx);
void Asm_Endw_Directive(CompileContext& ctx);

// The operand of an in-line mnemonic: a literal (a constant expression in
// decimal, a variable or an array element standing for its address), a
// file register (a variable's storage name, a number's value, an array
// element at a constant index by its own record; a missing word is error
// 15) or a register bit ("reg,bit", or a BIT variable). A text in
// parentheses is taken as written up to the statement end (as_written), a
// destination included. TRIS's port is a file register whose address the
// compiler must know: a text in parentheses is read as a number is.
enum class MnemonicOperand : uint8_t { Literal, FileRegister, RegisterBit, Port };
struct MnemonicOperandText {
  std::string text;
  bool as_written = false;
  std::string reg;  // the file register, by name or number; empty if none
};
MnemonicOperandText Check_Mnemonic_Operand(CompileContext& ctx, MnemonicOperand mode);
// The target of a jump, call or branch written as a statement (JUMP, BZ,
// BRA, CALL ...): a label, "$" or a number, with a constant offset after
// it ("L1 + 2", "$ - 3") read as the literal operand is; or a text in
// parentheses, the rest of the statement as written. What follows is the
// statement's end to check. The jumps take only a label the program
// defines; CALL and SCALL any, which the assembler judges. Nullopt after
// a refusal: none written (`missing`, or the general syntax error), a
// label not found, a variable's name, an offset no constant.
enum class TargetCheck : uint8_t { Defined, AsWritten };
std::optional<std::string> Read_Jump_Target(CompileContext& ctx,
                                            std::optional<Message> missing = std::nullopt,
                                            TargetCheck check = TargetCheck::Defined);
// An operand that names one of two choices (a destination, an access
// operand, a fast return): a word of `zero` or `one`, or a constant of the
// literal operand's forms, 0 or 1 (".1", B'1', "(0)"). True for the second
// choice; nullopt after a refusal: none written, or anything else, which
// `refuse` reports with the operand as written.
std::optional<bool> Read_Choice_Operand(CompileContext& ctx,
                                        std::initializer_list<std::string_view> zero,
                                        std::initializer_list<std::string_view> one,
                                        const std::function<void(const std::string&)>& refuse);

// In-line PIC mnemonics, by ctx.Statement_Word: a mnemonic or JUMP, SCALL,
// LGOTO, LJUMP; the loop mnemonics DJNZ to IJC. The dispatcher has recognised the word.
bool Is_Inline_Mnemonic(std::string_view word);  // upper case
void Compile_Inline_Mnemonic(CompileContext& ctx);
void Compile_Loop_Mnemonic(CompileContext& ctx);
// RETURN [FAST | 1 | 0]: the fast return on the 16-bit core restores W,
// STATUS and BSR from the shadow registers.
void Return_Statement(CompileContext& ctx);

// Names a label or variable cannot take, since the assembler reads them as
// its own: its directives and operators, the mnemonics, the move macros and,
// with device_names, what the device definition defines (RB5, Z, W ...).
bool Assembler_Owns_Name(const CompileContext& ctx, std::string_view name, bool device_names);
// The first character of a name that the assembler cannot read in one
// ("$", "%", a double quote, or "-" and "~", which the scanner takes into a
// word), or NUL.
char Character_Assembler_Refuses(std::string_view name);

}  // namespace kestra

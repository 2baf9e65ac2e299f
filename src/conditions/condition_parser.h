// The condition compiler, within conditions/: its look-ahead scanner, the
// grammar that splits a condition into relations joined by OR, XOR, AND and
// NOT, the operand reader and the compare dispatcher.
#pragma once

#include <cstdint>
#include <string>

#include "conditions/compare_members.h"
#include "expression/expression_services.h"
#include "state/condition_state.h"

namespace kestra {

struct CompileContext;

// ---- scanner ----------------------------------------------------------------

// The character at Line_Pos into Cond_Look, and Line_Pos on by one (never
// more than one past the end of the line, where it reads NUL).
char Condition_Next_Char(CompileContext& ctx);
void Cond_Skip_White(CompileContext& ctx);
// The token at the look-ahead: a name, a number (a character constant as its
// code, a leading '-' kept: "-5"), or one operator character ("" for the end
// of the line). Cond_Token_Start is where it begins.
void Next_Token(CompileContext& ctx);
// "Error at Line [n]\tIn file [f]\t*** message ! ***" against the block
// statement's line, in pass 3 while the line has no error and fewer than 21
// are recorded; it leaves the scan where it is. Otherwise the rest of the
// line is skipped.
void Report_Condition_Error(CompileContext& ctx, const std::string& message);

// ---- grammar ----------------------------------------------------------------

// Before each condition: the operands, counts, NOT and the truth stack back
// to their start, and jump_when_true for the UNTIL condition.
void Reset_Condition(CompileContext& ctx, bool jump_when_true);
// Stores the statement's line and file, writes the line marker, resets the
// condition and reads the first character after the statement word.
void Start_Condition(CompileContext& ctx, uint32_t line_number, const std::string& file_name,
                     bool jump_when_true);
// Compiles the condition from the look-ahead on so that it jumps to label
// when it is false (IF, WHILE) or true (UNTIL). Cond_Token is left on the
// token that ended it.
void Compile_Condition(CompileContext& ctx, const std::string& label);

// ---- operands -----------------------------------------------------------------

// Reads the operand whose look-ahead token is current, from the token's
// start, into Cond_Operands[Cond_Operand_Index] (the index moves on), and
// reads the token after it.
void Condition_Operand(CompileContext& ctx);

// ---- compare dispatcher -------------------------------------------------------

enum class Compare_Mode : uint8_t {
  Value = 1,          // W := 1 when the relation holds, else 0
  Jump_If_False = 2,  // jump to the label when it fails
  Jump_If_True = 3,   // jump to the label when it holds
};

// "CPGEWDNM": the relation's prefix and the two tags.
std::string Relation_Name(Relation relation, Tag left, Tag right);

// Checks and adjusts a negative constant operand, warns about some
// comparisons with 0, and calls the member the relation and mode select.
// Both operands carry a tag.
void Compare_Dispatcher(CompileContext& ctx, Compare_Mode mode, Relation relation,
                        const Cond_Operand& left, const Cond_Operand& right,
                        const std::string& label);

}  // namespace kestra

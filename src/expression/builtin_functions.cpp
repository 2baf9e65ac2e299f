// The built-in functions that an expression may hold: the width of the
// temporary that receives each one's value, its handler, and how many
// argument expressions the prescan reads after it.
#include <array>

#include "state/context.h"
#include "expression/expression.h"
#include "state/operand.h"
#include "expression/expression_internal.h"
#include "expression/value_functions.h"

namespace kestra {

namespace {

// Supplies two neighbouring fields of a row: the handler's name as text and a captureless lambda
// that gives every handler the same signature. A row must therefore place it between the width and
// the argument count.
#define KESTRA_FUNCTION(fn) #fn, [](CompileContext& c, Operand& dest) { fn(c, dest); }
// For handlers that take an extra flag before the destination; from an expression it is always
// passed as true.
#define KESTRA_COMMAND(fn) #fn, [](CompileContext& c, Operand& dest) { fn(c, true, dest); }


// In the parser's order of testing. VAL takes "(array, DEC|HEX|BIN)", which
// the prescan steps over as one group.
const std::array<BuiltinFunction, 31> kFunctions = {{
    {"SIN", kind::BYTE, KESTRA_FUNCTION(Sin_Function), 1},
    {"COS", kind::BYTE, KESTRA_FUNCTION(Cos_Function), 1},
    {"RANDOM", kind::WORD, KESTRA_COMMAND(Random_Command), 0},
    {"VAL", kind::DWORD, KESTRA_FUNCTION(Val_Function), -1},
    {"ABS", kind::DWORD, KESTRA_FUNCTION(Abs_Function), 1},
    {"DCD", kind::WORD, KESTRA_FUNCTION(Dcd_Function), 1},
    {"NCD", kind::WORD, KESTRA_FUNCTION(Ncd_Function), 1},
    // A DWORD's root takes 16 bits.
    {"SQR", kind::WORD, KESTRA_FUNCTION(Sqr_Function), 1},
    {"SHIN", kind::BYTE, KESTRA_FUNCTION(Shin_Function), 4},
    {"SHIFTIN", kind::BYTE, KESTRA_FUNCTION(Shin_Function), 4},
    {"BUSIN", kind::BYTE, KESTRA_FUNCTION(Busin_Function), 2},
    {"HBUSIN", kind::BYTE, KESTRA_FUNCTION(Hbusin_Function), 2},
    {"OREAD", kind::BYTE, KESTRA_FUNCTION(Oread_Function), 2},
    {"CREAD", kind::WORD, KESTRA_FUNCTION(Cread_Function), 1},
    {"EREAD", kind::BYTE, KESTRA_FUNCTION(Eread_Function), 1},
    {"READ", kind::BYTE, KESTRA_FUNCTION(Read_Function), 1},
    {"LREAD", kind::BYTE, KESTRA_FUNCTION(Lread_Function), 1},
    {"ADIN", kind::WORD, KESTRA_COMMAND(Adin_Command), 1},
    {"DIG", kind::BYTE, KESTRA_FUNCTION(Dig_Function), 2},
    {"GETBIT", kind::BYTE, KESTRA_FUNCTION(Getbit_Function), 2},
    {"INKEY", kind::BYTE, KESTRA_FUNCTION(Inkey_Function), 0},
    {"POT", kind::BYTE, KESTRA_COMMAND(Pot_Command), 2},
    {"RCIN", kind::WORD, KESTRA_COMMAND(Rcin_Command), 2},
    {"RSIN", kind::BYTE, KESTRA_FUNCTION(Rsin_Function), 0},
    {"HRSIN", kind::BYTE, KESTRA_FUNCTION(Hrsin_Function), 0},
    {"PULSIN", kind::WORD, KESTRA_COMMAND(Pulsin_Command), 2},
    {"PIXEL", kind::BYTE, KESTRA_FUNCTION(Pixel_Function), 2},
    {"LOOKUP", kind::BYTE, KESTRA_COMMAND(Lookup_Command), kKeyAndList},
    {"LOOKUPL", kind::WORD, KESTRA_COMMAND(Lookupl_Command), kKeyAndList},
    {"LOOKDOWN", kind::BYTE, KESTRA_COMMAND(Lookdown_Command), kKeyAndList},
    {"LOOKDOWNL", kind::BYTE, KESTRA_COMMAND(Lookdownl_Command), kKeyAndList},
}};
// Kept outside the table, so a search through kFunctions alone would miss it.
const BuiltinFunction kLcdread = {"LCDREAD", kind::BYTE, KESTRA_FUNCTION(Lcdread_Function), 2};

}  // namespace

// The whole word must match in the table's upper-case spelling, so "LOOKUP" is never taken for
// "LOOKUPL" and the order of rows does not change the result. The pointer refers to static storage
// and stays valid; nullptr means the word is no built-in function. The array's size is written by
// hand and has to follow the number of rows: one row too many does not compile, one too few leaves
// an empty entry that this loop would still visit.
const BuiltinFunction* Find_Builtin_Function(std::string_view word) {
  if (word == kLcdread.Name) return &kLcdread;
  for (const auto& fn : kFunctions)
    if (fn.Name == word) return &fn;
  return nullptr;
}

// Byte math overrides every listed width. Otherwise BYTE and WORD functions keep theirs, and only
// the DWORD ones, VAL and ABS, depend on the target.
Kind Builtin_Temp_Kind(const CompileContext& ctx, const BuiltinFunction& fn) {
  if (Byte_Math_Active(ctx)) return kind::BYTE;
  if (fn.Width != kind::DWORD) return fn.Width;
  // Expr_Target must already be set, as Compile_Expression does before parsing. ABS for a BYTE
  // target gets a WORD temporary, not a BYTE one; for a FLOAT target it gets a DWORD.
  const Kind t = ctx.expr.Expr_Target.kind;
  return t == kind::BYTE || t == kind::WORD ? kind::WORD : kind::DWORD;
}

}  // namespace kestra

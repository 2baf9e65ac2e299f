// The index of an array element: "[index]" read at Line_Pos.
#include <string>

#include "front_end/number_literals.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "expression/expression.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "state/source_state.h"
#include "state/operand.h"

namespace kestra {

namespace {

// A one-letter name's guard is not shown to the user.
std::string shown(const std::string& name) {
  // "_A" is shown as "A"; "_AB" has three characters and stays as it is.
  return name.size() == 2 && name[0] == '_' ? name.substr(1) : name;
}

}  // namespace

// Mode 1 only looks: the line position is put back and no truncation warning is given, though
// errors are still reported. Mode 2 also compiles an index expression into W; any other mode steps
// over it. A failed read returns the operand named "PP0" with its kind unset.
Operand Parse_Array_Index(CompileContext& ctx, int mode, const Operand& array) {
  auto& scan = ctx.scan;
  const std::string word_saved = scan.Current_Word;
  const uint32_t pos_saved = scan.Line_Pos;

  Operand index;
  index.name = "PP0";

  auto close_bracket = [&] {
    if (Peek_Nonblank_Char(ctx) == ']')
      Step_Over(ctx);
    else
      Report_Error_Code(ctx, Error_Code::Close_Square_Missing);
  };
  auto is_array = [](const std::optional<Operand>& o) {
    return o && (o->kind == kind::BYTE_ARRAY || o->kind == kind::WORD_ARRAY);
  };

  if (Peek_Nonblank_Char(ctx) != '[') {
    Report_Error_Code(ctx, Error_Code::Open_Square_Missing);
  } else {
    Step_Over(ctx);
    Peek_Word(ctx);
    // The word reader keeps "-" and "~" in a word; I-1 names I.
    std::string first = scan.Current_Word;
    // The search starts at position 1, so a leading sign stays part of the word.
    if (size_t cut = first.find_first_of("-~", 1); cut != std::string::npos) first.resize(cut);
    if (!first.empty() && is_array(Lookup_Operand(ctx, true, first))) {
      Report_Error(ctx, Message::Array_Variables_Not_Supported_Within_Array);
    } else if (Count_Expression_Operands(ctx) > 1) {
      // An expression of constants is known now: its element is checked
      // against the array here, whatever the statement does with the index
      // afterwards.
      std::optional<uint32_t> known;
      if (ctx.expr.Expr_All_Int_Const) {
        // Evaluating moves the line position. It is put back and the prescan repeated, so that the
        // code below finds the expression's state and end as if nothing had been evaluated.
        const uint32_t pos = scan.Line_Pos;
        known = Evaluate_Constant_Expression(ctx);
        scan.Line_Pos = pos;
        Count_Expression_Operands(ctx);
      }
      const bool is_array_kind = array.kind == kind::BYTE_ARRAY || array.kind == kind::WORD_ARRAY;
      // array.bit holds the number of elements: with 10, index 10 is refused and the message names
      // 9 as the last. The comparison is unsigned, so an index of -1 becomes 4294967295 and is
      // refused as well.
      if (known && mode != 1 && is_array_kind && *known >= uint32_t(array.bit)) {
        Report_Error(ctx, Message::Index_Outside_Array,
                     {std::to_string(*known), shown(array.name),
                      std::to_string(array.bit ? array.bit - 1 : 0)});
        scan.Current_Word = word_saved;
        return index;
      }
      if (mode == 2)
        Compile_Expression(ctx, {Kind::WREG, "WREG"});
      else
        scan.Line_Pos = ctx.expr.Expr_End_Next - 1;
      index.name = "WREG";
      // The kind is the same whether or not code was written; only after mode 2 does W really hold
      // the index.
      index.kind = kind::INDEX_IN_W;
      close_bracket();
    } else {
      Read_Operand_Word(ctx);
      if (scan.Current_Word.empty()) {
        Report_Error_Code(ctx, Error_Code::Value_Missing);
      } else if (const auto o = Lookup_Operand(ctx, true, scan.Current_Word)) {
        switch (o->kind) {
          // A lone operand comes back by kind and name with no code written, and a lone constant
          // is not compared with the array's size here.
          case kind::CONSTANT:
          case kind::BYTE:
          case kind::WORD:
          case kind::DWORD:
          case kind::FLOAT:
          case kind::BIT:
            index.kind = o->kind;
            index.name = o->name;
            if (o->kind == kind::BIT) index.bit = uint8_t(o->bit);
            break;
          case kind::FLOAT_CONSTANT: {
            // Cut toward zero, as a floating constant loads anywhere else.
            const int32_t v = Parse_Float_Constant(ctx, o->name);
            if (mode != 1)
              Report_Warning(ctx, Warning_Kind::Text,
                             "Value will be truncated to " + std::to_string(v));
            index.kind = kind::CONSTANT;
            index.name = std::to_string(v);
            break;
          }
          default:
            break;
        }
      }
      close_bracket();
    }
  }

  // Only a peek gives the position back; the current word is restored in every mode, since callers
  // may still need the word they had read.
  if (mode == 1) scan.Line_Pos = pos_saved;
  scan.Current_Word = word_saved;
  return index;
}

// The empty operand has no array kind and mode 1 skips the range test, so a peek never reports an
// index outside the array.
Operand Peek_Array_Index(CompileContext& ctx) { return Parse_Array_Index(ctx, 1, Operand{}); }

}  // namespace kestra

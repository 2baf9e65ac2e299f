// The index of an array element: "[index]" read at Line_Pos.
#include "emit/operand_lookup.h"
#include "emit/scanner.h"
#include "expression/expression.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "state/source_state.h"
#include "state/operand.h"

namespace kestra {

std::string Parse_Array_Index(CompileContext& ctx, int mode) {
  auto& op = ctx.operand;
  auto& scan = ctx.scan;
  const std::string word_saved = scan.Current_Word;
  const std::string name_saved = op.Operand_Name;
  const int32_t kind_saved = op.Operand_Kind;
  const uint32_t pos_saved = scan.Line_Pos;

  op.Array_Index_Name = "PP0";
  op.Array_Index_Kind = 0;
  op.Array_Index_Bit = 0;

  auto close_bracket = [&] {
    if (Peek_Nonblank_Char(ctx) == ']')
      Step_Over(ctx);
    else
      Report_Error_Code(ctx, 5);
  };

  if (Peek_Nonblank_Char(ctx) != '[') {
    Report_Error_Code(ctx, 4);
  } else {
    Step_Over(ctx);
    Peek_Word(ctx);
    // The word reader keeps "-" and "~" in a word; I-1 names I.
    std::string first = scan.Current_Word;
    if (size_t cut = first.find_first_of("-~", 1); cut != std::string::npos) first.resize(cut);
    if (!first.empty()) Lookup_Operand(ctx, true, first);
    if (!first.empty() &&
        (op.Operand_Kind == kind::BYTE_ARRAY || op.Operand_Kind == kind::WORD_ARRAY)) {
      Report_Error(ctx, 1, "ARRAY variables not supported within ARRAY variables");
    } else if (Count_Expression_Operands(ctx) > 1) {
      if (mode == 2)
        Compile_Expression(ctx, kind::WREG, "WREG", 0);
      else
        scan.Line_Pos = ctx.expr.Expr_End_Next - 1;
      op.Array_Index_Name = "WREG";
      op.Array_Index_Kind = kind::INDEX_IN_W;
      close_bracket();
    } else {
      Read_Operand_Word(ctx);
      if (scan.Current_Word.empty()) {
        Report_Error_Code(ctx, 15);
      } else {
        Lookup_Operand(ctx, true, scan.Current_Word);
        switch (op.Operand_Kind) {
          case kind::CONSTANT:
          case kind::BYTE:
          case kind::WORD:
          case kind::DWORD:
          case kind::FLOAT:
          case kind::BIT:
            op.Array_Index_Kind = uint8_t(op.Operand_Kind);
            op.Array_Index_Name = op.Operand_Name;
            if (op.Operand_Kind == kind::BIT) op.Array_Index_Bit = uint8_t(op.Operand_Bit);
            break;
          default:
            break;
        }
      }
      close_bracket();
    }
  }

  if (mode == 1) scan.Line_Pos = pos_saved;
  op.Operand_Kind = kind_saved;
  op.Operand_Name = name_saved;
  scan.Current_Word = word_saved;
  return op.Array_Index_Name;
}

std::string Peek_Array_Index(CompileContext& ctx) { return Parse_Array_Index(ctx, 1); }

}  // namespace kestra

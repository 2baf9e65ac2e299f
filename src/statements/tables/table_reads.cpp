#include "statements/tables/table_reads.h"

#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "front_end/scanner.h"
#include "emit/typed_moves.h"
#include "expression/expression.h"
#include "expression/value_functions.h"
#include "state/context.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"

namespace kestra {

void Load_Table_Address(CompileContext& ctx, const Operand& o, const std::string& word) {
  const Operand dest{Kind::WORD, word};
  switch (o.kind) {
    case Kind::CONSTANT:
    case Kind::NEGATED_CONSTANT:
    case Kind::COMPLEMENTED_CONSTANT: return Load_Const_To_Word(ctx, o.name, word);
    case Kind::FLOAT_CONSTANT: return Load_Truncated_Const_To_Word(ctx, o.name, word);
    case Kind::LABEL: return Load_Address_Word(ctx, o.name, word);
    case Kind::BYTE_ARRAY:
      ctx.scan.Current_Word = o.name;
      return Read_Byte_Array_Element(ctx, dest);
    case Kind::WORD_ARRAY:
      ctx.scan.Current_Word = o.name;
      return Read_Word_Array_Element(ctx, dest);
    case Kind::BYTE:
    case Kind::WORD:
    case Kind::DWORD:
    case Kind::FLOAT:
    case Kind::BIT: return Typed_Move(ctx, o, dest);
    default: return;
  }
}

bool Read_Bytes_Into(CompileContext& ctx, const Operand& dest,
                     const std::function<void(int)>& fetch) {
  switch (dest.kind) {
    case Kind::WREG:
    case Kind::BYTE_ARRAY: fetch(0); return true;
    case Kind::BIT:
      fetch(0);
      Store_W_To_Bit(ctx, dest.name, dest.bit);
      return true;
    case Kind::BYTE:
      fetch(0);
      Emit_Movwf(ctx, dest.name);
      return true;
    case Kind::WORD:
    case Kind::WORD_ARRAY:
    case Kind::DWORD:
    case Kind::FLOAT: {
      const int n = dest.kind == Kind::DWORD || dest.kind == Kind::FLOAT ? 4 : 2;
      for (int i = 0; i < n; ++i) {
        fetch(i);
        Emit_Movwf(ctx, dest.byte(i));
      }
      return true;
    }
    default: return false;
  }
}

void Read_Into_Element(CompileContext& ctx, const Operand& array,
                       const std::function<void(int)>& fetch) {
  const bool word = array.kind == Kind::WORD_ARRAY;
  Declare_System_Variable(ctx, "PP0");
  if (word) Declare_System_Variable(ctx, "PP0H");
  const Operand value{word ? Kind::WORD : Kind::BYTE, "PP0"};
  Read_Bytes_Into(ctx, value, fetch);
  // An index compiled into W may use PP0: the value waits in a temporary.
  Operand v = value;
  const bool keep = Peek_Array_Index(ctx).kind == Kind::INDEX_IN_W;
  if (keep) {
    v = {value.kind, Push_Temp_Variable(ctx, value.kind)};
    Typed_Move(ctx, value, v);
  }
  ctx.operand.Array_Index = Parse_Array_Index(ctx, 2);
  ctx.scan.Current_Word = array.name;
  if (word) Write_Word_Array_Element(ctx, v);
  else Write_Byte_Array_Element(ctx, v);
  if (keep) Pop_Temp_Variable(ctx);
}

}  // namespace kestra

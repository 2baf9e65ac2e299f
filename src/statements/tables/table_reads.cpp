/*
 * Emits the code that table-reading statements share: loading an address operand into a 16-bit
 * register pair, checking that the address can be reached, and storing the fetched bytes. The
 * address checks run on two levels. A lone constant is judged during compilation, while labels and
 * expressions become conditions written into the output for the assembler to evaluate. Both 65536
 * tests apply only when the device has more program memory than that. The storing half takes a
 * caller's fetch callback and, for array elements, compiles the index after the bytes have been
 * read.
 */
#include "statements/tables/table_reads.h"

#include <algorithm>

#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "front_end/number_literals.h"
#include "front_end/scanner.h"
#include "emit/typed_moves.h"
#include "expression/expression.h"
#include "expression/value_functions.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/expression_state.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/operand_forms.h"

namespace kestra {

// The array readers are passed no name, so it goes to them through Current_Word, which is
// overwritten here. A kind outside the list emits nothing and reports nothing, so callers must
// have rejected it already.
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

namespace {

// Program memory in addresses (words; bytes on the 16-bit core), past what
// a 16-bit address reaches.
bool memory_past_64k(const CompileContext& ctx) { return ctx.dev.Program_Memory_Size > 65536; }

}  // namespace

// `last` is the address of the final byte read, as assembler text. It is parenthesised because it
// may be a sum.
void Check_Reach(CompileContext& ctx, std::string_view word, std::string_view what,
                 std::string_view thing, const std::string& last) {
  if (!memory_past_64k(ctx)) return;
  Emit_Statement_Check(ctx, "(" + last + ") >= 65536", Message::Past_First_64K_Program_Memory,
                       {word, what, thing});
}

// With label `tab` and 4 bytes the tested text is `tab + 3`: a table ending exactly at 65535
// passes, one address further fails.
void Check_Label_Reach(CompileContext& ctx, std::string_view word, const std::string& label,
                       int bytes, std::string_view thing) {
  const std::string last = bytes > 1 ? label + " + " + std::to_string(bytes - 1) : label;
  Check_Reach(ctx, word, "label '" + label + "'", thing, last);
}

// For other kinds `value` and `labels` stay empty, and Check_Address_Reach then emits no check.
ReachAddress Operand_Reach(const Operand& o) {
  ReachAddress a;
  a.written = o.name;
  if (o.kind == Kind::LABEL) {
    a.value = o.name;
    a.labels.push_back(o.name);
  } else if (o.kind == Kind::CONSTANT) {
    a.value = o.name;
  }
  return a;
}

// Repeated labels are dropped so that the per-label loop in Check_Address_Reach emits one check
// for each.
ReachAddress Expression_Reach(const CompileContext& ctx) {
  ReachAddress a;
  a.value = ctx.expr.Prescan_Asm_Text;
  a.written = ctx.expr.Prescan_Written;
  for (const std::string& l : ctx.expr.Prescan_Labels)
    if (std::find(a.labels.begin(), a.labels.end(), l) == a.labels.end()) a.labels.push_back(l);
  return a;
}

void Check_Address_Reach(CompileContext& ctx, std::string_view word, const ReachAddress& a,
                         int bytes) {
  if (!memory_past_64k(ctx)) return;
  if (a.value.empty()) {
    // A variable takes part: each label, from its own address on.
    for (const std::string& l : a.labels) Check_Label_Reach(ctx, word, l, bytes);
    return;
  }
  // A bare label gets the message that names it as a label instead of as an address expression.
  if (a.labels.size() == 1 && a.value == a.labels[0])
    return Check_Label_Reach(ctx, word, a.labels[0], bytes);
  // The parentheses keep the added offset outside the expression's own operators: `tab + 4` read
  // as 2 bytes gives `(tab + 4) + 1`.
  const std::string last =
      "(" + a.value + ")" + (bytes > 1 ? " + " + std::to_string(bytes - 1) : "");
  if (!a.labels.empty())
    return Check_Reach(ctx, word, "address " + a.written, "table", last);
  Emit_Statement_Check(ctx, last + " >= 65536", Message::Constant_Address_Past_First_64K,
                       {word, a.written});
}

// True also means "not decided here": an argument without a constant value passes.
bool Constant_Address_Reached(CompileContext& ctx, std::string_view word) {
  const auto v = Constant_Argument_Value(ctx);
  if (!v) return true;
  if (*v >= 65536 && memory_past_64k(ctx)) {
    // An expression's reach is the assembler's check, which names its text.
    if (Count_Expression_Operands(ctx) > 1) return true;
    Report_Error(ctx, Message::Constant_Address_Past_First_64K,
                 {word, std::to_string(int64_t(*v))});
    return false;
  }
  // Elsewhere the address registers take 16 bits.
  return Constant_Fits(ctx, *v);
}

// `fetch(i)` must emit code that leaves byte i in W. For WREG and BYTE_ARRAY the byte stays there
// for the caller to store. An unsupported kind returns false before anything is fetched.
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
      // A FLOAT receives its four bytes unchanged, with no conversion.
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

// The line position must still be at the array's index on entry, since the index is parsed only
// after the fetch code is out.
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
  ctx.operand.Array_Index = Parse_Array_Index(ctx, 2, array);
  ctx.scan.Current_Word = array.name;
  if (word) Write_Word_Array_Element(ctx, v);
  else Write_Byte_Array_Element(ctx, v);
  // Released only after the element write, which still reads the temporary.
  if (keep) Pop_Temp_Variable(ctx);
}

}  // namespace kestra

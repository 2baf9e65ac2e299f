// DATA, READ and RESTORE: one table of constant bytes for the program, laid
// in line where the first DATA statement stands behind a jump, with its
// reader and a WORD pointer counted from "T@Start". The 14-bit table is
// Retlw lines reached by a computed jump; the 16-bit table is DB lines
// read by table reads through c@read.
#include <string>
#include <vector>

#include "emit/calls_jumps_labels.h"
#include "target/core_target.h"
#include "emit/instructions.h"
#include "front_end/scanner.h"
#include "emit/typed_moves.h"
#include "expression/expression.h"
#include "expression/value_functions.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "state/request_flags.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/operand_forms.h"
#include "statements/tables/data_items.h"
#include "statements/tables/table_reads.h"
#include "statements/tables/tables.h"

namespace kestra {

namespace {

using Ctx = CompileContext;

// Chooses both the reader's code and the form of the items. The two must agree, since the reader
// of one core cannot read the other's layout.
bool table_reads(const Ctx& ctx) { return Core_Target(ctx).byte_addressed; }

// The pointer steps one byte; W is left alone.
void step_pointer(Ctx& ctx, const std::string& pointer) {
  // The increment sets the zero flag when the low byte wraps, and only then is the high byte
  // stepped: 0x00FF becomes 0x0100.
  Emit_Incf_F(ctx, pointer);
  Emit_Skpnz(ctx);
  Emit_Incf_F(ctx, Byte_Part(pointer, 1));
}

void write_reader(Ctx& ctx, const std::string& pointer) {
  const std::string high = Byte_Part(pointer, 1);
  if (table_reads(ctx)) {
    Declare_System_Variable(ctx, "DT@STORE");
    ctx.requests.Need_CREAD = 1;
    Emit_Movlw(ctx, "high T@Start");
    Emit_Movwf(ctx, "DT@STORE");
    Emit_Movlw(ctx, "low T@Start");
    Emit_Addwf_W(ctx, pointer);
    Emit_Movwf(ctx, "TBLPTRL");
    // Neither this move nor the store before it changes the carry of the low addition, which the
    // skip below tests. With T@Start at 0x12F0 and a pointer of 0x0020, the low byte becomes 0x10
    // with carry, and the high byte 0x12 + 1 = 0x13.
    Emit_Movfw(ctx, "DT@STORE");
    Emit_Skpnc(ctx);
    Emit_Addlw(ctx, "1");
    Emit_Addwf_W(ctx, high);
    Emit_Movwf(ctx, "TBLPTRH");
    step_pointer(ctx, pointer);
    // A jump instead of a call: the return in c@read goes straight back to the caller of the
    // reader.
    Emit_Jump(ctx, "c@read");
    return;
  }
  Emit_Movlw(ctx, "high T@Start");
  Emit_Addwf_W(ctx, high);
  // PCLATH must be complete before PCL is written, because that write takes the upper address bits
  // from it. The carry of the low addition is therefore added to it first.
  Emit_Movwf(ctx, "PCLATH");
  Emit_Movlw(ctx, "low T@Start");
  Emit_Addwf_W(ctx, pointer);
  Emit_Skpnc(ctx);
  Emit_Incf_F(ctx, "PCLATH");
  // The step has to come before the write to PCL, which leaves the reader for good. W holds the
  // low target address across it, and the Retlw reached there returns the byte to the reader's
  // caller.
  step_pointer(ctx, pointer);
  Emit_Movwf(ctx, "PCL");
}

// The first DATA of the pass: pointer, jump over, reader, table start.
void open_table(Ctx& ctx) {
  auto& d = ctx.dispatch;
  d.Data_Table_Present = true;
  d.Data_Pointer_Name = Push_Temp_Variable(ctx, kind::WORD);
  d.Data_Reader_Name = "Dat@rd" + std::to_string(ctx.counters.Data_Reader_Counter++);
  d.Data_End_Label = "Dat@end" + std::to_string(ctx.counters.Label_Counter++);
  // The clear stands ahead of the jump, so it runs whenever the program passes this point.
  Load_Const_To_Word(ctx, "0", d.Data_Pointer_Name);
  // Without the jump, execution would fall into the reader and the table. Its target is placed
  // later by Place_Data_End_Label.
  Emit_Jump(ctx, d.Data_End_Label);
  Place_Label(ctx, d.Data_Reader_Name);
  write_reader(ctx, d.Data_Pointer_Name);
  // Pointer 0 means the byte at this label, so the first item has to follow it directly.
  Place_Label(ctx, "T@Start");
}

// The bytes of one item, written (14-bit) or gathered (16-bit).
bool data_item(Ctx& ctx, std::vector<uint8_t>& buffer) {
  // This tests for the empty result, not for ForcedSize::None, which passes as a value.
  if (!Read_Forced_Size(ctx, false, "DATA")) return false;
  const bool bytes16 = table_reads(ctx);
  if (Peek_Nonblank_Char(ctx) == '"') {
    if (!bytes16) {
      // Emit_String_Data expects the opening quote to be passed already, while Gather_String steps
      // over it itself.
      Step_Over(ctx);
      Emit_String_Data(ctx, true);
      return true;
    }
    std::vector<uint8_t> text;
    return Gather_String(ctx, text, "DATA") && Append_Table_Bytes(ctx, buffer, text);
  }
  const auto v = Read_Item_Value(ctx, false);
  if (!v) return false;
  const auto bytes = Natural_Bytes(*v);
  if (bytes16) return Append_Table_Bytes(ctx, buffer, bytes);
  // Each byte takes a program word of its own, so the pointer counts bytes on this core too.
  for (uint8_t b : bytes) Emit_Retlw(ctx, std::to_string(b));
  return true;
}

// Callers return on false before they use the pointer and reader names, which open_table sets.
bool have_table(Ctx& ctx, const char* statement) {
  if (ctx.dispatch.Data_Table_Present) return true;
  Report_Error(ctx, Message::No_Data_To, {statement});
  return false;
}

// The reader's pointer is 16 bits from T@Start: its table's last byte
// lies in the first 64K.
void check_table_reach(Ctx& ctx) {
  Check_Reach(ctx, "READ", "the DATA table", "DATA table", ctx.dispatch.Data_End_Label + " - 1");
}

// The index of READ or the value of RESTORE into the pointer.
void load_pointer(Ctx& ctx, const char* statement) {
  const std::string pointer = ctx.dispatch.Data_Pointer_Name;
  const Operand dest{Kind::WORD, pointer};
  // Cleared just before the operands are counted, so that the flag tested below belongs to this
  // expression and not to an earlier one.
  ctx.expr.Expr_Has_Label = false;
  if (Count_Expression_Operands(ctx) > 1) {
    if (ctx.expr.Expr_Has_Label) {
      Report_Error(ctx, Message::Label_Names_Expression_Use_Lread, {statement});
      return;
    }
    Compile_Expression(ctx, dest);
    return;
  }
  std::string word;
  const auto o = Read_Statement_Operand(ctx, word);
  if (!o) return;
  // The pointer is an offset from T@Start, so a label's address would be no valid index into the
  // table.
  if (o->kind == Kind::LABEL) {
    Report_Error(ctx, Message::Label_Names_Variable_Use_Lread, {statement});
    return;
  }
  Load_Table_Address(ctx, *o, pointer);
}

}  // namespace

void Data_Statement(CompileContext& ctx) {
  auto& d = ctx.dispatch;
  // The table must stay one unbroken run for the pointer to count through it. Once the end label
  // is placed, other code follows, and more bytes could not join it.
  if (d.Data_Table_Present && d.Data_End_Placed) {
    Report_Error(ctx, Message::Data_Table_Already_Closed);
    return;
  }
  Emit_Line_Marker(ctx);
  if (!d.Data_Table_Present) open_table(ctx);
  ctx.scan.List_Item_Count = 0;
  std::vector<uint8_t> buffer;
  while (true) {
    // After an error the 16-bit bytes gathered so far are dropped with the buffer, while the
    // 14-bit lines of earlier items are already written.
    if (!data_item(ctx, buffer)) return;
    if (!Next_Table_Item(ctx)) break;
  }
  if (!table_reads(ctx)) return;
  Warn_Odd_Table(ctx, buffer, "DATA");
  Emit_Db_Lines(ctx, buffer);
}

void Read_Statement(CompileContext& ctx) {
  Emit_Line_Marker(ctx);
  if (!have_table(ctx, "READ")) return;
  check_table_reach(ctx);
  std::string word;
  const auto o = Read_Statement_Operand(ctx, word);
  if (!o) return;
  if (o->kind == Kind::WREG) {
    Report_Error(ctx, Message::Read_Needs_Variable);
    return;
  }
  const std::string reader = ctx.dispatch.Data_Reader_Name;
  switch (o->kind) {
    case Kind::BYTE_ARRAY:
    case Kind::WORD_ARRAY:
      // Every call of the reader yields one byte and steps the pointer. Items have no boundaries
      // at run time: DATA 5, 300 lays 5, 44, 1, and a WORD read from the start takes 5 and 44.
      Read_Into_Element(ctx, *o, [&](int) { Emit_Call(ctx, reader); });
      break;
    default:
      if (!Read_Bytes_Into(ctx, *o, [&](int) { Emit_Call(ctx, reader); })) {
        Report_Error(ctx, Message::Read_Needs_Variable);
        return;
      }
  }
  Check_Statement_End(ctx);
}

void Read_Function(CompileContext& ctx, const Operand& dest) {
  Emit_Line_Marker(ctx);
  if (!have_table(ctx, "READ")) return;
  check_table_reach(ctx);
  const char c = Peek_Nonblank_Char(ctx);
  Peek_Word(ctx);
  // The index is optional; without one, reading goes on where the pointer stands. The parenthesis
  // is tested separately because an expression may open with no word.
  if (c == '(' || !ctx.scan.Current_Word.empty()) {
    const std::string word = ctx.scan.Current_Word;
    const Operand pointer{Kind::WORD, ctx.dispatch.Data_Pointer_Name};
    // The value functions get the first try and write straight into the pointer. Either way the
    // index moves the shared pointer, so later reads continue from there.
    if (word.empty() || !Value_Function_Into_Register(ctx, word, pointer)) load_pointer(ctx, "READ");
  }
  const std::string reader = ctx.dispatch.Data_Reader_Name;
  Read_Bytes_Into(ctx, dest, [&](int) { Emit_Call(ctx, reader); });
}

void Restore_Statement(CompileContext& ctx) {
  Emit_Line_Marker(ctx);
  if (!have_table(ctx, "RESTORE")) return;
  const char c = Peek_Nonblank_Char(ctx);
  Peek_Word(ctx);
  if (At_Statement_End(ctx) || (c != '(' && ctx.scan.Current_Word.empty())) {
    Load_Const_To_Word(ctx, "0", ctx.dispatch.Data_Pointer_Name);
  } else {
    // The value counts bytes, not items: with DATA 300, 7 the number 7 is at position 2.
    load_pointer(ctx, "RESTORE");
  }
  Check_Statement_End(ctx);
}

}  // namespace kestra

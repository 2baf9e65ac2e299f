// XIN and XOUT: X-10 power-line codes through a data pin and a
// zero-crossing pin. The generators load the pins and values into the
// registers of x@in/x@in2 and x@out/x@out2 and call them.
#include <initializer_list>
#include <optional>
#include <string>

#include "emit/calls_jumps_labels.h"
#include "emit/typed_moves.h"
#include "expression/expression.h"
#include "expression/value_functions.h"
#include "front_end/number_literals.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "state/request_flags.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/hardware_io/hardware_io.h"
#include "statements/operand_forms.h"
#include "statements/text_io/item_list.h"
#include "target/core_target.h"

namespace kestra {

namespace {

// The pin descriptors' high address bytes first on the core whose pointer
// takes them, then the registers the routines share.
void declare_x10_variables(CompileContext& ctx, std::initializer_list<const char*> own) {
  if (Core_Target(ctx).pointer_reaches_all_ram)
    for (const char* n : {"GENL", "GEN2L"}) Declare_System_Variable(ctx, n);
  for (const char* n : {"GPR", "GEN", "GENH", "GEN2", "GEN2H", "PP0", "PP0H", "PP1", "PP1H",
                        "PP2", "PP2H"})
    Declare_System_Variable(ctx, n);
  for (const char* n : own) Declare_System_Variable(ctx, n);
}

// The data pin, a comma, the zero-crossing pin, a comma.
bool load_pins(CompileContext& ctx) {
  return Load_Serial_Pin(ctx, false) && Expect_Comma(ctx) && Load_Serial_Pin(ctx, true) &&
         Expect_Comma(ctx);
}

// XIN's time-out and label, before the list: the count into PP6 as a WORD.
// Empty after a reported error.
std::optional<std::string> read_timeout(CompileContext& ctx) {
  if (!Load_Value(ctx, Operand{Kind::WORD, "PP6"}) || !Expect_Comma(ctx)) return std::nullopt;
  if (Count_Expression_Operands(ctx) > 1) {
    Report_Error(ctx, Message::Timeout_Label_Valid_Basic_Label_Name);
    return std::nullopt;
  }
  Read_Word(ctx);
  const std::string label = ctx.scan.Current_Word;
  if (label.empty()) {
    Report_Error_Code(ctx, Error_Code::Value_Missing);
    return std::nullopt;
  }
  if (Find_Label(ctx, true, label) != 1) return std::nullopt;
  if (!Expect_Comma(ctx)) return std::nullopt;
  return label;
}

// The received code (W and PP1 the key code, PP1H the house code) into one
// item.
bool store_code(CompileContext& ctx) {
  std::string word;
  const auto item = Read_Statement_Operand(ctx, word);
  if (!item) return false;
  switch (item->kind) {
    case Kind::BYTE: Store_W_To_Byte(ctx, item->name); break;
    case Kind::WORD: Store_Wide_W_To_Word(ctx, "PP1", item->name); break;
    case Kind::DWORD: Store_Wide_W_To_Dword_Zero_Extend(ctx, "PP1", item->name); break;
    case Kind::BIT: Store_W_To_Bit(ctx, item->name, item->bit); break;
    case Kind::FLOAT: Move_Word_To_Float(ctx, "PP1", item->name); break;
    case Kind::BYTE_ARRAY:
    case Kind::WORD_ARRAY: {
      // An index compiled into W may use PP1: the code waits in a
      // temporary.
      const bool word_element = item->kind == Kind::WORD_ARRAY;
      Operand code{word_element ? Kind::WORD : Kind::BYTE, "PP1"};
      const bool keep = Peek_Array_Index(ctx).kind == Kind::INDEX_IN_W;
      if (keep) {
        code.name = Push_Temp_Variable(ctx, code.kind);
        Typed_Move(ctx, Operand{code.kind, "PP1"}, code);
      }
      ctx.operand.Array_Index = Parse_Array_Index(ctx, 2, *item);
      ctx.scan.Current_Word = item->name;
      if (word_element) Write_Word_Array_Element(ctx, code);
      else Write_Byte_Array_Element(ctx, code);
      if (keep) Pop_Temp_Variable(ctx);
      break;
    }
    default:
      // A constant holds no code: refused rather than stored to its text.
      if (item->is_constant() || item->kind == Kind::FLOAT_CONSTANT) {
        Report_Error(ctx, Message::Cannot_Assign_Variable_Numeric_Constant);
        return false;
      }
      break;
  }
  return true;
}

}  // namespace

void Xin_Statement(CompileContext& ctx) {
  declare_x10_variables(ctx, {"PP6", "PP6H"});
  Emit_Line_Marker(ctx);
  if (!load_pins(ctx)) return;
  std::optional<std::string> label;
  if (Peek_Nonblank_Char(ctx) != '[') {
    label = read_timeout(ctx);
    if (!label) return;
    ctx.requests.Need_x_in2 = 1;
  }
  ctx.requests.Need_x_in = 1;
  if (!Expect_Open_Bracket(ctx)) return;
  Run_Item_List(ctx, true, [&](char) {
    Emit_Call(ctx, label ? "x@in2" : "x@in");
    if (label) Emit_Jump_If_Bit(ctx, false, "STATUS", 0, *label);
    return store_code(ctx);
  });
}

void Xout_Statement(CompileContext& ctx) {
  uint32_t repeats = 2;
  declare_x10_variables(ctx, {"PP3", "PP3H", "PP5", "PP5H"});
  Emit_Line_Marker(ctx);
  if (!load_pins(ctx) || !Expect_Open_Bracket(ctx)) return;
  ctx.requests.Need_x_out2 = 1;
  Run_Item_List(ctx, true, [&](char) {
    if (!Load_Value(ctx, Operand{Kind::BYTE, "PP5H"})) return false;
    if (Peek_Nonblank_Char(ctx) != '\\') {
      Report_Error(ctx, Message::Variable_Seperator_Missing);
      return false;
    }
    Step_Over(ctx);
    if (!Load_Value(ctx, Operand{Kind::BYTE, "PP5"})) return false;
    if (Peek_Nonblank_Char(ctx) == '\\') {
      Step_Over(ctx);
      std::string word;
      const auto count = Read_Statement_Operand(ctx, word);
      if (!count) return false;
      if (!count->is_constant()) {
        Report_Error(ctx, Message::Constant_Amount_Of_Repeats);
        return false;
      }
      repeats = Parse_Number(ctx, count->name);
    }
    if (repeats == 2) {
      Emit_Call(ctx, "x@out2");
    } else {
      Load_Const_To_W(ctx, std::to_string(repeats & 255));
      Emit_Call(ctx, "x@out");
    }
    return true;
  });
}

}  // namespace kestra

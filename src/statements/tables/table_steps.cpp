/*
 * Turns the operand ahead of a table's list into a key, and emits the range checks and the
 * computed jump that pick an entry with it. Read_Table_Key settles where the key lives; a WORD or
 * DWORD key then needs Key_High_Byte_Test as well as a range check, since the range checks see one
 * byte. Nothing in the jump itself bounds the offset, so the checks belong ahead of the fetch. The
 * target's table_reach decides between paging through PCLATH and through STATUS, and temporaries,
 * label numbers and library requests are shared through the context.
 */
#include "statements/tables/table_steps.h"

#include "emit/bank_select.h"
#include "emit/byte_parts.h"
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
#include "state/keyword_table.h"
#include "state/request_flags.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/operand_forms.h"
#include "statements/core/value_function_steps.h"
#include "emit/line_writer.h"

namespace kestra {

namespace {

using Ctx = CompileContext;

Operand home_of(Ctx& ctx, KeyHome home) {
  if (home == KeyHome::Pp1Word) return {Kind::WORD, "PP1"};
  return {Kind::BYTE, Push_Temp_Variable(ctx, kind::BYTE)};
}

void release(Ctx& ctx, KeyHome home) {
  if (home == KeyHome::ByteTemporary) Pop_Temp_Variable(ctx);
}

bool reaches_by_computed_jump(const Ctx& ctx) {
  return Core_Target(ctx).table_reach != TableReach::TableRead;
}

}  // namespace

std::optional<Operand> Read_Table_Key(CompileContext& ctx, const KeyRules& rules) {
  Peek_Word(ctx);
  const std::string first = ctx.scan.Current_Word;
  if (!first.empty() && Keyword_Token(ctx, first) != Token::None) {
    const Operand home = home_of(ctx, rules.home);
    // The word may be a keyword without being a value function. The home is released before the
    // result is looked at, so pushes and pops balance when control falls through to the expression
    // path.
    const bool compiled = Value_Function_Dispatch(ctx, first, home);
    release(ctx, rules.home);
    if (compiled) return home;
  }
  if (Count_Expression_Operands(ctx) > 1) {
    const Operand home = home_of(ctx, rules.home);
    Compile_Expression(ctx, home);
    release(ctx, rules.home);
    return home;
  }
  std::string word;
  const auto o = Read_Statement_Operand(ctx, word);
  if (!o) return std::nullopt;
  switch (o->kind) {
    case kind::FLOAT:
    case kind::FLOAT_CONSTANT:
      Report_Error(ctx, Message::Floating_Point_Not_Supported_With, {rules.word});
      return std::nullopt;
    case kind::BYTE_ARRAY:
    case kind::WORD_ARRAY: {
      const Operand home = home_of(ctx, rules.home);
      Read_Element(ctx, *o, home);
      release(ctx, rules.home);
      return home;
    }
    case kind::DWORD:
    case kind::BIT:
      if (rules.refuse_dword_and_bit) {
        Report_Error(ctx, Message::Type_Variables_Not_Supported_With,
                     {o->kind == kind::BIT ? "BIT" : "DWORD", rules.word});
        return std::nullopt;
      }
      return o;
    case kind::CONSTANT: {
      Operand k = *o;
      // The name holds the constant's decimal text; the number is added for callers that compute
      // with it.
      k.value = Decimal_Text_Value(k.name);
      return k;
    }
    case kind::BYTE:
    case kind::WORD: return o;
    default:
      // A label, W or any other kind has no code: refused, so that the
      // table never lies in the program's path.
      Report_Error(ctx, Error_Code::Unsupported_Type, word);
      return std::nullopt;
  }
}

void Key_High_Byte_Test(CompileContext& ctx, const Operand& key, const std::string& label) {
  if (key.kind != kind::WORD && key.kind != kind::DWORD) return;
  // The move sets the zero flag from the high byte: 200 has 0 there and goes on, 256 has 1 and
  // jumps.
  Emit_Movfw(ctx, key.byte(1));
  Jump_On_Flag(ctx, false, kZero, label);
}

void Range_Check_W(CompileContext& ctx, int count, const std::string& label) {
  // Sublw leaves count - 1 - W and clears carry on a borrow. For count 5, W = 4 gives 0 with carry
  // set and goes on, while W = 5 borrows and jumps. The key in W is lost, and count must be at
  // least 1.
  Emit_Sublw(ctx, std::to_string(count - 1));
  Jump_On_Flag(ctx, false, kCarry, label);
}

void Range_Check_Register(CompileContext& ctx, const std::string& reg, int count,
                          const std::string& label) {
  if (Core_Target(ctx).has(Op::Sublw)) {
    Emit_Movfw(ctx, reg);
    return Range_Check_W(ctx, count, label);
  }
  // The sum carries out just when the register holds count or more: for count 5, 251 + 4 = 255
  // goes on and 251 + 5 = 256 jumps. It goes to W, so the register keeps the key.
  Emit_Movlw(ctx, std::to_string(256 - count));
  Emit_Addwf_W(ctx, reg);
  Jump_On_Flag(ctx, true, kCarry, label);
}

std::string Range_Check_Key(CompileContext& ctx, const Operand& key, int count,
                            const std::string& work, const std::string& label) {
  if (key.kind == kind::BIT) {
    Declare_System_Variable(ctx, work);
    Move_Bit_To_Byte(ctx, key.name, key.bit, work);
    Range_Check_Register(ctx, work, count, label);
    return work;
  }
  Range_Check_Register(ctx, key.name, count, label);
  return key.name;
}

bool Check_Table_Reach(CompileContext& ctx, int count, int words) {
  // With 2 words an entry, 127 entries take 254 words and pass; 128 take 256 and are refused, with
  // 255 / 2 = 127 named as the limit.
  if (!reaches_by_computed_jump(ctx) || count * words <= 255) return true;
  Report_Error(ctx, Error_Code::Table_Too_Long, std::to_string(255 / words));
  return false;
}

void Call_Fetch(CompileContext& ctx, const std::string& fetch) {
  if (Core_Target(ctx).table_reach == TableReach::StatusPage) {
    ctx.requests.Need_v_g = 1;
    Emit_Movlw(ctx, "low " + fetch);
    Emit_Movwf(ctx, "PP4");
    // Moves address bits 9 and 10 down to bits 5 and 6, where STATUS has its page bits: 512 gives
    // 32 and 1536 gives 96. They are loaded last because they are handed over in W.
    Emit_Movlw(ctx, "(" + fetch + " >> 4) & 96");
    return Emit_Call(ctx, "v@g");
  }
  Emit_Call(ctx, fetch);
}

void Emit_Computed_Fetch(CompileContext& ctx, const std::string& fetch, const std::string& table,
                         int words, void (*load_offset)(CompileContext&, const std::string&),
                         const std::string& offset) {
  const bool status_page = Core_Target(ctx).table_reach == TableReach::StatusPage;
  // A write of PCL clears bit 8 of the 12-bit program counter: the fetch
  // code stands in the lower half of a 512-word page.
  if (status_page) Emit_Align_512(ctx);
  Place_Label(ctx, fetch);
  if (status_page) {
    Emit_Movlw(ctx, "(" + table + " >> 4) & 96");
    Emit_Movwf(ctx, "STATUS");
  } else {
    Emit_Movlw(ctx, "high " + table);
    Emit_Movwf(ctx, "PCLATH");
  }
  // The offset is loaded after the page, whose code uses W too. Whatever follows up to the jump
  // must leave W alone.
  load_offset(ctx, offset);
  Reset_Ram_Bank(ctx);
  // The guard counts from the address right after it, so the jump must follow at once; code put
  // between them would push the last entries past the range it tested.
  Emit_Computed_Jump_Guard(ctx, words);
  // PCL already points past the jump, so offset 0 reaches the word at the table label and offset 3
  // the fourth word.
  Emit_Addwf_F(ctx, "PCL");
  Emit_Asm_Line(ctx, table);
}

void Emit_Computed_Jump_Guard(CompileContext& ctx, int words) {
  if (Core_Target(ctx).table_reach != TableReach::StatusPage)
    return Emit_Table_Page_Guard(ctx, std::to_string(words));
  const std::string label = "so@lb" + std::to_string(ctx.counters.Label_Counter++);
  const std::string end = "($ + " + std::to_string(words) + ")";
  // The jump stands at $ and its last table word at $ + words. At 250 with 10 words the end is
  // 260, in another block, so the org moves on to 512; at 300 bit 8 is set and it moves there too.
  // The goto carries execution over the gap with W unchanged.
  Emit_Asm_Line(ctx, "\tif (($ >> 8) != (" + end + " >> 8)) || (($ & 256) != 0)");
  Emit_Goto(ctx, label);
  Emit_Org_Forward(ctx, "(($ + 511) & 65024)");
  Emit_Table_Past_End_Check(ctx, end);
  Emit_Asm_Line(ctx, label);
  Emit_Asm_Line(ctx, "\tendif");
}

void Load_Offset_Register(CompileContext& ctx, const std::string& reg) { Emit_Movfw(ctx, reg); }
void Load_Offset_Constant(CompileContext& ctx, const std::string& value) {
  Load_Const_To_W(ctx, value);
}

void Jump_On_Flag(CompileContext& ctx, bool set, int flag, const std::string& label) {
  Emit_Jump_If_Bit(ctx, set, "STATUS", flag, label);
}

}  // namespace kestra

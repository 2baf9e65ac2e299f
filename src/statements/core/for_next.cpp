// FOR var = start TO limit [STEP [-]step] ... NEXT [var], one block: the
// start value is stored, the loop label placed, the exit test written at
// the top, the body compiled through the line loop up to its NEXT, then the
// step, the jump back and the exit label. Nesting is recursion.
//
// The loop ends at the top when the variable has passed the limit, or in
// the NEXT code when the step carries (counting up) or borrows (counting
// down) out of the variable's top byte, so that a loop up to 255 or 65535
// or down to 0 ends too. The NEXT code is chosen by direction, variable
// kind and step kind; DWORD variables step through the "+" and "-" members.
#include <cstdint>
#include <optional>
#include <string>

#include "conditions/compare_members.h"
#include "emit/bank_select.h"
#include "emit/byte_parts.h"
#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "emit/typed_moves.h"
#include "expression/expression.h"
#include "expression/value_functions.h"
#include "operators/operation_keys.h"
#include "operators/operator_unit.h"
#include "state/branch_state.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/keyword_table.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/operand_forms.h"
#include "statements/core/statements.h"
#include "target/core_target.h"
#include "emit/line_writer.h"

namespace kestra {

namespace {

using Ctx = CompileContext;


bool branches(const Ctx& ctx) { return Core_Target(ctx).branches(); }
bool has_addlw(const Ctx& ctx) { return Core_Target(ctx).has(Op::Addlw); }
bool several_pages(const Ctx& ctx) { return ctx.dev.Code_Page_Count > 1; }

bool is_integer_variable(const Operand& o) {
  return o.kind == kind::BYTE || o.kind == kind::WORD || o.kind == kind::DWORD;
}

// ---- the NEXT code ----------------------------------------------------------------

struct Step {
  Operand value{Kind::CONSTANT, "1", 0, 1};
  bool down = false;
};

struct Loop {
  Operand var;
  Step step;
  std::string loop_label, exit_label;
  BranchPath arm;  // of the FOR line, which NEXT must share
};

std::string high(const std::string& name) { return Byte_Part_Name(name, 1); }

std::string next_label(Ctx& ctx) { return "n@lb" + std::to_string(++ctx.counters.Next_Label_Counter); }

void jump_if_carry(Ctx& ctx, bool set, const std::string& label) {
  Emit_Jump_If_Bit(ctx, set, "STATUS", 0, label);
}

// Back to the loop while no carry (up) or no borrow (down) left the top byte.
void jump_back(Ctx& ctx, const Loop& l) { jump_if_carry(ctx, l.step.down, l.loop_label); }

// A local jump on a flag; the 16-bit core branches, from bank 0 like every
// other jump, so that the label is reached in bank 0 on each path.
void branch_if(Ctx& ctx, int flag, bool set, const std::string& label) {
  if (!branches(ctx)) return Emit_Jump_If_Bit(ctx, set, "STATUS", flag, label);
  Reset_Ram_Bank(ctx);
  if (flag == 2) set ? Emit_Bz(ctx, label) : Emit_Bnz(ctx, label);
  else set ? Emit_Bc(ctx, label) : Emit_Bnc(ctx, label);
}

// A skip and a plain Goto reach the loop label in bank 0 only when the
// register stepped lies there; elsewhere the bank-safe jump serves.
bool skip_and_goto(Ctx& ctx, const std::string& reg) {
  if (several_pages(ctx)) return false;
  const int32_t bank = Core_Target(ctx).bank_of(Variable_Address(ctx, reg));
  return bank == 0 || Is_Unbanked_Register(ctx, reg);
}

// reg + 1 in place, and back to the loop unless it became 0.
void increment_and_loop(Ctx& ctx, const std::string& reg, const std::string& loop_label) {
  if (skip_and_goto(ctx, reg)) {
    Reset_Ram_Bank(ctx);
    Emit_Incfsz_F(ctx, reg);
    return Emit_Goto(ctx, loop_label);
  }
  Emit_Incf_F(ctx, reg);
  Emit_Jump_If_Bit(ctx, false, "STATUS", 2, loop_label);
}

// A DWORD step on a narrower variable steps by its low word; upper bytes
// that are not 0 carry it past the end at once.
void leave_on_wide_step(Ctx& ctx, const Loop& l) {
  if (l.step.value.kind != kind::DWORD || l.var.kind == kind::DWORD) return;
  Emit_Movfw(ctx, Byte_Part_Name(l.step.value.name, 2));
  Emit_Iorwf_W(ctx, Byte_Part_Name(l.step.value.name, 3));
  Emit_Jump_If_Bit(ctx, false, "STATUS", 2, l.exit_label);
}

uint32_t step_constant(const Loop& l) { return Decimal_Text_Value(l.step.value.name); }

// A BYTE variable: the step's low byte added or taken away, back to the
// loop unless that carried or borrowed; a WORD or DWORD step whose high
// byte is not 0 carries past the end whatever the low byte did.
void byte_variable(Ctx& ctx, const Loop& l) {
  const std::string& v = l.var.name;
  const Operand& s = l.step.value;
  auto apply = [&] { l.step.down ? Emit_Subwf_F(ctx, v) : Emit_Addwf_F(ctx, v); };
  switch (s.kind) {
    case kind::BYTE:
      Move_Byte_To_W(ctx, s.name);
      apply();
      return jump_back(ctx, l);
    case kind::CONSTANT:
      if (!l.step.down && step_constant(l) == 1)
        return increment_and_loop(ctx, v, l.loop_label);
      if (l.step.down) Load_Const_To_W(ctx, s.name);
      else Emit_Movlw(ctx, s.name);
      apply();
      return jump_back(ctx, l);
    default: {
      const std::string out = next_label(ctx);
      Move_Word_To_W(ctx, s.name);
      apply();
      Move_Word_To_W(ctx, high(s.name));
      branch_if(ctx, 2, false, out);
      jump_back(ctx, l);
      Emit_Asm_Line(ctx, out);
      return;
    }
  }
}

// The high bytes: W holds the step's high byte (loaded from `high_reg`, or
// the constant `high_value`), the carry flag the outcome of the low bytes.
// Counting up a carry adds one more to VH, counting down a borrow takes one
// more away; either way W + 1, and a W + 1 that wraps past 255 leaves the
// loop. Without a carry (up) or borrow (down) W goes as it is.
void high_bytes_by_jumps(Ctx& ctx, const Loop& l, const std::string& high_reg,
                         uint32_t high_value) {
  const std::string vh = high(l.var.name);
  const std::string as_is = next_label(ctx), out = next_label(ctx);
  branch_if(ctx, 0, l.step.down, as_is);
  if (!has_addlw(ctx)) {
    // No Addlw: Incf flags its wrap in Z; a constant is loaded one higher.
    if (!high_reg.empty()) {
      Emit_Incf_W(ctx, high_reg);
      Emit_Jump_If_Bit(ctx, true, "STATUS", 2, out);
    } else if (high_value == 255) {
      Emit_Jump(ctx, out);
    } else {
      Emit_Movlw(ctx, std::to_string(high_value + 1));
    }
  } else {
    Emit_Addlw(ctx, "1");
    branch_if(ctx, 0, true, out);
  }
  Emit_Asm_Line(ctx, as_is);
  if (l.step.down) Emit_Subwf_F(ctx, vh);
  else Emit_Addwf_F(ctx, vh);
  jump_back(ctx, l);
  Emit_Asm_Line(ctx, out);
}

// Counting up on the 14- and 16-bit cores: the carry added by Addlw, whose
// own carry leaves the loop.
void high_bytes_up(Ctx& ctx, const Loop& l, const std::string& high_reg, uint32_t high_value) {
  if (!has_addlw(ctx)) return high_bytes_by_jumps(ctx, l, high_reg, high_value);
  const std::string out = next_label(ctx);
  Emit_Skpnc(ctx);
  Emit_Addlw(ctx, "1");
  branch_if(ctx, 0, true, out);
  Emit_Addwf_F(ctx, high(l.var.name));
  jump_back(ctx, l);
  Emit_Asm_Line(ctx, out);
}

void up_word(Ctx& ctx, const Loop& l) {
  const std::string& v = l.var.name;
  const Operand& s = l.step.value;
  switch (s.kind) {
    case kind::BYTE:
      Move_Byte_To_W(ctx, s.name);
      Emit_Addwf_F(ctx, v);
      jump_back(ctx, l);
      Emit_Incf_F(ctx, high(v));
      return Emit_Jump_If_Bit(ctx, false, "STATUS", 2, l.loop_label);
    case kind::CONSTANT: {
      const uint32_t step = step_constant(l);
      if (step == 1) {
        Emit_Incf_F(ctx, v);
        // Nothing may stand between the skip and the increment below.
        if (skip_and_goto(ctx, high(v))) Reset_Ram_Bank(ctx);
        Select_Ram_Bank(ctx, high(v));
        Emit_Skpnz(ctx);
        return increment_and_loop(ctx, high(v), l.loop_label);
      }
      if (step > 255) {
        Select_Ram_Bank(ctx, high(v));
        Emit_Movlw(ctx, std::to_string(step & 255));
        Emit_Addwf_F(ctx, v);
        Emit_Movlw(ctx, std::to_string((step >> 8) & 255));
        return high_bytes_up(ctx, l, "", (step >> 8) & 255);
      }
      Load_Const_To_W(ctx, s.name);
      Emit_Addwf_F(ctx, v);
      jump_back(ctx, l);
      return increment_and_loop(ctx, high(v), l.loop_label);
    }
    default:  // WORD, DWORD: the low word
      Emit_Movfw(ctx, s.name);
      Emit_Addwf_F(ctx, v);
      Emit_Movfw(ctx, high(s.name));
      return high_bytes_up(ctx, l, high(s.name), 0);
  }
}

void down_word(Ctx& ctx, const Loop& l) {
  const std::string& v = l.var.name;
  const Operand& s = l.step.value;
  switch (s.kind) {
    case kind::BYTE:
      Move_Byte_To_W(ctx, s.name);
      Emit_Subwf_F(ctx, v);
      Emit_Movlw(ctx, "1");
      Select_Ram_Bank(ctx, high(v));
      Emit_Skpc(ctx);
      Emit_Subwf_F(ctx, high(v));
      return jump_back(ctx, l);
    case kind::CONSTANT: {
      const uint32_t step = step_constant(l);
      if (step == 1) {
        // Both labels are numbered, as for the other steps.
        const std::string kept = next_label(ctx);
        next_label(ctx);
        Emit_Movlw(ctx, "1");
        Emit_Subwf_F(ctx, v);
        jump_if_carry(ctx, true, kept);
        Emit_Subwf_F(ctx, high(v));
        Emit_Asm_Line(ctx, kept);
        return jump_back(ctx, l);
      }
      Emit_Movlw(ctx, std::to_string(step & 255));
      Emit_Subwf_F(ctx, v);
      Emit_Movlw(ctx, std::to_string((step >> 8) & 255));
      return high_bytes_by_jumps(ctx, l, "", (step >> 8) & 255);
    }
    default:
      Emit_Movfw(ctx, s.name);
      Emit_Subwf_F(ctx, v);
      Emit_Movfw(ctx, high(s.name));
      return high_bytes_by_jumps(ctx, l, high(s.name), 0);
  }
}

// The "+" and "-" members in place leave the carry out of bit 31.
void dword_step(Ctx& ctx, const Loop& l) {
  const Operand& s = l.step.value;
  const Tag right = s.kind == kind::BYTE       ? Tag::BT
                    : s.kind == kind::CONSTANT ? Tag::NM
                    : s.kind == kind::WORD     ? Tag::WD
                                               : Tag::DW;
  const Unit& unit = l.step.down ? Integer_subtraction() : Integer_addition();
  Run_Member(ctx, unit, Operation_Key{Tag::DW, right, Tag::DW}, l.var, s, l.var);
  jump_back(ctx, l);
}

void step_and_jump_back(Ctx& ctx, const Loop& l) {
  leave_on_wide_step(ctx, l);
  switch (l.var.kind) {
    case kind::BYTE: return byte_variable(ctx, l);
    case kind::WORD: return l.step.down ? down_word(ctx, l) : up_word(ctx, l);
    default: return dword_step(ctx, l);
  }
}

// NEXT [name]: the name is only looked up, never compared with the loop
// variable.
void next_code(Ctx& ctx, const Loop& l) {
  Refuse_Block_End_In_Other_Arm(ctx, l.arm, "FOR", "NEXT");
  Emit_Line_Marker(ctx);
  const uint32_t pos = ctx.scan.Line_Pos;
  if (At_Statement_End(ctx)) ctx.scan.Current_Word.clear();
  else Read_Word(ctx);
  if (ctx.scan.Current_Word.empty()) {
    ctx.scan.Line_Pos = pos;
  } else {
    std::string name = ctx.scan.Current_Word;
    Find_Variable(ctx, true, name);
  }
  step_and_jump_back(ctx, l);
  Place_Label(ctx, l.exit_label);
}

// ---- the header --------------------------------------------------------------------

std::optional<Tag> compare_tag(Kind k) {
  switch (k) {
    case kind::BYTE: return Tag::BT;
    case kind::WORD: return Tag::WD;
    case kind::DWORD: return Tag::DW;
    case kind::CONSTANT: return Tag::NM;
    default: return std::nullopt;
  }
}

// The value of a FOR, which may have been computed into a temporary.
std::optional<Operand> value_function_into_temp(Ctx& ctx, const std::string& word, Kind temp_kind) {
  const Operand temp{temp_kind, Push_Temp_Variable(ctx, temp_kind)};
  if (Value_Function_Dispatch(ctx, word, temp)) return temp;
  return std::nullopt;
}

// The limit's temporary and compare width for a value function: BYTE for
// those whose value is a byte, WORD for the rest. BUSIN's value is taken
// into a WORD and compared as its low byte.
struct LimitKinds {
  Kind temp, compared;
};
LimitKinds limit_kinds(Token t) {
  switch (t) {
    case Token::Busin: return {kind::WORD, kind::BYTE};
    case Token::Dig: case Token::Eread: case Token::Inkey: case Token::Lcdread:
    case Token::Lookdown: case Token::Lookup: case Token::Peek: case Token::Pixel:
    case Token::Pot: case Token::Read: case Token::Rsin: case Token::Shin:
    case Token::Repeat: case Token::Until: case Token::Oread: case Token::Hrsin:
    case Token::Ncd: case Token::Sqr: case Token::Lread: case Token::Getbit:
      return {kind::BYTE, kind::BYTE};
    default: return {kind::WORD, kind::WORD};
  }
}

// A single operand of the header: a macro's result into a temporary of its
// return type, an array element into a temporary of its own, or the
// operand itself. Empty after a reported error.
std::optional<Operand> single_operand(Ctx& ctx) {
  Peek_Word(ctx);
  const std::string word = ctx.scan.Current_Word;
  if (Find_Macro(ctx, false, word)) {
    Read_Word(ctx);
    const Kind type = ctx.sym.Current_Macro_Return_Type;
    const Kind k = type == kind::BYTE || type == kind::WORD ? type : kind::DWORD;
    const Operand temp{k, Push_Temp_Variable(ctx, k)};
    Macro_Call(ctx, MacroForm::Function, word, temp.kind, temp.name, 0);
    return temp;
  }
  std::string read;
  const auto o = Read_Statement_Operand(ctx, read);
  if (!o) return std::nullopt;
  if (o->kind == kind::BYTE_ARRAY || o->kind == kind::WORD_ARRAY) {
    const Kind k = o->kind == kind::BYTE_ARRAY ? kind::BYTE : kind::WORD;
    const Operand temp{k, Push_Temp_Variable(ctx, k)};
    ctx.scan.Current_Word = o->name;
    if (k == kind::BYTE) Read_Byte_Array_Element(ctx, temp);
    else Read_Word_Array_Element(ctx, temp);
    return temp;
  }
  return o;
}

// An expression of two or more operands into a temporary: DWORD when it
// holds a DWORD or the loop variable is one, else WORD.
Operand expression_into_temp(Ctx& ctx, const Operand& var) {
  const Kind k = ctx.expr.Expr_Has_Dword || var.kind == kind::DWORD ? kind::DWORD : kind::WORD;
  const Operand temp{k, Push_Temp_Variable(ctx, k)};
  Compile_Expression(ctx, temp);
  return temp;
}

// Refuses the kinds no start value or limit may have; true when it did.
bool refused_value(Ctx& ctx, const Operand& o) {
  switch (o.kind) {
    case kind::BYTE: case kind::WORD: case kind::DWORD: case kind::CONSTANT: return false;
    case kind::BIT: Report_Error(ctx, Message::Bit_Not_Valid_In_For); return true;
    case kind::FLOAT_CONSTANT:
      Report_Error(ctx, Message::Floating_Constants_Not_Valid_In_For);
      return true;
    default: Report_Error(ctx, Message::Loop_Variable_Required); return true;
  }
}

// The start value; the loop variable itself when a value function or a
// macro wrote it. Empty after a reported error.
std::optional<Operand> start_value(Ctx& ctx, const Operand& var) {
  if (Count_Expression_Operands(ctx) > 1) return expression_into_temp(ctx, var);
  Peek_Word(ctx);
  const std::string word = ctx.scan.Current_Word;
  if (Keyword_Token(ctx, word) != Token::None && Value_Function_Dispatch(ctx, word, var))
    return var;
  if (Find_Macro(ctx, false, word)) {
    Read_Word(ctx);
    Macro_Call(ctx, MacroForm::Function, word, var.kind, var.name, 0);
    return var;
  }
  const auto o = single_operand(ctx);
  if (!o || refused_value(ctx, *o)) return std::nullopt;
  return o;
}

// The limit, in a temporary when it had to be computed.
std::optional<Operand> limit_operand(Ctx& ctx, const Operand& var) {
  if (Count_Expression_Operands(ctx) > 1) return expression_into_temp(ctx, var);
  Peek_Word(ctx);
  const std::string word = ctx.scan.Current_Word;
  const Token t = Keyword_Token(ctx, word);
  if (t != Token::None) {
    const LimitKinds k = limit_kinds(t);
    if (auto temp = value_function_into_temp(ctx, word, k.temp)) {
      temp->kind = k.compared;
      return temp;
    }
  }
  const auto o = single_operand(ctx);
  if (!o || refused_value(ctx, *o)) return std::nullopt;
  return o;
}

// STEP [-] value: BYTE, WORD, DWORD or an integer constant; a constant
// above 255 on a BYTE variable would never leave the loop.
bool read_step(Ctx& ctx, const Operand& var, Step& step) {
  if (Peek_Nonblank_Char(ctx) == '-') {
    step.down = true;
    Step_Over(ctx);
  }
  std::string word;
  const auto o = Read_Statement_Operand(ctx, word);
  if (!o) return false;
  switch (o->kind) {
    case kind::BYTE: case kind::WORD: case kind::DWORD: break;
    case kind::CONSTANT: {
      // The step code adds the constant's low bytes only.
      const uint32_t v = Decimal_Text_Value(o->name);
      if (var.kind == kind::BYTE && v > 255) {
        Report_Error(ctx, Message::Step_Values_Larger_255_Not_Supported);
        return false;
      }
      if (var.kind == kind::WORD && v > 65535) {
        Report_Error(ctx, Message::Step_Values_Larger_65535_Not_Supported);
        return false;
      }
      break;
    }
    case kind::BIT:
      Report_Error(ctx, Message::Bit_Type_Variables_Not_Valid_Step);
      return false;
    case kind::FLOAT:
      Report_Error(ctx, Message::Float_Type_Variables_Not_Valid_Step);
      return false;
    case kind::FLOAT_CONSTANT:
      Report_Error(ctx, Message::Float_Point_Values_Not_Valid_Step);
      return false;
    default:
      Report_Error(ctx, Message::Cannot_Use_Array_Position);
      return false;
  }
  step.value = *o;
  return true;
}

// The loop variable: a BYTE, WORD or DWORD variable. Empty after a
// reported error.
std::optional<Operand> loop_variable(Ctx& ctx) {
  Peek_Word(ctx);
  const std::string word = ctx.scan.Current_Word;
  if (Keyword_Token(ctx, word) != Token::None) {
    Report_Error(ctx, Error_Code::Protected_Keyword, word);
    return std::nullopt;
  }
  if (Find_Macro(ctx, false, word)) {
    Report_Error(ctx, Message::Cannot_Use_Macro_Position);
    return std::nullopt;
  }
  if (Count_Expression_Operands(ctx) > 1) {
    Report_Error(ctx, Message::Loop_Variable_Required);
    return std::nullopt;
  }
  std::string read;
  const auto o = Read_Statement_Operand(ctx, read);
  if (!o) return std::nullopt;
  if (o->kind == kind::BYTE_ARRAY || o->kind == kind::WORD_ARRAY) {
    Report_Error(ctx, Message::Cannot_Use_Array_Position);
    return std::nullopt;
  }
  if (!is_integer_variable(*o)) {
    Report_Error(ctx, Message::Loop_Variable_Required);
    return std::nullopt;
  }
  return o;
}

// ---- the body ------------------------------------------------------------------------

bool is_comment(char c) { return c == '\'' || c == ';'; }

bool line_ends_here(Ctx& ctx) {
  const char c = Peek_Nonblank_Char(ctx);
  return At_Line_End(ctx) || is_comment(c);
}

// The statements from the scan position (a ':' before them stepped over)
// to the end of the line or the word that ends a block.
void compile_rest_of_line(Ctx& ctx) {
  if (Peek_Nonblank_Char(ctx) == ':' && !At_Line_End(ctx)) Step_Over(ctx);
  ctx.Statement_Word.clear();
  if (!line_ends_here(ctx) && ctx.line.Compile_Statements) ctx.line.Compile_Statements(ctx);
}

// After NEXT the line goes on; a block end there stays for the block it
// closes.
void after_next(Ctx& ctx) {
  ctx.Statement_Word.clear();
  if (line_ends_here(ctx) || Current_Char(ctx) != ':') return;
  compile_rest_of_line(ctx);
  if (!Is_Block_Terminator(ctx.Statement_Word)) ctx.Statement_Word.clear();
}

void missing_next(Ctx& ctx, uint32_t for_line) {
  Report_Error(ctx, Error_Code::Own_Line, std::to_string(for_line) + "] FOR without NEXT");
}

}  // namespace

void For_Statement(CompileContext& ctx) {
  Emit_Line_Marker(ctx);
  const uint32_t for_line = ctx.Current_Line_Number + 1;
  const auto var = loop_variable(ctx);
  if (!var) return;
  Loop l;
  l.arm = Current_Branch_Path(ctx);
  l.var = *var;
  l.loop_label = Next_Label_Name(ctx, "fr@lb");
  l.exit_label = Next_Label_Name(ctx, "nx@lb");
  if (Peek_Nonblank_Char(ctx) != '=')
    return Report_Error(ctx, Message::Equals_Operator_Missing);
  Step_Over(ctx);
  // The temporaries of the start value and the limit stay reserved for
  // the body.
  const int32_t depth = ctx.sym.Temp_Variable_Depth;
  auto header_failed = [&] { ctx.sym.Temp_Variable_Depth = depth; };

  const auto start = start_value(ctx, l.var);
  if (!start) return header_failed();
  Read_Word(ctx);
  if (ctx.scan.Current_Word != "TO") {
    Report_Error(ctx, Message::For_To_Operand_Missing);
    return header_failed();
  }
  const auto limit = limit_operand(ctx, l.var);
  if (!limit) return header_failed();
  const uint32_t after_limit = ctx.scan.Line_Pos;
  Read_Word(ctx);
  if (ctx.scan.Current_Word == "STEP") {
    if (!read_step(ctx, l.var, l.step)) return header_failed();
  } else if (ctx.scan.Current_Word.empty()) {
    ctx.scan.Line_Pos = after_limit;
  }

  // A BYTE array element was read into the variable's low byte: the move
  // onto itself clears the upper bytes.
  if (start->name != l.var.name || start->kind != l.var.kind) Typed_Move(ctx, *start, l.var);
  Place_Label(ctx, l.loop_label);
  const Relation exit_when = l.step.down ? Relation::Less : Relation::Greater;
  Call_Compare_Member(ctx, {{Member_Form::Jump, exit_when}, *compare_tag(l.var.kind),
                            *compare_tag(limit->kind)},
                      l.var, *limit, l.exit_label);

  // The body: the rest of this line, then the following lines, up to NEXT.
  if (!line_ends_here(ctx)) {
    compile_rest_of_line(ctx);
    if (ctx.Statement_Word == "NEXT") {
      next_code(ctx, l);
      ctx.sym.Temp_Variable_Depth = depth;
      return after_next(ctx);
    }
    if (Is_Block_Terminator(ctx.Statement_Word)) return missing_next(ctx, for_line);
  }
  ++ctx.drv.Current_Line_Index;
  ctx.Statement_Word.clear();
  if (ctx.line.Compile_Lines) ctx.line.Compile_Lines(ctx);
  if (ctx.Statement_Word == "NEXT") {
    Emit_Line_Marker(ctx);
    next_code(ctx, l);
    ctx.sym.Temp_Variable_Depth = depth;
    return after_next(ctx);
  }
  ctx.sym.Temp_Variable_Depth = depth;
  // Another block's end stays for that block.
  const std::string ended_at = ctx.Statement_Word;
  missing_next(ctx, for_line);
  if (Is_Block_Terminator(ended_at)) {
    ctx.Statement_Word = ended_at;
    return;
  }
  if (ctx.scan.Line_Pos > ctx.scan.Line_Length) ctx.scan.Line_Pos = ctx.scan.Line_Length;
  ctx.Statement_Word.clear();
}

}  // namespace kestra

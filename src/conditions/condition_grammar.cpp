// The condition grammar:
//   condition = term {("OR" | "XOR") term}
//   term      = factor {"AND" factor}
//   factor    = ["NOT" | "!"] relation
//   relation  = operand [operator operand]
// A condition of one relation is compiled in a jump mode: the compare member
// jumps to the block statement's label. In a compound condition, and under
// NOT, every relation leaves a truth value 0 or 1 in W; the values are
// combined through the truth stack (system bytes "SPP@9" up) and the block
// statement's label is reached by one final test of the zero flag.
#include "conditions/condition_parser.h"

#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "emit/typed_moves.h"
#include "expression/expression.h"
#include "expression/operator_dispatch.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"

namespace kestra {

namespace {

// Slots "SPP@0" to "SPP@19"; a condition starts at 9 and, with AND binding
// more tightly than OR and XOR, never holds more than two values.
constexpr uint32_t kTruthSlots = 20;

std::string truth_slot(uint32_t index) { return "SPP@" + std::to_string(index); }

bool token_is(const CompileContext& ctx, std::string_view word) {
  return ctx.cond.Cond_Token == word;
}

// Before each further relation: a fresh pair of operands and the
// temporaries of the condition's start.
void between_relations(CompileContext& ctx) {
  auto& c = ctx.cond;
  c.Cond_Operand_Index = 1;
  c.Cond_Operands[1] = Cond_Operand{};
  c.Cond_Operands[2] = Cond_Operand{};
  ctx.sym.Temp_Variable_Depth = c.Saved_Temp_Depth;
}

void push_truth(CompileContext& ctx) {
  auto& index = ctx.cond.Truth_Stack_Index;
  if (index >= kTruthSlots) {
    Report_Internal_Error(ctx, "condition truth stack overflow");
    return;
  }
  const std::string slot = truth_slot(index++);
  Declare_System_Variable(ctx, slot);
  Store_W_To_Byte(ctx, slot);
}

// Andwf, Iorwf or Xorwf of the top slot into W; the zero flag follows the
// combined value.
void pop_truth(CompileContext& ctx, void (*combine)(CompileContext&, const std::string&)) {
  auto& index = ctx.cond.Truth_Stack_Index;
  if (index <= 9) {
    Report_Internal_Error(ctx, "condition truth stack underflow");
    return;
  }
  combine(ctx, truth_slot(--index));
}

// W = 0 or 1 becomes 1 or 0, and the zero flag follows it.
void emit_not(CompileContext& ctx) { Emit_Xorlw(ctx, "1"); }

// The operand is read again by the main scanner from its token's start.
void relation_operand(CompileContext& ctx) {
  ctx.scan.Line_Pos = ctx.cond.Cond_Token_Start;
  ctx.cond.Cond_Term_Count = Count_Expression_Operands(ctx);
  Condition_Operand(ctx);
}

void right_operand(CompileContext& ctx) {
  ctx.cond.Relation_Count++;
  relation_operand(ctx);
  ctx.cond.Cond_Operand_Index = 1;
}

Compare_Mode relation_mode(const CompileContext& ctx) {
  const auto& c = ctx.cond;
  const bool joined = token_is(ctx, "OR") || token_is(ctx, "XOR") || token_is(ctx, "AND") ||
                      token_is(ctx, "NOR") || token_is(ctx, "NAND");
  if (joined || c.Relation_Count >= 2 || c.Not_Flag) return Compare_Mode::Value;
  return c.Jump_When_True ? Compare_Mode::Jump_If_True : Compare_Mode::Jump_If_False;
}

void emit_relation(CompileContext& ctx, Relation relation, const std::string& label) {
  const auto& c = ctx.cond;
  // A refused operand has been reported where it was read.
  if (!c.Cond_Operands[1].Kind_Tag || !c.Cond_Operands[2].Kind_Tag) return;
  Compare_Dispatcher(ctx, relation_mode(ctx), relation, c.Cond_Operands[1], c.Cond_Operands[2],
                     label);
}

// The operator after the left operand, its first character the current
// token. Blanks may stand between the characters of a two-character
// operator; "=<", "=>" and "><" are none: the second character begins the
// right operand.
std::optional<Relation> read_operator(CompileContext& ctx) {
  auto then_equal = [&ctx] {
    Next_Token(ctx);
    if (!token_is(ctx, "=")) return false;
    Next_Token(ctx);
    return true;
  };
  if (token_is(ctx, "=")) {
    then_equal();  // "=" or "=="
    return Relation::Equal;
  }
  if (token_is(ctx, "!")) {
    then_equal();  // "!" or "!="
    return Relation::Not_Equal;
  }
  if (token_is(ctx, ">")) return then_equal() ? Relation::Greater_Or_Equal : Relation::Greater;
  if (token_is(ctx, "<")) {
    Next_Token(ctx);
    if (token_is(ctx, "=")) {
      Next_Token(ctx);
      return Relation::Less_Or_Equal;
    }
    if (!token_is(ctx, ">")) return Relation::Less;
    then_equal();  // "<>" or "<>="
    return Relation::Not_Equal;
  }
  return std::nullopt;
}

void parse_relation(CompileContext& ctx, const std::string& label) {
  relation_operand(ctx);
  if (const auto relation = read_operator(ctx)) {
    right_operand(ctx);
    emit_relation(ctx, *relation, label);
    return;
  }
  // An operand alone is true when it is not zero.
  auto& c = ctx.cond;
  c.Relation_Count++;
  c.Cond_Operands[2] = Cond_Operand{"0", Tag::NM, Operand{Kind::CONSTANT, "0"}, false};
  c.Cond_Operand_Index = 1;
  emit_relation(ctx, Relation::Not_Equal, label);
}

// NOT applies to its own factor.
void not_factor(CompileContext& ctx, const std::string& label) {
  if (!token_is(ctx, "NOT") && !token_is(ctx, "!")) return parse_relation(ctx, label);
  ctx.cond.Not_Flag = true;
  Next_Token(ctx);
  parse_relation(ctx, label);
  emit_not(ctx);
}

void bool_term(CompileContext& ctx, const std::string& label) {
  not_factor(ctx, label);
  while (token_is(ctx, "AND")) {
    between_relations(ctx);
    push_truth(ctx);
    Next_Token(ctx);
    not_factor(ctx, label);
    pop_truth(ctx, Emit_Andwf_W);
  }
}

void bool_expression(CompileContext& ctx, const std::string& label) {
  bool_term(ctx, label);
  while (token_is(ctx, "OR") || token_is(ctx, "XOR")) {
    const bool is_or = token_is(ctx, "OR");
    between_relations(ctx);
    push_truth(ctx);
    Next_Token(ctx);
    bool_term(ctx, label);
    pop_truth(ctx, is_or ? Emit_Iorwf_W : Emit_Xorwf_W);
  }
}

}  // namespace

void Reset_Condition(CompileContext& ctx, bool jump_when_true) {
  auto& c = ctx.cond;
  c.Cond_Operands = {};
  c.Cond_Operand_Index = 1;
  c.Truth_Stack_Index = 9;
  c.Cond_Term_Count = 0;
  c.Relation_Count = 0;
  c.Not_Flag = false;
  c.Jump_When_True = jump_when_true;
  ctx.Statement_Word.clear();
}

void Start_Condition(CompileContext& ctx, uint32_t line_number, const std::string& file_name,
                     bool jump_when_true) {
  ctx.cond.Cond_Line_Number = line_number;
  ctx.cond.Cond_File_Name = file_name;
  Emit_Line_Marker(ctx);
  Reset_Condition(ctx, jump_when_true);
  Condition_Next_Char(ctx);
  Cond_Skip_White(ctx);
}

void Compile_Condition(CompileContext& ctx, const std::string& label) {
  auto& c = ctx.cond;
  Next_Token(ctx);
  c.Saved_Temp_Depth = ctx.sym.Temp_Variable_Depth;
  bool_expression(ctx, label);
  ctx.sym.Temp_Variable_Depth = c.Saved_Temp_Depth;
  c.Truth_Stack_Index = 9;
  // A jump-mode relation has reached the label itself; a truth value is
  // tested once, the zero flag set by its last combining step or NOT.
  if (c.Relation_Count <= 1 && !c.Not_Flag) return;
  Emit_Jump_If_Bit(ctx, !c.Jump_When_True, "STATUS", 2, label);
}

}  // namespace kestra

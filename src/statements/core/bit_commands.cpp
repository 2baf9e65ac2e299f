// ROL, ROR, SETBIT, CLEARBIT, LOADBIT and GETBIT: single bits of BYTE, WORD
// and DWORD variables. A constant bit number becomes one bit instruction on
// the byte that holds the bit; a bit number known only at run time builds a
// one-bit mask (SETBIT, CLEARBIT) or shifts a copy of the variable until the
// bit falls into the carry (GETBIT), counting down GEN (W on the 16-bit
// core) from the bit number plus one.
#include <optional>
#include <string>

#include "emit/byte_parts.h"
#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "emit/typed_moves.h"
#include "expression/expression.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/operand_forms.h"
#include "statements/core/array_elements.h"
#include "statements/core/statements.h"
#include "target/core_target.h"

namespace kestra {

namespace {

using Ctx = CompileContext;

// The loops count in W where W is a file register (WREG), else in GEN.
bool counts_in_w(const Ctx& ctx) { return Core_Target(ctx).w_register; }

// ---- the variable ------------------------------------------------------------------

// Reads the variable a bit command works on: a BYTE, WORD or DWORD. Other
// kinds are refused naming the operand ("' is an unsupported variable type
// for SETBIT").
std::optional<Operand> read_variable(Ctx& ctx, const std::string& statement,
                                     Message expression_message) {
  if (Count_Expression_Operands(ctx) > 1) {
    Report_Error(ctx, expression_message);
    return std::nullopt;
  }
  std::string word;
  const auto o = Read_Statement_Operand(ctx, word);
  if (!o) return std::nullopt;
  if (o->kind == kind::BYTE || o->kind == kind::WORD || o->kind == kind::DWORD) return o;
  const std::string shown = o->kind == kind::BIT ? word : o->name;
  Report_Error(ctx, Message::Unsupported_Variable_Type, {shown, statement});
  return std::nullopt;
}

// The byte and bit of a constant bit number (taken modulo 256); a bit
// beyond the variable is refused.
std::optional<Operand> constant_bit(Ctx& ctx, const Operand& var, uint32_t n) {
  n &= 255;
  if (int(n / 8) >= var.width()) {
    Report_Error(ctx, Message::Bit_Value_Too_Large_Variable, {var.name});
    return std::nullopt;
  }
  return Operand{Kind::BIT, var.byte(int(n / 8)), int(n % 8)};
}

// ---- bit number at run time ------------------------------------------------------------

// The count register of the loops.
std::string counter(const Ctx& ctx) { return counts_in_w(ctx) ? "WREG" : "GEN"; }

// A bit number that is not a plain constant into the count register.
// False when refused.
bool load_bit_number(Ctx& ctx, const std::string& statement, const std::string& word,
                     const Operand& o) {
  const Operand gen{Kind::BYTE, "GEN"};
  const bool w = counts_in_w(ctx);
  switch (o.kind) {
    case kind::BYTE_ARRAY: Read_Byte_Array_Element(ctx, w ? Operand{Kind::WREG, "WREG"} : gen); break;
    case kind::WORD_ARRAY: Read_Word_Array_Element(ctx, w ? Operand{Kind::WREG, "WREG"} : gen); break;
    case kind::FLOAT: w ? Move_Float_To_W(ctx, o.name) : Move_Float_To_Byte(ctx, o.name, "GEN"); break;
    case kind::BIT:
      Move_Bit_To_Byte(ctx, o.name, o.bit, "GEN");
      if (w) Move_Byte_To_W(ctx, "GEN");
      break;
    case kind::BYTE:
    case kind::WORD:
    case kind::DWORD: w ? Move_Byte_To_W(ctx, o.name) : Move_Byte_To_Byte(ctx, o.name, "GEN"); break;
    default:
      Report_Error(ctx, Message::Unsupported_Variable_Type, {word, statement});
      return false;
  }
  return true;
}

// An expression bit number into GEN; on the 16-bit core the loop counts W.
void compile_bit_number(Ctx& ctx) {
  Compile_Expression(ctx, Operand{Kind::BYTE, "GEN"});
  if (counts_in_w(ctx)) Move_Byte_To_W(ctx, "GEN");
}

// A loop over the bytes of PP0 at the variable's width: `body` writes one
// pass, the count register counts the passes down to 0.
template <class Body>
void counted_loop(Ctx& ctx, const char* label_prefix, int width, Body body) {
  if (counts_in_w(ctx)) {
    body();
    Emit_Decfsz_F(ctx, "WREG");
    Emit_Bra(ctx, "$ - " + std::to_string(2 * width + 2));
    return;
  }
  if (ctx.dev.Code_Page_Count > 1) {
    const std::string label = label_prefix + std::to_string(ctx.counters.Local_Label_Counter++);
    Place_Label(ctx, label);
    body();
    Emit_Decf_Jump_Not_Zero(ctx, "GEN", label, true);
    return;
  }
  body();
  Emit_Decfsz_F(ctx, "GEN");
  Emit_Goto(ctx, "$ - " + std::to_string(width + 1));
}

// PP0.. := 1 << bit number; the count register holds the bit number.
void bit_mask(Ctx& ctx, int width) {
  const Operand pp0{Kind(width == 1 ? kind::BYTE : width == 2 ? kind::WORD : kind::DWORD), "PP0"};
  for (int i = 0; i < width; ++i) {
    Declare_System_Variable(ctx, pp0.byte(i));
    Emit_Clrf(ctx, pp0.byte(i));
  }
  Emit_Incf_F(ctx, counter(ctx));
  Emit_Setc(ctx);
  counted_loop(ctx, "P@LB", width, [&] {
    for (int i = 0; i < width; ++i) Emit_Rlf_F(ctx, pp0.byte(i));
  });
}

// SETBIT and CLEARBIT.
void set_or_clear_bit(Ctx& ctx, bool set) {
  const std::string statement = set ? "SETBIT" : "CLEARBIT";
  Declare_System_Variable(ctx, "GEN");
  Declare_System_Variable(ctx, "PP0");
  Emit_Line_Marker(ctx);
  const auto var = read_variable(ctx, statement, Message::Expressions_Not_Supported_Here);
  if (!var || !Expect_Comma(ctx)) return;
  if (Count_Expression_Operands(ctx) > 1) {
    compile_bit_number(ctx);
  } else {
    std::string word;
    const auto n = Read_Statement_Operand(ctx, word);
    if (!n) return;
    if (n->kind == kind::CONSTANT) {
      const auto bit = constant_bit(ctx, *var, Decimal_Text_Value(n->name));
      if (!bit) return;
      Load_Const_To_Bit(ctx, set ? "1" : "0", bit->name, bit->bit);
      return void(Check_Statement_End(ctx));
    }
    if (!load_bit_number(ctx, statement, word, *n)) return;
  }
  const int width = var->width();
  bit_mask(ctx, width);
  for (int i = width - 1; i >= 0; --i) {
    Emit_Movfw(ctx, Byte_Part_Name("PP0", i));
    if (set) {
      Emit_Iorwf_F(ctx, var->byte(i));
    } else {
      Emit_Xorlw(ctx, "255");
      Emit_Andwf_F(ctx, var->byte(i));
    }
  }
  Check_Statement_End(ctx);
}

}  // namespace

void Rotate_Statement(CompileContext& ctx, Rotation direction) {
  const std::string statement = direction == Rotation::Left ? "ROL" : "ROR";
  Emit_Line_Marker(ctx);
  const auto var = read_variable(ctx, statement, Message::Expressions_Not_Supported_With_Rol);
  if (!var) return;
  // An optional second operand sets the carry that enters the variable.
  if (Peek_Nonblank_Char(ctx) == ',') {
    Step_Over(ctx);
    Peek_Word(ctx);
    const std::string peeked = ctx.scan.Current_Word;
    if (peeked == "SET" || peeked == "CLEAR") {
      Read_Operand_Word(ctx);
      peeked == "SET" ? Emit_Setc(ctx) : Emit_Clrc(ctx);
    } else if (Count_Expression_Operands(ctx) > 1) {
      Compile_Expression(ctx, Operand{Kind::WREG, "WREG"});
      Store_W_To_Bit(ctx, "STATUS", 0);
    } else {
      std::string word;
      const auto c = Read_Statement_Operand(ctx, word);
      if (!c) return;
      switch (c->kind) {
        case kind::CONSTANT: Decimal_Text_Value(c->name) ? Emit_Setc(ctx) : Emit_Clrc(ctx); break;
        case kind::BYTE:
        case kind::WORD:
        case kind::DWORD: Move_Byte_To_Bit(ctx, c->name, "STATUS", 0); break;
        case kind::BIT: Move_Bit_To_Bit(ctx, c->name, c->bit, "STATUS", 0); break;
        default:
          return Report_Error(ctx, Message::Unsupported_Variable_Type, {word, statement});
      }
    }
  }
  const int width = var->width();
  if (direction == Rotation::Left) {
    for (int i = 0; i < width; ++i) Emit_Rlf_F(ctx, var->byte(i));
  } else {
    for (int i = width - 1; i >= 0; --i) Emit_Rrf_F(ctx, var->byte(i));
  }
  Check_Statement_End(ctx);
}

void Setbit_Statement(CompileContext& ctx) { set_or_clear_bit(ctx, true); }
void Clearbit_Statement(CompileContext& ctx) { set_or_clear_bit(ctx, false); }

void Loadbit_Statement(CompileContext& ctx) {
  Emit_Line_Marker(ctx);
  const auto var = read_variable(ctx, "LOADBIT", Message::Expressions_Not_Supported_Here);
  if (!var || !Expect_Comma(ctx)) return;
  auto refuse = [&](const std::string& word) {
    Report_Error(ctx, Message::Unsupported_Variable_Type_Loadbit, {word});
  };
  // Bit number and value: an expression or an array element goes through
  // PP0 (the bit number) or PP0H (the value); the rest is used directly.
  auto read_part = [&](const char* scratch) -> std::optional<Operand> {
    const Operand into{Kind::BYTE, scratch};
    if (Count_Expression_Operands(ctx) > 1) {
      Declare_System_Variable(ctx, scratch);
      Compile_Expression(ctx, into);
      return into;
    }
    std::string word;
    auto o = Read_Statement_Operand(ctx, word);
    if (!o) return std::nullopt;
    switch (o->kind) {
      case kind::BYTE_ARRAY:
      case kind::WORD_ARRAY:
        Declare_System_Variable(ctx, scratch);
        o->kind == kind::BYTE_ARRAY ? Read_Byte_Array_Element(ctx, into)
                                    : Read_Word_Array_Element(ctx, into);
        return into;
      case kind::CONSTANT:
      case kind::BIT:
      case kind::BYTE:
      case kind::WORD:
      case kind::DWORD: return o;
      default: refuse(word); return std::nullopt;
    }
  };
  const auto index = read_part("PP0");
  if (!index || !Expect_Comma(ctx)) return;
  const auto value = read_part("PP0H");
  if (!value) return;
  if (index->kind != kind::CONSTANT) {
    Load_Bit_At_Index(ctx, *value, var->name, 0, *index);
    return void(Check_Statement_End(ctx));
  }
  const auto bit = constant_bit(ctx, *var, Decimal_Text_Value(index->name));
  if (!bit) return;
  switch (value->kind) {
    case kind::CONSTANT: Load_Const_To_Bit(ctx, value->name, bit->name, bit->bit); break;
    case kind::BIT: Move_Bit_To_Bit(ctx, value->name, value->bit, bit->name, bit->bit); break;
    default: Move_Byte_To_Bit(ctx, value->name, bit->name, bit->bit); break;
  }
  Check_Statement_End(ctx);
}

void Getbit_Function(CompileContext& ctx, const Operand& dest) {
  Declare_System_Variable(ctx, "GEN");
  Declare_System_Variable(ctx, "PP0");
  Emit_Line_Marker(ctx);
  const bool bracketed = Peek_Nonblank_Char(ctx) == '(';
  if (bracketed) Step_Over(ctx);
  const auto var = read_variable(ctx, "GETBIT", Message::Expressions_Not_Supported_Here);
  if (!var || !Expect_Comma(ctx)) return;

  // The bit number: a constant (also an expression of constants) is known
  // here; anything else is counted at run time.
  std::optional<uint32_t> constant;
  std::optional<Operand> number;
  std::string word;
  if (Count_Expression_Operands(ctx) > 1) {
    if (ctx.expr.Expr_All_Int_Const) {
      constant = Evaluate_Constant_Expression(ctx);
      if (ctx.scan.Line_Pos > 0) --ctx.scan.Line_Pos;
    }
  } else {
    number = Read_Statement_Operand(ctx, word);
    if (!number) return;
  }
  auto close = [&] {
    if (!bracketed) return true;
    if (Peek_Nonblank_Char(ctx) == ')') {
      Step_Over(ctx);
      return true;
    }
    Report_Error_Code(ctx, Error_Code::Close_Paren_Missing);
    return false;
  };
  const bool in_w = dest.kind == kind::WREG || dest.kind == kind::BYTE_ARRAY ||
                    dest.kind == kind::WORD_ARRAY;

  if (number && number->kind == kind::CONSTANT) {
    const auto bit = constant_bit(ctx, *var, Decimal_Text_Value(number->name));
    if (!bit || !close()) return;
    if (in_w) return Move_Bit_To_W(ctx, bit->name, bit->bit);
    return Typed_Move(ctx, *bit, dest);
  }

  const int width = var->width();
  const Operand copy{var->kind, "PP0"};
  for (int i = 1; i < width; ++i) Declare_System_Variable(ctx, copy.byte(i));
  Typed_Move(ctx, *var, copy);
  if (constant) {
    // Counted from the bit number plus one, with no increment in the loop.
    Emit_Movlw(ctx, std::to_string((*constant & 255) + 1));
    if (!counts_in_w(ctx)) Emit_Movwf(ctx, "GEN");
  } else {
    if (number) {
      if (!load_bit_number(ctx, "GETBIT", word, *number)) return;
    } else {
      compile_bit_number(ctx);
    }
    Emit_Incf_F(ctx, counter(ctx));
  }
  if (!close()) return;
  counted_loop(ctx, "GB@LB", width, [&] {
    for (int i = width - 1; i >= 0; --i) Emit_Rrf_F(ctx, copy.byte(i));
  });
  Emit_Movlw(ctx, "1");
  Emit_Btfss_Nobank(ctx, "STATUS", 0);
  Emit_Clrw(ctx);
  switch (dest.kind) {
    case kind::BYTE: return Store_W_To_Byte(ctx, dest.name);
    case kind::WORD: return Store_W_To_Word(ctx, dest.name);
    case kind::DWORD: return Store_W_To_Dword(ctx, dest.name);
    case kind::FLOAT: return Store_W_To_Float(ctx, dest.name);
    case kind::BIT: return Store_W_To_Bit(ctx, dest.name, dest.bit);
    default: return;  // W and array elements take it in W
  }
}

}  // namespace kestra

// The integer value functions ABS, NCD, SQR, DCD and DIV32. Each reads its
// argument, puts it where its library routine takes it (W, W plus the upper
// bytes of an accumulator, or the whole accumulator), calls the routine and
// stores the result by the destination's kind. A BIT argument of ABS, NCD
// and SQR is its own result and calls nothing.
#include <cstdint>
#include <string>

#include "emit/byte_parts.h"
#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "front_end/number_literals.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "emit/typed_moves.h"
#include "expression/expression.h"
#include "expression/unary_operators.h"
#include "expression/value_functions.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "state/request_flags.h"
#include "statements/core/value_function_steps.h"
#include "target/core_target.h"

namespace kestra {

namespace {

using Ctx = CompileContext;
using Form = Value_Operand::Form;

const Operand kPP0Word{Kind::WORD, "PP0"};
const Operand kPP0Dword{Kind::DWORD, "PP0"};
const Operand kPP1Word{Kind::WORD, "PP1"};
const Operand kW{Kind::WREG, ""};

void call(Ctx& ctx, uint8_t LibraryRequestFlags::*flag, const std::string& routine) {
  ctx.requests.*flag = 1;
  Emit_Call(ctx, routine);
}

std::string decimal_text(uint32_t v) { return std::to_string(v); }

// The constant's bytes from the top down into PP0HHH .. PP0H (as many as
// `bytes` - 1), its low byte into W.
void constant_into_wide_w(Ctx& ctx, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 1; --i)
    Load_Const_To_Byte(ctx, decimal_text((v >> (8 * i)) & 255), Byte_Part_Name("PP0", i));
  Load_Const_To_W(ctx, decimal_text(v & 255));
}

// ---- ABS --------------------------------------------------------------------------

// Which routine an ABS called: its result is a byte in W, W plus PP0H, or
// W plus PP0H to PP0HHH.
enum class AbsResult : uint8_t { Written, Byte, Word, Dword };

UnaryOp op_of(char sign) { return sign == '-' ? UnaryOp::Negate : UnaryOp::Not; }

uint32_t signed_value(char sign, uint32_t v, uint32_t mask) {
  if (sign == '-') return (0u - v) & mask;
  if (sign == '~') return ~v & mask;
  return v & mask;
}

void declare_pp0_upper(Ctx& ctx) { Declare_Registers(ctx, {"PP0HH", "PP0HHH"}); }

// A FLOAT's magnitude: its sign bit cleared, or its integer part's.
void abs_of_float(Ctx& ctx, const Operand& o, const Operand& dest) {
  if (dest.kind == kind::FLOAT) {
    const bool same = Variable_Address(ctx, o.name) == Variable_Address(ctx, dest.name);
    if (!same)
      for (int i = 3; i >= 1; --i)
        Move_Byte_To_Byte(ctx, Byte_Part_Name(o.name, i), Byte_Part_Name(dest.name, i));
    Emit_Bcf(ctx, Byte_Part_Name(dest.name, 1), 7);
    if (!same) Move_Byte_To_Byte(ctx, o.name, dest.name);
    return;
  }
  Declare_Registers(ctx, {"_SIGN", "_FP_FLAGS", "_AEXP", "KVL_AARGHHH", "KVL_AARGHH",
                          "KVL_AARGH", "KVL_AARG", "_AARGB4"});
  ctx.requests.Need_FLOAT_TO_DWORD = 1;
  Load_Float_To_Aarg(ctx, o.name);
  // The sign is bit 7 of the accumulator's top byte.
  Emit_Bcf(ctx, "KVL_AARGHHH", 7);
  Emit_Call(ctx, "INT@3232");
  switch (dest.kind) {
    case kind::BYTE: return Store_Aarg_To_Byte(ctx, dest.name);
    case kind::WORD:
    case kind::WORD_ARRAY: return Store_Aarg_To_Word(ctx, dest.name);
    case kind::DWORD: return Store_Aarg_To_Dword(ctx, dest.name);
    case kind::BIT: return Store_Aarg_To_Bit(ctx, dest.name, dest.bit);
    default: return Move_Byte_To_W(ctx, "KVL_AARG");
  }
}

AbsResult abs_of_byte_in_w(Ctx& ctx) {
  call(ctx, &LibraryRequestFlags::Need_ABS, "Ab@s");
  return AbsResult::Byte;
}

// A WORD or DWORD operand, signed as prefixed at its own width, into W and
// the upper bytes of PP0 for its routine; into a BIT it is its own result.
AbsResult abs_of_wide(Ctx& ctx, char sign, const Operand& o, const Operand& dest, bool into_bit) {
  const bool dword = o.kind == kind::DWORD;
  if (dword) declare_pp0_upper(ctx);
  if (into_bit) {
    if (sign == ' ') Typed_Move(ctx, o, dest);
    else Unary_Operation(ctx, op_of(sign), o, dest);
    return AbsResult::Written;
  }
  if (sign == ' ') {
    if (dword) Load_Dword_To_Wide_W(ctx, o.name, "PP0");
    else Load_Word_To_Wide_W(ctx, o.name, "PP0");
  } else {
    Unary_Operation(ctx, op_of(sign), o, dword ? kPP0Dword : kPP0Word);
    Emit_Movfw(ctx, "PP0");
  }
  if (dword) {
    call(ctx, &LibraryRequestFlags::Need_ABS32, "Abs@w32");
    return AbsResult::Dword;
  }
  call(ctx, &LibraryRequestFlags::Need_abs_w, "Abs@w");
  return AbsResult::Word;
}

AbsResult abs_operand(Ctx& ctx, char sign, const Operand& o, const Operand& dest) {
  const bool into_bit = dest.kind == kind::BIT;
  switch (o.kind) {
    case kind::BYTE:
      // Bit 0 of a byte is bit 0 of its magnitude, also after a sign.
      if (into_bit) {
        if (sign == ' ') Move_Byte_To_Bit(ctx, o.name, dest.name, dest.bit);
        else Unary_Operation(ctx, op_of(sign), o, dest);
        return AbsResult::Written;
      }
      if (sign == ' ') Move_Byte_To_W(ctx, o.name);
      else Unary_Operation(ctx, op_of(sign), o, kW);
      return abs_of_byte_in_w(ctx);
    case kind::WORD:
    case kind::DWORD: return abs_of_wide(ctx, sign, o, dest, into_bit);
    case kind::CONSTANT: {
      // The routine's width is the constant's own, before the sign.
      const uint32_t v = Decimal_Text_Value(o.name);
      const int bytes = v < 256 ? 1 : v < 65536 ? 2 : 4;
      const uint32_t s = signed_value(sign, v, bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1);
      if (into_bit) {
        if (s & 1) Emit_Bsf(ctx, dest.name, dest.bit);
        else Emit_Bcf(ctx, dest.name, dest.bit);
        return AbsResult::Written;
      }
      if (bytes == 4) declare_pp0_upper(ctx);
      constant_into_wide_w(ctx, s, bytes);
      if (bytes == 1) return abs_of_byte_in_w(ctx);
      if (bytes == 2) {
        call(ctx, &LibraryRequestFlags::Need_abs_w, "Abs@w");
        return AbsResult::Word;
      }
      call(ctx, &LibraryRequestFlags::Need_ABS32, "Abs@w32");
      return AbsResult::Dword;
    }
    case kind::FLOAT_CONSTANT:
      // The sign was stepped over: the constant as written is the magnitude.
      if (dest.kind == kind::FLOAT) Load_Const_To_Float(ctx, o.name, dest.name);
      else Typed_Move(ctx, o, dest);
      return AbsResult::Written;
    case kind::BIT:
      if (dest.kind == kind::FLOAT) {
        Report_Error(ctx, Error_Code::Unsupported_Type, "FLOAT");
        return AbsResult::Written;
      }
      // A complemented bit is 254 or 255, whose magnitudes are 2 and 1.
      if (sign == '~') {
        Unary_Operation(ctx, UnaryOp::Not, o, kW);
        return abs_of_byte_in_w(ctx);
      }
      if (dest.kind == kind::BYTE_ARRAY) Move_Bit_To_Byte(ctx, o.name, o.bit, dest.name);
      else Typed_Move(ctx, o, dest);
      return AbsResult::Written;
    case kind::BYTE_ARRAY:
      Read_Element(ctx, o, kW);
      if (sign != ' ') Unary_Operation(ctx, op_of(sign), kW, kW);
      if (into_bit) {
        Store_W_To_Bit(ctx, dest.name, dest.bit);
        return AbsResult::Written;
      }
      return abs_of_byte_in_w(ctx);
    case kind::WORD_ARRAY:
      if (into_bit && sign != '~') {
        Read_Element(ctx, o, dest);
        return AbsResult::Written;
      }
      Read_Element(ctx, o, kPP0Word);
      if (sign != ' ') Unary_Operation(ctx, op_of(sign), kPP0Word, into_bit ? dest : kPP0Word);
      if (into_bit) return AbsResult::Written;
      call(ctx, &LibraryRequestFlags::Need_abs_w, "Abs@p");
      return AbsResult::Word;
    case kind::FLOAT:
      abs_of_float(ctx, o, dest);
      return AbsResult::Written;
    default:
      return AbsResult::Written;
  }
}

void store_abs(Ctx& ctx, AbsResult r, const Operand& dest) {
  switch (r) {
    case AbsResult::Written: return;
    // Ab@s leaves only its low byte meaningful.
    case AbsResult::Byte: return Store_Byte_Result(ctx, "PP0", dest);
    case AbsResult::Word: return Store_Word_Result(ctx, "PP0", dest);
    case AbsResult::Dword:
      if (!Core_Target(ctx).dword_and_float) return Store_Word_Result(ctx, "PP0", dest);
      switch (dest.kind) {
        case kind::DWORD: return Store_Wide_W_To_Dword(ctx, "PP0", dest.name);
        case kind::FLOAT: return Move_Dword_To_Float(ctx, "PP0", dest.name);
        default: return Store_Word_Result(ctx, "PP0", dest);
      }
  }
}

// ---- NCD and SQR ------------------------------------------------------------------

// A BIT's own value, the result of NCD and SQR of 0 and 1.
void bit_as_result(Ctx& ctx, const Operand& bit, const Operand& dest) {
  if (dest.kind == kind::BYTE_ARRAY) return Move_Bit_To_W(ctx, bit.name, bit.bit);
  Typed_Move(ctx, bit, dest);
}

// A routine with a byte entry (the byte in W), a word entry (W and PP0H)
// and a full entry (the word in PP0:PP0H) whose result is one byte.
struct ByteWordRoutine {
  const char* function;  // in the refusals
  uint8_t LibraryRequestFlags::*byte_flag;
  const char* byte_entry;
  uint8_t LibraryRequestFlags::*word_flag;
  const char* word_entry;
  const char* full_entry;  // nullptr: the word entry, PP0's low byte in W
};

constexpr ByteWordRoutine kNcd{"NCD", &LibraryRequestFlags::Need_NCD, "nc@d",
                               &LibraryRequestFlags::Need_ncd_w, "ncd@w", "ncd@p"};
constexpr ByteWordRoutine kSqr{"SQR", &LibraryRequestFlags::Need_sq_r, "sq@r",
                               &LibraryRequestFlags::Need_SQRL, "sqr@w", nullptr};

void call_full_entry(Ctx& ctx, const ByteWordRoutine& r) {
  if (r.full_entry) return call(ctx, r.word_flag, r.full_entry);
  Emit_Movfw(ctx, "PP0");
  call(ctx, r.word_flag, r.word_entry);
}

enum class Placed : uint8_t { Called, Done, Other };

// The operand kinds the two routines share: Called when the routine left
// its result, Done when the destination is written or an error reported,
// Other for a DWORD or a constant above 65535.
Placed byte_or_word_argument(Ctx& ctx, const ByteWordRoutine& r, const Operand& o,
                             const Operand& dest) {
  switch (o.kind) {
    case kind::BYTE:
      Move_Byte_To_W(ctx, o.name);
      call(ctx, r.byte_flag, r.byte_entry);
      return Placed::Called;
    case kind::BYTE_ARRAY:
      Read_Element(ctx, o, kW);
      call(ctx, r.byte_flag, r.byte_entry);
      return Placed::Called;
    case kind::WORD:
      Load_Word_To_Wide_W(ctx, o.name, "PP0");
      call(ctx, r.word_flag, r.word_entry);
      return Placed::Called;
    case kind::WORD_ARRAY:
      Read_Element(ctx, o, kPP0Word);
      call_full_entry(ctx, r);
      return Placed::Called;
    case kind::CONSTANT: {
      const uint32_t v = Decimal_Text_Value(o.name);
      if (v > 65535) return Placed::Other;
      constant_into_wide_w(ctx, v, v < 256 ? 1 : 2);
      if (v < 256) call(ctx, r.byte_flag, r.byte_entry);
      else call(ctx, r.word_flag, r.word_entry);
      return Placed::Called;
    }
    case kind::BIT:
      bit_as_result(ctx, o, dest);
      Peek_Nonblank_Char(ctx);
      return Placed::Done;
    case kind::FLOAT_CONSTANT:
      Report_Error(ctx, Message::Floating_Point_Values_Not_Supported, {r.function});
      return Placed::Done;
    case kind::FLOAT:
      Report_Error(ctx, Message::Float_Type_Variables_Not_Supported, {r.function});
      return Placed::Done;
    case kind::DWORD:
      return Placed::Other;
    default:
      return Placed::Done;
  }
}

}  // namespace

void Abs_Function(CompileContext& ctx, const Operand& dest) {
  Emit_Line_Marker(ctx);
  Declare_Registers(ctx, {"PP0", "PP0H"});
  const char c = Skip_Unary_Sign(ctx);
  const char sign = c == '-' || c == '~' ? c : ' ';
  const Value_Operand a = Read_Value_Operand(ctx);
  AbsResult r = AbsResult::Written;
  if (a.form == Form::Missing) return;
  if (a.form == Form::Expression) {
    Compile_Expression(ctx, kPP0Word);
    if (sign != ' ') Unary_Operation(ctx, op_of(sign), kPP0Word, kPP0Word);
    call(ctx, &LibraryRequestFlags::Need_abs_w, "Abs@p");
    r = AbsResult::Word;
  } else {
    r = abs_operand(ctx, sign, a.operand, dest);
  }
  Peek_Nonblank_Char(ctx);
  store_abs(ctx, r, dest);
}

void Ncd_Function(CompileContext& ctx, const Operand& dest) {
  Emit_Line_Marker(ctx);
  Declare_Registers(ctx, {"PP0", "PP0H"});
  const Value_Operand a = Read_Value_Operand(ctx);
  if (a.form == Form::Missing) return;
  if (a.form == Form::Expression) {
    Compile_Expression(ctx, kPP0Word);
    call_full_entry(ctx, kNcd);
  } else {
    switch (byte_or_word_argument(ctx, kNcd, a.operand, dest)) {
      case Placed::Called: break;
      case Placed::Done: return;
      case Placed::Other:
        return Report_Error(ctx, a.operand.kind == kind::DWORD
                                     ? Message::Dword_Not_Supported_With_Ncd
                                     : Message::Values_Above_65535_With_Ncd);
    }
  }
  Peek_Nonblank_Char(ctx);
  // The count is a byte; the routine leaves PP0H rotated.
  Store_Byte_Result(ctx, "PP0", dest);
}

namespace {

// The 32-bit root: W plus PP1H .. PP1HHH.
void store_root_32(Ctx& ctx, const Operand& dest) {
  switch (dest.kind) {
    case kind::BYTE: return Store_W_To_Byte(ctx, dest.name);
    case kind::WORD:
    case kind::WORD_ARRAY: return Store_Wide_W_To_Word(ctx, "PP1", dest.name);
    case kind::DWORD: return Store_Wide_W_To_Dword(ctx, "PP1", dest.name);
    case kind::BIT: return Store_W_To_Bit(ctx, dest.name, dest.bit);
    case kind::FLOAT:
      Store_W_To_Byte(ctx, "PP1");
      return Move_Dword_To_Float(ctx, "PP1", dest.name);
    default: return;
  }
}


void declare_root_32(Ctx& ctx) {
  Declare_Registers(ctx, {"PP0HH", "PP0HHH", "PP1HH", "PP1HHH"});
  ctx.requests.Need_sqr_32 = 1;
}

}  // namespace

void Sqr_Function(CompileContext& ctx, const Operand& dest) {
  Emit_Line_Marker(ctx);
  Declare_Registers(ctx, {"PP0", "PP0H", "PP1", "PP1H", "PP2", "PP2H", "PP3"});
  const Value_Operand a = Read_Value_Operand(ctx);
  if (a.form == Form::Missing) return;
  const Operand& o = a.operand;
  // 32 bits: a DWORD, a constant above 65535, an expression holding a
  // DWORD; the 16-bit core's routine alone.
  bool root_32 = a.form == Form::Expression && a.has_dword;
  if (a.form == Form::Expression && !root_32) {
    Compile_Expression(ctx, kPP0Word);
    call_full_entry(ctx, kSqr);
  } else if (!root_32) {
    switch (byte_or_word_argument(ctx, kSqr, o, dest)) {
      case Placed::Called: break;
      case Placed::Done: return;
      case Placed::Other: root_32 = true;
    }
  }
  if (root_32) {
    if (Core_Target(ctx).lacks(LibraryPart::SquareRoot32))
      return Report_Error(ctx, Message::No_32_Bit_Square_Root);
    declare_root_32(ctx);
    if (a.form == Form::Expression) {
      Compile_Expression(ctx, kPP0Dword);
      Emit_Call(ctx, "sqr@32l");
    } else {
      if (o.kind == kind::DWORD) Load_Dword_To_Wide_W(ctx, o.name, "PP0");
      else constant_into_wide_w(ctx, Decimal_Text_Value(o.name), 4);
      Emit_Call(ctx, "sqr@32");
    }
  }
  Peek_Nonblank_Char(ctx);
  if (root_32) store_root_32(ctx, dest);
  else Store_Byte_Result(ctx, "PP0", dest);
}

void Dcd_Function(CompileContext& ctx, const Operand& dest) {
  ctx.requests.Need_DCD = 1;
  Emit_Line_Marker(ctx);
  Declare_Registers(ctx, {"PP0", "PP0H", "PP4"});
  const Value_Operand a = Read_Value_Operand(ctx);
  if (a.form == Form::Missing) return;
  const Operand& o = a.operand;
  if (a.form == Form::Expression) {
    Compile_Expression(ctx, Operand{Kind::WREG, "NONE"});
  } else {
    switch (o.kind) {
      case kind::BYTE: Move_Byte_To_W(ctx, o.name); break;
      case kind::WORD: Move_Word_To_W(ctx, o.name); break;
      case kind::CONSTANT: Load_Const_To_W(ctx, o.name); break;
      case kind::BYTE_ARRAY:
      case kind::WORD_ARRAY: Read_Element(ctx, o, kW); break;
      case kind::BIT: {
        // 2 to the power 0 or 1 without the routine.
        if (dest.kind == kind::DWORD)
          return Report_Error(ctx, Message::Dword_Type_Variables_Not_Supported_Dcd);
        if (dest.kind == kind::FLOAT)
          return Report_Error(ctx, Message::Float_Type_Variables_Not_Supported_Dcd);
        Emit_Movlw(ctx, "1");
        Emit_Btfsc(ctx, o.name, o.bit);
        Emit_Movlw(ctx, "2");
        Peek_Nonblank_Char(ctx);
        switch (dest.kind) {
          case kind::BYTE: return Store_W_To_Byte(ctx, dest.name);
          case kind::WORD:
          case kind::WORD_ARRAY: return Store_W_To_Word(ctx, dest.name);
          case kind::BIT: return Store_W_To_Bit(ctx, dest.name, dest.bit);
          default: return;  // W holds it
        }
      }
      case kind::DWORD:
        return Report_Error(ctx, Message::Dword_Type_Variables_Not_Supported_Dcd);
      case kind::FLOAT_CONSTANT:
        return Report_Error(ctx, Message::Floating_Point_Values_Not_Supported_Dcd);
      case kind::FLOAT:
        return Report_Error(ctx, Message::Float_Type_Variables_Not_Supported_Dcd);
      default:
        return;
    }
  }
  Emit_Call(ctx, "Dc@d");
  Peek_Nonblank_Char(ctx);
  Store_Word_Result(ctx, "PP0", dest);
}

void Div32_Function(CompileContext& ctx, const Operand& dest) {
  Emit_Line_Marker(ctx);
  Declare_Registers(ctx, {"PP0", "PP0H", "PP1", "PP1H", "PP2", "PP2H", "PP3"});
  const Value_Operand a = Read_Value_Operand(ctx);
  if (a.form == Form::Missing) return;
  const Operand& o = a.operand;
  auto byte_divisor = [&] { call(ctx, &LibraryRequestFlags::Need_DIV32, "dv@32"); };
  auto word_divisor = [&] { call(ctx, &LibraryRequestFlags::Need_dv_32w, "dv@32w"); };
  // A word divisor from a constant value: high byte into PP1H, low into W.
  auto constant_divisor = [&](uint32_t v) {
    if (v < 256) {
      Load_Const_To_W(ctx, decimal_text(v));
      return byte_divisor();
    }
    Load_Const_To_Byte(ctx, decimal_text((v >> 8) & 255), "PP1H");
    Load_Const_To_W(ctx, decimal_text(v & 255));
    word_divisor();
  };
  if (a.form == Form::Expression) {
    Compile_Expression(ctx, kPP1Word);
    call(ctx, &LibraryRequestFlags::Need_dv_32w, "dv@32p");
  } else {
    switch (o.kind) {
      case kind::BYTE:
        Move_Byte_To_W(ctx, o.name);
        byte_divisor();
        break;
      case kind::BYTE_ARRAY:
        Read_Element(ctx, o, kW);
        byte_divisor();
        break;
      case kind::BIT:
        Move_Bit_To_W(ctx, o.name, o.bit);
        byte_divisor();
        break;
      case kind::CONSTANT: constant_divisor(Decimal_Text_Value(o.name)); break;
      case kind::FLOAT_CONSTANT:
        constant_divisor(uint32_t(Parse_Float_Constant(ctx, o.name)));
        break;
      // A DWORD divides by its low word.
      case kind::WORD:
      case kind::DWORD:
        Load_Word_To_Wide_W(ctx, o.name, "PP1");
        word_divisor();
        break;
      case kind::WORD_ARRAY:
        Read_Element(ctx, o, kPP1Word);
        Emit_Movfw(ctx, "PP1");
        word_divisor();
        break;
      case kind::FLOAT:
        Move_Float_To_Word(ctx, o.name, "PP1");
        Emit_Movfw(ctx, "PP1");
        word_divisor();
        break;
      default:
        return;
    }
  }
  Peek_Nonblank_Char(ctx);
  if (dest.kind == kind::DWORD && Core_Target(ctx).dword_and_float) return Move_Word_To_Dword(ctx, "PP0", dest.name);
  if (dest.kind == kind::BYTE_ARRAY) return Move_Byte_To_W(ctx, "PP0");
  Store_Word_Result(ctx, "PP0", dest);
}

}  // namespace kestra

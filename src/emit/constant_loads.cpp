// Constant loads into W and variables, and the truncating loads of floating
// constants into integer destinations.
#include <array>
#include <cstdint>

#include "target/core_target.h"
#include "state/context.h"
#include "state/symbol_tables.h"
#include "state/device.h"
#include "emit/byte_parts.h"
#include "state/diagnostics.h"
#include "emit/instructions.h"
#include "emit/move_steps.h"
#include "front_end/number_literals.h"
#include "emit/typed_moves.h"

namespace kestra {

namespace {

using Ctx = CompileContext;
using Text = const std::string&;

bool has_setf(const Ctx& ctx) { return Core_Target(ctx).has(Op::Setf); }

struct ConstByte {
  uint32_t value;  // 0 to 255
  std::string reg;
};

void load_byte(Ctx& ctx, uint32_t value, Text reg) {
  Emit_Movlw(ctx, std::to_string(value));
  Emit_Movwf(ctx, reg);
}

// Bytes in the order given, W reused: a byte equal to the one before is a
// bare Movwf. W holds that byte whenever the test is reached: a 0 byte was a
// Clrf (and a following 0 is one too), and a 255 is a Setf only on the
// 16-bit core, where a following 255 is one too.
template <size_t N>
void load_bytes_reusing_w(Ctx& ctx, const std::array<ConstByte, N>& bytes) {
  for (size_t i = 0; i < N; ++i) {
    const auto& [b, reg] = bytes[i];
    if (b == 0) Emit_Clrf(ctx, reg);
    else if (b == 255 && (i == 0 || has_setf(ctx))) Emit_Setf(ctx, reg);
    else if (i > 0 && b == bytes[i - 1].value) Emit_Movwf(ctx, reg);
    else load_byte(ctx, b, reg);
  }
}

// Each byte on its own: Clrf, Setf on the 16-bit core, or Movlw and Movwf.
template <size_t N>
void load_bytes(Ctx& ctx, const std::array<ConstByte, N>& bytes) {
  for (const auto& [b, reg] : bytes) {
    if (b == 0) Emit_Clrf(ctx, reg);
    else if (b == 255 && has_setf(ctx)) Emit_Setf(ctx, reg);
    else load_byte(ctx, b, reg);
  }
}

std::array<ConstByte, 4> dword_bytes(uint32_t v, Text var) {
  return {{{v >> 24, Byte_Part_Name(var, 3)},
           {(v >> 16) & 255, Byte_Part_Name(var, 2)},
           {(v >> 8) & 255, Byte_Part_Name(var, 1)},
           {v & 255, var}}};
}

// The float's bytes by name, from the last Parse_Float_Constant.
struct FloatBytes {
  uint32_t e, h, hh, hhh;
};
FloatBytes parse_float_bytes(Ctx& ctx, Text text) {
  Parse_Float_Constant(ctx, text);
  const auto& t = ctx.num.Float_Const_Texts;
  return {Decimal_Text_Value(t[0]), Decimal_Text_Value(t[1]), Decimal_Text_Value(t[2]),
          Decimal_Text_Value(t[3])};
}

// Bit := v, v above 1 counting as 1 with a warning.
void load_bit(Ctx& ctx, uint32_t v, Text var, int bit) {
  if (v > 1) {
    Report_Warning(ctx, Warning_Kind::Text, "Values larger than 1 will be treated as 1");
    v = 1;
  }
  if (v) Emit_Bsf(ctx, var, bit);
  else Emit_Bcf(ctx, var, bit);
  Emit_Shadow_Reload_Follow_Up(ctx, var);
}

void truncation_warning(Ctx& ctx, const std::string& value, const char* kind) {
  std::string text = "Value will be truncated to " + value;
  if (kind) text += std::string(" in order to fit a ") + kind + " variable";
  Report_Warning(ctx, Warning_Kind::Text, text);
}

}  // namespace

void Load_Const_To_W(Ctx& ctx, Text value) {
  const uint32_t v = Decimal_Text_Value(value) & 255;
  if (v == 0) Emit_Clrw(ctx);
  else Emit_Movlw(ctx, std::to_string(v));
}

void Load_Const_To_Byte(Ctx& ctx, Text value, Text var) {
  // The text itself goes into Movlw: the assembler keeps its low eight bits.
  const uint32_t v = Decimal_Text_Value(value) & 255;
  if (Core_Target(ctx).direction_shadows) {
    if (v == 0) {
      Emit_Clrf(ctx, var);
      if (Is_Shadow_Register(ctx, var)) Emit_Clrw(ctx);  // W carries the 0 to Tris/Option
    } else {
      Emit_Movlw(ctx, value);
      Emit_Movwf(ctx, var);
    }
    Emit_Shadow_Follow_Up(ctx, var);
    return;
  }
  if (v == 0) {
    Emit_Clrf(ctx, var);
  } else if (v == 255) {
    Emit_Setf(ctx, var);
  } else {
    Emit_Movlw(ctx, value);
    Emit_Movwf(ctx, var);
  }
}

void Load_Const_To_Bit(Ctx& ctx, Text value, Text var, int bit) {
  load_bit(ctx, Decimal_Text_Value(value) & 255, var, bit);
}

void Load_Const_To_Word(Ctx& ctx, Text value, Text var) {
  const uint32_t v = Decimal_Text_Value(value) & 0xFFFF;
  load_bytes_reusing_w(ctx, std::array<ConstByte, 2>{{{v >> 8, Byte_Part_Name(var, 1)}, {v & 255, var}}});
}

void Load_Const_To_Dword(Ctx& ctx, Text value, Text var) {
  load_bytes_reusing_w(ctx, dword_bytes(Decimal_Text_Value(value), var));
}

void Load_Const_To_Float(Ctx& ctx, Text value, Text var) {
  const FloatBytes f = parse_float_bytes(ctx, value);
  load_bytes_reusing_w(ctx, std::array<ConstByte, 4>{{{f.hhh, Byte_Part_Name(var, 3)},
                                                       {f.hh, Byte_Part_Name(var, 2)},
                                                       {f.h, Byte_Part_Name(var, 1)},
                                                       {f.e, var}}});
}

void Load_Real_Const_To_Float(Ctx& ctx, Text value, Text var) {
  const FloatBytes f = parse_float_bytes(ctx, value);
  Load_Const_To_Byte(ctx, std::to_string(f.hhh), Byte_Part_Name(var, 3));
  Load_Const_To_Byte(ctx, std::to_string(f.hh), Byte_Part_Name(var, 2));
  Load_Const_To_Byte(ctx, std::to_string(f.h), Byte_Part_Name(var, 1));
  Load_Const_To_Byte(ctx, std::to_string(f.e), var);
}

void Load_Float_Const_To_Aarg(Ctx& ctx, Text value) {
  Declare_System_Variable(ctx, "_AEXP");
  Declare_Float_Aarg(ctx);
  const FloatBytes f = parse_float_bytes(ctx, value);
  load_bytes_reusing_w(ctx, std::array<ConstByte, 4>{{{f.hhh, "KVL_AARGH"},
                                                       {f.hh, "KVL_AARGHH"},
                                                       {f.h, "KVL_AARGHHH"},
                                                       {f.e, "_AEXP"}}});
}

void Load_Float_Const_To_Barg(Ctx& ctx, Text value) {
  Declare_System_Variable(ctx, "_BEXP");
  Declare_Float_Barg(ctx);
  const FloatBytes f = parse_float_bytes(ctx, value);
  load_bytes_reusing_w(ctx, std::array<ConstByte, 4>{{{f.hhh, "KVL_BARGH"},
                                                       {f.hh, "KVL_BARGHH"},
                                                       {f.h, "KVL_BARGHHH"},
                                                       {f.e, "_BEXP"}}});
}

// ---- truncating loads ----------------------------------------------------------
// The floating text cut toward zero to a signed 32-bit value v.

void Load_Truncated_Const_To_W(Ctx& ctx, Text value) {
  const int32_t v = Parse_Float_Constant(ctx, value);
  truncation_warning(ctx, std::to_string(v & 255), nullptr);
  if (v == 0) Emit_Clrw(ctx);
  else Emit_Movlw(ctx, std::to_string(v & 255));
}

void Load_Truncated_Const_To_Byte(Ctx& ctx, Text value, Text var) {
  const int32_t v = Parse_Float_Constant(ctx, value);
  truncation_warning(ctx, std::to_string(v & 255), "BYTE");
  if (v == 0) Emit_Clrf(ctx, var);
  else if (v == 255) Emit_Setf(ctx, var);
  else load_byte(ctx, uint32_t(v) & 255, var);
  Emit_Shadow_Reload_Follow_Up(ctx, var);
}

void Load_Truncated_Const_To_Bit(Ctx& ctx, Text value, Text var, int bit) {
  // The bit gets what the integer constant v would give it: its low byte,
  // above 1 counting as 1.
  const uint32_t low = uint32_t(Parse_Float_Constant(ctx, value)) & 255;
  truncation_warning(ctx, low ? "1" : "0", "BIT");
  load_bit(ctx, low, var, bit);
}

void Load_Truncated_Const_To_Word(Ctx& ctx, Text value, Text var) {
  const uint32_t v = uint32_t(Parse_Float_Constant(ctx, value));
  truncation_warning(ctx, std::to_string(v & 0xFFFF), "WORD");
  load_bytes(ctx, std::array<ConstByte, 2>{{{(v >> 8) & 255, Byte_Part_Name(var, 1)}, {v & 255, var}}});
}

void Load_Truncated_Const_To_Dword(Ctx& ctx, Text value, Text var) {
  const int32_t v = Parse_Float_Constant(ctx, value);
  truncation_warning(ctx, std::to_string(v), "DWORD");
  load_bytes_reusing_w(ctx, dword_bytes(uint32_t(v), var));
}

}  // namespace kestra

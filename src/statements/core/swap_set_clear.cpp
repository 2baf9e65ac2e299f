// SWAP, SET and CLEAR: whole variables without an expression. SWAP needs no
// temporary: bytes are exchanged by a subtract and add, a byte and a bit by
// exclusive-or, two bits through the carry and digit-carry flags. A
// constant operand names the RAM location at that address.
#include <algorithm>
#include <optional>
#include <string>

#include "emit/bank_select.h"
#include "emit/byte_parts.h"
#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "emit/reset_flags.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "emit/typed_moves.h"
#include "expression/expression.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/library_inputs.h"
#include "state/request_flags.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/operand_forms.h"
#include "statements/core/statements.h"
#include "target/core_target.h"
#include "target/ram_layout.h"

namespace kestra {

namespace {

using Ctx = CompileContext;

// ---- SWAP ---------------------------------------------------------------------------

// Afterwards a holds b's old value and b holds a's; W holds the difference.
void swap_bytes(Ctx& ctx, const std::string& a, const std::string& b) {
  Move_Byte_To_W(ctx, a);
  Emit_Subwf_W(ctx, b);
  Emit_Addwf_F(ctx, a);
  Emit_Subwf_F(ctx, b);
}

// Bytes of an integer operand: a constant is one RAM byte.
int integer_width(const Operand& o) { return o.kind == kind::CONSTANT ? 1 : o.width(); }
bool is_integer(const Operand& o) {
  return o.kind == kind::CONSTANT || o.kind == kind::BYTE || o.kind == kind::WORD ||
         o.kind == kind::DWORD;
}

void clear_upper_bytes(Ctx& ctx, const Operand& o, int from) {
  for (int i = from; i < integer_width(o); ++i) Emit_Clrf(ctx, o.byte(i));
}

// The byte gets 0 or 1, the bit gets bit 0 of the byte.
void swap_byte_and_bit(Ctx& ctx, const Operand& b, const Operand& v) {
  Move_Bit_To_W(ctx, v.name, v.bit);
  Emit_Xorwf_F(ctx, b.name);
  Emit_Xorwf_W(ctx, b.name);
  Emit_Xorwf_F(ctx, b.name);
  Store_W_To_Bit(ctx, v.name, v.bit);
  clear_upper_bytes(ctx, b, 1);
}

// P.a is held in DC; within one 128-byte block no bank changes between the
// tests and the writes, otherwise Q.b goes through the carry and P's bank
// is selected again before P is written.
void swap_bits(Ctx& ctx, const Operand& p, const Operand& q) {
  const bool one_block =
      (Variable_Address(ctx, p.name) & 0xFF80u) == (Variable_Address(ctx, q.name) & 0xFF80u);
  Emit_Clrdc(ctx);
  Emit_Btfsc(ctx, p.name, p.bit);
  Emit_Setdc(ctx);
  if (one_block) {
    Emit_Btfsc(ctx, q.name, q.bit);
    Emit_Bsf_Nobank(ctx, p.name, p.bit);
    Emit_Btfss_Nobank(ctx, q.name, q.bit);
    Emit_Bcf_Nobank(ctx, p.name, p.bit);
  } else {
    Emit_Clrc(ctx);
    Emit_Btfsc(ctx, q.name, q.bit);
    Emit_Setc(ctx);
  }
  Emit_Skpndc(ctx);
  Emit_Bsf_Nobank(ctx, q.name, q.bit);
  Emit_Skpdc(ctx);
  Emit_Bcf_Nobank(ctx, q.name, q.bit);
  if (one_block) return;
  Select_Ram_Bank(ctx, p.name);
  Emit_Skpnc(ctx);
  Emit_Bsf_Nobank(ctx, p.name, p.bit);
  Emit_Skpc(ctx);
  Emit_Bcf_Nobank(ctx, p.name, p.bit);
}

// ---- SET and CLEAR --------------------------------------------------------------------

// An element of the array just read, its index read and, when it was
// computed into W, kept in a temporary while the value is loaded.
void write_element(Ctx& ctx, const Operand& array, const Operand& value,
                   const std::string& constant) {
  Operand index = Parse_Array_Index(ctx, 2, array);
  const bool saved = index.kind == kind::INDEX_IN_W;
  if (saved) {
    index = {Kind::BYTE, Push_Temp_Variable(ctx, kind::BYTE)};
    Store_W_To_Byte(ctx, index.name);
  }
  for (int i = 0; i < value.width(); ++i) Declare_System_Variable(ctx, value.byte(i));
  Typed_Move(ctx, Operand{Kind::CONSTANT, constant}, value);
  ctx.scan.Current_Word = array.name;
  ctx.operand.Array_Index = index;
  if (array.kind == kind::BYTE_ARRAY) Write_Byte_Array_Element(ctx, value);
  else Write_Word_Array_Element(ctx, value);
  if (saved) Pop_Temp_Variable(ctx);
}

// SET's values: all bits of a BYTE, WORD and BIT, the largest signed DWORD.
struct Fill {
  const char* byte;
  const char* word;
  const char* dword;
  const char* bit;
};
constexpr Fill kSet{"255", "65535", "2147483647", "1"};
constexpr Fill kClear{"0", "0", "0", "0"};

void fill_variable(Ctx& ctx, const Fill& f) {
  Emit_Line_Marker(ctx);
  std::string word;
  const auto found = Read_Statement_Operand(ctx, word);
  if (!found) return;
  const Operand& o = *found;
  switch (o.kind) {
    case kind::BYTE:
    case kind::CONSTANT: Load_Const_To_Byte(ctx, f.byte, o.name); break;
    case kind::WORD: Load_Const_To_Word(ctx, f.word, o.name); break;
    case kind::DWORD: Load_Const_To_Dword(ctx, f.dword, o.name); break;
    case kind::FLOAT: Load_Const_To_Float(ctx, f.dword, o.name); break;
    case kind::BIT: Load_Const_To_Bit(ctx, f.bit, o.name, o.bit); break;
    case kind::BYTE_ARRAY: write_element(ctx, o, {Kind::BYTE, "PP0"}, f.byte); break;
    case kind::WORD_ARRAY: write_element(ctx, o, {Kind::WORD, "PP0"}, f.word); break;
    default: return Report_Error(ctx, Error_Code::Unsupported_Type, word);
  }
  Check_Statement_End(ctx);
}

// CLEAR alone: every bank of general-purpose RAM.
void clear_ram(Ctx& ctx) {
  const auto& dev = ctx.dev;
  if (Core_Target(ctx).pointer_reaches_all_ram) {
    // Down from the last address to 0 through POSTDEC0.
    const std::string last = std::to_string(dev.Last_Bank_End);
    if (dev.Lfsr_Needed != 0) {
      Emit_Lfsr(ctx, "0", last);
    } else {
      Load_Const_To_Byte(ctx, std::to_string(dev.Last_Bank_End >> 8), "FSR0H");
      Load_Const_To_Byte(ctx, std::to_string(dev.Last_Bank_End & 255), "FSR0L");
    }
    Emit_Clrf(ctx, "POSTDEC0");
    Emit_Movfw(ctx, "FSR0L");
    Emit_Iorwf_W(ctx, "FSR0H");
    Emit_Bnz(ctx, "$ - 6");
    // Address 0 holds the copy of the reset flags where it is kept.
    if (!ctx.lib.Reset_Flags_Copied || System_Ram_Start(dev) != 0) Emit_Clrf(ctx, "INDF0");
    return;
  }
  ctx.requests.Need_cl_rh = 1;
  const int banks = std::min(dev.Ram_Banks, 4);
  if (Core_Target(ctx).clear_from_bank_start) {
    // W = the start of the bank's general-purpose block, past the copy of
    // the reset flags where that lies there.
    for (int k = 0; k < std::max(banks, 1); ++k) {
      uint32_t start = uint32_t(16 + 32 * k);
      while (Reset_Flags_Copy_At(ctx, start)) ++start;
      Emit_Movlw(ctx, std::to_string(start));
      Emit_Call(ctx, "cl@r");
    }
    return;
  }
  for (int k = 0; k < std::max(banks, 1); ++k) {
    const int32_t start = dev.Bank_Start[size_t(k)], end = dev.Bank_End[size_t(k)];
    Emit_Movlw(ctx, std::to_string(k >= 2 ? start & 255 : start));
    Emit_Movwf(ctx, "FSR");
    Emit_Movlw(ctx, std::to_string(end - start + 1));
    Emit_Call(ctx, k >= 2 ? "cl@rh" : "cl@r");
  }
}

}  // namespace

void Swap_Statement(CompileContext& ctx) {
  Emit_Line_Marker(ctx);
  std::string first_word, second_word;
  const auto a = Read_Statement_Operand(ctx, first_word);
  if (!a || !Expect_Comma(ctx)) return;
  const auto b = Read_Statement_Operand(ctx, second_word);
  if (!b) return;
  const bool a_float = a->kind == kind::FLOAT, b_float = b->kind == kind::FLOAT;
  if (a_float != b_float) return Report_Error(ctx, Error_Code::Unsupported_Type, "FLOAT");
  if (a_float) {
    for (int i = 0; i < 4; ++i) swap_bytes(ctx, a->byte(i), b->byte(i));
  } else if (a->kind == kind::BIT && b->kind == kind::BIT) {
    swap_bits(ctx, *a, *b);
  } else if (a->kind == kind::BIT && is_integer(*b)) {
    swap_byte_and_bit(ctx, *b, *a);
  } else if (b->kind == kind::BIT && is_integer(*a)) {
    swap_byte_and_bit(ctx, *a, *b);
  } else if (is_integer(*a) && is_integer(*b)) {
    // The wider operand gets the narrower value zero-extended.
    const int common = std::min(integer_width(*a), integer_width(*b));
    for (int i = 0; i < common; ++i) swap_bytes(ctx, a->byte(i), b->byte(i));
    clear_upper_bytes(ctx, *a, common);
    clear_upper_bytes(ctx, *b, common);
  } else {
    const bool a_bad = !is_integer(*a) && a->kind != kind::BIT;
    return Report_Error(ctx, Error_Code::Unsupported_Type, a_bad ? first_word : second_word);
  }
  Check_Statement_End(ctx);
}

void Set_Statement(CompileContext& ctx) { fill_variable(ctx, kSet); }

void Clear_Statement(CompileContext& ctx) {
  if (At_Statement_End(ctx)) {
    Emit_Line_Marker(ctx);
    return clear_ram(ctx);
  }
  fill_variable(ctx, kClear);
}

}  // namespace kestra

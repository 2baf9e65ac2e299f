/*
 * Emits the moves that carry a library routine's result into its destination, chosen by the
 * destination's kind. Both store functions branch first on whether the core returns results in W.
 * Where it does not, the named register is the source; otherwise W supplies the low byte, so
 * nothing emitted between the call and the store may change W.
 */
#include "statements/core/value_function_steps.h"

#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "emit/typed_moves.h"
#include "expression/expression.h"
#include "expression/value_functions.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/operand_forms.h"
#include "target/core_target.h"

namespace kestra {

void Declare_Registers(CompileContext& ctx, std::initializer_list<const char*> names) {
  for (const char* n : names) Declare_System_Variable(ctx, n);
}

void Read_Element(CompileContext& ctx, const Operand& array, const Operand& dest) {
  // The element readers are passed no array name, so it reaches them through Current_Word, which
  // is left overwritten afterwards.
  ctx.scan.Current_Word = array.name;
  if (array.kind == kind::BYTE_ARRAY) Read_Byte_Array_Element(ctx, dest);
  else Read_Word_Array_Element(ctx, dest);
}

void Store_Byte_Result(CompileContext& ctx, const std::string& reg, const Operand& dest) {
  if (!Core_Target(ctx).results_in_w) {
    switch (dest.kind) {
      case kind::BYTE: return Move_Byte_To_Byte(ctx, reg, dest.name);
      case kind::WORD:
      case kind::WORD_ARRAY: return Move_Byte_To_Word(ctx, reg, dest.name);
      case kind::DWORD: return Move_Byte_To_Dword(ctx, reg, dest.name);
      case kind::BIT: return Move_Byte_To_Bit(ctx, reg, dest.name, dest.bit);
      // Loading W here gives the caller the byte in the same place as on cores that return it
      // there.
      case kind::WREG:
      case kind::BYTE_ARRAY: return Move_Byte_To_W(ctx, reg);
      default: return;
    }
  }
  // Reached only with the result in W, since every case above returns.
  switch (dest.kind) {
    case kind::BYTE: return Store_W_To_Byte(ctx, dest.name);
    case kind::WORD:
    case kind::WORD_ARRAY: return Store_W_To_Word(ctx, dest.name);
    case kind::DWORD: return Store_W_To_Dword(ctx, dest.name);
    case kind::BIT: return Store_W_To_Bit(ctx, dest.name, dest.bit);
    case kind::FLOAT: return Store_W_To_Float(ctx, dest.name);
    default: return;  // W, or a BYTE element the caller writes from W
  }
}

void Store_Word_Result(CompileContext& ctx, const std::string& acc, const Operand& dest) {
  if (!Core_Target(ctx).results_in_w) {
    switch (dest.kind) {
      // Only the low byte is kept: 0x1234 stores 0x34.
      case kind::BYTE: return Move_Byte_To_Byte(ctx, acc, dest.name);
      case kind::WORD:
      case kind::WORD_ARRAY: return Move_Word_To_Word(ctx, acc, dest.name);
      case kind::DWORD: return Move_Word_To_Dword(ctx, acc, dest.name);
      case kind::BIT: return Move_Byte_To_Bit(ctx, acc, dest.name, dest.bit);
      case kind::WREG:
      case kind::BYTE_ARRAY: return Move_Byte_To_W(ctx, acc);
      default: return;
    }
  }
  switch (dest.kind) {
    case kind::BYTE: return Store_W_To_Byte(ctx, dest.name);
    case kind::WORD:
    case kind::WORD_ARRAY: return Store_Wide_W_To_Word(ctx, acc, dest.name);
    // The upper two bytes must be cleared, not left stale: 0xFFFF becomes 65535.
    case kind::DWORD: return Store_Wide_W_To_Dword_Zero_Extend(ctx, acc, dest.name);
    case kind::BIT: return Store_W_To_Bit(ctx, dest.name, dest.bit);
    // Reads the whole accumulator rather than W, so acc's low byte must be valid too.
    case kind::FLOAT: return Move_Word_To_Float(ctx, acc, dest.name);
    default: return;
  }
}

}  // namespace kestra

// Array element writes: a value (a BYTE, WORD, DWORD or BIT variable, or a
// constant) into one element of a BYTE or WORD array, chosen by an index in
// W or a constant, BYTE, WORD, DWORD or BIT index. The members of the family
// differ by array type, value form and index form; here a member is the
// element's address (array_access), then the value's bytes stored one by
// one, each by the path's own store step.
#include "emit/bank_select.h"
#include "emit/byte_parts.h"
#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "emit/typed_moves.h"
#include "expression/value_functions.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/source_state.h"
#include "statements/core/array_access.h"
#include "statements/core/array_elements.h"
#include "target/core_target.h"

namespace kestra {

namespace {

using Ctx = CompileContext;
using namespace array_access;

enum class Value_Form : uint8_t { Byte, Const, Bit, Word };

std::optional<Value_Form> Form_Of_Value(const Operand& value) {
  switch (value.kind) {
    case kind::BYTE:
    case kind::DWORD: return Value_Form::Byte;  // a DWORD through its low byte
    case kind::WORD: return Value_Form::Word;
    case kind::CONSTANT: return Value_Form::Const;
    case kind::BIT: return Value_Form::Bit;
    default: return std::nullopt;
  }
}

// One byte of the value as an element byte receives it.
struct Byte_Source {
  enum Kind : uint8_t { Var, Literal, Bit, Zero } kind = Zero;
  std::string name;  // Var, Bit
  int bit = 0;       // Bit
  std::string literal;  // decimal, 0 to 255
};

struct Put {
  Element e;
  Value_Form form;
  Operand value;

  // Element byte i (1: the high byte of a WORD element).
  Byte_Source byte(int i) const {
    switch (form) {
      case Value_Form::Const:
        return {Byte_Source::Literal, "", 0,
                std::to_string((Decimal_Text_Value(value.name) >> (8 * i)) & 255)};
      case Value_Form::Word: return {Byte_Source::Var, value.byte(i), 0, ""};
      case Value_Form::Bit:
        if (i == 0) return {Byte_Source::Bit, value.name, value.bit, ""};
        return {};
      default:
        if (i == 0) return {Byte_Source::Var, value.name, 0, ""};
        return {};
    }
  }
};

void load_w(Ctx& ctx, const Byte_Source& s) {
  switch (s.kind) {
    case Byte_Source::Var: return Move_Byte_To_W(ctx, s.name);
    case Byte_Source::Literal: return Load_Const_To_W(ctx, s.literal);
    case Byte_Source::Bit: return Move_Bit_To_W(ctx, s.name, s.bit);
    case Byte_Source::Zero: return Emit_Clrw(ctx);
  }
}

// The store steps, one per path: INDF (INDF0, PREINC0) := the byte, FSR
// pointing at it.
void store_one_bank_12(Ctx& ctx, const Byte_Source& s, const std::string& array) {
  switch (s.kind) {
    case Byte_Source::Var:
    case Byte_Source::Bit:
      // Reading the value may select its bank, in FSR's own bank bits.
      load_w(ctx, s);
      Select_Ram_Bank(ctx, array);
      return Emit_Movwf(ctx, "INDF");
    case Byte_Source::Literal:
      Emit_Movlw(ctx, s.literal);
      return Emit_Movwf(ctx, "INDF");
    case Byte_Source::Zero: return Emit_Clrf(ctx, "INDF");
  }
}

void store_library_12(Ctx& ctx, const Byte_Source& s) {
  switch (s.kind) {
    case Byte_Source::Var:
    case Byte_Source::Bit: return Store_Through_Pointer_12(ctx, [&] { load_w(ctx, s); });
    case Byte_Source::Literal: return Load_Const_To_Byte(ctx, s.literal, "INDF");
    case Byte_Source::Zero: return Emit_Clrf(ctx, "INDF");
  }
}

void store_one_bank_14(Ctx& ctx, const Byte_Source& s) {
  switch (s.kind) {
    case Byte_Source::Var:
      Emit_Movfw(ctx, s.name);
      return Emit_Movwf(ctx, "INDF");
    case Byte_Source::Literal:
      Emit_Movlw(ctx, s.literal);
      return Emit_Movwf(ctx, "INDF");
    case Byte_Source::Bit:
      Emit_Clrf(ctx, "INDF");
      Select_Ram_Bank(ctx, s.name);
      Emit_Btfsc_Nobank(ctx, s.name, s.bit);
      return Emit_Incf_F(ctx, "INDF");
    case Byte_Source::Zero: return Emit_Clrf(ctx, "INDF");
  }
}

void store_16(Ctx& ctx, const Byte_Source& s, const std::string& to) {
  switch (s.kind) {
    case Byte_Source::Var: return Move_Byte_To_Byte(ctx, s.name, to);
    case Byte_Source::Literal: return Load_Const_To_Byte(ctx, s.literal, to);
    case Byte_Source::Bit: return Move_Bit_To_Byte(ctx, s.name, s.bit, to);
    case Byte_Source::Zero: return Emit_Clrf(ctx, to);
  }
}

// put@warray takes the high byte in PP0.
void high_into_pp0(Ctx& ctx, const Byte_Source& s) {
  switch (s.kind) {
    case Byte_Source::Var: return Move_Byte_To_Byte(ctx, s.name, "PP0");
    case Byte_Source::Literal: return Load_Const_To_Byte(ctx, s.literal, "PP0");
    default: return Emit_Clrf(ctx, "PP0");
  }
}

// A constant index names the element's own record: a typed move.
void put_at_constant(Ctx& ctx, const Put& p) {
  const auto element = Constant_Element(ctx, p.e);
  if (!element) return;
  const std::string& v = p.value.name;
  const std::string& to = *element;
  if (!p.e.words()) {
    switch (p.form) {
      case Value_Form::Byte: return Move_Byte_To_Byte(ctx, v, to);
      case Value_Form::Const: return Load_Const_To_Byte(ctx, v, to);
      case Value_Form::Bit: return Move_Bit_To_Byte(ctx, v, p.value.bit, to);
      case Value_Form::Word: return Move_Word_To_Byte(ctx, v, to);
    }
  }
  switch (p.form) {
    case Value_Form::Byte: return Move_Byte_To_Word(ctx, v, to);
    case Value_Form::Const:
      Declare_Put_Warray_Vars(ctx);
      return Load_Const_To_Word(ctx, v, to);
    case Value_Form::Bit: return Move_Bit_To_Word(ctx, v, p.value.bit, to);
    case Value_Form::Word: return Move_Word_To_Word(ctx, v, to);
  }
}

void put(Ctx& ctx, Put p) {
  Element& e = p.e;
  if (e.form == Index_Form::Const) return put_at_constant(ctx, p);
  if (e.words()) Declare_Put_Warray_Vars(ctx);
  else Declare_Put_Array_Vars(ctx);
  // A WORD index is used through its low byte but on the 16-bit core; a
  // WORD value in a BYTE element through its low byte.
  if (e.form == Index_Form::Word && !Core_Target(ctx).pointer_reaches_all_ram) e.form = Index_Form::Byte;
  if (!e.words() && p.form == Value_Form::Word) p.form = Value_Form::Byte;
  const int bytes = e.words() ? 2 : 1;
  const Path path = Path_To(ctx, e);

  switch (path) {
    case Path::Library_14:
      if (e.words()) Request_Put_Warray(ctx);
      else Request_Put_Array(ctx);
      Index_Into(ctx, e, "GEN4H");
      Load_Const_To_Byte(ctx, std::to_string(e.array.address), "GEN4");
      if (e.words()) high_into_pp0(ctx, p.byte(1));
      load_w(ctx, p.byte(0));
      Mark_Array_Half_14(ctx, e);
      return Emit_Call(ctx, e.words() ? "put@warray" : "put@array");
    case Path::Library_12:
      Find_Element_12(ctx, e);
      for (int i = 0; i < bytes; ++i) {
        if (i) Step_To_High_Byte_12(ctx);
        store_library_12(ctx, p.byte(i));
      }
      return Resync_Bank_0_12(ctx);
    default: break;
  }

  Pointing how;
  if (p.form == Value_Form::Const) {
    how.select_array = true;
    how.tight_plus_one = true;
  }
  Point_At_Element(ctx, e, path, how);
  for (int i = 0; i < bytes; ++i) {
    const Byte_Source s = p.byte(i);
    switch (path) {
      case Path::One_Bank_12:
        if (i) Emit_Incf_F(ctx, "FSR");
        store_one_bank_12(ctx, s, e.array.name);
        break;
      case Path::One_Bank_14:
        if (i) Emit_Incf_F(ctx, "FSR");
        store_one_bank_14(ctx, s);
        break;
      default:
        store_16(ctx, s, i ? "PREINC0" : "INDF0");
        break;
    }
  }
  Release_Element(ctx, e, path);
}

// The array's name is Current_Word, its index in Array_Index.
void write_element(Ctx& ctx, const Operand& value) {
  const std::string array = ctx.scan.Current_Word;
  ctx.scan.Current_Word.clear();
  const auto e = Element_Of(ctx, array, ctx.operand.Array_Index);
  if (!e) return;
  const auto form = Form_Of_Value(value);
  if (!form) return Report_Error(ctx, Error_Code::Unsupported_Type, value.name);
  put(ctx, {*e, *form, value});
}

}  // namespace

void Write_Byte_Array_Element(CompileContext& ctx, const Operand& value) {
  write_element(ctx, value);
}

void Write_Word_Array_Element(CompileContext& ctx, const Operand& value) {
  write_element(ctx, value);
}

}  // namespace kestra

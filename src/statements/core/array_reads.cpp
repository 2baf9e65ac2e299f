// Array element reads: one element of a BYTE or WORD array, chosen by an
// index in brackets at the scan position, into W or a variable. A member is
// the element's address (array_access) followed by the load that the
// destination's kind asks for, written by the path's own load step.
#include "emit/bank_select.h"
#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "front_end/operand_lookup.h"
#include "emit/typed_moves.h"
#include "expression/expression.h"
#include "expression/value_functions.h"
#include "state/context.h"
#include "state/device.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/core/array_access.h"
#include "statements/core/array_elements.h"
#include "target/core_target.h"

namespace kestra {

namespace {

using Ctx = CompileContext;
using namespace array_access;

// What a WORD element goes into: W and BYTE take its low byte, BIT bit 0
// of it.
enum class Load_End : uint8_t { W, Byte, Bit, Word, Dword };

// 14-bit library path: the get routine, with the index in W (its W entry)
// or in PP3 (its other entry).
void get_by_routine_14(Ctx& ctx, const Element& e) {
  const bool in_w = e.form == Index_Form::Expr;
  if (e.words()) Request_Get_Warray(ctx);
  else Request_Get_Array(ctx);
  if (in_w) Emit_Movwf(ctx, "PP3");
  Load_Const_To_Byte(ctx, std::to_string(e.array.address), "GEN3H");
  Index_Into_W(ctx, e);
  Mark_Array_Half_14(ctx, e);
  Emit_Call(ctx, e.words() ? (in_w ? "get@warrayW" : "get@warray")
                           : (in_w ? "get@arrayW" : "get@array"));
}

// The frame of a non-constant member: declarations, the index's low byte,
// and the address by path; the element's first byte is then reachable
// (W holds it after a 14-bit library call).
Path address(Ctx& ctx, Element& e) {
  if (e.words()) Declare_Get_Warray_Vars(ctx);
  else Declare_Get_Array_Vars(ctx);
  if (e.form == Index_Form::Word && !Core_Target(ctx).pointer_reaches_all_ram) e.form = Index_Form::Byte;
  const Path path = Path_To(ctx, e);
  switch (path) {
    case Path::Library_14: get_by_routine_14(ctx, e); break;
    case Path::Library_12: Find_Element_12(ctx, e); break;
    default: {
      Pointing how;
      how.index_bank_first = e.words();
      Point_At_Element(ctx, e, path, how);
      break;
    }
  }
  return path;
}

// W := the element's first byte.
void first_byte_to_w(Ctx& ctx, const Element& e, Path path) {
  switch (path) {
    case Path::Library_14: return;
    case Path::Library_12:
      Emit_Movfw(ctx, "INDF");
      return Resync_Bank_0_12(ctx);
    case Path::Core_16: return Move_Byte_To_W(ctx, "INDF0");
    default:
      Emit_Movfw(ctx, "INDF");
      return Release_Element(ctx, e, path);
  }
}

// Bit 0 of the element's low byte into a BIT variable.
void low_bit_to(Ctx& ctx, const Element& e, Path path, const Operand& d) {
  auto through_dc = [&](bool resync) {
    Emit_Bcf_Nobank(ctx, "STATUS", 1);
    Emit_Btfsc_Nobank(ctx, "INDF", 0);
    Emit_Bsf_Nobank(ctx, "STATUS", 1);
    if (resync) Resync_Bank_0_12(ctx);
    Select_Ram_Bank(ctx, d.name);
    Emit_Btfsc_Nobank(ctx, "STATUS", 1);
    Emit_Bsf_Nobank(ctx, d.name, d.bit);
    Emit_Btfss_Nobank(ctx, "STATUS", 1);
    Emit_Bcf_Nobank(ctx, d.name, d.bit);
  };
  auto direct = [&] {
    Emit_Btfsc_Nobank(ctx, "INDF", 0);
    Emit_Bsf_Nobank(ctx, d.name, d.bit);
    Emit_Btfss_Nobank(ctx, "INDF", 0);
    Emit_Bcf_Nobank(ctx, d.name, d.bit);
  };
  switch (path) {
    case Path::Library_14: return Store_W_To_Bit(ctx, d.name, d.bit);
    case Path::Core_16: return Move_Byte_To_Bit(ctx, "INDF0", d.name, d.bit);
    case Path::Library_12: return through_dc(true);
    case Path::One_Bank_12:
      // The same 32-byte bank: no selection between the test and the write.
      if ((e.array.address >> 5) == (Variable_Address(ctx, d.name) >> 5)) return direct();
      return through_dc(false);
    default:
      Select_Ram_Bank(ctx, d.name);
      direct();
      return Release_Element(ctx, e, path);
  }
}

// Both bytes of a WORD element into a WORD variable.
void word_to(Ctx& ctx, const Element& e, Path path, const std::string& d) {
  const std::string dh = d + "H";
  switch (path) {
    case Path::Library_14:
      Store_W_To_Byte(ctx, d);
      return Move_Byte_To_Byte(ctx, "PP0H", dh);
    case Path::Core_16:
      Move_Byte_To_Byte(ctx, "INDF0", d);
      return Move_Byte_To_Byte(ctx, "PREINC0", dh);
    case Path::Library_12:
      // The low byte waits in PP4, which needs no bank, while FSR still
      // points into the element's bank.
      Emit_Movfw(ctx, "INDF");
      Emit_Movwf(ctx, "PP4");
      Step_To_High_Byte_12(ctx);
      Emit_Movfw(ctx, "INDF");
      Resync_Bank_0_12(ctx);
      Emit_Movwf(ctx, dh);
      Emit_Movfw(ctx, "PP4");
      return Emit_Movwf(ctx, d);
    case Path::One_Bank_12:
      Emit_Movfw(ctx, "INDF");
      Emit_Movwf(ctx, d);
      Select_Ram_Bank(ctx, e.array.name);
      Emit_Incf_F(ctx, "FSR");
      Emit_Movfw(ctx, "INDF");
      return Emit_Movwf(ctx, dh);
    default:
      Emit_Movfw(ctx, "INDF");
      Emit_Movwf(ctx, d);
      Emit_Incf_F(ctx, "FSR");
      Emit_Movfw(ctx, "INDF");
      Emit_Movwf(ctx, dh);
      return Release_Element(ctx, e, path);
  }
}

// A BYTE array's element into W.
void get_byte_element(Ctx& ctx, Element e) {
  if (e.form == Index_Form::Const) {
    if (const auto element = Constant_Element(ctx, e)) Move_Byte_To_W(ctx, *element);
    return;
  }
  first_byte_to_w(ctx, e, address(ctx, e));
}

void get_word_element(Ctx& ctx, Element e, Load_End end, const Operand& d) {
  if (e.form == Index_Form::Const) {
    const auto element = Constant_Element(ctx, e);
    if (!element) return;
    switch (end) {
      case Load_End::W: return Move_Word_To_W(ctx, *element);
      case Load_End::Byte: return Move_Word_To_Byte(ctx, *element, d.name);
      case Load_End::Bit: return Move_Word_To_Bit(ctx, *element, d.name, d.bit);
      case Load_End::Word:
        Move_Byte_To_Byte(ctx, *element, d.name);
        return Move_Byte_To_Byte(ctx, *element + "H", d.name + "H");
      case Load_End::Dword: return Move_Word_To_Dword(ctx, *element, d.name);
    }
  }
  const Path path = address(ctx, e);
  switch (end) {
    case Load_End::W: return first_byte_to_w(ctx, e, path);
    case Load_End::Byte:
      if (path == Path::Core_16) return Move_Byte_To_Byte(ctx, "INDF0", d.name);
      first_byte_to_w(ctx, e, path);
      return Store_W_To_Byte(ctx, d.name);
    case Load_End::Bit: return low_bit_to(ctx, e, path, d);
    case Load_End::Word: return word_to(ctx, e, path, d.name);
    case Load_End::Dword:
      word_to(ctx, e, path, d.name);
      Emit_Clrf(ctx, d.name + "HH");
      return Emit_Clrf(ctx, d.name + "HHH");
  }
}

// The index of `array` at the scan position: compiled into W when it is an
// expression, otherwise read.
Operand read_index(Ctx& ctx, const std::string& array) {
  const Operand peeked = Peek_Array_Index(ctx);
  return Parse_Array_Index(ctx, peeked.kind == kind::INDEX_IN_W ? 2 : 0,
                           Lookup_Operand(ctx, false, array).value_or(Operand{}));
}

bool wants_w(const Operand& d) { return d.name == "NONE" || d.kind == kind::WREG; }

void get_word_into(Ctx& ctx, const Element& e, const Operand& dest) {
  if (wants_w(dest)) return get_word_element(ctx, e, Load_End::W, dest);
  switch (dest.kind) {
    case kind::BYTE:
    case kind::BYTE_ARRAY: return get_word_element(ctx, e, Load_End::Byte, dest);
    case kind::WORD:
    case kind::WORD_ARRAY: return get_word_element(ctx, e, Load_End::Word, dest);
    case kind::DWORD: return get_word_element(ctx, e, Load_End::Dword, dest);
    case kind::BIT: return get_word_element(ctx, e, Load_End::Bit, dest);
    case kind::FLOAT: {
      const Operand temp{Kind::WORD, Push_Temp_Variable(ctx, kind::WORD)};
      get_word_element(ctx, e, Load_End::Word, temp);
      Move_Word_To_Float(ctx, temp.name, dest.name);
      return Pop_Temp_Variable(ctx);
    }
    default: return;
  }
}


}  // namespace

void Read_Byte_Array_Element(CompileContext& ctx, const Operand& dest) {
  const std::string saved = ctx.scan.Current_Word;
  std::string array = saved;
  Safe_Asm_Name(ctx, array);
  const Operand index = read_index(ctx, array);
  const auto e = Element_Of(ctx, array, index);
  ctx.scan.Current_Word = saved;
  if (!e) return;
  get_byte_element(ctx, *e);
  if (wants_w(dest)) return;
  switch (dest.kind) {
    case kind::BYTE:
    case kind::BYTE_ARRAY: return Store_W_To_Byte(ctx, dest.name);
    case kind::WORD:
    case kind::WORD_ARRAY: return Store_W_To_Word(ctx, dest.name);
    case kind::DWORD: return Store_W_To_Dword(ctx, dest.name);
    case kind::BIT: return Store_W_To_Bit(ctx, dest.name, dest.bit);
    case kind::FLOAT: return Store_W_To_Float(ctx, dest.name);
    default: return;
  }
}

void Read_Element_At(CompileContext& ctx, const Operand& array, const Operand& index,
                     const Operand& dest) {
  std::string name = array.name;
  Safe_Asm_Name(ctx, name);
  const auto e = Element_Of(ctx, name, index);
  if (!e) return;
  if (e->words()) return get_word_into(ctx, *e, dest);
  get_byte_element(ctx, *e);
  switch (dest.kind) {
    case kind::BYTE: return Store_W_To_Byte(ctx, dest.name);
    case kind::WORD: return Store_W_To_Word(ctx, dest.name);
    default: return;
  }
}

void Get_Byte_Array_Index_Byte(CompileContext& ctx, const std::string& array,
                               const std::string& index) {
  if (const auto e = Element_Of(ctx, array, Operand{Kind::BYTE, index})) get_byte_element(ctx, *e);
}

void Read_Word_Array_Element(CompileContext& ctx, const Operand& dest) {
  const std::string saved = ctx.scan.Current_Word;
  std::string array = saved;
  Safe_Asm_Name(ctx, array);
  Operand index = read_index(ctx, array);
  const bool held = index.kind == kind::INDEX_IN_W;
  if (held) {
    // The element's address needs W: the index waits in a temporary.
    index = {Kind::BYTE, Push_Temp_Variable(ctx, kind::BYTE)};
    Store_W_To_Byte(ctx, index.name);
  }
  if (const auto e = Element_Of(ctx, array, index)) get_word_into(ctx, *e, dest);
  if (held) Pop_Temp_Variable(ctx);
  ctx.scan.Current_Word = saved;
}

}  // namespace kestra

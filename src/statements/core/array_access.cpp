/*
 * Emits the code that reaches an element of a RAM array, by a route that depends on the core, the
 * array's place in RAM and the kind of index. Element_Of checks the array and classes its index,
 * Path_To picks inline addressing or a library routine, and Point_At_Element forms the pointer for
 * the inline paths, doing nothing for the library ones. An index held in W must be used or saved
 * before W is loaded again, and the emitter's tracked RAM bank has to keep matching the hardware.
 */
#include "statements/core/array_access.h"

#include "emit/bank_select.h"
#include "emit/byte_parts.h"
#include "emit/calls_jumps_labels.h"
#include "emit/emitter_reset.h"
#include "emit/instructions.h"
#include "front_end/operand_lookup.h"
#include "emit/typed_moves.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/request_flags.h"
#include "state/symbol_tables.h"
#include "statements/core/array_elements.h"
#include "statements/core/value_function_steps.h"
#include "target/core_target.h"
#include "emit/line_writer.h"

namespace kestra {

namespace {

using Ctx = CompileContext;

// A one-letter name's guard is not shown to the user.
std::string shown(const std::string& name) {
  return name.size() == 2 && name[0] == '_' ? name.substr(1) : name;
}

}  // namespace

// ---- work registers and request flags ---------------------------------------------

void Declare_Put_Array_Vars(Ctx& ctx) { Declare_System_Variables(ctx, {"PP3", "PP3H", "GEN4", "GEN4H", "PP6", "PP6H"}); }
void Declare_Get_Array_Vars(Ctx& ctx) { Declare_System_Variables(ctx, {"GEN3H", "PP3", "PP3H", "PP6", "PP6H"}); }
void Declare_Put_Warray_Vars(Ctx& ctx) {
  Declare_System_Variables(ctx, {"PP0", "PP3", "PP3H", "PP6", "PP6H", "GEN4", "GEN4H"});
}
void Declare_Get_Warray_Vars(Ctx& ctx) {
  Declare_System_Variables(ctx, {"PP0", "PP0H", "PP3", "PP3H", "PP6", "PP6H", "GEN3H"});
}

namespace {

// The parameter hides the free function of the same name, so the call below runs the declaration
// set passed in. Pairing it with the flag keeps a routine from being requested without its
// registers.
void request(Ctx& ctx, void (*Declare_System_Variables)(Ctx&), uint8_t LibraryRequestFlags::*flag) {
  Declare_System_Variables(ctx);
  ctx.requests.*flag = 1;
}

}  // namespace

void Request_Put_Array(Ctx& ctx) {
  request(ctx, Declare_Put_Array_Vars, &LibraryRequestFlags::Need_put_array);
}
void Request_Get_Array(Ctx& ctx) {
  request(ctx, Declare_Get_Array_Vars, &LibraryRequestFlags::Need_get_array);
}
void Request_Put_Warray(Ctx& ctx) {
  request(ctx, Declare_Put_Warray_Vars, &LibraryRequestFlags::Need_put_warray);
}
void Request_Get_Warray(Ctx& ctx) {
  request(ctx, Declare_Get_Warray_Vars, &LibraryRequestFlags::Need_get_warray);
}
void Request_Find_Address(Ctx& ctx) {
  Declare_System_Variables(ctx, {"PP4"});
  ctx.requests.Need_find_address = 1;
}
void Request_Array_Pointer_Vars(Ctx& ctx) {
  Declare_System_Variables(ctx, {"PP4"});
  Declare_Register_List(ctx, Core_Target(ctx).routine_registers.array_pointer);
  ctx.requests.Need_a_bit = 1;
  ctx.requests.Need_c2_fb = 1;
}

std::optional<std::string> Constant_Element_Record(Ctx& ctx, const Operand& array,
                                                   const std::string& index) {
  const array_access::Element e{array, array_access::Index_Form::Const, {Kind::CONSTANT, index}};
  return array_access::Constant_Element(ctx, e);
}

// ---- the bank test ---------------------------------------------------------------------

bool Array_Fits_One_Bank(Ctx& ctx, const std::string& array) {
  if (Core_Target(ctx).pointer_reaches_all_ram) return true;
  const auto o = Lookup_Operand(ctx, true, array);
  if (!o) return false;
  const bool words = o->kind == kind::WORD_ARRAY;
  // For an array operand, bit holds the element count. A WORD array of 8 elements at address 32
  // takes 16 bytes, so end is 47, the last byte itself; an empty array gets end equal to start.
  const uint32_t count = uint32_t(o->bit) * (words ? 2u : 1u);
  const uint32_t start = o->address, end = start + (count ? count - 1 : 0);
  // NON_BANKED elements step over the window to the next bank.
  if (!Array_Is_One_Run(ctx, o->name)) return false;
  return Ram_Range_In_One_Bank(ctx.dev, start, end) ||
         (count > 0 && Ram_Run_In_Bank_Window(ctx.dev, start, end));
}

namespace array_access {

std::optional<Index_Form> Form_Of_Index(const Operand& index) {
  switch (index.kind) {
    case kind::INDEX_IN_W: return Index_Form::Expr;
    case kind::BYTE:
    case kind::DWORD: return Index_Form::Byte;  // a DWORD through its low byte
    case kind::CONSTANT: return Index_Form::Const;
    case kind::BIT: return Index_Form::Bit;
    case kind::WORD: return Index_Form::Word;
    default: return std::nullopt;
  }
}

// A name the lookup does not find gives an empty result without a report here; a non-array or an
// unusable index is reported first.
std::optional<Element> Element_Of(Ctx& ctx, const std::string& array, const Operand& index) {
  const auto a = Lookup_Operand(ctx, true, array);
  if (!a) return std::nullopt;
  if (a->kind != kind::BYTE_ARRAY && a->kind != kind::WORD_ARRAY) {
    Report_Error(ctx, Message::Not_Array_Variable, {shown(array)});
    return std::nullopt;
  }
  const auto form = Form_Of_Index(index);
  if (!form) {
    // Storing or loading nothing would lose the value without a word.
    Report_Error(ctx, Error_Code::Unsupported_Type, index.kind == kind::FLOAT ? "FLOAT" : index.name);
    return std::nullopt;
  }
  return Element{*a, *form, index};
}

// Indices count from zero: with 10 elements, 9 gives a record ending in "#9" and 10 is reported
// with 9 as the limit. An empty array rejects every index, and its message shows 0 because count -
// 1 would wrap.
std::optional<std::string> Constant_Element(Ctx& ctx, const Element& e) {
  const uint32_t i = Decimal_Text_Value(e.index.name);
  const uint32_t count = uint32_t(e.array.bit);
  if (i >= count) {
    Report_Error(ctx, Message::Index_Outside_Array, {e.index.name, shown(e.array.name), std::to_string(count ? count - 1 : 0)});
    return std::nullopt;
  }
  return e.array.name + "#" + std::to_string(i);
}

Path Path_To(Ctx& ctx, const Element& e) {
  const CoreTarget& core = Core_Target(ctx);
  // Tested first because Array_Fits_One_Bank also answers true for this core, which would then be
  // taken for a one-bank path.
  if (core.pointer_reaches_all_ram) return Path::Core_16;
  const bool one_bank = Array_Fits_One_Bank(ctx, e.array.name);
  // IRP reaches the upper half; without it FSR's own bits select the bank.
  if (core.indirect_bank_bit) return one_bank ? Path::One_Bank_14 : Path::Library_14;
  return one_bank ? Path::One_Bank_12 : Path::Library_12;
}

namespace {

// An index already in W, kept in PP0H while W forms the address.
void keep_index(Ctx& ctx) {
  Declare_System_Variable(ctx, "PP0H");
  Emit_Movwf(ctx, "PP0H");
}

// FSR gives eight address bits on the 14-bit core, so an array from 256 up needs STATUS bit 7,
// IRP, as the ninth.
bool above_255(const Element& e) { return e.array.address > 255; }

void point_12(Ctx& ctx, const Element& e, Pointing how) {
  const std::string& a = e.array.name;
  const std::string& i = e.index.name;
  // The store into FSR selects the array's bank: only the tracked state
  // moves, unless the member selects the bank outright.
  auto bank = [&] {
    if (how.select_array) Select_Ram_Bank(ctx, a);
    else Select_Indirect_Bank(ctx, a);
  };
  switch (e.form) {
    case Index_Form::Expr:
      if (e.words()) {
        keep_index(ctx);
        Emit_Movlw(ctx, a);
        Emit_Addwf_W(ctx, "PP0H");
        Emit_Addwf_W(ctx, "PP0H");
        bank();
        Emit_Movwf(ctx, "FSR");
      } else {
        // No add-literal on this core: the sum is formed in FSR itself.
        Emit_Movwf(ctx, "FSR");
        Emit_Movlw(ctx, a);
        Emit_Addwf_F(ctx, "FSR");
        bank();
      }
      return;
    case Index_Form::Bit:
      // BTFSC skips a single instruction, so the index's bank is selected before the test; a bank
      // select after it would be skipped in place of the second MOVLW. A clear bit leaves the
      // first element's address in W.
      Emit_Movlw(ctx, a);
      Select_Ram_Bank(ctx, i);
      Emit_Btfsc_Nobank(ctx, i, e.index.bit);
      Emit_Movlw(ctx, e.words()             ? a + "+ 2"
                      : how.tight_plus_one ? a + "+ 1"
                                           : a + " + 1");
      bank();
      Emit_Movwf(ctx, "FSR");
      return;
    default:  // Byte, and a Word index through its low byte
      Emit_Movlw(ctx, a);
      Emit_Addwf_W(ctx, i);
      if (e.words()) Emit_Addwf_W(ctx, i);
      bank();
      Emit_Movwf(ctx, "FSR");
      return;
  }
}

// Scales the index in W, then adds the array's low address byte. For a BYTE array at 288 and index
// 3, FSR becomes 32 + 3 = 35 and IRP supplies the other 256, giving 291. Release_Element must
// follow the access to clear IRP.
void point_14(Ctx& ctx, const Element& e, Pointing how) {
  const std::string& a = e.array.name;
  const std::string& i = e.index.name;
  switch (e.form) {
    case Index_Form::Expr:
      if (e.words()) {
        keep_index(ctx);
        Emit_Clrc(ctx);
        Emit_Rlf_W(ctx, "PP0H");
      }
      break;
    case Index_Form::Bit:
      if (how.index_bank_first) Select_Ram_Bank(ctx, i);
      Emit_Movlw(ctx, a);
      Select_Ram_Bank(ctx, i);
      Emit_Btfsc_Nobank(ctx, i, e.index.bit);
      Emit_Addlw(ctx, e.words() ? "2" : "1");
      Emit_Movwf(ctx, "FSR");
      if (above_255(e)) Emit_Bsf_Nobank(ctx, "STATUS", 7);
      return;
    default:
      if (e.words()) {
        // RLF shifts the carry into bit 0, so it is cleared first to make W twice the index.
        Emit_Clrc(ctx);
        Emit_Rlf_W(ctx, i);
      } else {
        Emit_Movfw(ctx, i);
      }
      break;
  }
  Emit_Addlw(ctx, a);
  Emit_Movwf(ctx, "FSR");
  if (above_255(e)) Emit_Bsf_Nobank(ctx, "STATUS", 7);
}

// Builds a 16-bit address in FSR0, with the carry of the low sum passing into the high one;
// nothing between the two additions may change it. For a BYTE array at 752 and index 32, 240 + 32
// = 272 leaves 16 in FSR0L, and FSR0H becomes 2 + 1 = 3, which is address 784.
void point_16(Ctx& ctx, const Element& e) {
  const std::string& a = e.array.name;
  const std::string& i = e.index.name;
  const std::string high = a + " >> 8";
  if (!e.words()) {
    switch (e.form) {
      case Index_Form::Word:
        Emit_Movfw(ctx, i);
        Emit_Addlw(ctx, a);
        Emit_Movwf(ctx, "FSR0L");
        Emit_Movlw(ctx, high);
        Emit_Addwfc_W(ctx, i + "H");
        Emit_Movwf(ctx, "FSR0H");
        return;
      case Index_Form::Bit:
        // The ADDLW is skipped when the index bit is 0, and the ADDWFC below would then add a
        // leftover carry.
        Emit_Clrc(ctx);
        Emit_Movlw(ctx, a);
        Select_Ram_Bank(ctx, i);
        Emit_Btfsc_Nobank(ctx, i, e.index.bit);
        Emit_Addlw(ctx, "1");
        break;
      case Index_Form::Byte:
        Emit_Movfw(ctx, i);
        Emit_Addlw(ctx, a);
        break;
      default:  // the index in W
        Emit_Addlw(ctx, a);
        break;
    }
    Emit_Movwf(ctx, "FSR0L");
    Emit_Movlw(ctx, high);
    Emit_Clrf(ctx, "FSR0H");
    Emit_Addwfc_F(ctx, "FSR0H");
    return;
  }
  // WORD arrays: 2 x index into FSR0, then the array's address added.
  switch (e.form) {
    case Index_Form::Word:
      Emit_Clrc(ctx);
      Emit_Rlf_W(ctx, i);
      Emit_Movwf(ctx, "FSR0L");
      Emit_Rlf_W(ctx, i + "H");
      Emit_Movwf(ctx, "FSR0H");
      break;
    case Index_Form::Bit:
      Emit_Clrw(ctx);
      Select_Ram_Bank(ctx, i);
      Emit_Btfsc_Nobank(ctx, i, e.index.bit);
      Emit_Movlw(ctx, "2");
      Emit_Movwf(ctx, "FSR0L");
      Emit_Clrf(ctx, "FSR0H");
      break;
    default:
      if (e.form == Index_Form::Expr) keep_index(ctx);
      Emit_Clrc(ctx);
      Emit_Rlf_W(ctx, e.form == Index_Form::Expr ? std::string("PP0H") : i);
      Emit_Movwf(ctx, "FSR0L");
      // CLRF keeps the carry, which the next RLF shifts in as the ninth bit: index 200 doubles to
      // 400, leaving 144 in FSR0L and 1 in FSR0H.
      Emit_Clrf(ctx, "FSR0H");
      Emit_Rlf_F(ctx, "FSR0H");
      break;
  }
  Emit_Movlw(ctx, a);
  Emit_Addwf_F(ctx, "FSR0L");
  Emit_Movlw(ctx, high);
  Emit_Addwfc_F(ctx, "FSR0H");
}

}  // namespace

void Point_At_Element(Ctx& ctx, const Element& e, Path path, Pointing how) {
  switch (path) {
    case Path::One_Bank_12: return point_12(ctx, e, how);
    case Path::One_Bank_14: return point_14(ctx, e, how);
    case Path::Core_16: return point_16(ctx, e);
    default: return;
  }
}

void Release_Element(Ctx& ctx, const Element& e, Path path) {
  if (path == Path::One_Bank_14 && above_255(e)) Emit_Bcf_Nobank(ctx, "STATUS", 7);
}

// For Expr the index is still in W, so nothing may load W before this call. WORD and DWORD indices
// pass their low byte only.
void Index_Into(Ctx& ctx, const Element& e, const std::string& reg) {
  switch (e.form) {
    case Index_Form::Expr: return Store_W_To_Byte(ctx, reg);
    case Index_Form::Bit: return Move_Bit_To_Byte(ctx, e.index.name, e.index.bit, reg);
    default: return Move_Byte_To_Byte(ctx, e.index.name, reg);
  }
}

void Index_Into_W(Ctx& ctx, const Element& e) {
  switch (e.form) {
    case Index_Form::Expr: return;
    case Index_Form::Bit: return Move_Bit_To_W(ctx, e.index.name, e.index.bit);
    default: return Move_Byte_To_W(ctx, e.index.name);
  }
}

// Sets IRP without forming a pointer. Release_Element clears it on the One_Bank_14 path only, so
// callers on another path cannot count on that.
void Mark_Array_Half_14(Ctx& ctx, const Element& e) {
  if (above_255(e)) Emit_Bsf_Nobank(ctx, "STATUS", 7);
}

void Find_Element_12(Ctx& ctx, const Element& e) {
  Request_Find_Address(ctx);
  if (e.words()) ctx.requests.Need_find_addressw = 1;
  // The index is stored first because an Expr index is still in W, which the next line overwrites
  // with the array's address.
  Index_Into(ctx, e, "PP4");
  Load_Const_To_W(ctx, std::to_string(e.array.address));
  Emit_Call(ctx, e.words() ? "find@addressw" : "find@address");
}

// FSR bits 5 and 6 select the bank on this core, so forming an element pointer also switches
// banks. Clearing them and resetting Current_Ram_Bank makes hardware and tracking agree again.
void Resync_Bank_0_12(Ctx& ctx) {
  if (ctx.dev.Actual_Banks >= 1) Emit_Bcf_Nobank(ctx, "FSR", 5);
  if (ctx.dev.Actual_Banks >= 2) Emit_Bcf_Nobank(ctx, "FSR", 6);
  if (ctx.emit.Current_Ram_Bank != 0) {
    ctx.emit.Current_Ram_Bank = 0;
    Emit_Asm_Line(ctx, "ram_bank = 0");
  }
}

void Step_To_High_Byte_12(Ctx& ctx) {
  // Every bank's general-purpose bytes end at an address ending in 1Fh and
  // the next bank's start at the one ending in 10h.
  Emit_Incf_F(ctx, "FSR");
  // From 1Fh the increment gives 20h, where bit 4 is clear, so setting it moves the pointer to 30h
  // in the next bank. From 14h it gives 15h, which stays as it is.
  Emit_Btfss_Nobank(ctx, "FSR", 4);
  Emit_Bsf_Nobank(ctx, "FSR", 4);
}

// PP4 is the second of the 12-bit core's fixed system bytes: it lies below
// 10h, in RAM that every bank reaches.
void Save_Pointer_12(Ctx& ctx) {
  // The copy has to come before the resync, which clears the pointer's bank bits.
  Emit_Movfw(ctx, "FSR");
  Emit_Movwf(ctx, "PP4");
  Resync_Bank_0_12(ctx);
}

// PP4 holds the pointer and W the value: an exchange by XOR brings the
// pointer back into FSR and leaves the value in W.
void Swap_Into_Pointer_12(Ctx& ctx) {
  // With pointer 30h and value 5, PP4 becomes 35h, W becomes 30h for FSR, and the last XOR returns
  // W to 5 for the store through INDF.
  Emit_Xorwf_F(ctx, "PP4");
  Emit_Xorwf_W(ctx, "PP4");
  Emit_Movwf(ctx, "FSR");
  Emit_Xorwf_W(ctx, "PP4");
  Emit_Movwf(ctx, "INDF");
}

}  // namespace array_access

}  // namespace kestra

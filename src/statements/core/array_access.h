// The step layer of the array element members (writes, reads and LOADBIT):
// the element an index chooses, the path that reaches it, the lines that
// point the indirect register at it, and the library calls that find an
// element of an array spread over several banks. Only statements/core uses
// it; other areas go through statements/core/array_elements.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "state/operand.h"

namespace kestra {

struct CompileContext;

namespace array_access {

// How the index reaches the member: already in W, a BYTE (or a DWORD's low
// byte), a constant, a BIT, a WORD.
enum class Index_Form : uint8_t { Expr, Byte, Const, Bit, Word };

// None for an index no member takes (a FLOAT variable).
std::optional<Index_Form> Form_Of_Index(const Operand& index);

// The code that reaches an element, by core and by whether the array lies
// in one bank.
enum class Path : uint8_t {
  One_Bank_12,  // FSR and INDF; FSR's bits 5 and 6 are the bank
  Library_12,   // find@address / find@addressw
  One_Bank_14,  // FSR and INDF, STATUS bit 7 (IRP) for arrays above 255
  Library_14,   // put@array, get@array and their WORD forms
  Core_16,      // FSR0 and INDF0, always
};

struct Element {
  Operand array;  // kind BYTE_ARRAY or WORD_ARRAY; bit: element count
  Index_Form form = Index_Form::Byte;
  Operand index;  // the index variable (name, bit), a constant's text, WREG
  bool words() const { return array.kind == kind::WORD_ARRAY; }
};

// The element an array name and an index operand choose. Empty (after an
// error the user sees) when the name is no array or the index no index.
std::optional<Element> Element_Of(CompileContext& ctx, const std::string& array,
                                  const Operand& index);

// The element's own record for a constant index, "<array>#<i>"; empty,
// reported, when the index lies outside the array.
std::optional<std::string> Constant_Element(CompileContext& ctx, const Element& e);

Path Path_To(CompileContext& ctx, const Element& e);

// The pointing lines' variants that the member tables name.
struct Pointing {
  // 12-bit core: "select <array>" in place of "track" (constant values).
  bool select_array = false;
  // 12-bit core, BYTE array, BIT index: "<array>+ 1" in place of "<array> + 1".
  bool tight_plus_one = false;
  // 14-bit core, BIT index: the index's bank selected before "Movlw <array>".
  bool index_bank_first = false;
};

// One-bank paths and the 16-bit core: FSR (FSR0) := the address of the
// element's first byte; on the 14-bit core "Bsf STATUS,7" follows for an
// array above 255.
void Point_At_Element(CompileContext& ctx, const Element& e, Path path, Pointing how = {});
// The end of a member on a one-bank 14-bit path: IRP cleared again.
void Release_Element(CompileContext& ctx, const Element& e, Path path);

// Library paths: the index into a register (PP4, GEN4H) or into W.
void Index_Into(CompileContext& ctx, const Element& e, const std::string& reg);
void Index_Into_W(CompileContext& ctx, const Element& e);
// 14-bit library routines take bit 8 of the array's address in IRP.
void Mark_Array_Half_14(CompileContext& ctx, const Element& e);

// 12-bit library path: PP4 := index, W := the array's address, the call of
// find@address (find@addressw for a WORD array). FSR then points at the
// element, and its bits 5 and 6 select the element's bank whatever the
// tracked bank says.
void Find_Element_12(CompileContext& ctx, const Element& e);
// FSR's bank bits back to bank 0, written whatever the tracked bank is.
void Resync_Bank_0_12(CompileContext& ctx);
// FSR from an element's low byte to its high byte, over the gap between
// two banks.
void Step_To_High_Byte_12(CompileContext& ctx);
// FSR into PP4, which needs no bank, and the bank bits back to bank 0.
void Save_Pointer_12(CompileContext& ctx);
// W holds a value: FSR := PP4 again, then INDF := the value.
void Swap_Into_Pointer_12(CompileContext& ctx);
// W := a value read with the tracked bank (`load`), then INDF := W at the
// element FSR points at.
template <class Load>
void Store_Through_Pointer_12(CompileContext& ctx, Load load) {
  Save_Pointer_12(ctx);
  load();
  Swap_Into_Pointer_12(ctx);
}

}  // namespace array_access

}  // namespace kestra

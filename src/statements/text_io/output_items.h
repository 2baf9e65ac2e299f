// The output items that PRINT, RSOUT, HRSOUT, HSEROUT and SEROUT share, and
// the one item loop that the four list statements run with their own
// values. Item generators return true when the item was compiled and false
// after a reported error, which ends the statement.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "state/operand.h"
#include "statements/text_io/item_list.h"

namespace kestra {

struct CompileContext;

// W as an item's operand.
inline const Operand kWreg{Kind::WREG, "WREG"};

// What follows each routine call of an item is a TimeoutTest: nothing, or
// (SEROUT with a time-out) a jump to the time-out label on a clear carry.

// Where a statement's characters go: the BPFH mask of the routines that
// send through ch@snd, and the routine that takes a raw character in W.
struct OutputSink {
  uint8_t mask = 128;
  std::string byte_routine = "Print";
  std::string bit_text() const;  // "7" for the mask 128
};

// ---- number items ---------------------------------------------------------------

enum class NumberBase : uint8_t { Dec, Hex, Bin };

// DEC, SDEC, HEX, SHEX, BIN, SBIN with an optional digit count after the
// word; the scan stands on the word.
bool Number_Modifier(CompileContext& ctx, NumberBase base, bool is_signed, const TimeoutTest& test,
                     const OutputSink& sink);
// The value after "@" or "#", in decimal without a count.
bool Plain_Dec_Modifier(CompileContext& ctx, const TimeoutTest& test, const OutputSink& sink);

// ---- text, string and raw items -------------------------------------------------

// Quoted text through the byte routine; the scan stands on the opening
// quote and is left on the closing one (or at the end of the line). On the
// 14- and 16-bit cores a run of one character is loaded once.
void String_Literal_Item(CompileContext& ctx, const std::string& byte_routine);
// SEROUT's: every character loaded, each call followed by the test.
void Serout_String_Literal_Item(CompileContext& ctx, const TimeoutTest& test,
                                const std::string& byte_routine);
// STR array[\count] in one library call.
bool Str_Modifier(CompileContext& ctx);
// The first `count` elements of a BYTE array in one call of sb@strout or
// mb@strout (SEROUT: somb@st).
enum class StrRoutines : uint8_t { Statements, Serout };
void Str_Send_Call(CompileContext& ctx, const std::string& array, uint32_t count,
                   StrRoutines routines);
// SEROUT's STR name[\count]: the same calls through somb@st for an array
// spread over banks, then the test.
bool Serout_Str_Item(CompileContext& ctx, const TimeoutTest& test);
bool Cstr_Modifier(CompileContext& ctx, const TimeoutTest& test);
bool Rep_Modifier(CompileContext& ctx, const TimeoutTest& test);
// Any other value: one byte through the byte routine.
bool Value_Output_Item(CompileContext& ctx, const TimeoutTest& test, const OutputSink& sink);

// AT or CURSOR with two constants: W = the display address and a call of
// `routine`. Compiled (or reported) gives Done; two operands that are not
// both constants give NotConstant with the scan back where it was.
enum class CursorResult : uint8_t { Done, NotConstant };
CursorResult Emit_Cursor_Position(CompileContext& ctx, const std::string& routine);
// Line into GEN (an expression as a BYTE), column into W, for "Cursor" and
// "Lcd@Cur". False after an error.
bool Load_Cursor_Line(CompileContext& ctx);
bool Load_Cursor_Column(CompileContext& ctx);

// ---- the item loop ----------------------------------------------------------------

struct OutputStatement {
  const char* word = "PRINT";  // the statement, for its messages
  OutputSink sink;
  std::string cursor_routine = "LCD@crs";
  bool lcd_refusals = true;   // INVERSE, FONT, XOR and OR are refused
  bool pp3_for_dec = false;   // PP3 declared before DEC, "@" and "#"
  bool pp3_for_idec = false;  // and before IDEC and ISDEC
  bool bracketed = false;     // the items stand in "[" and "]"
  bool graphic = false;       // graphic PRINT: its own CLS, AT, effects and FONT
};

// Graphic PRINT's own items (CLS, AT, INVERSE, XOR, OR, FONT), the scan on
// the item's first character c, with the words read there: the item's
// result, or empty when the word is none of them.
std::optional<bool> Graphic_Lcd_Item(CompileContext& ctx, char c, const std::string& word,
                                     const std::string& alpha);

// Runs the items after the statement word (or the "[") to the end of the
// statement (or the "]").
void Output_Item_Loop(CompileContext& ctx, const OutputStatement& s);

// SEROUT's variant: no AT item, the mask loaded by the statement, the test
// after every call.
void Serout_Item_Loop(CompileContext& ctx, const OutputSink& sink, const TimeoutTest& test);

}  // namespace kestra

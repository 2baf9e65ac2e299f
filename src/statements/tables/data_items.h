// Items of the constant tables (DATA, CDATA, LDATA, EDATA): the forced
// size before an item, its value, its bytes, quoted strings and the table
// lines. Private to statements/tables.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestra {

struct CompileContext;

enum class ForcedSize : uint8_t { None, Byte, Word, Dword, Float };

// A table statement's texts that name the statement.
struct TableWords {
  const char* statement;  // "DATA", "CDATA", "LDATA", "EDATA"
};

// One buffer of a 16-bit table statement holds at most this many bytes.
inline constexpr size_t kMaxTableBytes = 32768;
// The EEPROM list of EDATA holds at most this many bytes.
inline constexpr size_t kMaxEepromBytes = 260;

// Texts of the warnings of the table statements.
namespace table_text {
inline constexpr const char* kStringNotSized =
    "Cannot force a character string into set data lengths. Directive will be ignored";
inline constexpr const char* kCdataFloat =
    "CDATA tables not suitable for floating point because of the 14-bit limit. Use LDATA instead";
}  // namespace table_text

// The forced size word before an item, read. BIT is reported and gives
// empty; a size word where the statement refuses sizes is reported
// ("Forcing a BYTE is not supported with DATA. Use LDATA instead") and
// gives empty too.
std::optional<ForcedSize> Read_Forced_Size(CompileContext& ctx, bool sizes_allowed,
                                           const char* statement);

// The value of one non-string item.
struct ItemValue {
  bool is_float = false;  // a floating constant: its four bytes below
  uint32_t value = 0;     // integer value, a float's truncated value
  uint8_t sign = 0;       // 255 when the operand text began with '-' or '~'
  uint8_t float_bytes[4] = {0, 0, 0, 0};  // exponent, H, HH, HHH
  double as_double = 0;   // for FLOAT: the value the four bytes encode
};

// Reads an expression or a single operand (a floating constant, a number,
// a label as 0, a name as its RAM address). An expression is evaluated as
// an integer (float_expressions false) or as a float truncated (true).
// Empty after an error.
std::optional<ItemValue> Read_Item_Value(CompileContext& ctx, bool float_expressions);

// 1, 2 or 4 bytes by magnitude, low byte first; a float its four bytes.
std::vector<uint8_t> Natural_Bytes(const ItemValue& v);
// The bytes of LDATA and EDATA: by the forced size, the sign byte filling.
std::vector<uint8_t> Sized_Bytes(const ItemValue& v, ForcedSize size);
// The four float bytes of a value.
std::vector<uint8_t> Float_Bytes(double value);

// At an opening quote: steps over it and gathers the characters as written
// up to the closing quote (carriage return, line feed and NUL left out).
// A line that ends first is error 32 with the statement's word: false.
bool Gather_String(CompileContext& ctx, std::vector<uint8_t>& out, const char* statement,
                   bool keep_controls = false);
// Writes the string after the opening quote (already stepped over) as
// "\tDT " (dt) or "\tDE " lines of 70 characters.
void Emit_String_Data(CompileContext& ctx, bool dt);

// "\tDB " lines of at most 20 values.
void Emit_Db_Lines(CompileContext& ctx, const std::vector<uint8_t>& bytes);
// Adds bytes to a 16-bit statement's buffer; false (reported) past its size.
bool Append_Table_Bytes(CompileContext& ctx, std::vector<uint8_t>& buffer,
                        const std::vector<uint8_t>& bytes);
// After an item: true when another item follows.
bool Next_Table_Item(CompileContext& ctx);
// The odd-count warning of a 16-bit table statement.
void Warn_Odd_Table(CompileContext& ctx, const std::vector<uint8_t>& bytes,
                    const char* statement);

}  // namespace kestra

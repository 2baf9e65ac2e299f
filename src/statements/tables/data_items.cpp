/*
 * Turns the items of a table statement into bytes and writes them as assembler lines. For each
 * item a caller takes the optional size word first, then either a quoted string or a value, and
 * turns the value into bytes by its magnitude or by the forced size. The caller then asks whether
 * another item follows. The functions share the scan position in the context, so this order
 * matters: each one starts where the one before it stopped. Errors are reported where they are
 * found, and the empty or false result only tells the caller to stop.
 */
#include "statements/tables/data_items.h"

#include <cmath>
#include <string>

#include "front_end/number_literals.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "expression/expression.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "state/source_state.h"
#include "emit/line_writer.h"

namespace kestra {

namespace {

// A number folded with its sign at the width its magnitude needs: -5 is the
// byte 251, -300 the word 65236.
uint32_t fold_sign(char sign, uint32_t magnitude) {
  // Any sign other than '-' is taken as a complement, so ~5 gives 250. The width comes from the
  // unsigned magnitude: -200 folds to the byte 56, and only the sign byte kept by the caller lets
  // a WORD form restore it as 56, 255.
  const uint32_t v = sign == '-' ? 0u - magnitude : ~magnitude;
  if (magnitude < 256) return v & 0xFFu;
  if (magnitude < 65536) return v & 0xFFFFu;
  return v;
}

std::vector<uint8_t> low_bytes(uint32_t v, int n) {
  std::vector<uint8_t> out;
  for (int i = 0; i < n; ++i) out.push_back(uint8_t(v >> (8 * i)));
  return out;
}

ItemValue float_item(double value) {
  ItemValue v;
  v.is_float = true;
  v.as_double = value;
  // Truncation is toward zero, so 2.9 gives 2. The integer serves the BYTE, WORD and DWORD sizes,
  // the four encoded bytes the unsized form.
  v.value = Float_To_Int32_Bits(std::trunc(value));
  const auto b = Float_Bytes(value);
  for (int i = 0; i < 4; ++i) v.float_bytes[i] = b[size_t(i)];
  return v;
}

}  // namespace

std::vector<uint8_t> Float_Bytes(double value) {
  const Pic_Float_Format f = Encode_Pic_Float(value);
  return {f.E, f.H, f.HH, f.HHH};
}

std::optional<ForcedSize> Read_Forced_Size(CompileContext& ctx, bool sizes_allowed,
                                           const char* statement) {
  // The word is only peeked here, so one that is no size word stays in place for Read_Item_Value.
  Peek_Nonblank_Char(ctx);
  Peek_Word(ctx);
  const std::string word = ctx.scan.Current_Word;
  if (word == "BIT") {
    Report_Error(ctx, Message::Cannot_Force_Bit_Length);
    return std::nullopt;
  }
  static const struct {
    const char* word;
    ForcedSize size;
  } kSizes[] = {{"BYTE", ForcedSize::Byte},
                {"WORD", ForcedSize::Word},
                {"DWORD", ForcedSize::Dword},
                {"FLOAT", ForcedSize::Float}};
  for (const auto& s : kSizes) {
    if (word != s.word) continue;
    Read_Operand_Word(ctx);
    if (!sizes_allowed) {
      Report_Error(ctx, Message::Forcing_Not_Supported_Use_Ldata, {s.word, statement});
      return std::nullopt;
    }
    return s.size;
  }
  // None means that no size was given and nothing was consumed. It differs from the empty result,
  // which means an error was already reported.
  return ForcedSize::None;
}

std::optional<ItemValue> Read_Item_Value(CompileContext& ctx, bool float_expressions) {
  auto& scan = ctx.scan;
  // The evaluators return plain numbers, so a failure inside them shows only as a change in this
  // count.
  const uint32_t errors = ctx.diag.Errors_Raised;
  const char first = Peek_Nonblank_Char(ctx);
  if (Count_Expression_Operands(ctx) > 1) {
    ItemValue v;
    if (float_expressions) {
      const float f = Evaluate_Float_Constant_Expression(ctx);
      // An expression that comes to 3.5 keeps 3 as its integer and 3.5 for FLOAT, so unsized it
      // gives the single byte 3.
      v = float_item(f);
      v.is_float = false;  // its bytes by the integer rules, FLOAT by the float
    } else {
      v.value = Evaluate_Constant_Expression(ctx);
    }
    // Only the expression path moves the scan back one character. The test keeps the position from
    // going below the start of the line.
    if (scan.Line_Pos > 0) --scan.Line_Pos;
    if (ctx.diag.Errors_Raised != errors) return std::nullopt;
    return v;
  }
  char sign = 0;
  if (first == '-' || first == '~') {
    sign = first;
    Step_Over(ctx);
  }
  Read_Operand_Word(ctx);
  const std::string text = scan.Current_Word;
  if (text.empty()) {
    Report_Error_Code(ctx, Error_Code::Value_Missing);
    return std::nullopt;
  }
  const auto o = Lookup_Operand(ctx, true, text);
  if (!o || ctx.diag.Errors_Raised != errors) return std::nullopt;
  ItemValue v;
  v.sign = sign ? 255 : 0;
  switch (o->kind) {
    case Kind::FLOAT_CONSTANT: {
      const double d = Float_Constant_Value(ctx, o->name);
      v = float_item(sign == '-' ? -d : d);
      v.sign = sign ? 255 : 0;
      return v;
    }
    case Kind::CONSTANT:
    case Kind::NEGATED_CONSTANT:
    case Kind::COMPLEMENTED_CONSTANT:
    {
      // A negative named constant wraps to 32 bits: -40 becomes 4294967256, which takes four bytes
      // unsized, and its low two bytes for WORD are still -40.
      const uint32_t n = uint32_t(std::stoll(o->name));
      v.value = sign ? fold_sign(sign, n) : n;
      // FLOAT takes the value with the sign its text carries: a number as
      // written, a named constant as it holds it (SYMBOL M = -40 is -40).
      const double d = double(std::stoll(o->name));
      // Subtracting from 0.0 keeps a zero positive, where negating it would give a negative zero.
      // The complement follows two's complement, so ~5 is -6.
      v.as_double = sign == '-' ? 0.0 - d : sign == '~' ? -d - 1 : d;
      return v;
    }
    case Kind::LABEL: v.value = 0; break;
    default: v.value = Variable_Address(ctx, o->name); break;
  }
  v.as_double = double(v.value);
  return v;
}

// There is no three-byte form: 255 takes one byte, 256 becomes 0, 1 and 65536 becomes 0, 0, 1, 0.
std::vector<uint8_t> Natural_Bytes(const ItemValue& v) {
  if (v.is_float) return {v.float_bytes[0], v.float_bytes[1], v.float_bytes[2], v.float_bytes[3]};
  if (v.value < 256) return low_bytes(v.value, 1);
  if (v.value < 65536) return low_bytes(v.value, 2);
  return low_bytes(v.value, 4);
}

std::vector<uint8_t> Sized_Bytes(const ItemValue& v, ForcedSize size) {
  // FLOAT is settled before the is_float test because as_double is filled for integers too, so 5
  // and 5.0 encode alike.
  if (size == ForcedSize::Float) return Float_Bytes(v.as_double);
  if (v.is_float) {
    switch (size) {
      case ForcedSize::Byte: return low_bytes(v.value, 1);
      case ForcedSize::Word: return low_bytes(v.value, 2);
      case ForcedSize::Dword: return low_bytes(v.value, 4);
      default: return Natural_Bytes(v);
    }
  }
  const uint8_t e = v.sign;
  switch (size) {
    case ForcedSize::Byte: return low_bytes(v.value, 1);
    case ForcedSize::Word:
      // The sign byte extends a folded value: -5 is held as 251 and becomes 251, 255, while 200
      // becomes 200, 0.
      if (v.value < 256) return {uint8_t(v.value), e};
      return low_bytes(v.value, 2);
    case ForcedSize::Dword:
      if (v.value < 256) return {uint8_t(v.value), e, e, e};
      // For -300 the folded word 65236 gives 212, 254 and the fill 255, 255.
      if (v.value < 65536) return {uint8_t(v.value), uint8_t(v.value >> 8), e, e};
      return low_bytes(v.value, 4);
    default: return Natural_Bytes(v);
  }
}

bool Gather_String(CompileContext& ctx, std::vector<uint8_t>& out, const char* statement,
                   bool keep_controls) {
  auto& scan = ctx.scan;
  Step_Over(ctx);  // the opening quote
  while (true) {
    if (At_Line_End(ctx)) {
      Report_Error(ctx, Error_Code::End_Quote_Missing, statement);
      return false;
    }
    const char c = Raw_Char_At(ctx, scan.Line_Pos);
    Step_Over(ctx);
    // There is no escape for a quote inside the string; the next one closes it.
    if (c == '"') return true;
    if (!keep_controls && (c == '\r' || c == '\n' || c == '\0')) continue;
    out.push_back(uint8_t(c));
  }
}

void Emit_String_Data(CompileContext& ctx, bool dt) {
  auto& scan = ctx.scan;
  const std::string head = dt ? "\tDT \"" : "\tDE \"";
  std::string line;
  int column = 0;
  while (true) {
    if (At_Line_End(ctx)) {
      Report_Error(ctx, Error_Code::End_Quote_Missing, dt ? "DATA" : "CDATA");
      return;
    }
    const char c = Raw_Char_At(ctx, scan.Line_Pos);
    Step_Over(ctx);
    if (c == '"') break;
    // An apostrophe is written as two characters but counts as one column, so a line holds 70
    // source characters whatever its written length. A string of 145 characters gives lines of 70,
    // 70 and 5.
    line += c == '\'' ? std::string("\\'") : std::string(1, c);
    if (++column == 70) {
      Emit_Asm_Line(ctx, head + line + "\"");
      line.clear();
      column = 0;
    }
  }
  if (!line.empty()) Emit_Asm_Line(ctx, head + line + "\"");
}

void Emit_Db_Lines(CompileContext& ctx, const std::vector<uint8_t>& bytes) {
  // Twenty is even, so only the last line can hold an odd count: 45 bytes give 20, 20 and 5. An
  // empty list writes nothing.
  for (size_t i = 0; i < bytes.size(); i += 20) {
    std::string line = "\tDB ";
    for (size_t j = i; j < bytes.size() && j < i + 20; ++j) {
      if (j > i) line += ",";
      line += std::to_string(bytes[j]);
    }
    Emit_Asm_Line(ctx, line);
  }
}

bool Append_Table_Bytes(CompileContext& ctx, std::vector<uint8_t>& buffer,
                        const std::vector<uint8_t>& bytes) {
  // The test comes before the insert, so a refused item leaves the buffer unchanged. Exactly 32768
  // bytes still fit.
  if (buffer.size() + bytes.size() > kMaxTableBytes) {
    Report_Error(ctx, Message::Table_Holds_More_32768_Bytes);
    return false;
  }
  buffer.insert(buffer.end(), bytes.begin(), bytes.end());
  return true;
}

bool Next_Table_Item(CompileContext& ctx) {
  // The end of the statement is sampled before Next_Statement_Item, which may move the scan.
  const bool ended = At_Statement_End(ctx);
  if (!Next_Statement_Item(ctx)) return false;
  return !ended && !At_Line_End(ctx);
}

void Warn_Odd_Table(CompileContext& ctx, const std::vector<uint8_t>& bytes,
                    const char* statement) {
  // The count is that of one statement, not of the whole table, and the bytes are still written
  // after the warning.
  if (bytes.size() % 2 == 0) return;
  Report_Warning(ctx, Warning_Kind::Text,
                 std::string(statement) +
                     " table is not an even number of bytes. Corrupt data may occur on the last byte");
}

}  // namespace kestra

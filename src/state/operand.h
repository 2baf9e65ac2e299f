// The operand vocabulary every area shares: the kinds of an operand (the
// type codes of the variable table), the two-letter tags of operation keys,
// the keys themselves, and the operand descriptor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestra {

// Operand kinds: the type codes of the variable table and of an operand
// looked up. The numbers are the codes the tables and listings use.
namespace kind {
enum Kind : uint8_t {
  BYTE = 0,
  WORD = 1,
  LABEL = 3,
  DWORD = 4,
  BIT = 8,
  INDEX_IN_W = 9,  // array index already compiled into W
  CONSTANT = 11,
  WREG = 12,
  FLOAT_CONSTANT = 13,
  NEGATED_CONSTANT = 14,
  COMPLEMENTED_CONSTANT = 15,
  BYTE_ARRAY = 20,
  WORD_ARRAY = 21,
  FLOAT = 22,
  NONE = 254,  // a name that names nothing: no tag, no width, no move
  TEMPORARY = 255,
};
}  // namespace kind
using Kind = kind::Kind;

// Bytes a value of the kind occupies: 1 for BYTE, BIT, W and BYTE array
// elements, 2 for WORD and WORD array elements, 4 for DWORD and FLOAT, 0 for
// constants, labels and temporaries.
int Kind_Width(Kind k);

// Kind tags. SN and NN (negated and complemented constants) live only until
// the dispatcher folds them into NM.
enum class Tag : uint8_t { BT, NM, BI, WD, DW, FL, WR, SN, NN };
std::string_view Tag_Text(Tag tag);

// The tag text of a kind:: code; empty for kinds that have no tag (labels,
// index in W, floating constants), which no key accepts.
std::string Type_Tag(Kind kind);

// A parsed key. Operand tags are BT, NM, BI, WD, DW or FL; the result tag is
// WR, BT, BI, WD, DW or FL.
struct Operation_Key {
  Tag left = Tag::BT, right = Tag::BT, result = Tag::WR;
  bool operator==(const Operation_Key&) const = default;
};
inline constexpr size_t kOperationKeyCount = 216;
// Row of the key in the dispatch table: left, right, result in the orders
// BT NM BI WD DW FL and WR BT BI WD DW FL.
size_t Key_Index(const Operation_Key& key);
Operation_Key Key_At(size_t index);
std::string Key_Text(const Operation_Key& key);
// Empty for any text that is not one of the 216 keys.
std::optional<Operation_Key> Parse_Operation_Key(std::string_view text);
// The key of three tags; empty when a tag is missing or has no place there.
std::optional<Operation_Key> Make_Operation_Key(std::optional<Tag> left, std::optional<Tag> right,
                                                std::optional<Tag> result);

// The tag of a kind; empty for kinds that have no tag (labels, index in W,
// floating constants), which no key accepts.
std::optional<Tag> Tag_Of(Kind k);

// One operand: what the generated code names and how to read it.
struct Operand {
  Kind kind = Kind::BYTE;
  // The storage name of a variable's own (least significant) byte, the
  // decimal text of a constant, the text of a floating constant, a label.
  std::string name;
  int bit = 0;         // BIT: bit number; array: element count
  uint32_t value = 0;  // a constant's value modulo 2^32
  // Address of the variable-table record it was found in: a RAM address, a
  // named constant's value, an alias's target; 0 when not from the table.
  uint32_t address = 0;
  // A DWORD whose 32 bits hold a sum or product of unsigned operands (an
  // expression's temporary, as the operation that wrote it made it): a
  // FLOAT takes it as unsigned.
  bool unsigned_dword = false;

  int width() const { return Kind_Width(kind); }
  // Byte i of a variable (0 its own byte): name, nameH, nameHH, nameHHH.
  std::string byte(int i) const;
  bool is_constant() const {
    return kind == Kind::CONSTANT || kind == Kind::NEGATED_CONSTANT ||
           kind == Kind::COMPLEMENTED_CONSTANT;
  }
};

// Byte part i of a multi-byte name: name + "H" repeated i times.
std::string Byte_Part(const std::string& name, int i);

}  // namespace kestra

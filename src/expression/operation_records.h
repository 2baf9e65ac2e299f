// One binary operation as the parser hands it to the operator dispatcher:
// the operand descriptors, their two-letter kind tags, the six-letter key and
// the operator code. The parser fills the records; Dispatch_Operation builds
// the key and calls Operator_Dispatcher, which reads nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestra {

struct CompileContext;

// Operator codes (Binary_Operator). 12, 13 and 14 are not used.
namespace op {
inline constexpr uint32_t ADD = 0;          // +
inline constexpr uint32_t SUBTRACT = 1;     // -
inline constexpr uint32_t DIVIDE = 2;       // /
inline constexpr uint32_t MODULUS = 3;      // //
inline constexpr uint32_t MULTIPLY = 4;     // *
inline constexpr uint32_t MUL_HIGH = 5;     // **  the 32-bit product >> 16
inline constexpr uint32_t MUL_MIDDLE = 6;   // */  the 32-bit product >> 8
inline constexpr uint32_t AND = 7;          // &
inline constexpr uint32_t OR = 8;           // |
inline constexpr uint32_t XOR = 9;          // ^
inline constexpr uint32_t SHIFT_LEFT = 10;  // <<
inline constexpr uint32_t SHIFT_RIGHT = 11; // >>
inline constexpr uint32_t MAX = 15;
inline constexpr uint32_t MIN = 16;
inline constexpr uint32_t REV = 17;
inline constexpr uint32_t DIG = 18;
}  // namespace op

// One operand: what the generated code names (a storage name, the decimal
// text of a constant, a floating text, a temporary), its kind:: code and the
// bit number of a BIT.
struct Operand_Descriptor {
  std::string Name;
  int32_t Kind = 0;
  int32_t Bit = 0;
};

// The result descriptor's kind and bit are those of the expression's target
// (ExpressionState::Expr_Target_Type, Result_Operand_Bit); only its name
// changes from operation to operation.
struct Operation_Records {
  Operand_Descriptor Left, Right;
  std::string Result_Operand_Name;
  // The operand the factor parsed last; after an operation, the result.
  Operand_Descriptor Current;
  std::string Left_Kind, Right_Kind, Result_Kind;  // two-letter tags
  std::string Operation_Key;                       // Left_Kind + Right_Kind + Result_Kind
  uint32_t Binary_Operator = 0;
};

// Kind tags. SN and NN (negated and complemented constants) live only until
// the dispatcher folds them into NM.
enum class Tag : uint8_t { BT, NM, BI, WD, DW, FL, WR, SN, NN };
std::string_view Tag_Text(Tag tag);

// The tag text of a kind:: code; empty for kinds that have no tag (labels,
// index in W, floating constants), which no key accepts.
std::string Type_Tag(int32_t kind);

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

// Builds Operation_Key from the three tags and calls Operator_Dispatcher.
void Dispatch_Operation(CompileContext& ctx);

}  // namespace kestra

// The unary generators: "~" (Not, bitwise complement) and "-" (Negate, two's
// complement) of one operand into one destination, one family chosen by the
// source and destination tags. Sources are BT, WD, DW, BI variables and NM
// constants (decimal text) into WR, BT, WD, DW or BI destinations; besides
// those, W alone in place (Not_WR, Negate_WR) and FLOAT negation into BT, BI
// or FL. A WR destination leaves the result in W. The same variable as
// source and destination works in place.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "state/operand.h"

namespace kestra {

struct CompileContext;

enum class UnaryOp : uint8_t { Not, Negate };

struct UnaryKey {
  UnaryOp op = UnaryOp::Not;
  Tag source = Tag::BT, result = Tag::WR;
  bool operator==(const UnaryKey&) const = default;
};
// The key of a source and destination; empty for a pair the family lacks.
std::optional<UnaryKey> Unary_Key_Of(UnaryOp op, const Operand& src, const Operand& dest);
// The member's name: "Negate_BT_To_BT", "Not_NM_To_BI", "Not_WR".
std::string Unary_Member_Name(const UnaryKey& key);

// The member of the key of src and dest.
void Unary_Operation(CompileContext& ctx, UnaryOp op, const Operand& src, const Operand& dest);

}  // namespace kestra

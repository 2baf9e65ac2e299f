#include "expression/unary_operators.h"

namespace kestra {

namespace {

bool is_integer_source(Tag t) {
  return t == Tag::BT || t == Tag::WD || t == Tag::DW || t == Tag::BI || t == Tag::NM;
}
bool is_integer_result(Tag t) {
  return t == Tag::WR || t == Tag::BT || t == Tag::WD || t == Tag::DW || t == Tag::BI;
}

}  // namespace

std::optional<UnaryKey> Unary_Key_Of(UnaryOp op, const Operand& src, const Operand& dest) {
  const auto s = Tag_Of(src.kind), d = Tag_Of(dest.kind);
  if (!s || !d) return std::nullopt;
  const UnaryKey key{op, *s, *d};
  if (is_integer_source(*s) && is_integer_result(*d)) return key;
  if (*s == Tag::WR && *d == Tag::WR) return key;
  if (op == UnaryOp::Negate && *s == Tag::FL &&
      (*d == Tag::BT || *d == Tag::BI || *d == Tag::FL))
    return key;
  return std::nullopt;
}

std::string Unary_Member_Name(const UnaryKey& key) {
  std::string name = key.op == UnaryOp::Not ? "Not_" : "Negate_";
  name += Tag_Text(key.source);
  if (key.source == Tag::WR) return name;
  return name + "_To_" + std::string(Tag_Text(key.result));
}

}  // namespace kestra

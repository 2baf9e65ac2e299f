/*
 * Maps operand kinds to byte widths and two-letter tags, and converts operation keys between tags,
 * six-letter text and table row. The two tag arrays fix both which tags a key accepts in each
 * place and the row numbering. Text is split into tags and passes through the same check as a key
 * built from kinds, so both routes accept the same keys. Nothing here keeps mutable state.
 */
#include "state/operand.h"

#include <array>

namespace kestra {

int Kind_Width(Kind k) {
  switch (k) {
    case kind::BYTE:
    case kind::BIT:
    case kind::WREG:
    case kind::BYTE_ARRAY: return 1;
    case kind::WORD:
    case kind::WORD_ARRAY: return 2;
    case kind::DWORD:
    case kind::FLOAT: return 4;
    default: return 0;
  }
}

std::string Byte_Part(const std::string& name, int i) {
  std::string out = name;
  // A zero or negative i adds nothing and gives the plain name.
  for (int n = 0; n < i; ++n) out += 'H';
  return out;
}

std::string Operand::byte(int i) const { return Byte_Part(name, i); }

namespace {

// Position in these arrays is the digit used in the row number, so reordering them renumbers the
// dispatch rows. NM can only be an operand and WR only a result.
constexpr std::array<Tag, 6> kOperandTags = {Tag::BT, Tag::NM, Tag::BI, Tag::WD, Tag::DW, Tag::FL};
constexpr std::array<Tag, 6> kResultTags = {Tag::WR, Tag::BT, Tag::BI, Tag::WD, Tag::DW, Tag::FL};

template <size_t N>
std::optional<size_t> position_of(const std::array<Tag, N>& tags, Tag tag) {
  for (size_t i = 0; i < N; ++i)
    if (tags[i] == tag) return i;
  return std::nullopt;
}

std::optional<Tag> tag_of_text(std::string_view text) {
  // SN and NN are recognised here but have no place in a key, so Make_Operation_Key turns them
  // down afterwards.
  for (Tag t : {Tag::BT, Tag::NM, Tag::BI, Tag::WD, Tag::DW, Tag::FL, Tag::WR, Tag::SN, Tag::NN})
    if (Tag_Text(t) == text) return t;
  return std::nullopt;
}

}  // namespace

std::string_view Tag_Text(Tag tag) {
  switch (tag) {
    case Tag::BT: return "BT";
    case Tag::NM: return "NM";
    case Tag::BI: return "BI";
    case Tag::WD: return "WD";
    case Tag::DW: return "DW";
    case Tag::FL: return "FL";
    case Tag::WR: return "WR";
    case Tag::SN: return "SN";
    case Tag::NN: return "NN";
  }
  return "";
}

std::optional<Tag> Tag_Of(Kind k) {
  switch (k) {
    case kind::BYTE:
    case kind::BYTE_ARRAY: return Tag::BT;
    case kind::WORD:
    case kind::WORD_ARRAY: return Tag::WD;
    case kind::DWORD: return Tag::DW;
    case kind::BIT: return Tag::BI;
    case kind::CONSTANT: return Tag::NM;
    case kind::WREG: return Tag::WR;
    case kind::NEGATED_CONSTANT: return Tag::SN;
    case kind::COMPLEMENTED_CONSTANT: return Tag::NN;
    case kind::FLOAT: return Tag::FL;
    default: return std::nullopt;
  }
}

std::string Type_Tag(Kind k) {
  const auto tag = Tag_Of(k);
  return tag ? std::string(Tag_Text(*tag)) : std::string();
}

size_t Key_Index(const Operation_Key& key) {
  // A three-digit base-6 number: WD, NM, BT gives 3*36 + 1*6 + 1 = 115. The key's tags must all
  // have a place, since the lookups are dereferenced unchecked.
  return *position_of(kOperandTags, key.left) * 36 + *position_of(kOperandTags, key.right) * 6 +
         *position_of(kResultTags, key.result);
}

Operation_Key Key_At(size_t index) {
  // Undoes Key_Index digit by digit: 115 gives 3, 19 % 6 = 1 and 1, so WD, NM, BT.
  return {kOperandTags[index / 36 % 6], kOperandTags[index / 6 % 6], kResultTags[index % 6]};
}

std::string Key_Text(const Operation_Key& key) {
  return std::string(Tag_Text(key.left)) + std::string(Tag_Text(key.right)) +
         std::string(Tag_Text(key.result));
}

std::optional<Operation_Key> Make_Operation_Key(std::optional<Tag> l, std::optional<Tag> r,
                                                std::optional<Tag> d) {
  // Presence is tested first because the lookups dereference the tags.
  if (!l || !r || !d || !position_of(kOperandTags, *l) || !position_of(kOperandTags, *r) ||
      !position_of(kResultTags, *d))
    return std::nullopt;
  return Operation_Key{*l, *r, *d};
}

std::optional<Operation_Key> Parse_Operation_Key(std::string_view text) {
  // The exact length also keeps the substr offsets below within the text.
  if (text.size() != 6) return std::nullopt;
  return Make_Operation_Key(tag_of_text(text.substr(0, 2)), tag_of_text(text.substr(2, 2)),
                            tag_of_text(text.substr(4, 2)));
}

}  // namespace kestra

/*
 * Finds a mnemonic's row by a linear scan that ignores letter case.
 */
#include "emit/instruction_table.h"

#include <cctype>

namespace kestra {

std::optional<Op> Find_Instruction(std::string_view mnemonic) {
  for (size_t i = 0; i < std::size(kInstructions); ++i) {
    const std::string_view m = kInstructions[i].mnemonic;
    if (m.size() != mnemonic.size()) continue;
    bool same = true;
    for (size_t c = 0; c < m.size() && same; ++c)
      same = std::tolower(static_cast<unsigned char>(m[c])) ==
             std::tolower(static_cast<unsigned char>(mnemonic[c]));
    // Op and kInstructions expand from the same list, so a row's index is its enum value.
    if (same) return Op(i);
  }
  return std::nullopt;
}

}  // namespace kestra

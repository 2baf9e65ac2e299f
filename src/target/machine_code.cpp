#include "target/machine_code.h"

namespace kestra {

namespace {

int64_t signed_field(uint32_t value, int bits) {
  const uint32_t sign = 1u << (bits - 1);
  return (value & sign) ? int64_t(value) - int64_t(sign << 1) : int64_t(value);
}

// An opcode: the bits of `mask` in a word equal `value`; its target field
// `bits` wide below.
struct PagedJump {
  uint16_t mask, value;
  int bits;
};

constexpr PagedJump kJumps12[] = {{0xE00, 0xA00, 9}, {0xF00, 0x900, 8}};        // Goto, Call
constexpr PagedJump kJumps14[] = {{0x3800, 0x2800, 11}, {0x3800, 0x2000, 11}};  // Goto, Call

template <size_t N>
std::optional<uint32_t> paged_landing(const PagedJump (&jumps)[N], uint16_t first, uint32_t page) {
  for (const PagedJump& j : jumps)
    if ((first & j.mask) == j.value) return page | (first & ((1u << j.bits) - 1));
  return std::nullopt;
}

std::optional<uint32_t> landing_16(uint32_t address, uint16_t first, uint16_t second) {
  // GOTO and CALL: the word address in two parts; Bra and Rcall, and the
  // conditional branches: a word offset from the next instruction.
  if ((first & 0xFF00) == 0xEF00 || (first & 0xFE00) == 0xEC00) {
    if ((second & 0xF000) != 0xF000) return std::nullopt;
    return ((uint32_t(second & 0xFFF) << 8) | (first & 0xFF)) * 2;
  }
  int64_t offset = 0;
  if ((first & 0xF000) == 0xD000) offset = signed_field(first & 0x7FF, 11);
  else if ((first & 0xF800) == 0xE000) offset = signed_field(first & 0xFF, 8);
  else return std::nullopt;
  const int64_t to = int64_t(address) + 2 + 2 * offset;
  if (to < 0) return std::nullopt;
  return uint32_t(to);
}

}  // namespace

std::optional<uint32_t> Jump_Landing(const CoreTarget& core, uint32_t address, uint16_t first, uint16_t second,
                                     uint32_t page) {
  switch (core.machine_code) {
    case MachineCode::Words12: return paged_landing(kJumps12, first, page);
    case MachineCode::Words14: return paged_landing(kJumps14, first, page);
    case MachineCode::Words16: return landing_16(address, first, second);
  }
  return std::nullopt;
}

uint32_t Goto_Page_Words(const CoreTarget& core) {
  switch (core.machine_code) {
    case MachineCode::Words12: return 1u << kJumps12[0].bits;
    case MachineCode::Words14: return 1u << kJumps14[0].bits;
    case MachineCode::Words16: return 0;
  }
  return 0;
}

uint32_t Instruction_Words_Of(const CoreTarget& core, uint16_t first) {
  if (core.machine_code != MachineCode::Words16) return 1;
  const bool two = (first & 0xF000) == 0xC000 ||  // MOVFF
                   (first & 0xFE00) == 0xEC00 ||  // CALL
                   (first & 0xFF00) == 0xEF00 ||  // GOTO
                   (first & 0xFFC0) == 0xEE00 ||  // LFSR
                   (first & 0xFF00) == 0xEB00;    // MOVSF, MOVSS
  return two ? 2 : 1;
}

}  // namespace kestra

// The machine words the assembler wrote, read back: where a jump or call
// lands, and how many words an instruction takes. Addresses are the
// core's program addresses (words; bytes on the 16-bit core).
#pragma once

#include <cstdint>
#include <optional>

#include "target/core_target.h"

namespace kestra {

// Where the jump, call or branch whose words are `first` and `second` at
// `address` lands; `page` is the first address of the code page its page
// bits hold (the 12- and 14-bit cores' Goto and Call carry only the
// address within it). nullopt: the words are no jump.
std::optional<uint32_t> Jump_Landing(const CoreTarget& core, uint32_t address, uint16_t first, uint16_t second,
                                     uint32_t page);
// The words a Goto's own address bits reach (a code page); 0 where it
// reaches all of program memory.
uint32_t Goto_Page_Words(const CoreTarget& core);
// Program words of the instruction whose first word is `first`: two for
// the 16-bit core's long forms (GOTO, CALL, MOVFF, LFSR ...).
uint32_t Instruction_Words_Of(const CoreTarget& core, uint16_t first);

}  // namespace kestra

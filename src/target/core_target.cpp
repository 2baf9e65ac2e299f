#include "target/core_target.h"

#include <initializer_list>

#include "state/context.h"
#include "state/device.h"

namespace kestra {

namespace {

constexpr uint32_t parts(std::initializer_list<LibraryPart> list) {
  uint32_t bits = 0;
  for (LibraryPart p : list) bits |= uint32_t(p);
  return bits;
}

// number, instructions, banks, pages, bank limit, software return stack,
// byte addressed, scratch, results in W, 32-bit reversal, direction shadows,
// latches, W a register, table reach, indirect register, IRP bit,
// pointer reaches all RAM, DWORD and FLOAT, interrupts, priorities,
// configuration word bits, named configuration settings, library word
// limit, its place, the core to move to, timing routines' pin as a
// descriptor, their pin registers, graphic LCD routines, the second pin's
// register; statements and value functions: library parts left out,
// routine registers, cl@r from a bank's start
constexpr CoreTarget kCore12Target{12,    kCore12, BankSelect::FsrBits, PageSelect::SetPage,
                                   4,     true,    false,               "PP4",
                                   false, false, true, false, false,
                                   TableReach::StatusPage, "INDF", false,
                                   false, false, false, false, 12,
                                   false, 256, "the first 256 bytes of memory", "14-bit",
                                   false, "GENH", false, "PP2",
                                   parts({LibraryPart::ChrConversion, LibraryPart::ValParser,
                                          LibraryPart::LongTableRead, LibraryPart::SquareRoot32,
                                          LibraryPart::TwoToneSound, LibraryPart::NumberInput,
                                          LibraryPart::StrItems, LibraryPart::LcdCommands}),
                                   {"PP0 PP0H", "PP0 PP0H", "PP0 PP0H", "", "PP0", "PP3 PP3H", "PP2H"},
                                   true};
constexpr CoreTarget kCore14Target{14,   kCore14, BankSelect::StatusBits, PageSelect::Pclath,
                                   4,    false,   false,                  "GPR",
                                   true, true,    false,                  false, false,
                                   TableReach::Pclath, "INDF", true,
                                   false, true, true, false, 14,
                                   false, 2048, "PAGE 0", "16-bit",
                                   false, "GEN", true, "GEN2",
                                   parts({LibraryPart::SquareRoot32}),
                                   {"PP0", "PP0", "KVL@RND KVL@RNDH", "PP6H", "PP7", "GEN GENH",
                                    "GEN2 GEN2H"},
                                   false};
constexpr CoreTarget kCore16Target{18,   kCore16, BankSelect::Movlb, PageSelect::Long,
                                   16,   false,   true,              "GPR",
                                   true, true,    false,             true,  true,
                                   TableReach::TableRead, "INDF0", false,
                                   true, true, true, true, 0,
                                   true, 0, "", "",
                                   true, "GEN GENL GENH", true, "GEN2",
                                   0,
                                   {"", "PP0", "KVL@RND KVL@RNDH", "PP6H", "PP7", "GEN GENH",
                                    "GEN2 GEN2H"},
                                   false};

}  // namespace

const CoreTarget& Core_Target_Of(int core) {
  switch (core) {
    case 12: return kCore12Target;
    case 18: return kCore16Target;
    default: return kCore14Target;
  }
}

const CoreTarget& Core_Target(const DeviceState& dev) { return Core_Target_Of(dev.Device_Core); }
const CoreTarget& Core_Target(const CompileContext& ctx) { return Core_Target(ctx.dev); }

}  // namespace kestra

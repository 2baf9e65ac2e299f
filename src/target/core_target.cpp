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

// The shortest delays are dlus@w's per crystal. A bit spends 13 cycles
// around the delay on every core at most crystals; srin@d's loops 34 on
// the 14-bit core, 29 on the 16-bit one (the 12-bit core has no SEROUT),
// where dlus@w's odd delays at 25 and 40 MHz do not make it more or less.
constexpr SerialCrystal kSerial12[] = {
    {4, 25, 13, 0}, {8, 12, 13, 0},  {10, 8, 12.5, 0},
    {12, 7, 13, 0}, {16, 5, 13, 0}, {20, 4, 14, 0},
};

constexpr SerialCrystal kSerial14[] = {
    {4, 24, 13, 34}, {8, 12, 13, 34}, {10, 8, 12.5, 34}, {12, 7, 13, 34},
    {16, 5, 13, 34}, {20, 3, 13, 34}, {24, 3, 13, 34},
};

constexpr SerialCrystal kSerial16[] = {
    {3, 24, 13.4, 29}, {4, 24, 13, 29},  {8, 12, 13, 29},    {10, 8, 12.5, 29},
    {12, 7, 13, 29},   {16, 5, 13, 29},  {20, 3, 13, 29},    {24, 3, 13, 29},
    {25, 2, 14.6, 31.5}, {32, 2, 13, 29}, {33, 2, 12.6, 29}, {40, 2, 12, 28},
};

constexpr std::string_view kRegisters12[] = {
    "S@ST", "S@ST1", "S@ST2", "S@ST3", "S@STP", "GEN",  "GENH", "PP0", "PP0H",
    "PP1",  "PP1H",  "PP2",   "PP2H",  "PP3",   "PP3H", "GPR",  "BPF", "BPFH"};

constexpr std::string_view kRegisters14[] = {
    "GEN", "GENH", "GEN2", "GEN2H", "GEN3",  "GEN3H",  "GEN4", "GEN4H", "PP0",  "PP0H",
    "PP1", "PP1H", "PP2",  "PP2H",  "PP3",   "PP3H",   "PP4",  "PP4H",  "PP5",  "PP5H",
    "PP6", "PP6H", "PP7",  "PP7H",  "PP7HH", "PP7HHH", "GPR",  "BPF",   "BPFH", "RPFH"};

constexpr std::string_view kRegisters16[] = {
    "GENL", "GEN",  "GENH", "GEN2L", "GEN2", "GEN2H", "GEN3", "GEN3H", "GEN4", "GEN4H",
    "PP0",  "PP0H", "PP1",  "PP1H",  "PP2",  "PP2H",  "PP3",  "PP3H",  "PP4",  "PP4H",
    "PP5",  "PP5H", "PP6",  "PP6H",  "PP7",  "PP7H",  "GPR",  "BPF",   "BPFH"};


// number, instructions, banks, pages, bank limit, software return stack,
// a Call's reach into a page, byte addressed, scratch, results in W, 32-bit reversal, direction shadows,
// latches, W a register, table reach, indirect register, IRP bit,
// pointer reaches all RAM, DWORD and FLOAT, interrupts, priorities,
// configuration word bits, named configuration settings, library word
// limit, its place, the core to move to, timing routines' pin as a
// descriptor, their pin registers, graphic LCD routines, the second pin's
// register; statements and value functions: library parts left out,
// routine registers, cl@r from a bank's start;
// bank size, data space end, access bank, system variables in order,
// multi-byte variables in one bank, working registers, context save,
// m@py's counter, I2C port, serial delay, fast crystals, pull-ups bit,
// ALL_DIGITAL registers, OPTIMISE_BIT_TEST, ICD, PLL, OSCCAL value in
// SET_OSCCAL, statement routines, flash erase, default device, where a HEX
// file's code ends, RSIN's re-arm cycles, how the pin routines reach TRIS,
// whether a wake-up resets, how the machine words of a jump name its target
constexpr CoreTarget kCore12Target{12,    kCore12, BankSelect::FsrBits, PageSelect::SetPage,
                                   4,     true,    256, false,          "PP4",
                                   false, false, true, false, false,
                                   TableReach::StatusPage, "INDF", false,
                                   false, false, false, false, 12,
                                   false, 256, "the first 256 bytes of memory", "14-bit",
                                   false, "GENH", false, "PP2",
                                   parts({LibraryPart::ChrConversion, LibraryPart::ValParser,
                                          LibraryPart::LongTableRead, LibraryPart::SquareRoot32,
                                          LibraryPart::TwoToneSound, LibraryPart::NumberInput,
                                          LibraryPart::StrItems, LibraryPart::LcdCommands,
                                          LibraryPart::AdcRead}),
                                   {"PP0 PP0H", "PP0 PP0H", "PP0 PP0H", "", "PP0", "PP3 PP3H", "PP2H"},
                                   true,
                                   32, 0x7F, false, true, true, kRegisters12, ContextSave::Ram,
                                   "PP4", "PORTB", kSerial12, false,
                                   {"OPTION_REG", 6}, false, false, false, false, true,
                                   false, false, "12C508", 0, 19, PinDirection::TrisInstruction, true,
                                   MachineCode::Words12};
constexpr CoreTarget kCore14Target{14,   kCore14, BankSelect::StatusBits, PageSelect::Pclath,
                                   4,    false,   0, false,               "GPR",
                                   true, true,    false,                  false, false,
                                   TableReach::Pclath, "INDF", true,
                                   false, true, true, false, 14,
                                   false, 2048, "PAGE 0", "16-bit",
                                   false, "GEN", true, "GEN2",
                                   parts({LibraryPart::SquareRoot32}),
                                   {"PP0", "PP0", "KVL@RND KVL@RNDH", "PP6H", "PP7", "GEN GENH",
                                    "GEN2 GEN2H"},
                                   false,
                                   128, 0x1FF, false, false, true, kRegisters14, ContextSave::RamInAnyBank,
                                   "PP6H", "PORTA", kSerial14, false,
                                   {"OPTION_REG", 7}, true, true, true, false, false,
                                   true, false, "16F84", 0x4000, 25, PinDirection::FsrStep, false,
                                   MachineCode::Words14};
constexpr CoreTarget kCore16Target{18,   kCore16, BankSelect::Movlb, PageSelect::Long,
                                   16,   false,   0, true,              "GPR",
                                   true, true,    false,             true,  true,
                                   TableReach::TableRead, "INDF0", false,
                                   true, true, true, true, 0,
                                   true, 0, "", "",
                                   true, "GEN GENL GENH", true, "GEN2",
                                   0,
                                   {"", "PP0", "KVL@RND KVL@RNDH", "PP6H", "PP7", "GEN GENH",
                                    "GEN2 GEN2H"},
                                   false,
                                   256, 0xFFF, true, false, false, kRegisters16, ContextSave::ShadowRegisters,
                                   "PP6H", "PORTA", kSerial16, true,
                                   {"INTCON2", 7}, true, true, true, true, false,
                                   true, true, "18F442", 0x200000, 19, PinDirection::PointerStep, false,
                                   MachineCode::Words16};

}  // namespace

const CoreTarget& Core_Target_Of(int core) {
  switch (core) {
    case 12: return kCore12Target;
    case 18: return kCore16Target;
    default: return kCore14Target;
  }
}

bool Is_Known_Core(int core) { return Core_Target_Of(core).number == core; }

int32_t CoreTarget::bank_of(uint32_t address) const {
  switch (bank_select) {
    case BankSelect::FsrBits: return int32_t((address >> 5) & 3);
    case BankSelect::Movlb: return int32_t(address >> 8);
    case BankSelect::StatusBits: break;
  }
  return int32_t((address >> 7) & 3);
}

const char* CoreTarget::bank_bits_register() const {
  switch (bank_select) {
    case BankSelect::FsrBits: return "FSR";
    case BankSelect::StatusBits: return "STATUS";
    case BankSelect::Movlb: break;
  }
  return "";
}

const CoreTarget& Core_Target(const DeviceState& dev) { return Core_Target_Of(dev.Device_Core); }
const CoreTarget& Core_Target(const CompileContext& ctx) { return Core_Target(ctx.dev); }

}  // namespace kestra

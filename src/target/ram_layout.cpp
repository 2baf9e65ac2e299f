/*
 * Answers questions about data addresses from the description's range tables and the core's bank
 * geometry, keeping no state of its own. One function classifies a single address as RAM, register
 * or nothing and resolves windows to the byte they show; another bounds the data space. The bank
 * tests combine the two by comparing addresses at the same offset in different banks, which is how
 * they tell whether the selected bank matters.
 */
#include "target/ram_layout.h"

#include <algorithm>

#include "state/device.h"
#include "target/core_target.h"

namespace kestra {

bool Bank_In_Use(const DeviceDescription& d, int k) {
  // The index is checked before it is used on the bank arrays below.
  if (k < 0 || k >= 16 || k >= d.Ram_Banks) return false;
  if (k >= Core_Target_Of(d.Device_Core).bank_limit) return false;
  if (d.Bank_End[k] < d.Bank_Start[k]) return false;
  // A 0/0 pair passes the range test above, so its zero start is what rules it out; bank 0 may
  // start at 0.
  return k == 0 || d.Bank_Start[k] != 0;
}

uint32_t Highest_Data_Address(const DeviceDescription& d) {
  const CoreTarget& core = Core_Target_Of(d.Device_Core);
  const uint32_t bank_size = core.bank_size;
  // The core's whole data space; the register list also holds CONFIG fuse
  // values, which lie above it.
  const uint32_t space = core.data_space_end;
  uint32_t highest = 0;
  for (int k = 0; k < 16; ++k)
    if (Bank_In_Use(d, k)) highest = std::max(highest, uint32_t(d.Bank_End[k]));
  if (core.access_bank) highest = std::max(highest, uint32_t(d.Access_Ram_End));
  for (const auto& r : d.Hardware_Registers)
    if (r.address >= 0 && uint32_t(r.address) <= space)
      highest = std::max(highest, uint32_t(r.address));
  // Registers and windows in a bank without RAM of its own (bank 3 of the
  // 16F628A).
  for (const auto* ranges : {&d.Register_Ranges, &d.Mirror_Ranges})
    for (const auto& r : *ranges)
      if (r.to <= space) highest = std::max(highest, r.to);
  // Rounds up to the last address of the bank, capped at the data space: with banks of 128, $14F
  // becomes $17F. Loops that step by whole banks rely on this to visit the last one at any offset.
  return std::min(highest / bank_size * bank_size + bank_size - 1, space);
}

DataByte Data_Byte_At(const DeviceDescription& d, uint32_t a) {
  // Without RAM ranges the other tables are not consulted, so a register's address also comes back
  // as RAM.
  if (d.Ram_Ranges.empty()) {
    if (a <= Highest_Data_Address(d)) return {DataBehind::Ram, a};
    return {};
  }
  // The order decides where tables overlap: RAM first, then windows, register ranges and last the
  // named registers.
  for (const auto& r : d.Ram_Ranges)
    if (r.from <= a && a <= r.to) return {DataBehind::Ram, a};
  // A window from $F0 that shows $70 turns $F5 into byte $75, so two addresses of one RAM byte
  // compare equal by `byte`.
  for (const auto& r : d.Mirror_Ranges)
    if (r.from <= a && a <= r.to) return {DataBehind::Ram, r.of + (a - r.from)};
  for (const auto& r : d.Register_Ranges)
    if (r.from <= a && a <= r.to) return {DataBehind::Register, a};
  const uint32_t space = Core_Target_Of(d.Device_Core).data_space_end;
  for (const auto& r : d.Hardware_Registers)
    if (r.address >= 0 && uint32_t(r.address) <= space && uint32_t(r.address) == a)
      return {DataBehind::Register, a};
  return {};
}

namespace {

bool names_register(const DeviceDescription& d, uint32_t a) {
  return std::ranges::any_of(d.Hardware_Registers,
                             [&](const HardwareRegister& r) { return r.address >= 0 && uint32_t(r.address) == a; });
}

}  // namespace

bool Every_Bank_Reaches(const DeviceDescription& d, uint32_t a) {
  const CoreTarget& core = Core_Target_Of(d.Device_Core);
  if (core.access_bank) {
    const uint32_t end = uint32_t(d.Access_Ram_End);
    // With an access RAM end of $5F, this takes $00 to $5F and everything from $F60 up.
    return a <= end || a > 0xF00 + end;
  }
  const DataByte here = Data_Byte_At(d, a);
  if (here.what == DataBehind::Nothing) return false;
  int named = 0;
  // Starts at the same offset in the first bank: with banks of 128, $83 checks $03, $83, $103 and
  // so on. One bank that differs is enough to fail.
  for (uint32_t b = a % core.bank_size; b <= Highest_Data_Address(d); b += core.bank_size) {
    const DataByte there = Data_Byte_At(d, b);
    if (there.what != here.what || (here.what == DataBehind::Ram && there.byte != here.byte))
      return false;
    // Registers carry no shared byte to compare, so named addresses are counted instead. One name,
    // or none, passes as a single register seen from all banks; a second named address means some
    // bank holds a register of its own there.
    if (here.what == DataBehind::Register && names_register(d, b)) ++named;
  }
  return named <= 1;
}

bool Reaches_Same_Byte(const DeviceDescription& d, uint32_t a, uint32_t target) {
  if (a == target) return true;
  const CoreTarget& core = Core_Target_Of(d.Device_Core);
  // The bound on `a` is needed because an address past the data memory can share the offset yet
  // reach nothing. On an access-bank core only the equal address above counts.
  return !core.access_bank && a % core.bank_size == target % core.bank_size &&
         a <= Highest_Data_Address(d) && Every_Bank_Reaches(d, target);
}

bool Bank_Shows(const DeviceDescription& d, uint32_t a, int32_t bank) {
  const CoreTarget& core = Core_Target_Of(d.Device_Core);
  if (core.bank_of(a) == bank || Every_Bank_Reaches(d, a)) return true;
  const DataByte here = Data_Byte_At(d, a);
  // `of` is where the mirrored span begins and the window's length gives its end: $106 to $107 of
  // $06 covers $06 and $07. The bank is taken from the window's first address.
  for (const auto& r : d.Register_Mirror_Ranges)
    if (core.bank_of(r.from) == bank && r.of <= a && a <= r.of + (r.to - r.from)) return true;
  // A window onto the same RAM byte.
  for (const auto& r : d.Mirror_Ranges)
    if (here.what == DataBehind::Ram && core.bank_of(r.from) == bank && r.of <= here.byte &&
        here.byte <= r.of + (r.to - r.from))
      return true;
  return false;
}

uint32_t System_Ram_Start(const DeviceDescription& d) {
  return uint32_t(Core_Target_Of(d.Device_Core).access_bank ? d.Access_Ram_Start : d.Bank_Start[0]);
}

}  // namespace kestra

/*
 * Pairs the part's ports with their direction registers by name, then judges by address whether
 * the pin routines get from one to the other. The pairs are rebuilt from the description on each
 * call, and the step functions weigh all of them to settle on one step for the whole part. The
 * reach tests then apply that step to a single port, so their answer for one port can depend on
 * where the others lie.
 */
#include "target/pin_direction.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "state/device.h"
#include "target/core_target.h"
#include "target/ram_layout.h"

namespace kestra {

namespace {

// The direction register a port's name gives: TRISIO for GPIO, TRISx for
// PORTx.
std::string direction_name(const std::string& port) {
  if (port == "GPIO") return "TRISIO";
  // Exactly one character may follow PORT: PORTB gives TRISB, while a longer name gives no
  // direction register.
  if (port.size() == 5 && port.rfind("PORT", 0) == 0) return std::string("TRIS") + port[4];
  return "";
}

// Each port of the description with its direction register's address.
std::vector<std::pair<uint32_t, uint32_t>> ports_and_directions(const DeviceDescription& d) {
  std::map<std::string, uint32_t> at;
  // A name listed twice keeps its first address, since emplace does not overwrite.
  for (const auto& r : d.Hardware_Registers) at.emplace(r.name, uint32_t(r.address));
  std::vector<std::pair<uint32_t, uint32_t>> out;
  for (const auto& [name, address] : at) {
    const std::string tris = direction_name(name);
    if (tris.empty()) continue;
    if (const auto it = at.find(tris); it != at.end()) out.emplace_back(address, it->second);
  }
  return out;
}

// Whether the register at `address` is a port (PORTx, GPIO) of the part.
bool is_port(const DeviceDescription& d, uint32_t address) {
  // Looks at the register list itself and not at the pairs, so a port whose direction register is
  // missing still counts as a port.
  return std::ranges::any_of(d.Hardware_Registers, [&](const auto& r) {
    return uint32_t(r.address) == address && !direction_name(r.name).empty();
  });
}

bool reached_14(uint32_t offset, uint32_t port, uint32_t tris) {
  if (port > 0xFF || tris != port + offset) return false;
  // Setting bit 7 adds 128 only while that bit is clear: $06 becomes $86, but $86 would stay as it
  // is.
  return offset != 128 || (port & 128) == 0;
}

// Bit 4 of the low byte set (`set_bit_4`), one increment of the low byte,
// one of the whole pointer.
uint32_t step_18(uint32_t port, bool set_bit_4) {
  // The first increment wraps within the low byte and only the second carries. $F81 with bit 4 set
  // goes to $F91, $F92, then $F93; without it, to $F83.
  const uint32_t low = (((set_bit_4 ? port | 0x10 : port) & 0xFF) + 1) & 0xFF;
  return ((port & ~0xFFu) | low) + 1;
}

bool sets_bit_4(const DirectionStep18& step, uint32_t port) {
  // A negative guard bit means bit 4 is set for every port; testing it first also avoids a shift
  // by a negative count.
  return step.guard_bit < 0 || ((port >> 8 >> step.guard_bit & 1) != 0) == step.guard_value;
}

}  // namespace

std::optional<uint32_t> Direction_Register(const DeviceDescription& d, uint32_t port) {
  for (const auto& [p, tris] : ports_and_directions(d))
    if (p == port) return tris;
  return std::nullopt;
}

std::optional<uint32_t> Direction_Offset(const DeviceDescription& d) {
  std::optional<uint32_t> offset;
  for (const auto& [port, tris] : ports_and_directions(d)) {
    // The order test comes first so that the unsigned difference cannot wrap. $F81 and $F93 pass,
    // as $81 + 18 stays within the low byte.
    if (tris <= port || (port & 0xFF) + (tris - port) > 0xFF) return std::nullopt;
    if (offset && *offset != tris - port) return std::nullopt;
    offset = tris - port;
  }
  return offset;
}

DirectionStep14 Direction_Step_14(const DeviceDescription& d) {
  std::map<uint32_t, int> votes;
  for (const auto& [port, tris] : ports_and_directions(d))
    for (const uint32_t offset : {128u, 1u})
      if (reached_14(offset, port, tris)) ++votes[offset];
  DirectionStep14 step;
  // A tie, or no votes at all, keeps the default of 128.
  if (votes[1] > votes[128]) step.offset = 1;
  return step;
}

DirectionStep18 Direction_Step_18(const DeviceDescription& d) {
  // The ports only the step with bit 4 reaches, and those only the step
  // without it reaches.
  std::vector<uint32_t> with, without;
  for (const auto& [port, tris] : ports_and_directions(d)) {
    // Both results agree when the port already has bit 4 set; such a port needs no guard and joins
    // neither list.
    const bool a = step_18(port, true) == tris, b = step_18(port, false) == tris;
    if (a && !b) with.push_back(port >> 8);
    if (b && !a) without.push_back(port >> 8);
  }
  DirectionStep18 step;
  if (with.empty() || without.empty()) return step;
  for (int bit = 0; bit < 8; ++bit)
    for (const bool value : {true, false}) {
      // With high bytes $0F in `with` and $0E in `without`, bit 0 and the value true separate
      // them. The lowest bit that separates the lists wins; if none does, the step stays
      // unguarded.
      auto has = [&](uint32_t high) { return ((high >> bit & 1) != 0) == value; };
      if (std::all_of(with.begin(), with.end(), has) && std::none_of(without.begin(), without.end(), has))
        return {bit, value};
    }
  return step;
}

bool Pin_Direction_Reached(const DeviceDescription& d, uint32_t address) {
  const PinDirection how = Core_Target_Of(d.Device_Core).pin_direction;
  if (how == PinDirection::TrisInstruction) return true;
  const auto tris = Direction_Register(d, address);
  // No direction register has two meanings here: a port that lacks one is not reached, an address
  // that is no port has nothing to reach.
  if (!tris) return !is_port(d, address);
  if (how == PinDirection::PointerStep)
    return step_18(address, sets_bit_4(Direction_Step_18(d), address)) == *tris;
  return reached_14(Direction_Step_14(d).offset, address, *tris);
}

bool Named_Pin_Direction_Reached(const DeviceDescription& d, uint32_t port) {
  const CoreTarget& core = Core_Target_Of(d.Device_Core);
  if (core.pin_direction == PinDirection::TrisInstruction) return true;
  const auto tris = Direction_Register(d, port);
  if (!tris) return !is_port(d, port);
  if (core.pin_direction == PinDirection::PointerStep)
    return Every_Bank_Reaches(d, port) && Every_Bank_Reaches(d, *tris);
  // Only the port is tested, because its direction register is written with that register's own
  // bank selected.
  return core.bank_of(port) == 0 || Every_Bank_Reaches(d, port);
}

}  // namespace kestra

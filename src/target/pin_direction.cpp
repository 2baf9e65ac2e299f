#include "target/pin_direction.h"

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "state/device.h"

namespace kestra {

namespace {

// The direction register a port's name gives: TRISIO for GPIO, TRISx for
// PORTx.
std::string direction_name(const std::string& port) {
  if (port == "GPIO") return "TRISIO";
  if (port.size() == 5 && port.rfind("PORT", 0) == 0) return std::string("TRIS") + port[4];
  return "";
}

// Each port of the description with its direction register's address.
std::vector<std::pair<uint32_t, uint32_t>> ports_and_directions(const DeviceDescription& d) {
  std::map<std::string, uint32_t> at;
  for (const auto& r : d.Hardware_Registers) at.emplace(r.name, uint32_t(r.address));
  std::vector<std::pair<uint32_t, uint32_t>> out;
  for (const auto& [name, address] : at) {
    const std::string tris = direction_name(name);
    if (tris.empty()) continue;
    if (const auto it = at.find(tris); it != at.end()) out.emplace_back(address, it->second);
  }
  return out;
}

bool reached_14(uint32_t offset, uint32_t port, uint32_t tris) {
  if (port > 0xFF || tris != port + offset) return false;
  return offset != 128 || (port & 128) == 0;
}

// Bit 4 of the low byte set, one increment of the low byte, one of the
// whole pointer.
uint32_t step_18(uint32_t port) {
  const uint32_t low = (((port | 0x10) & 0xFF) + 1) & 0xFF;
  return ((port & ~0xFFu) | low) + 1;
}

std::optional<uint32_t> direction_of(const DeviceDescription& d, uint32_t port) {
  for (const auto& [p, tris] : ports_and_directions(d))
    if (p == port) return tris;
  return std::nullopt;
}

}  // namespace

DirectionStep14 Direction_Step_14(const DeviceDescription& d) {
  std::map<uint32_t, int> votes;
  for (const auto& [port, tris] : ports_and_directions(d))
    for (const uint32_t offset : {128u, 1u})
      if (reached_14(offset, port, tris)) ++votes[offset];
  DirectionStep14 step;
  if (votes[1] > votes[128]) step.offset = 1;
  return step;
}

bool Pin_Direction_Reached(const DeviceDescription& d, uint32_t address) {
  if (d.Device_Core == 12) return true;
  const auto tris = direction_of(d, address);
  if (!tris) return true;
  if (d.Device_Core == 18) return step_18(address) == *tris;
  return reached_14(Direction_Step_14(d).offset, address, *tris);
}

}  // namespace kestra

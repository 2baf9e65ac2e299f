// The chips that the run-time tests of statements run on, with AT clauses
// that spread a program's variables over banks 1 to 3 where the part has
// them (the 16F84 has one bank of RAM).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace sim_chips {

struct Chip {
  std::string device;
  std::string bank1, bank2, bank3;  // " AT $A0" and so on, or empty
};

inline void PrintTo(const Chip& chip, std::ostream* os) { *os << chip.device; }

inline const std::vector<Chip>& Chips() {
  static const std::vector<Chip> chips = {
      {"16F877A", " AT $A0", " AT $120", " AT $1A0"},
      {"16F84", "", "", ""},
  };
  return chips;
}

// The test name of a chip parameter.
struct ChipName {
  template <class Info>
  std::string operator()(const Info& info) const {
    return info.param.device;
  }
};

}  // namespace sim_chips

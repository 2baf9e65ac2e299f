// Labels of the number readers behind DEC, HEX and BIN input, shared by the
// cores' writers: one reader per base and width (16 or 32 bits).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "library/routine_text.h"
#include "state/operand.h"

namespace kestra {

enum class Number_Base : uint8_t { Bin, Hex, Dec };

struct Number_Reader {
  Number_Base base;
  int bytes;  // 2 or 4
  std::string suffix() const { return bytes == 4 ? "32" : ""; }
  std::string entry() const {
    static const char* const names[] = {"in@bin", "in@hex", "in@dec"};
    return names[int(base)] + suffix();
  }
  std::string skip_loop() const {
    static const char* const names[] = {"in@binb", "in@hexb", "in@decb"};
    return names[int(base)] + suffix();
  }
  std::string digit_loop() const {
    static const char* const names[] = {"in@bnl", "in@hxl1", "in@dcl1"};
    return names[int(base)] + suffix();
  }
  std::string finish() const { return "in@bnf" + suffix(); }
};

// The value's bytes, low first; the upper two by name.
inline std::vector<std::string> Reader_Value_Bytes(const RoutineText& w, const std::string& base,
                                                   int bytes) {
  std::vector<std::string> out;
  for (int i = 0; i < bytes; ++i) {
    const std::string name = Byte_Part(base, i);
    out.push_back(i < 2 ? w.reg(name) : name);
  }
  return out;
}

}  // namespace kestra

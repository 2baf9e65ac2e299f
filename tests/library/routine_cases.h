// Programs of routine cases for the library sim tests: each case loads
// registers (and W), calls a routine and compares W and registers with the
// values given; the program stops at the first wrong byte with CASENO set,
// or sets DONE to 90 after the last case. Runs on the 14- and 16-bit cores.
#pragma once

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace library_test {

// A value in a register and its "H", "HH" ... bytes, low byte first.
struct Reg {
  std::string name;
  int bytes;
  uint64_t value;
};

struct RoutineCase {
  std::string label;             // the routine called
  std::vector<Reg> in;
  std::optional<uint8_t> w_in;
  std::vector<Reg> out;          // after the call
  std::optional<uint8_t> w_out = {};  // W on return
  std::string before = {};            // another call first ("m@py" for DIV32)
  std::vector<Reg> then = {};         // loaded after it
};

inline std::string byte_name(const std::string& name, int i) { return name + std::string(i, 'H'); }

// CASENO and DONE lie in the RAM every bank reaches.
inline std::string program(const std::vector<RoutineCase>& cases) {
  std::ostringstream s;
  s << "CASENO equ 0x70\r\nALLDONE equ 0x71\r\n\tclrf ALLDONE\r\n";
  for (size_t n = 0; n < cases.size(); ++n) {
    const RoutineCase& c = cases[n];
    s << "\tmovlw " << n << "\r\n\tmovwf CASENO\r\n";
    for (const Reg& r : c.in)
      for (int i = 0; i < r.bytes; ++i)
        s << "\tmovlw " << ((r.value >> (8 * i)) & 255) << "\r\n\tmovwf " << byte_name(r.name, i)
          << "\r\n";
    if (!c.before.empty()) s << "\tcall " << c.before << "\r\n";
    for (const Reg& r : c.then) s << "\tmovlw " << r.value << "\r\n\tmovwf " << r.name << "\r\n";
    if (c.w_in) s << "\tmovlw " << int(*c.w_in) << "\r\n";
    s << "\tcall " << c.label << "\r\n";
    if (c.w_out) s << "\txorlw " << int(*c.w_out) << "\r\n\tbtfss STATUS,2\r\n\tgoto fail\r\n";
    for (const Reg& r : c.out)
      for (int i = 0; i < r.bytes; ++i)
        s << "\tmovlw " << ((r.value >> (8 * i)) & 255) << "\r\n\txorwf " << byte_name(r.name, i)
          << ",w\r\n\tbtfss STATUS,2\r\n\tgoto fail\r\n";
  }
  s << "\tmovlw 90\r\n\tmovwf ALLDONE\r\n\tgoto test_done\r\nfail\r\n\tgoto fail\r\n";
  return s.str();
}

}  // namespace library_test

// The library's way from a port to its TRIS register, held against
// gputils' header on parts whose TRIS registers do not all lie 128 (14-bit)
// or 18 (16-bit) above their ports, and where gpsim has no model: o@bi's
// lines, followed on the pointer from each port the routines reach, end at
// that port's TRIS register; the ports they miss are the ones a program is
// refused (their TRIS registers lie past $FF without IRP, or below them).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "sim/sim.h"
#include "statements/compiled_program.h"
#include "support/process.h"
#include "state/device.h"
#include "target/pin_direction.h"

namespace {
namespace KESTRA_UNITY_ID {

using compiled_program::Lines;

// o@bi's lines up to the access of the TRIS register.
Lines o_bi(const Lines& library) {
  Lines out;
  bool in = false;
  for (const std::string& l : library) {
    if (l.rfind("o@bi ", 0) == 0) in = true;
    if (!in) continue;
    out.push_back(l.substr(l.find_first_of(" \t") + 1));
    if (l.find("andwf") != std::string::npos) break;
  }
  return out;
}

// Runs the bit, increment and skip lines on the pointer's registers, the
// pointer at `port`; the address the final access reaches.
uint32_t follow(const Lines& lines, const sim::Symbols& regs, bool core16, uint32_t port) {
  const uint32_t low = core16 ? regs.at("FSR0L") : regs.at("FSR");
  const uint32_t high = core16 ? regs.at("FSR0H") : 0;
  std::map<uint32_t, uint32_t> file{{low, port & 0xFF}, {high, port >> 8}};
  bool skip = false;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    std::string op, operands;
    in >> op >> operands;
    const uint32_t reg = uint32_t(std::stoul(operands.substr(0, operands.find(','))));
    const std::string arg = operands.substr(operands.find(',') + 1);
    if (skip) {
      skip = false;
      continue;
    }
    uint32_t& v = file[reg];
    if (op == "bsf") v |= 1u << std::stoi(arg);
    else if (op == "bcf") v &= ~(1u << std::stoi(arg));
    else if (op == "btfsc") skip = (v >> std::stoi(arg) & 1) == 0;
    else if (op == "btfss") skip = (v >> std::stoi(arg) & 1) != 0;
    else if (op == "incf") v = (v + 1) & 0xFF;
    else if (op == "decf") v = (v - 1) & 0xFF;
    else if (op == "andwf" && core16 && reg == regs.at("PREINC0"))
      return ((file[high] << 8 | file[low]) + 1) & 0xFFF;
    else if (op == "andwf") return file[low];
    else ADD_FAILURE() << "unexpected line " << line;
  }
  ADD_FAILURE() << "no access to the TRIS register";
  return 0;
}

TEST(PinDirectionSteps, ReachTheHeadersTrisRegisters) {
  struct Part {
    const char* device;
    std::set<std::string> missed;
  };
  for (const Part& part : {Part{"10F320", {}}, Part{"18F97J94", {}},
                           Part{"16C924", {"PORTF", "PORTG"}}, Part{"16F946", {"PORTF", "PORTG"}},
                           Part{"16F877A", {}}, Part{"18F452", {}}}) {
    SCOPED_TRACE(part.device);
    auto c = compiled_program::Compile(
        {std::string("DEVICE ") + part.device, "DIM BV AS BYTE", "BV = 0", "HIGH BV"});
    ASSERT_TRUE(c.compiled()) << compiled_program::Text(c.report());
    const Lines steps =
        o_bi(testing_support::Split_Lines(testing_support::Read_File(c.dir / "PROG.KVL")));
    const sim::Symbols& regs = sim::device_registers(part.device);
    const bool core16 = c.core() == 18;
    std::set<std::string> missed;
    int ports = 0;
    for (const auto& [name, address] : regs) {
      if (name.size() != 5 || name.rfind("PORT", 0) != 0) continue;
      const auto tris = regs.find("TRIS" + name.substr(4));
      if (tris == regs.end()) continue;
      ++ports;
      if (!kestra::Pin_Direction_Reached(c.ctx->dev, address)) {
        missed.insert(name);
        continue;
      }
      EXPECT_EQ(follow(steps, regs, core16, address), tris->second) << name;
    }
    EXPECT_GT(ports, 0);
    EXPECT_EQ(missed, part.missed);
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

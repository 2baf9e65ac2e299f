// A compile context after pass 4 for a real 12-bit device: its facts and
// registers from the INF file, its TRIS shadows and the system variables
// the routines use, for writing the 12-bit library file in-process.
#pragma once

#include <string>
#include <vector>

#include "library/library_14_fixture.h"
#include "library/frame/library_writer.h"
#include "sim/sim.h"
#include "statements/core/settings_statements.h"
#include "state/context.h"
#include "state/device.h"
#include "state/emitter_state.h"
#include "state/symbol_tables.h"

namespace library_test {

class Library12Test : public library_test::Library14Test {
 protected:
  // The device with its shadows and the system variables the routines use,
  // as passes 2 and 3 lay them out.
  void device12(const std::string& name) {
    device(name);
    kestra::Reset_Settings(ctx);
    bool porta = false;
    for (const auto& r : ctx.sym.Var_Records) porta = porta || r.Var_Name == "PORTA";
    auto& e = ctx.emit;
    e.Tris_Shadow_B = true;
    e.Tris_Shadow_A = porta && ctx.dev.Device_Port_Count >= 2;
    e.Tris_Shadow_C = ctx.dev.Device_Port_Count >= 3;
    ctx.dev.Pin_Port_Low = ctx.dev.Device_Port_Count == 1 ? "GPIO" : "PORTB";
    ctx.dev.Pin_Port_High = ctx.dev.Device_Port_Count == 1   ? "GPIO"
                            : ctx.dev.Device_Port_Count == 2 ? "PORTA"
                                                             : "PORTC";
    uint32_t a = uint32_t(ctx.dev.Bank_Start[0]);
    std::vector<std::string> names{"TRISB", "PP4"};
    if (e.Tris_Shadow_A) names.push_back("TRISA");
    if (e.Tris_Shadow_C) names.push_back("TRISC");
    for (const char* n : {"OPTION_REG", "BPF", "GPR", "S@ST", "S@ST1", "S@ST2", "S@ST3", "S@STP", "GEN", "GENH",
                          "PP0", "PP0H", "PP1", "PP1H", "PP2", "PP2H", "PP3", "PP3H"})
      names.push_back(n);
    for (const auto& n : names) sys(n, a++);
  }

  uint32_t write12() { return kestra::Write_Library_12(ctx); }

  // The library assembled with `body` after Start@; its symbols.
  sim::Symbols assemble(const std::string& body = "") {
    sim::AsmResult r = sim::assemble(harness(body), "");
    EXPECT_TRUE(r.ok) << r.errors;
    return sim::read_symbols(r.lst);
  }
};

}  // namespace library_test

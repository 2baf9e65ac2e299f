// A compile context in pass 4 with a hand-filled variable table, for
// exact-text checks of what the emitters write.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "state/context.h"
#include "state/compile_state.h"
#include "state/device.h"
#include "state/settings.h"

namespace emitter_test {

using Lines = std::vector<std::string>;

class EmitterTest : public ::testing::Test {
 protected:
  // Plain bit tests unless a test asks for the optimised ones (the settings
  // default is on).
  EmitterTest() {
    ctx.drv.Compile_Pass = 4;
    ctx.settings.Optimise_Bit_Test = 0;
  }

  // 14-bit core with four selectable banks and one code page.
  void core(int code, uint32_t actual_banks = 3, int pages = 1) {
    ctx.dev.Device_Core = code;
    ctx.dev.Actual_Banks = actual_banks;
    ctx.dev.Code_Page_Count = pages;
  }

  // A register or variable at a RAM address.
  void reg(const std::string& name, uint32_t address);

  // The lines written since the last call.
  Lines take() {
    Lines out = ctx.buf.asmlist;
    ctx.buf.asmlist.clear();
    return out;
  }

  kestra::CompileContext ctx;
};

}  // namespace emitter_test

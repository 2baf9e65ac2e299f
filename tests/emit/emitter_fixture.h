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

// The RAM, window and register ranges of a described device.
void Use_Data_Memory_Of(kestra::DeviceState& dev, const std::string& device);

class EmitterTest : public ::testing::Test {
 protected:
  // Plain bit tests unless a test asks for the optimised ones (the settings
  // default is on).
  EmitterTest() {
    ctx.drv.Compile_Pass = 4;
    ctx.settings.Optimise_Bit_Test = 0;
  }

  // 14-bit core with four selectable banks and one code page; the 12-bit
  // core has the 16F505's data memory (its registers and shared RAM in the
  // bottom half of each bank).
  void core(int code, uint32_t actual_banks = 3, int pages = 1) {
    ctx.dev.Device_Core = code;
    ctx.dev.Actual_Banks = actual_banks;
    ctx.dev.Code_Page_Count = pages;
    if (code == 12) Use_Data_Memory_Of(ctx.dev, "16F505");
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

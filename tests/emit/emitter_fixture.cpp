/*
 * Gives tests the data memory of a real device, read from its description under KESTRA_INC_DIR,
 * and variables at addresses they choose.
 */
#include "emit/emitter_fixture.h"

#include "driver/device_description.h"
#include "state/symbol_tables.h"
#include "state/context.h"
#include "state/source_state.h"

namespace emitter_test {

void Use_Data_Memory_Of(kestra::DeviceState& dev, const std::string& device) {
  const auto loaded = kestra::Load_Device_Description(KESTRA_INC_DIR, device);
  // ASSERT_EQ leaves only this function: after a failed load the ranges stay unchanged and the
  // calling test runs on.
  ASSERT_EQ(loaded.status, kestra::DeviceLoadStatus::Ok) << device;
  dev.Ram_Ranges = loaded.description.Ram_Ranges;
  dev.Mirror_Ranges = loaded.description.Mirror_Ranges;
  dev.Register_Ranges = loaded.description.Register_Ranges;
}

void EmitterTest::reg(const std::string& name, uint32_t address) {
  // Set first, because the new entry takes its address from here.
  ctx.sym.Next_Ram_Address = address;
  kestra::Add_Variable_Entry(ctx, name, kestra::var_kind::HARDWARE);
}

}  // namespace emitter_test

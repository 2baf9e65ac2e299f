// The RAM facts a core decides: the bank of an address, which bank pairs
// hold RAM, the end of the data memory.
#include <gtest/gtest.h>

#include "state/device.h"
#include "target/core_target.h"
#include "target/ram_layout.h"

namespace kestra {
namespace {
namespace KESTRA_UNITY_ID {

TEST(RamLayout, BankOfAnAddressFollowsTheCoresBankSelection) {
  EXPECT_EQ(Core_Target_Of(12).bank_of(0x1F), 0);
  EXPECT_EQ(Core_Target_Of(12).bank_of(0x30), 1);
  EXPECT_EQ(Core_Target_Of(12).bank_of(0x7F), 3);
  EXPECT_EQ(Core_Target_Of(14).bank_of(0x7F), 0);
  EXPECT_EQ(Core_Target_Of(14).bank_of(0xA0), 1);
  EXPECT_EQ(Core_Target_Of(18).bank_of(0xFF), 0);
  EXPECT_EQ(Core_Target_Of(14).bank_of(0x1A0), 3);
  EXPECT_EQ(Core_Target_Of(18).bank_of(0x5FF), 5);
}

// Pairs past the core's bank limit never hold RAM, even when a DECLARE
// gives them.
TEST(RamLayout, BanksPastTheCoresLimitAreNotInUse) {
  DeviceDescription d;
  d.Ram_Banks = 6;
  for (int k = 0; k < 6; ++k) {
    d.Bank_Start[k] = 0x20 + 0x100 * k;
    d.Bank_End[k] = 0x7F + 0x100 * k;
  }
  d.Device_Core = 14;
  EXPECT_TRUE(Bank_In_Use(d, 3));
  EXPECT_FALSE(Bank_In_Use(d, 4));
  d.Device_Core = 18;
  EXPECT_TRUE(Bank_In_Use(d, 5));
  EXPECT_FALSE(Bank_In_Use(d, 6));
}

// The end of the last bank in use, rounded up to a whole bank of the core,
// within its data space; the access bank's system variables start it.
TEST(RamLayout, HighestDataAddressAndSystemStart) {
  DeviceDescription d;
  d.Device_Core = 12;
  d.Ram_Banks = 2;
  d.Bank_Start = {0x07, 0x30};
  d.Bank_End = {0x1F, 0x3F};
  EXPECT_EQ(Highest_Data_Address(d), 0x3Fu);
  EXPECT_EQ(System_Ram_Start(d), 0x07u);
  d.Hardware_Registers = {{"FUSE", 0xFFF}};  // a CONFIG value, above the data space
  EXPECT_EQ(Highest_Data_Address(d), 0x3Fu);

  DeviceDescription e;
  e.Device_Core = 18;
  e.Ram_Banks = 1;
  e.Bank_Start = {0x00};
  e.Bank_End = {0x7F};
  e.Access_Ram_Start = 0x00;
  e.Access_Ram_End = 0x5F;
  e.Hardware_Registers = {{"PORTA", 0xF80}};
  EXPECT_EQ(Highest_Data_Address(e), 0xFFFu);
  e.Hardware_Registers.clear();
  EXPECT_EQ(Highest_Data_Address(e), 0xFFu);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
}  // namespace kestra

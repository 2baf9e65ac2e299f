// RAM arrangement on hand-filled tables: placement order, the room check of
// the system variables, the WORD array head and bank-gap rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/context.h"
#include "state/compile_state.h"
#include "state/device.h"
#include "state/symbol_tables.h"
#include "driver/passes.h"

namespace kestra {
namespace {

class RamArrangement : public ::testing::Test {
 protected:
  RamArrangement() { ctx.drv.Compile_Pass = 4; }

  // 14-bit device with the 16F877A's four banks.
  void banks_16f877a() {
    ctx.dev.Device_Core = 14;
    ctx.dev.Ram_Banks = 4;
    ctx.dev.Bank_Start = {32, 160, 272, 400};
    ctx.dev.Bank_End = {127, 239, 367, 495};
  }

  void add(const std::string& name, int vk, int type = kind::BYTE, uint32_t address = 0,
           uint16_t size = 0) {
    Var_Record r;
    r.Var_Name = r.Var_Target = name;
    r.Var_Kind = uint8_t(vk);
    r.Var_Type = Kind(type);
    r.Var_Address = address;
    r.Var_Size = size;
    ctx.sym.Var_Records.push_back(r);
  }

  // A WORD array as the declarer records it.
  void word_array(const std::string& name, uint16_t n) {
    add(name, var_kind::WORD_ARRAY_HEAD, kind::WORD_ARRAY, 0, n);
    add(name + "H", var_kind::WORD_ARRAY_HIGH);
    for (int i = 0; i < n; ++i) {
      add(name + "#" + std::to_string(i), var_kind::WORD_ARRAY_ELEMENT, kind::WORD);
      add(name + "#" + std::to_string(i) + "H", var_kind::WORD_ARRAY_ELEMENT);
    }
  }

  uint32_t address(const std::string& name) {
    for (const auto& r : ctx.sym.Var_Records)
      if (r.Var_Name == name) return r.Var_Address;
    ADD_FAILURE() << name << " not in the table";
    return 0;
  }

  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& r : ctx.sym.Var_Records) out.push_back(r.Var_Name);
    return out;
  }

  CompileContext ctx;
};

TEST_F(RamArrangement, PlacementOrderAndTheSortOfSystemVariables) {
  banks_16f877a();
  add("ALIAS1", var_kind::ALIAS, kind::BYTE, 0);
  add("USER1", var_kind::USER);
  add("GEN", var_kind::SYSTEM);
  add("GENH", var_kind::SYSTEM);
  add("FIXED", var_kind::AT_ADDRESS, kind::BYTE, 100);
  add("GEN2", var_kind::SYSTEM);
  add("GEN2H", var_kind::SYSTEM);
  add("PORTB", var_kind::HARDWARE, kind::BYTE, 6);
  add("WSAVE", var_kind::CONTEXT_SAVE, kind::BYTE, 127);
  add("LIMIT", var_kind::CONSTANT, kind::CONSTANT, 300);
  ctx.sym.Var_Records[0].Var_Target = "USER1";
  ctx.sym.Next_Ram_Address = 99;
  EXPECT_TRUE(Arrange_Variables(ctx));
  // "2" sorts before "H".
  EXPECT_EQ(names(), (std::vector<std::string>{"PORTB", "GEN", "GEN2", "GEN2H", "GENH", "USER1",
                                               "FIXED", "WSAVE", "ALIAS1", "LIMIT"}));
  EXPECT_EQ(address("GEN"), 32u);
  EXPECT_EQ(address("GENH"), 35u);
  EXPECT_EQ(address("USER1"), 36u);
  EXPECT_EQ(address("ALIAS1"), 36u);  // follows its target
  EXPECT_EQ(address("LIMIT"), 300u);
  EXPECT_EQ(ctx.ram.System_Variable_Count, 7u);
  EXPECT_EQ(ctx.sym.Next_Ram_Address, 32u);
  EXPECT_TRUE(ctx.ram.All_Vars_One_Bank);

  // The 12-bit core keeps the order of declaration.
  ctx.sym.Var_Records.clear();
  ctx.dev.Device_Core = 12;
  ctx.dev.Bank_Start[0] = 7;
  add("TRISB", var_kind::SYSTEM);
  add("PP4", var_kind::SYSTEM);
  add("OPTION_REG", var_kind::SYSTEM);
  Arrange_Variables(ctx);
  EXPECT_EQ(names(), (std::vector<std::string>{"TRISB", "PP4", "OPTION_REG"}));
  EXPECT_EQ(address("OPTION_REG"), 9u);
}

TEST_F(RamArrangement, SystemVariablesFitBankZeroUpToItsLastByte) {
  banks_16f877a();
  for (int i = 0; i < 96; ++i) add("S" + std::to_string(1000 + i), var_kind::SYSTEM);
  EXPECT_TRUE(Arrange_Variables(ctx));
  add("S2000", var_kind::SYSTEM);
  EXPECT_FALSE(Arrange_Variables(ctx));
  EXPECT_EQ(ctx.ram.System_Variable_Overflow, 97u);
  // The surplus goes on past the bank, over the gap.
  EXPECT_EQ(address("S2000"), 160u);

  // The access bank on the 16-bit core; the sort list has no fixed size.
  ctx.sym.Var_Records.clear();
  ctx.dev.Device_Core = 18;
  ctx.dev.Ram_Banks = 6;
  ctx.dev.Bank_Start = {0, 256, 512, 768, 1024, 1280};
  ctx.dev.Bank_End = {255, 511, 767, 1023, 1279, 1535};
  ctx.dev.Access_Ram_Start = 0;
  ctx.dev.Access_Ram_End = 127;
  for (int i = 599; i >= 0; --i) add("T" + std::to_string(1000 + i), var_kind::SYSTEM);
  EXPECT_FALSE(Arrange_Variables(ctx));
  EXPECT_EQ(ctx.ram.System_Variable_Overflow, 600u);
  EXPECT_EQ(address("T1000"), 0u);
  EXPECT_EQ(address("T1599"), 599u);
}

TEST_F(RamArrangement, WordArrayElementsStartAtTheHead) {
  banks_16f877a();
  add("U1", var_kind::USER);
  word_array("WA", 3);
  Arrange_Variables(ctx);
  EXPECT_EQ(address("WA"), 33u);
  EXPECT_EQ(address("WAH"), 34u);
  EXPECT_EQ(address("WA#0"), 33u);
  EXPECT_EQ(address("WA#2H"), 38u);
  EXPECT_EQ(ctx.ram.System_Variable_Count, 7u);

  // AT: the elements were recorded one address high.
  ctx.sym.Var_Records.clear();
  add("WB", var_kind::WORD_ARRAY_AT, kind::WORD_ARRAY, 300, 2);
  add("WBH", var_kind::WORD_ARRAY_AT_HIGH, kind::BYTE, 301);
  for (uint32_t a = 301; a < 305; ++a)
    add("WB#" + std::to_string(a), var_kind::WORD_ARRAY_AT_ELEMENT, kind::BYTE, a);
  Arrange_Variables(ctx);
  EXPECT_EQ(address("WB"), 300u);
  EXPECT_EQ(address("WBH"), 301u);
  EXPECT_EQ(address("WB#301"), 300u);
  EXPECT_EQ(address("WB#304"), 303u);
  EXPECT_EQ(ctx.ram.System_Variable_Count, 4u);
  EXPECT_FALSE(ctx.ram.All_Vars_One_Bank);
}

TEST_F(RamArrangement, BankPairsThatDoNotExistAreNeverUsed) {
  // One bank of 12-20 and zeroed pairs after it: a WORD array whose "H"
  // record lies past the bank's end keeps element 0 on the head instead of
  // pulling it back into the bytes before.
  ctx.dev.Device_Core = 14;
  ctx.dev.Ram_Banks = 1;
  ctx.dev.Bank_Start[0] = 12;
  ctx.dev.Bank_End[0] = 20;
  for (int i = 0; i < 10; ++i) add("U" + std::to_string(i), var_kind::USER);
  word_array("WA", 1);
  Arrange_Variables(ctx);
  EXPECT_EQ(address("U9"), 21u);
  EXPECT_EQ(address("WA"), 22u);
  EXPECT_EQ(address("WA#0"), 22u);
  EXPECT_EQ(address("WA#0H"), 23u);

  // Between banks that exist, the "H" record's gap crossing is undone.
  ctx.sym.Var_Records.clear();
  banks_16f877a();
  for (int i = 0; i < 95; ++i) add("U" + std::to_string(i), var_kind::USER);
  word_array("WA", 1);
  Arrange_Variables(ctx);
  EXPECT_EQ(address("WA"), 127u);
  EXPECT_EQ(address("WAH"), 160u);
  EXPECT_EQ(address("WA#0"), 127u);
  EXPECT_EQ(address("WA#0H"), 160u);
}

TEST_F(RamArrangement, ArrangedVariablesGoRoundTheBytesOfAtDeclarations) {
  banks_16f877a();
  add("FIX1", var_kind::AT_ADDRESS, kind::BYTE, 32);
  add("FIX2", var_kind::AT_ADDRESS, kind::BYTE, 35);
  add("ARR", var_kind::BYTE_ARRAY_AT, kind::BYTE_ARRAY, 40, 2);
  add("ARR#0", var_kind::BYTE_ARRAY_AT_ELEMENT, kind::BYTE, 40);
  add("ARR#1", var_kind::BYTE_ARRAY_AT_ELEMENT, kind::BYTE, 41);
  for (const char* name : {"PP2", "PP2H", "PP2HH", "PP2HHH", "GEN"}) add(name, var_kind::SYSTEM);
  // A declaration's first record is listed; its parts follow unlisted.
  add("U1", var_kind::USER);
  ctx.sym.Var_Records.back().Var_Listed = 1;
  add("X", var_kind::USER, kind::WORD);
  ctx.sym.Var_Records.back().Var_Listed = 1;
  add("XH", var_kind::USER);
  EXPECT_TRUE(Arrange_Variables(ctx));
  EXPECT_EQ(address("GEN"), 33u);
  // PP2 to PP2HHH stay together past FIX2.
  EXPECT_EQ(address("PP2"), 36u);
  EXPECT_EQ(address("PP2HHH"), 39u);
  EXPECT_EQ(address("U1"), 42u);
  EXPECT_EQ(address("X"), 43u);
  EXPECT_EQ(address("XH"), 44u);

  // System variables pushed past the end of bank 0 by an AT byte do not fit.
  ctx.sym.Var_Records.clear();
  ctx.dev.Bank_Start[0] = 12;
  ctx.dev.Bank_End[0] = 15;
  add("FIX", var_kind::AT_ADDRESS, kind::BYTE, 13);
  for (const char* name : {"S1", "S2", "S3"}) add(name, var_kind::SYSTEM);
  EXPECT_TRUE(Arrange_Variables(ctx));
  EXPECT_EQ(address("S3"), 15u);
  add("S4", var_kind::SYSTEM);
  EXPECT_FALSE(Arrange_Variables(ctx));
  EXPECT_EQ(ctx.ram.System_Variable_Overflow, 5u);  // with the AT byte

  // A WORD that finds no two free bytes before the end of RAM: RAM is
  // exhausted though the bytes counted would fit.
  ctx.sym.Var_Records.clear();
  ctx.dev.Ram_Banks = 1;
  add("FIX", var_kind::AT_ADDRESS, kind::BYTE, 13);
  add("X", var_kind::USER, kind::WORD);
  ctx.sym.Var_Records.back().Var_Listed = 1;
  add("XH", var_kind::USER);
  Arrange_Variables(ctx);
  EXPECT_EQ(address("X"), 14u);
  EXPECT_FALSE(ctx.drv.Ram_Exhausted);
  add("Y", var_kind::USER, kind::WORD);
  ctx.sym.Var_Records.back().Var_Listed = 1;
  add("YH", var_kind::USER);
  Arrange_Variables(ctx);
  EXPECT_TRUE(ctx.drv.Ram_Exhausted);
}

TEST_F(RamArrangement, CrossingWarningsOnTheSixteenBitCore) {
  ctx.dev.Device_Core = 18;
  ctx.dev.Ram_Banks = 2;
  ctx.dev.Bank_Start = {0, 256};
  ctx.dev.Bank_End = {255, 511};
  ctx.dev.Access_Ram_End = 2;
  // The record at 0 is never tested, though the access bank ends within its
  // reach; the one at 1 is.
  add("D0", var_kind::USER, kind::DWORD);
  add("D1", var_kind::USER, kind::FLOAT);
  Arrange_Variables(ctx);
  EXPECT_EQ(ctx.buf.ErrorMemo,
            (std::vector<std::string>{"\tWarning!\t*** FLOAT Variable 'D1' Crossing ACCESS Bank "
                                      "boundary ***"}));
}

}  // namespace
}  // namespace kestra

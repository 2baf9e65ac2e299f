// RAM arrangement on hand-filled tables: placement order, the room check of
// the system variables, the WORD array head and bank-gap rules, the check
// that no two variables share a byte; and random programs compiled in
// memory on several parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "state/context.h"
#include "state/compile_state.h"
#include "state/device.h"
#include "state/symbol_tables.h"
#include "driver/passes.h"
#include "driver/status_form.h"
#include "emit/bank_select.h"
#include "state/ui_state.h"
#include "target/core_target.h"
#include "target/ram_layout.h"

namespace kestra {
namespace {
namespace KESTRA_UNITY_ID {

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

  // AT: each record keeps the byte the declaration gave it.
  ctx.sym.Var_Records.clear();
  add("WB", var_kind::WORD_ARRAY_AT, kind::WORD_ARRAY, 300, 2);
  add("WBH", var_kind::WORD_ARRAY_AT_HIGH, kind::BYTE, 301);
  for (uint32_t a = 300; a < 304; ++a)
    add("WB#" + std::to_string(a), var_kind::WORD_ARRAY_AT_ELEMENT, kind::BYTE, a);
  Arrange_Variables(ctx);
  EXPECT_EQ(address("WB"), 300u);
  EXPECT_EQ(address("WBH"), 301u);
  EXPECT_EQ(address("WB#300"), 300u);
  EXPECT_EQ(address("WB#303"), 303u);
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

TEST_F(RamArrangement, TheCheckFindsTwoVariablesOnOneByte) {
  banks_16f877a();
  ctx.dev.Ram_Ranges = {{32, 127, 0}, {160, 239, 0}};
  ctx.dev.Mirror_Ranges = {{240, 255, 112}};
  add("GEN", var_kind::SYSTEM);
  add("U1", var_kind::USER);
  add("BA", var_kind::BYTE_ARRAY_HEAD, kind::BYTE_ARRAY, 0, 2);
  add("BA#0", var_kind::BYTE_ARRAY_ELEMENT);
  add("BA#1", var_kind::BYTE_ARRAY_ELEMENT);
  // AT variables may share bytes with each other, the program says so.
  add("F1", var_kind::AT_ADDRESS, kind::BYTE, 100);
  add("F2", var_kind::AT_ADDRESS, kind::BYTE, 100);
  add("M", var_kind::AT_ADDRESS, kind::BYTE, 250);  // shows 122
  add("WSAVE", var_kind::CONTEXT_SAVE, kind::BYTE, 127);
  Arrange_Variables(ctx);
  EXPECT_EQ(address("BA"), 34u);  // a head shares element 0's byte
  EXPECT_EQ(Shared_Ram_Byte(ctx), "");
  EXPECT_EQ(ctx.ram.Shared_Ram_Byte, "");

  struct Case {
    std::string name;
    uint32_t address;
    std::string fault;
  };
  for (const Case& c : {Case{"U1", 32, "variables GEN and U1 share RAM byte 32"},
                        Case{"BA#1", 33, "variables U1 and BA#1 share RAM byte 33"},
                        Case{"U1", 100, "variables F1 and U1 share RAM byte 100"},
                        Case{"U1", 122, "variables M and U1 share RAM byte 122"},
                        Case{"GEN", 127, "variables WSAVE and GEN share RAM byte 127"}}) {
    SCOPED_TRACE(c.fault);
    CompileContext arranged;
    arranged.dev = ctx.dev;
    arranged.sym.Var_Records = ctx.sym.Var_Records;
    for (auto& r : arranged.sym.Var_Records)
      if (r.Var_Name == c.name) r.Var_Address = c.address;
    EXPECT_EQ(Shared_Ram_Byte(arranged), c.fault);
  }
}

// Random programs on parts of each core: a program that compiles never
// puts two variables on one byte or outside RAM, and one whose
// declarations fit largest first also fits in the order written.
class RandomPrograms : public ::testing::Test {
 protected:
  struct Quiet_Ui : Ui {
    void message_box(const std::string&) override {}
  };
  struct Result {
    std::vector<std::string> report;
    std::unique_ptr<CompileContext> ctx;
    bool ok() const { return !report.empty() && report.front() != "ERROR"; }
  };

  Result compile(const std::string& text) {
    Result r;
    r.ctx = std::make_unique<CompileContext>();
    r.ctx->ui = &ui;
    Form_Create(*r.ctx, {"PROG.bas"}, KESTRA_EXE);
    Compile_Text(*r.ctx, text);
    r.report = r.ctx->buf.Kept_Output[r.ctx->files.Error_File_Name];
    return r;
  }

  // Every byte-owning record of the arranged table on RAM of its own.
  static std::string overlap(const CompileContext& ctx) {
    std::map<uint32_t, std::string> fixed, arranged;
    auto ram = [&](uint32_t a) {
      const DataByte b = Data_Byte_At(ctx.dev, a);
      return b.what == DataBehind::Ram ? std::optional<uint32_t>(b.byte) : std::nullopt;
    };
    for (const auto& r : ctx.sym.Var_Records) {
      const int vk = r.Var_Kind;
      if (vk == var_kind::AT_ADDRESS || vk == var_kind::BYTE_ARRAY_AT_ELEMENT ||
          vk == var_kind::CONTEXT_SAVE)
        if (auto b = ram(r.Var_Address)) fixed[*b] = r.Var_Name;
    }
    for (const auto& r : ctx.sym.Var_Records) {
      const int vk = r.Var_Kind;
      if (vk != var_kind::SYSTEM && vk != var_kind::USER && vk != var_kind::NO_LIST &&
          vk != var_kind::BYTE_ARRAY_ELEMENT && vk != var_kind::WORD_ARRAY_ELEMENT)
        continue;
      const auto b = ram(r.Var_Address);
      if (!b) return r.Var_Name + " outside RAM at " + std::to_string(r.Var_Address);
      if (fixed.count(*b)) return r.Var_Name + " on " + fixed[*b];
      if (!arranged.emplace(*b, r.Var_Name).second) return r.Var_Name + " on " + arranged[*b];
    }
    return "";
  }

  Quiet_Ui ui;
};

// A DWORD that would span the end of bank 0 (or 1) starts the next bank;
// the arrays after it fill RAM to its last three bytes. The WORD that no
// longer fits there takes the two bytes the DWORD left, and the BYTE the
// last free byte, not one of the WORD's.
TEST_F(RandomPrograms, BytesLeftAtABanksEndGoToOneVariableEach) {
  for (const char* device : {"16F628A", "16F690", "16F73", "16F877A"}) {
    const Result blank = compile(std::string("DEVICE ") + device + "\r\n");
    ASSERT_TRUE(blank.ok());
    const DeviceState& dev = blank.ctx->dev;
    const int bank0 = dev.Bank_End[0] - dev.Bank_Start[0] + 1;
    const int bank1 = dev.Bank_End[1] - dev.Bank_Start[1] + 1;
    for (const int left_in_bank : {0, 1}) {
      if (!Bank_In_Use(dev, left_in_bank + 1)) continue;
      SCOPED_TRACE(std::string(device) + (left_in_bank ? ", bank 1" : ", bank 0"));
      // Bytes before the DWORD: bank 0 less two, or banks 0 and 1 less two.
      std::vector<int> before = {bank0 - (left_in_bank ? 0 : 2)};
      if (left_in_bank) before.push_back(bank1 - 2);
      int rest = dev.Ram_Capacity - 4 - 3;
      std::string program = std::string("DEVICE ") + device + "\r\n";
      for (size_t i = 0; i < before.size(); ++i) {
        program += "DIM QA" + std::to_string(i) + "[" + std::to_string(before[i]) + "] AS BYTE\r\n";
        rest -= before[i];
      }
      program += "DIM QD AS DWORD\r\n";
      for (int i = 0; rest > 0; ++i) {
        const int n = std::min(rest, 200);
        program += "DIM QE" + std::to_string(i) + "[" + std::to_string(n) + "] AS BYTE\r\n";
        rest -= n;
      }
      program += "DIM QW AS WORD\r\nDIM QX AS BYTE\r\nQW = 1234 : QX = 77\r\n";
      const Result r = compile(program);
      ASSERT_TRUE(r.ok()) << program << r.report.back();
      EXPECT_EQ(overlap(*r.ctx), "");
      auto at = [&](const std::string& name) {
        for (const auto& v : r.ctx->sym.Var_Records)
          if (v.Var_Name == name) return v.Var_Address;
        return 0u;
      };
      const uint32_t left = uint32_t(dev.Bank_End[left_in_bank]) - 1;
      EXPECT_EQ(at("QW"), left);
      EXPECT_EQ(at("QWH"), left + 1);
      uint32_t last = 0;
      for (int k = 0; k < 4; ++k)
        if (Bank_In_Use(dev, k)) last = std::max(last, uint32_t(dev.Bank_End[k]));
      EXPECT_EQ(at("QX"), last);
    }
  }
}

TEST_F(RandomPrograms, NoSharedBytesAndNoRefusalOfWhatFits) {
  std::mt19937 rng(68);
  auto pick = [&](uint32_t lo, uint32_t hi) { return lo + rng() % (hi - lo + 1); };
  for (const char* device : {"16F84", "16F628A", "16F877A", "16F73", "16F505", "18F452"}) {
    SCOPED_TRACE(device);
    const Result blank = compile(std::string("DEVICE ") + device + "\r\n");
    ASSERT_TRUE(blank.ok());
    const DeviceState& dev = blank.ctx->dev;
    const bool dwords = Core_Target(dev).dword_and_float;
    std::vector<int> banks;
    for (int k = 0; k < 4; ++k)
      if (Bank_In_Use(dev, k)) banks.push_back(k);
    for (int n = 0; n < 30; ++n) {
      struct Item {
        std::string text;
        uint32_t bytes;
      };
      std::vector<Item> at, arranged;
      for (uint32_t k = pick(0, 2); k > 0; --k) {
        const int bank = banks[pick(0, uint32_t(banks.size()) - 1)];
        const uint32_t size = pick(1, 6);
        const uint32_t a = pick(uint32_t(dev.Bank_Start[bank]), uint32_t(dev.Bank_End[bank]) - size + 1);
        at.push_back({"DIM T" + std::to_string(k) + "[" + std::to_string(size) + "] AS BYTE AT " +
                          std::to_string(a),
                      size});
      }
      const uint32_t target = uint32_t(dev.Ram_Capacity) * pick(85, 102) / 100;
      uint32_t total = 0;
      for (int v = 0; total < target; ++v) {
        const std::string name = "V" + std::to_string(v);
        const uint32_t room = target - total;
        Item item;
        switch (pick(0, 5)) {
          case 0:
          case 1: item.bytes = pick(1, std::min<uint32_t>(room, 100));
            item.text = "DIM " + name + "[" + std::to_string(item.bytes) + "] AS BYTE";
            break;
          case 2: {
            const uint32_t count = pick(1, std::max<uint32_t>(1, std::min<uint32_t>(room / 2, 20)));
            item = {"DIM " + name + "[" + std::to_string(count) + "] AS WORD", 2 * count};
            break;
          }
          case 3: item = {"DIM " + name + " AS WORD", 2}; break;
          case 4: item = dwords ? Item{"DIM " + name + " AS DWORD", 4} : Item{"DIM " + name + " AS WORD", 2};
            break;
          default: item = {"DIM " + name + " AS BYTE", 1}; break;
        }
        total += item.bytes;
        arranged.push_back(item);
      }
      auto text = [&](const std::vector<Item>& items) {
        std::string t = std::string("DEVICE ") + device + "\r\n";
        for (const auto& i : at) t += i.text + "\r\n";
        for (const auto& i : items) t += i.text + "\r\n";
        return t;
      };
      std::vector<Item> largest_first = arranged;
      std::stable_sort(largest_first.begin(), largest_first.end(),
                       [](const Item& x, const Item& y) { return x.bytes > y.bytes; });
      const std::string program = text(arranged);
      SCOPED_TRACE(program);
      const Result written = compile(program);
      const Result sorted = compile(text(largest_first));
      for (const Result* r : {&written, &sorted}) {
        for (const auto& line : r->report)
          EXPECT_EQ(line.find("Internal compiler error"), std::string::npos) << line;
        if (r->ok()) {
          EXPECT_EQ(overlap(*r->ctx), "");
        }
      }
      if (sorted.ok() && !written.ok()) ADD_FAILURE() << written.report.back();
    }
  }
}

// Over every described device: arrays of awkward sizes fill most of RAM,
// and each element lies where an index reaches it: one run of bytes from
// the head where the head records one (always so where the data pointer
// reaches all of RAM), else where the library steps over the gaps
// between banks.
TEST_F(RandomPrograms, EveryArrayIsReachedByItsIndexOnEveryDevice) {
  int devices = 0;
  for (const auto& e : std::filesystem::directory_iterator(KESTRA_INC_DIR)) {
    if (e.path().extension() != ".INF") continue;
    std::string device = e.path().stem().string();
    if (device.rfind("P", 0) == 0) device.erase(0, 1);
    const Result blank = compile("DEVICE " + device + "\r\n");
    if (!blank.ok()) continue;
    SCOPED_TRACE(device);
    ++devices;
    const DeviceState& dev = blank.ctx->dev;
    // Room for the library's variables and for the bytes the arrays leave.
    int rest = dev.Ram_Capacity * 85 / 100 - 40;
    std::string program = "DEVICE " + device + "\r\n";
    for (int i = 0; rest >= 38; ++i) {
      program += "DIM Q" + std::to_string(i) + (i % 2 ? "[19] AS WORD\r\n" : "[37] AS BYTE\r\n");
      rest -= i % 2 ? 38 : 37;
    }
    if (rest == dev.Ram_Capacity * 85 / 100 - 40) continue;  // no array fits
    program += "DIM QI AS BYTE\r\nQI = 1\r\nQ0[QI] = 2\r\n";
    const Result r = compile(program);
    ASSERT_TRUE(r.ok()) << r.report.back();
    EXPECT_EQ(overlap(*r.ctx), "");
    const auto& table = r.ctx->sym.Var_Records;
    const CoreTarget& core = Core_Target(r.ctx->dev);
    for (size_t h = 0; h < table.size(); ++h) {
      const Var_Record& head = table[h];
      if (head.Var_Kind != var_kind::BYTE_ARRAY_HEAD && head.Var_Kind != var_kind::WORD_ARRAY_HEAD)
        continue;
      const bool words = head.Var_Kind == var_kind::WORD_ARRAY_HEAD;
      const uint32_t bytes = uint32_t(head.Var_Size) * (words ? 2 : 1);
      const size_t first = h + (words ? 2 : 1);
      if (core.pointer_reaches_all_ram) {
        EXPECT_EQ(head.Var_Split, 0) << head.Var_Name;
      }
      const uint32_t start = head.Var_Address, end = start + bytes - 1;
      const bool one_bank = head.Var_Split == 0 &&
                            (Ram_Range_In_One_Bank(r.ctx->dev, start, end) ||
                             Ram_Run_In_Bank_Window(r.ctx->dev, start, end));
      for (uint32_t j = 0; j < bytes && j < 256; ++j) {
        const uint32_t reached =
            one_bank || core.pointer_reaches_all_ram
                ? start + j
                : Library_Array_Byte_Address(r.ctx->dev, start, j);
        ASSERT_EQ(table[first + j].Var_Address, reached) << table[first + j].Var_Name;
      }
    }
  }
  EXPECT_GT(devices, 400);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
}  // namespace kestra

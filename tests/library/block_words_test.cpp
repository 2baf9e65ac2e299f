// Each routine block this build writes, in a library that gpasm assembles:
// the words the writer counted for every block written, and the address it
// gave every label, against the addresses of gpasm's listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "library/request_alone.h"
#include "library/library_14_fixture.h"
#include "library/frame/writer_14.h"
#include "sim/sim.h"
#include "state/context.h"
#include "state/device.h"
#include "state/request_flags.h"
#include "state/settings.h"

namespace {
namespace KESTRA_UNITY_ID {

using namespace kestra;
using library_test::Library14Test;

struct BlockCase {
  size_t row;  // in Routine_Order_14()
  const char* device;
};

// The USART, CCP and MSSP blocks name their registers, rd@ad the A/D
// converter's: devices without them (the 16F84) never get these blocks.
bool Needs_Peripheral(std::string_view label) {
  return label == "hrsin2" || label == "hrsin" || label == "h@rsin" || label == "hrsout" ||
         label == "h@pwm" || label == "rd@ad" || label.starts_with("hbus");
}

// The graphic LCD blocks drive the display's default pins on PORTE, which
// the 16F84 lacks.
bool Graphic_Lcd_Block(const RoutineBlock<Writer14>& row) {
  if (row.when.variant == Variant::Graphic_Lcd) return true;
  for (std::string_view label : {"glcd@cls", "glcd_cur", "lcd@plot", "p@xl", "getbit@pos",
                                 "glcd@g", "glcd@p", "read@Byte", "setup@lcd", "check@page",
                                 "tg@l", "read@status"})
    if (row.label == label) return true;
  return false;
}

std::vector<BlockCase> Written_Blocks() {
  std::vector<BlockCase> cases;
  const auto order = Routine_Order_14();
  for (size_t i = 0; i < order.size(); ++i)
    if (!order[i].label.empty() && order[i].write && !order[i].when.routine.empty())
      for (const char* device : {"16F84", "16F877A"})
        if (!((Needs_Peripheral(order[i].label) || Graphic_Lcd_Block(order[i])) &&
              std::string_view(device) == "16F84"))
          cases.push_back({i, device});
  return cases;
}

std::string case_name(const BlockCase& c) {
  const auto& row = Routine_Order_14()[c.row];
  std::string name;
  for (char ch : row.label) name += ch == '@' ? std::string("_at_") : std::string(1, ch);
  switch (row.when.variant) {
    case Variant::Any: break;
    case Variant::Alphanumeric_Lcd: name += "_alphanumeric"; break;
    case Variant::Graphic_Lcd: name += "_graphic"; break;
    case Variant::Unsigned_Dword_Terms: name += "_unsigned"; break;
    case Variant::Signed_Dword_Terms: name += "_signed"; break;
    case Variant::Xout_Translate: break;
  }
  return name + "_" + c.device;
}

void PrintTo(const BlockCase& c, std::ostream* os) { *os << case_name(c); }

class BlockWords : public Library14Test, public ::testing::WithParamInterface<BlockCase> {
 protected:
  void request(const RoutineBlock<Writer14>& row) {
    testing_support::Request_Alone(ctx, Routine_Order_14(), row);
  }
};

TEST_P(BlockWords, CountedAsGpasmPlacesThem) {
  const auto& row = Routine_Order_14()[GetParam().row];
  device(GetParam().device);
  working_registers();
  uint32_t a = ctx.dev.Bank_Start[0] + 30;
  for (const char* n : {"PP0HH", "PP0HHH", "PP2HH", "PP2HHH", "PPZ", "PPZH", "PPZHH", "PPZHHH",
                        "PP8", "PP8H", "_AEXP", "_BEXP", "KVL_AARG", "KVL_AARGH", "KVL_AARGHH",
                        "KVL_AARGHHH", "KVL@RND", "KVL@RNDH", "CSTR@CT", "GLCD_XPOS"})
    sys(n, a++);
  request(row);

  LibraryFile file;
  ASSERT_TRUE(file.open(ctx));
  Writer14 w(ctx, file);
  Write_Library_14(w);
  file.close();
  ASSERT_FALSE(w.stopped);
  ASSERT_TRUE(std::any_of(w.written.begin(), w.written.end(),
                          [&](const auto& b) { return b.label == row.label; }));

  // Blocks this build does not write yet get a label of their own after
  // the library, so that the calls into them assemble.
  std::string stubs;
  for (std::string_view p : std::set<std::string_view>(w.pending.begin(), w.pending.end()))
    stubs += std::string(p) + "\r\n";
  if (ctx.settings.Internal_Font == 1) stubs += "FONT\r\n";
  sim::AsmResult assembled = sim::assemble(harness(stubs), "");
  ASSERT_TRUE(assembled.ok) << assembled.errors;
  sim::Symbols symbols = sim::read_symbols(assembled.lst);

  for (const auto& label : w.labels()) {
    ASSERT_TRUE(symbols.contains(label.name)) << label.name;
    EXPECT_EQ(symbols[label.name], label.address) << label.name;
  }

  // Where gpasm put a block's first word: its first label less the words
  // the writer wrote before that label (a block whose text the writer does
  // not see, an include, begins with the block's own label).
  const auto& labels = w.labels();
  ASSERT_EQ(labels.back().name, "Start@");
  auto placed = [&](size_t i) {
    const auto& b = w.written[i];
    const size_t end = i + 1 < w.written.size() ? w.written[i + 1].first_label : labels.size() - 1;
    if (b.first_label == end) return symbols[std::string(b.label)];
    const auto& first = labels[b.first_label];
    return symbols[first.name] - (first.address - b.address);
  };
  for (size_t i = 0; i < w.written.size(); ++i) {
    const auto& b = w.written[i];
    const uint32_t next = i + 1 < w.written.size() ? placed(i + 1) : symbols["Start@"];
    EXPECT_EQ(placed(i), b.address) << b.label;
    EXPECT_EQ(next - placed(i), b.words) << b.label;
  }
}

INSTANTIATE_TEST_SUITE_P(All, BlockWords, ::testing::ValuesIn(Written_Blocks()),
                         [](const auto& info) { return case_name(info.param); });

}  // namespace KESTRA_UNITY_ID
}  // namespace

// The words the 14-bit writer counts for FL14SC.INC, for each floating-point
// request alone, each pair and all together, against where gpasm puts the
// code that follows the include.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/library_14_fixture.h"
#include "sim/sim.h"
#include "state/context.h"
#include "state/device.h"
#include "state/request_flags.h"

namespace {
namespace KESTRA_UNITY_ID {

using namespace kestra;
using library_test::Library14Test;
using Flag = uint8_t LibraryRequestFlags::*;

// The requests are held as pointers to members, so that the test can set one on a fresh
// LibraryRequestFlags and look up its name in the table. A new float request has to be added here
// to be covered.
const std::vector<Flag>& Float_Flags() {
  static const std::vector<Flag> list = {
      &LibraryRequestFlags::Need_TAEQB_32,       &LibraryRequestFlags::Need_TAGEB_32,
      &LibraryRequestFlags::Need_TAGTB_32,       &LibraryRequestFlags::Need_FP_SUB,
      &LibraryRequestFlags::Need_FP_ADD,         &LibraryRequestFlags::Need_FP_DIVIDE,
      &LibraryRequestFlags::Need_FP_MULTIPLY,    &LibraryRequestFlags::Need_FLOAT_TO_DWORD,
      &LibraryRequestFlags::Need_BYTE_TO_FLOAT,  &LibraryRequestFlags::Need_WORD_TO_FLOAT,
      &LibraryRequestFlags::Need_DWORD_TO_FLOAT};
  return list;
}

class FloatIncludeWords : public Library14Test {
 protected:
  // The words counted for these requests, and where gpasm put Start@, which
  // follows the include.
  std::pair<uint32_t, uint32_t> counted_and_placed(const std::vector<Flag>& flags) {
    // The requests are cleared first, since the fixture's context is shared by all sets of the
    // test and flags left from the last set would be counted again.
    ctx.requests = {};
    for (Flag f : flags) ctx.requests.*f = 1;
    const uint32_t counted = write();
    sim::AsmResult assembled = sim::assemble(harness(""), "");
    // EXPECT and not ASSERT, because a fatal assertion cannot stand in a function that returns a
    // value. After a failed assembly the comparison in the caller still runs.
    EXPECT_TRUE(assembled.ok) << assembled.errors;
    sim::Symbols symbols = sim::read_symbols(assembled.lst);
    return {counted, symbols["Start@"]};
  }
};

TEST_F(FloatIncludeWords, CountedAsGpasmPlacesThem) {
  device("16F877A");
  working_registers();
  // The include's registers get consecutive addresses, starting 30 above the first bank's start.
  uint32_t a = ctx.dev.Bank_Start[0] + 30;
  for (const char* n : {"_SIGN", "_FP_FLAGS", "_FP_TEMP", "_FP_TEMPB0", "_FP_TEMPB1", "_AEXP",
                        "KVL_AARGHHH", "KVL_AARGHH", "KVL_AARGH", "KVL_AARG", "_AARGB4", "_AARGB5",
                        "_BEXP", "KVL_BARGHHH", "KVL_BARGHH", "KVL_BARGH", "KVL_BARG"})
    sys(n, a++);
  // With 11 flags this makes 67 sets: all together, 11 alone and 55 pairs.
  std::vector<std::vector<Flag>> sets = {Float_Flags()};
  const auto& all = Float_Flags();
  for (size_t i = 0; i < all.size(); ++i) {
    sets.push_back({all[i]});
    for (size_t j = i + 1; j < all.size(); ++j) sets.push_back({all[i], all[j]});
  }
  for (const auto& set : sets) {
    const auto [counted, placed] = counted_and_placed(set);
    std::string names;
    // Only for the failure message: the names of the requests in the set.
    for (Flag f : set)
      for (const auto& e : Request_Flag_Table())
        if (e.flag == f) names += std::string(e.name) + " ";
    EXPECT_EQ(counted, placed) << names;
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

// The routes of the bitwise, shift and selection units against a golden
// file: for every unit, the route of every key (its own code, the W form,
// the member it calls, a fold, a refusal), and for every route class (each
// distinct piece of own code, each other shape) the 14-bit lines of its
// first key. A change of a route or of a class's code shows as a diff.
// With KESTRA_UPDATE_GOLDEN set the file is written instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "emit/emitter_reset.h"
#include "operators/member_text_fixture.h"
#include "support/process.h"
#include "target/core_target.h"

namespace {
namespace KESTRA_UNITY_ID {

using member_text::MemberOperands;
using member_text::MemberText;
using namespace kestra;

const std::string kGolden = std::string(KESTRA_SOURCE_DIR) + "/tests/operators/golden/routes.txt";

const Unit& (*const kUnits[])() = {
    Integer_and,     Integer_or,        Integer_xor,      Integer_shiftleft, Integer_shiftright,
    Integer_maximum, Integer_minimum,   Integer_reversebits, Integer_dig,    Float_and,
    Float_or,        Float_xor,         Float_shiftleft,  Float_shiftright,  Float_max,
    Float_min,       Float_reverse,     Float_dig};

std::vector<Operation_Key> keys_of(const Unit& unit) {
  const auto& ints = Integer_Unit_Keys();
  if (!unit.properties().integer_unit) return {ints.begin(), ints.end()};
  std::vector<Operation_Key> out;
  for (Tag l : {Tag::BT, Tag::NM, Tag::BI, Tag::WD, Tag::DW})
    for (Tag r : {Tag::BT, Tag::NM, Tag::BI, Tag::WD, Tag::DW}) out.push_back({l, r, Tag::FL});
  return out;
}

// The operands of a sample: a name per kind; constants 300 on the left and
// 5 on the right.
MemberOperands operands_of(const Operation_Key& k) {
  const auto name = [](Tag t, const char* side) -> std::string {
    switch (t) {
      case Tag::BT: return std::string("B") + side;
      case Tag::WD: return std::string("W") + side;
      case Tag::DW: return std::string("D") + side;
      case Tag::FL: return "FV";
      case Tag::BI: return "FL";
      default: return *side == 'L' ? "300" : "5";
    }
  };
  MemberOperands o{name(k.left, "L"), 3, name(k.right, "R"), 4, "", 6};
  if (k.result != Tag::WR) o.dest = k.result == Tag::BI ? "FL2" : name(k.result, "D");
  return o;
}

class Routes : public MemberText {
 protected:
  void SetUp() override {
    MemberText::SetUp();
    uint32_t a = 0x30;
    for (const char* n : {"BL", "BR", "BD", "WL", "WLH", "WR", "WRH", "WD", "WDH", "DL", "DLH",
                          "DLHH", "DLHHH", "DR", "DRH", "DRHH", "DRHHH", "DD", "DDH", "DDHH",
                          "DDHHH"})
      reg(n, a++);
  }

  std::string sample(const Unit& unit, const Operation_Key& k) {
    ctx.emit.Current_Ram_Bank = 0;
    ctx.counters.Local_Label_Counter = 1;
    take();
    const MemberOperands ops = operands_of(k);
    if (unit.member(k).shape == Shape::Refusal) return "  " + refusal(unit, k, ops) + "\n";
    member_text::run(ctx, unit, k, ops);
    std::string t;
    for (const std::string& l : take()) t += "  " + l + "\n";
    return t;
  }

  std::string table() {
    std::ostringstream out;
    for (const auto unit_of : kUnits) {
      const Unit& unit = unit_of();
      const std::string name(Unit_Name(unit.properties().id));
      out << "# " << name << "\n";
      std::map<OwnCode, int> codes;  // each piece of own code, numbered as met
      std::map<std::string, Operation_Key> first;  // route class -> its first key
      std::vector<std::string> order;
      for (const Operation_Key& k : keys_of(unit)) {
        const Row& r = unit.member(k);
        std::string route;
        switch (r.shape) {
          case Shape::None: route = "none"; break;
          case Shape::Own: {
            const OwnCode c = r.code_on(Core_Target_Of(14));
            const auto [it, added] = codes.emplace(c, int(codes.size()) + 1);
            route = "own " + std::to_string(it->second);
            break;
          }
          case Shape::W_Form: route = "W form"; break;
          case Shape::Call:
            route = (r.order == Order::Swapped ? "swaps to " : "calls ") + Key_Text(r.target);
            break;
          case Shape::Widen: route = "widens to " + Key_Text(r.target); break;
          case Shape::Fold: route = "folds"; break;
          case Shape::Routine: route = "routine"; break;
          case Shape::Refusal: route = "refused"; break;
        }
        out << Key_Text(k) << " " << route << "\n";
        const std::string cls = route.rfind("calls", 0) == 0 ? "calls"
                                : route.rfind("swaps", 0) == 0 ? "swaps"
                                                                : route;
        if (first.emplace(cls, k).second) order.push_back(cls);
      }
      for (const std::string& cls : order) {
        const Operation_Key k = first.at(cls);
        out << "## " << name << " " << cls << ": " << Key_Text(k) << "\n" << sample(unit, k);
      }
    }
    return out.str();
  }
};

TEST_F(Routes, MatchTheGoldenFile) {
  const std::string now = table();
  if (std::getenv("KESTRA_UPDATE_GOLDEN")) {
    std::ofstream(kGolden) << now;
    GTEST_SKIP() << "written " << kGolden;
  }
  const std::string golden = testing_support::Read_File(kGolden);
  if (golden == now) return;
  const auto a = testing_support::Split_Lines(golden), b = testing_support::Split_Lines(now);
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  ADD_FAILURE() << "routes differ from " << kGolden << " at line " << i + 1 << ":\n  golden: "
                << (i < a.size() ? a[i] : "(end)") << "\n  now:    "
                << (i < b.size() ? b[i] : "(end)")
                << "\n(KESTRA_UPDATE_GOLDEN=1 rewrites the file)";
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

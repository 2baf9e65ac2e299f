// The routine orders of the three cores, checked on their rows: the order
// rules, and the pre-pass that follows from the rows against the one each
// core's library has always made.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "library/routine_order_check.h"
#include "library/frame/writer_12.h"
#include "library/frame/writer_14.h"
#include "library/frame/writer_18.h"
#include "state/context.h"
#include "state/request_flags.h"

namespace {
namespace KESTRA_UNITY_ID {

using namespace kestra;
using library_test::Order_Faults;
using library_test::Rows;
using Names = std::set<std::string>;

std::string join(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += "\n  " + l;
  return out;
}

TEST(RoutineOrder, FourteenBitKeepsTheRules) {
  const auto faults = Order_Faults(Routine_Order_14(), Rows::Complete);
  EXPECT_TRUE(faults.empty()) << join(faults);
}

TEST(RoutineOrder, TwelveBitKeepsTheRules) {
  const auto faults = Order_Faults(Routine_Order_12(), Rows::Complete);
  EXPECT_TRUE(faults.empty()) << join(faults);
}

TEST(RoutineOrder, SixteenBitKeepsTheRules) {
  const auto faults = Order_Faults(Routine_Order_18(), Rows::Some);
  EXPECT_TRUE(faults.empty()) << join(faults);
}

// The check finds each kind of fault.
struct Probe : RoutineWriter {
  using RoutineWriter::RoutineWriter;
};
constexpr RoutineBlock<Probe> kFaultyOrder[] = {
    {"sin", "SIN"},
    // The generators request sin along with cos; dc@d does not.
    {"cos", "COS", nullptr, {"SIN"}, {}, {"SIN"}},
    Setter<Probe>("MAX", "t_lt"),
    {"t@lt", "t_lt"},
    {"t@gt", "t_gt", nullptr, {}, "t_lt"},
    {"dc@d", "DCD", nullptr, {"COS", "NCD"}},
    // MAX is requested after the setter's place.
    {"max@w", "max_w", nullptr, {"MAX"}},
    {"ma@x", "MAX", nullptr, {"t_lt"}},
    Setter<Probe>("MIN", "SIN"),
    {"cos@2", "COS"},
};

TEST(RoutineOrder, CheckFindsEachKindOfFault) {
  EXPECT_EQ(Order_Faults<Probe>(kFaultyOrder, Rows::Complete),
            (std::vector<std::string>{
                "t@gt runs into t_lt, which does not follow it",
                "t@gt runs into t_lt without requesting it",
                "dc@d: no block for NCD",
                "setter for MIN stands after SIN",
                "cos@2: a second block for COS",
                "with t_gt requested: t@gt needs t_lt, requested after its place",
                "with DCD requested: cos needs SIN, requested after its place",
                "with max_w requested: ma@x needs t_lt, requested after its place",
            }));
}

// ---- the pre-pass ---------------------------------------------------------------

constexpr Routine kMarks[] = {"in_bnf", "in_bnf32", "h_dig",  "read_status",
                              "x_insl", "x_otlt",   "x_zn"};

// The flags and marks set after the pre-pass of `order` when `first` alone
// was requested.
template <class Writer>
Names after_prepass(std::span<const RoutineBlock<Writer>> order, const RequestFlagEntry& first) {
  CompileContext ctx;
  LibraryFile file;
  Writer w(ctx, file);
  ctx.requests.*first.flag = 1;
  Run_Prepass(w, order);
  Names on;
  for (const auto& e : Request_Flag_Table())
    if (ctx.requests.*e.flag) on.insert(std::string(e.name.substr(5)));
  for (Routine m : kMarks)
    if (w.requested(m)) on.insert(std::string(m.name()));
  return on;
}

template <class Writer>
void expect_prepass(std::span<const RoutineBlock<Writer>> order, Names (*listed)(Names)) {
  for (const auto& e : Request_Flag_Table()) {
    const Names alone{std::string(e.name.substr(5))};
    EXPECT_EQ(after_prepass(order, e), listed(alone)) << e.name;
  }
}

bool has(const Names& on, const char* name) { return on.contains(name); }

// The 14-bit pre-pass as the library has always made it: the cases where a
// routine written late needs one written earlier.
Names listed_prepass_14(Names on) {
  if (has(on, "dtmf_o")) on.insert({"SIN", "fr_out"});
  if (has(on, "fr_out")) on.insert("SIN");
  if (has(on, "sb_strout") || has(on, "mb_strout")) on.insert("get_array");
  if (has(on, "CSTR")) on.insert("ch_snd");
  for (const char* array : {"put_array", "get_array", "put_warray", "get_warray"})
    if (has(on, array)) on.insert({"FIN", "find_address"});
  if (has(on, "valdec_32")) on.insert({"FIN", "in_dec32"});
  if (has(on, "valhex_32")) on.insert({"FIN", "in_hex32"});
  if (has(on, "valbin_32")) on.insert({"FIN", "in_bin32"});
  return on;
}

// The 16-bit pre-pass without what its blocks request when written anyway
// (i@nt, which stands last) and the start-up switch for BPF.
Names listed_prepass_18(Names on) {
  if (has(on, "GLCD_CURSOR"))
    on.insert({"LCD_SETUP", "LCD_CHECK_PAGE", "LCD_STROBE", "read_status"});
  if (has(on, "glcd_cls")) on.insert({"LCD_SETUP", "LCD_STROBE", "read_status"});
  if (has(on, "dtmf_o")) on.insert({"SIN", "fr_out"});
  if (has(on, "fr_out")) on.insert("SIN");
  if (has(on, "CSTR")) on.insert("ch_snd");
  return on;
}

// The 12-bit core has no pre-pass.
Names no_prepass(Names on) { return on; }

TEST(RoutinePrepass, FourteenBitIsTheListedOne) {
  expect_prepass(Routine_Order_14(), listed_prepass_14);
}

TEST(RoutinePrepass, SixteenBitIsTheListedOne) {
  expect_prepass(Routine_Order_18(), listed_prepass_18);
}

TEST(RoutinePrepass, TwelveBitHasNone) { expect_prepass(Routine_Order_12(), no_prepass); }

}  // namespace KESTRA_UNITY_ID
}  // namespace

// The LOADBIT members (a bit whose number is known only at run time) run in
// gpsim through a LOADBIT of the test's own, "LOADBIT variable, bit number,
// value", which hands its operands straight to the members: every value
// form and bit-number form, variables in bank 0 and above address 255, and
// an indirect access after each that must find IRP clear again; on the
// 18F452 through the library's a@bit and c2@fb.
#include <gtest/gtest.h>

#include "driver/dispatcher.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "state/source_state.h"
#include "statements/compiled_program.h"
#include "statements/core/array_elements.h"

namespace {
namespace KESTRA_UNITY_ID {

using compiled_program::Compile;
using compiled_program::Lines;
using kestra::CompileContext;

std::optional<kestra::Operand> operand(CompileContext& ctx) {
  kestra::Read_Operand_Word(ctx);
  return kestra::Lookup_Operand(ctx, true, ctx.scan.Current_Word);
}

void loadbit_handler(CompileContext& ctx) {
  if (ctx.Statement_Word != "LOADBIT") return kestra::Dispatch_Statement(ctx);
  kestra::Emit_Line_Marker(ctx);
  const auto target = operand(ctx);
  if (!target || !kestra::Expect_Comma(ctx)) return;
  const auto number = operand(ctx);
  if (!number || !kestra::Expect_Comma(ctx)) return;
  const auto value = operand(ctx);
  if (!value) return;
  kestra::Load_Bit_At_Index(ctx, *value, target->name, 0, *number);
}

void prepare(CompileContext& ctx) { ctx.line.Statement_Dispatcher = &loadbit_handler; }

struct Device {
  const char* name;
  const char* high;  // where the variable above 255 lies, or empty
};
void PrintTo(const Device& d, std::ostream* os) { *os << d.name; }

class LoadbitMembers : public ::testing::TestWithParam<Device> {};

// Each LOADBIT is followed by a store through FSR into a bank-0 array:
// with IRP left set it would land 256 higher.
TEST_P(LoadbitMembers, WriteTheNumberedBit) {
  const Device& d = GetParam();
  Lines program{std::string("DEVICE ") + d.name, "DIM DV AS DWORD", "DIM BV AS BYTE",
                "DIM NB AS BYTE", "DIM NW AS WORD", "DIM NT AS BIT", "DIM VB AS BYTE",
                "DIM VT AS BIT", "DIM AR[4] AS BYTE", "DIM IX AS BYTE"};
  if (*d.high) program.push_back(std::string("DIM HV AS DWORD AT ") + d.high);
  struct Step {
    std::string target;
    std::string set_up;  // before the LOADBIT
    std::string number, value;
    int bit;
    int to;  // the bit's new value
  };
  std::vector<Step> steps{
      {"DV", "NB = 13", "NB", "1", 13, 1},
      {"DV", "NW = 31", "NW", "VB", 31, 1},      // VB = 3: bit 0 is 1
      {"DV", "NB = 0", "NB", "2", 0, 1},         // a constant other than 0 sets
      {"BV", "NT = 1", "NT", "VB", 1, 1},
      {"BV", "NB = 5", "NB", "VT", 5, 1},
      {"BV", "NT = 0", "NT", "0", 0, 0},
      {"BV", "NB = 7", "NB", "VD2", 7, 0},       // a BYTE holding 2 clears
  };
  if (*d.high) {
    steps.push_back({"HV", "NB = 20", "NB", "1", 20, 1});
    steps.push_back({"HV", "NB = 3", "NB", "VT", 3, 1});
    steps.push_back({"HV", "NT = 1", "NT", "0", 1, 0});
  }
  program.push_back("DIM VD2 AS BYTE");
  program.push_back("VB = 3");
  program.push_back("VT = 1");
  program.push_back("VD2 = 2");
  program.push_back("DV = 0");
  program.push_back("BV = 255");
  if (*d.high) program.push_back("HV = 2");  // bit 1 set, cleared below
  std::map<std::string, uint32_t> model{{"DV", 0}, {"BV", 255}, {"HV", 2}};
  int n = 0;
  sim::Plan plan;
  for (const Step& s : steps) {
    program.push_back(s.set_up);
    program.push_back("LOADBIT " + s.target + ", " + s.number + ", " + s.value);
    uint32_t& m = model[s.target];
    m = (m & ~(1u << s.bit)) | (uint32_t(s.to) << s.bit);
    // AR[IX] = n through FSR, IRP as the one-bank code finds it.
    program.push_back("IX = " + std::to_string(n % 4));
    program.push_back("AR[IX] = " + std::to_string(n + 100));
    ++n;
  }
  program.push_back("test_done:");
  program.push_back("STOP");
  plan.expects.push_back({"DV", 4, model["DV"]});
  plan.expects.push_back({"BV", 1, model["BV"]});
  if (*d.high) plan.expects.push_back({"HV", 4, model["HV"]});
  for (int i = 0; i < 4; ++i) {
    int last = i;
    while (last + 4 < n) last += 4;
    plan.expects.push_back({"AR#" + std::to_string(i), 1, uint32_t(last + 100)});
  }
  auto compiled = Compile(program, prepare);
  ASSERT_TRUE(compiled.compiled()) << ::testing::PrintToString(compiled.report());
  sim::Outcome o = compiled.run(plan);
  EXPECT_TRUE(o.passed) << o.report << compiled_program::Text(program);
}

INSTANTIATE_TEST_SUITE_P(All, LoadbitMembers,
                         ::testing::Values(Device{"16F877A", "$1A0"}, Device{"16F84", ""},
                                           Device{"18F452", "$1A0"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The lines of the members whose sequence is fixed, per core; the 12-bit
// ones assemble against their routines' labels.
TEST(LoadbitMemberText, PerCore) {
  struct Case {
    const char* device;
    Lines lines;
  };
  const Case cases[] = {
      {"16F877A",
       {"\tMovlw HV", "\tMovwf FSR", "\tBsf STATUS,7", "\tMovlw 0", "\tClrc", "\tBtfsc NT,0", "\tAddlw 1", "\tF@Call a@bit", "\tSetc",
        "\tBsf STATUS,7", "\tF@Call c2@fb"}},
      {"16F505",
       {"\tMovlw 48", "\tMovwf PP0", "\tMovlw 0", "\tBtfsc NT,0", "\tMovlw 0 + 1",
        "\tF@Call a@bit", "\tBsf STATUS,0", "\tF@Call c2@fb"}},
      {"18F452",
       {"\tMovlw 160", "\tMovwf FSR0L", "\tMovlw 1", "\tMovwf FSR0H", "\tMovlw 0", "\tClrc",
        "\tBtfsc NT,0", "\tAddlw 1", "\tF@Call a@bit", "\tSetc", "\tF@Call c2@fb"}},
  };
  for (const Case& c : cases) {
    const std::string high = std::string(c.device) == "16F505" ? "$30" : "$1A0";
    const Lines program{std::string("DEVICE ") + c.device, "DIM NT AS BIT",
                        "DIM HV AS BYTE AT " + high, "LOADBIT HV, NT, 1"};
    auto compiled = Compile(program, prepare);
    ASSERT_TRUE(compiled.compiled()) << c.device;
    Lines got = compiled.lines_of(int(program.size()));
    // Where the bit holder lies differs by core; its guard name does not.
    for (auto& l : got) {
      const size_t at = l.find("_B#VR1");
      if (at != std::string::npos) l.replace(at, 6, "NT");
    }
    EXPECT_EQ(got, c.lines) << c.device;
    const sim::AsmResult a = compiled.assemble();
    EXPECT_TRUE(a.ok) << c.device << "\n" << a.errors;
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

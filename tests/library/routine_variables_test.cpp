// Every routine block a core's library writes, requested alone by a compile
// that declared nothing else: the system variables come from the rows that
// the library will write, declared before the RAM arrangement, and gpasm
// assembles the library without an undefined symbol or any other error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "library/request_alone.h"
#include "driver/compiler_names.h"
#include "driver/passes.h"
#include "library/frame/library_writer.h"
#include "library/frame/writer_12.h"
#include "library/frame/writer_14.h"
#include "library/frame/writer_18.h"
#include "sim/sim.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/device.h"
#include "state/request_flags.h"
#include "state/settings.h"
#include "statements/core/settings_statements.h"
#include "support/process.h"
#include "target/line_flow.h"

namespace {
namespace KESTRA_UNITY_ID {

using namespace kestra;
namespace fs = std::filesystem;

// What the test needs of one row, whatever its core.
struct RowView {
  std::string_view label;
  Variant variant;
  bool written;  // the row and every row it requests have a writer in this build
};

// A core's library: its device, its rows, how a routine is requested alone
// and the writer.
struct CoreLibrary {
  const char* core;
  const char* device;
  std::vector<RowView> (*rows)();
  void (*request_alone)(CompileContext& ctx, size_t row);
  uint32_t (*write)(CompileContext& ctx);
};

template <class Writer, std::span<const RoutineBlock<Writer>> (*Order)()>
std::vector<RowView> rows_of() {
  const auto order = Order();
  // A row is complete when it has a writer and so have, in turn, the rows
  // it requests, runs into or is requested with.
  std::vector<int> complete(order.size(), -1);  // -1 unknown, 2 being checked
  auto row_complete = [&](auto& self, size_t i) -> bool {
    if (complete[i] == 2) return true;
    if (complete[i] >= 0) return complete[i] == 1;
    complete[i] = 2;
    const auto& b = order[i];
    bool ok = b.write != nullptr || b.label.empty();
    auto check = [&](Routine r) {
      if (r.empty() || r.is_mark()) return;
      const size_t at = Order_Position(order, r);
      if (at != kNotInOrder && !self(self, at)) ok = false;
    };
    for (Routine r : b.requests) check(r);
    for (Routine r : b.requested_with) check(r);
    check(b.falls_into);
    // A block that only other blocks select is asked for through the first
    // block that requests it (Request_Alone): that block must be complete.
    if (b.when.routine.is_mark())
      for (size_t j = 0; j < order.size(); ++j)
        if (!order[j].label.empty() && !order[j].when.routine.is_mark() &&
            Contains(order[j].requests, b.when.routine)) {
          if (!self(self, j)) ok = false;
          break;
        }
    complete[i] = ok ? 1 : 0;
    return ok;
  };
  std::vector<RowView> out;
  for (size_t i = 0; i < order.size(); ++i) {
    const auto& b = order[i];
    out.push_back({b.label, b.when.variant, b.write != nullptr && row_complete(row_complete, i)});
  }
  return out;
}

template <class Writer, std::span<const RoutineBlock<Writer>> (*Order)()>
void request_alone(CompileContext& ctx, size_t row) {
  testing_support::Request_Alone(ctx, Order(), Order()[row]);
}

template <class Writer, std::span<const RoutineBlock<Writer>> (*Order)()>
constexpr CoreLibrary core_library(const char* core, const char* device,
                                   uint32_t (*write)(CompileContext&)) {
  return {core, device, rows_of<Writer, Order>, request_alone<Writer, Order>, write};
}

const CoreLibrary kCores[] = {
    core_library<Writer12, Routine_Order_12>("12", "12C508", Write_Library_12),
    core_library<Writer14, Routine_Order_14>("14", "16F877A", Write_Library_14),
    core_library<Writer18, Routine_Order_18>("18", "18F452", Write_Library_18),
};

struct RowCase {
  const CoreLibrary* library;
  size_t row;
  std::string name;
};

std::string case_name(const CoreLibrary& library, const RowView& row) {
  std::string name = std::string("core") + library.core + "_";
  for (char ch : row.label) name += ch == '@' ? std::string("_at_") : std::string(1, ch);
  switch (row.variant) {
    case Variant::Any: break;
    case Variant::Alphanumeric_Lcd: name += "_alphanumeric"; break;
    case Variant::Graphic_Lcd: name += "_graphic"; break;
    case Variant::Unsigned_Dword_Terms: name += "_unsigned"; break;
    case Variant::Signed_Dword_Terms: name += "_signed"; break;
    case Variant::Xout_Translate: break;
  }
  return name;
}

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

// Every routine block with a writer, of every core, whose callees have
// theirs.
std::vector<RowCase> Written_Rows() {
  std::vector<RowCase> cases;
  for (const auto& library : kCores) {
    const auto rows = library.rows();
    for (size_t i = 0; i < rows.size(); ++i)
      if (!rows[i].label.empty() && rows[i].written)
        cases.push_back({&library, i, case_name(library, rows[i])});
  }
  return cases;
}

class RoutineAlone : public ::testing::TestWithParam<RowCase> {
 protected:
  void SetUp() override { dir = testing_support::Make_Temp_Dir("routine_alone"); }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir);
  }

  CompileContext ctx;
  fs::path dir;
};

TEST_P(RoutineAlone, AssemblesWithOnlyTheVariablesItsRowsDeclare) {
  const CoreLibrary& library = *GetParam().library;
  ctx.files.Source_File_Name = (dir / "prog.bas").string();
  ctx.files.Library_File_Name = (dir / "PROG.KVL").string();
  ctx.files.Inc_Folder = std::string(KESTRA_INC_DIR) + "/";
  ctx.dev.Device_Name = library.device;
  ctx.dev.Xtal_Mhz = 4;
  ASSERT_TRUE(Load_Device_Info(ctx)) << ctx.dev.Load_Problem;
  Reset_Settings(ctx);

  // Pass 3 of a program whose statements declare nothing.
  ctx.drv.Compile_Pass = 3;
  Clear_Variable_Table(ctx);
  Load_Hardware_Registers(ctx);
  Declare_System_Variables_Pass3(ctx);
  library.request_alone(ctx, GetParam().row);
  Declare_Library_Variables(ctx);

  ctx.drv.Compile_Pass = 4;
  ASSERT_TRUE(Arrange_Variables(ctx));
  library.write(ctx);
  ASSERT_EQ(ctx.drv.Error_Count, 0) << testing::PrintToString(ctx.buf.ErrorMemo);

  const fs::path program = dir / "prog.asm";
  const std::string font = ctx.settings.Internal_Font == 1 ? "FONT\r\n" : "";
  testing_support::Write_File(program, "NOLIST\r\n\t#include \"" + ctx.files.Library_File_Name +
                                           "\"\r\nLIST\r\n" + font + "\tEND\r\n");
  const sim::AsmResult assembled = sim::assemble(program, "");
  EXPECT_TRUE(assembled.ok) << assembled.errors;

  // Each name it defines is one the compiler knows its library may give,
  // so that a conditional on it is never ruled on as undefined.
  for (const std::string& line : testing_support::Split_Lines(testing_support::Read_File(ctx.files.Library_File_Name))) {
    const AsmLine l = Read_Asm_Line(line, false);
    std::vector<std::string> names;
    if (!l.label.empty()) names.push_back(l.label);
    for (const auto& symbol : l.symbols) names.push_back(symbol.name);
    for (const std::string& name : names)
      if (std::ranges::all_of(name, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }) &&
          !name.starts_with("_"))
        EXPECT_TRUE(Compiler_May_Name(ctx, name)) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(All, RoutineAlone, ::testing::ValuesIn(Written_Rows()),
                         [](const auto& info) { return info.param.name; });

}  // namespace KESTRA_UNITY_ID
}  // namespace

// Every hardware statement family on every described device: each family
// either assembles cleanly or is refused by the compiler at one of its own
// lines, never left to the assembler's errors.
//
// One program per device holds every family. Families refused at their
// lines are left out and the rest compiled again, which must assemble. When
// that fails, each family is compiled alone to name the ones at fault. The
// start-up code of the program that assembles, and every routine its
// statements call, must write the registers they name, through the bank
// bits they select.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "state/context.h"
#include "state/compile_state.h"
#include "statements/compiled_program.h"
#include "statements/startup_writes.h"
#include "support/process.h"

namespace {
namespace KESTRA_UNITY_ID {

namespace fs = std::filesystem;
using compiled_program::Compile;
using compiled_program::Compiled;
using compiled_program::Lines;

struct Family {
  const char* name;
  Lines lines;  // a refusal may stand at any of them
};

const std::vector<Family>& families() {
  static const std::vector<Family> kFamilies = {
      {"serial", {"DIM SR_B AS BYTE", "HSEROUT [\"A\", DEC SR_B]", "SR_B = HRSIN", "HSERIN [SR_B]"}},
      {"HPWM", {"HPWM 1, 128, 1000"}},
      {"HPWM 2", {"HPWM 2, 64, 1000"}},
      {"ADIN", {"DIM AD_W AS WORD", "AD_W = ADIN 0", "AD_W = ADIN 1"}},
      {"MSSP I2C", {"DIM MS_B AS BYTE", "HBUSOUT $A0, [MS_B]", "MS_B = HBUSIN $A0, 0"}},
      {"software I2C", {"DIM SI_B AS BYTE", "BUSOUT $A0, [SI_B]", "SI_B = BUSIN $A0, 0"}},
      {"EEPROM", {"DIM EE_B AS BYTE", "EDATA 1, 2", "EWRITE 0, [EE_B]", "EE_B = EREAD 0"}},
      {"program memory",
       {"DIM PM_W AS WORD", "DIM PM_B AS BYTE", "GOTO PM_SKIP", "PM_TBL:", "CDATA \"ok\", 0",
        "PM_SKIP:", "PM_W = CREAD PM_TBL", "RSOUT CSTR PM_TBL", "DATA 1, 2", "READ PM_B"}},
      {"ALL_DIGITAL", {"ALL_DIGITAL = ON"}},
      {"LCD and keypad", {"DIM KP_B AS BYTE", "PRINT \"A\"", "CLS", "KP_B = INKEY"}},
      {"interrupts",
       {"ON_INTERRUPT GOTO IN_ISR", "GOTO IN_END", "IN_ISR:", "CONTEXT RESTORE", "IN_END:"}},
      {"SET_OSCCAL", {"SET_OSCCAL"}},
  };
  return kFamilies;
}

std::vector<std::string> described_devices() {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(KESTRA_INC_DIR, ec)) {
    if (e.path().extension() != ".INF") continue;
    std::string stem = e.path().stem().string();
    if (stem.rfind("RF", 0) != 0 && stem.size() > 1 && stem[0] == 'P') stem = stem.substr(1);
    out.push_back(stem);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// One compile of the families chosen (by index) on the device.
struct Outcome {
  bool assembled = false;
  bool too_large = false;          // the compiler's code-size or RAM error
  std::vector<std::pair<size_t, std::string>> refused;  // family, error line
  std::vector<std::string> stray;  // errors at no family's line, or the assembler's
  std::vector<std::string> misplaced;  // start-up writes that miss their register
};

Outcome compile(const std::string& device, const std::vector<size_t>& chosen) {
  Lines program = {"DEVICE " + device};
  std::vector<size_t> owner = {SIZE_MAX};  // family of each line, from line 1
  for (size_t f : chosen)
    for (const std::string& l : families()[f].lines) {
      program.push_back(l);
      owner.push_back(f);
    }
  program.push_back("END");
  owner.push_back(SIZE_MAX);
  const Compiled c = Compile(program);
  Outcome o;
  o.assembled = c.ctx->drv.Assembler_Result && c.ctx->drv.Error_Count == 0;
  if (o.assembled) {
    o.misplaced = compiled_program::Misplaced_Startup_Writes(c);
    for (const std::string& m : compiled_program::Misplaced_Routine_Writes(c))
      o.misplaced.push_back("routines: " + m);
    return o;
  }
  static const std::regex at_line(R"(^Error at Line \[(\d+)\])");
  const Lines report = c.report();
  // After the status line ("ERROR").
  for (size_t i = 1; i < report.size(); ++i) {
    const std::string& l = report[i];
    std::smatch m;
    if (std::regex_search(l, m, at_line)) {
      const size_t n = std::stoul(m[1]);
      if (n < owner.size() && owner[n - 1] != SIZE_MAX) o.refused.push_back({owner[n - 1], l});
      else o.stray.push_back(l);
    } else if (l.find("does not fit") != std::string::npos ||
               l.find("Not enough user RAM") != std::string::npos ||
               l.find("Library has exceeded") != std::string::npos) {
      o.too_large = true;
    } else if (l.find("ERROR") != std::string::npos || l.find("Error") != std::string::npos) {
      o.stray.push_back(l);
    }
  }
  if (!o.stray.empty() || (o.refused.empty() && !o.too_large)) {
    // The assembler's first words, to show what it was left with.
    for (const auto& e : fs::directory_iterator(c.dir))
      if (e.path().extension() == ".ERR") {
        Lines err = testing_support::Split_Lines(testing_support::Read_File(e.path()));
        for (size_t i = 0; i < err.size() && i < 3; ++i) o.stray.push_back(err[i]);
      }
    if (o.stray.empty()) o.stray = report;
  }
  return o;
}

class HardwareSweep : public ::testing::TestWithParam<std::string> {};

TEST_P(HardwareSweep, EachFamilyAssemblesOrIsRefusedAtItsLine) {
  const std::string device = GetParam();
  std::vector<size_t> chosen;
  for (size_t f = 0; f < families().size(); ++f)
    chosen.push_back(f);

  // Families refused at their lines leave the program, until it compiles.
  Outcome o = compile(device, chosen);
  for (int round = 0; round < 3 && !o.assembled && o.stray.empty() && !o.refused.empty(); ++round) {
    std::set<size_t> refused;
    for (const auto& r : o.refused) refused.insert(r.first);
    std::erase_if(chosen, [&](size_t f) { return refused.count(f) != 0; });
    o = compile(device, chosen);
  }
  if (o.assembled) {
    for (const std::string& m : o.misplaced) ADD_FAILURE() << device << " start-up: " << m;
    return;
  }

  // A device on which no program builds (the USB parts without their
  // vendor's support files) has nothing to say about the families.
  if (const Outcome bare = compile(device, {}); !bare.assembled) {
    std::string why;
    for (const std::string& l : bare.stray) why += " " + l;
    GTEST_SKIP() << device << " builds no program:" << why;
  }

  // Something failed that no family's refusal explains: each alone.
  bool named = false;
  for (size_t f : chosen) {
    const Outcome alone = compile(device, {f});
    if (alone.assembled || alone.too_large) continue;
    std::string why;
    for (const std::string& l : alone.stray) why += "\n    " + l;
    if (why.empty() && !alone.refused.empty()) continue;  // refused at its own line
    ADD_FAILURE() << device << " " << families()[f].name << ":" << why;
    named = true;
  }
  if (named || (o.too_large && o.stray.empty())) return;
  std::string why;
  for (const std::string& l : o.stray) why += "\n    " + l;
  ADD_FAILURE() << device << " families together:" << why;
}

// Every register the part's header names, assigned and read by the
// program: each access reaches its register through the bank the code
// before it selected. The registers that select the bank, the program
// counter and the indirect ones are left to the code that owns them;
// EDATA (the Ethernet parts' data register) is the keyword's.
bool owned_by_the_code(const std::string& name) {
  for (const char* prefix : {"INDF", "POSTINC", "POSTDEC", "PREINC", "PLUSW", "PCL", "TOS",
                             "STKPTR", "BSR", "STATUS", "FSR"})
    if (name.rfind(prefix, 0) == 0) return true;
  return name == "EDATA";
}

// The registers' program, in halves where it does not fit the part.
void check_registers(const std::string& device, const std::vector<std::string>& names) {
  Lines program = {"DEVICE " + device, "DIM RG_V AS BYTE"};
  for (const std::string& name : names) {
    program.push_back(name + " = 5");
    program.push_back("RG_V = " + name);
  }
  program.push_back("END");
  const Compiled c = Compile(program);
  if (c.ctx->drv.Assembler_Result && c.ctx->drv.Error_Count == 0) {
    for (const std::string& m : compiled_program::Misplaced_Program_Accesses(c))
      ADD_FAILURE() << device << ": " << m;
    return;
  }
  const Lines report = c.report();
  const bool too_large = std::any_of(report.begin(), report.end(), [](const std::string& l) {
    return l.find("does not fit") != std::string::npos;
  });
  if (too_large && names.size() > 1) {
    const auto half = names.begin() + std::ptrdiff_t(names.size() / 2);
    check_registers(device, {names.begin(), half});
    check_registers(device, {half, names.end()});
    return;
  }
  // The USB parts without their vendor's support files build no program.
  if (const Compiled bare = Compile({"DEVICE " + device, "END"});
      !bare.ctx->drv.Assembler_Result || bare.ctx->drv.Error_Count != 0)
    GTEST_SKIP() << device << " builds no program";
  std::string why;
  for (const std::string& l : report) why += "\n    " + l;
  ADD_FAILURE() << device << ":" << why;
}

TEST_P(HardwareSweep, EveryRegisterOfTheHeaderIsReached) {
  const std::string device = GetParam();
  std::vector<std::string> names;
  for (const auto& [name, address] : sim::device_registers(device))
    if (!owned_by_the_code(name)) names.push_back(name);
  ASSERT_FALSE(names.empty()) << device << ": no registers in the header";
  check_registers(device, names);
}

INSTANTIATE_TEST_SUITE_P(Devices, HardwareSweep, ::testing::ValuesIn(described_devices()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace KESTRA_UNITY_ID
}  // namespace

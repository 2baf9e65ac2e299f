// No label of a core's library may be a name of a part's header: the
// assembly ignores letter case, so a routine label equal to a register or
// bit name (PWM, PSMCCON1 bit 1 of the 16C781) is a duplicated label.
// Every routine of each core is written once, in both forms a setting
// chooses, and its labels are checked against the header of every
// described part of that core.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <sstream>
#include <set>
#include <string>

#include "library/library_12_fixture.h"
#include "library/frame/library_writer.h"
#include "library/frame/routine_selection.h"
#include "state/context.h"
#include "state/device.h"
#include "state/request_flags.h"
#include "state/settings.h"
#include "support/process.h"

namespace {
namespace KESTRA_UNITY_ID {

namespace fs = std::filesystem;
using library_test::Library12Test;

std::string upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Every name a header equates, upper case.
std::set<std::string> header_names(const std::string& device) {
  std::string file = "p";
  for (char c : device) file += char(std::tolower(static_cast<unsigned char>(c)));
  fs::path header = fs::path(KESTRA_GPUTILS_DIR) / "header" / (file + ".inc");
  if (!fs::exists(header)) header = header.parent_path() / (file.substr(1) + ".inc");  // RF parts
  std::set<std::string> out;
  for (const std::string& l : testing_support::Split_Lines(testing_support::Read_File(header))) {
    const size_t b = l.find_first_not_of(" \t");
    if (b == std::string::npos || l[b] == ';') continue;
    const size_t e = l.find_first_of(" \t", b);
    const size_t v = e == std::string::npos ? e : l.find_first_not_of(" \t", e);
    if (v == std::string::npos || l.size() < v + 3 || upper(l.substr(v, 3)) != "EQU") continue;
    out.insert(upper(l.substr(b, e - b)));
  }
  return out;
}

// The described parts of a core, by the core line of their descriptions.
std::vector<std::string> devices_of_core(int core) {
  std::vector<std::string> out;
  const std::string line = "DEVICE_CORE = " + std::to_string(core);
  for (const auto& e : fs::directory_iterator(KESTRA_INC_DIR)) {
    if (e.path().extension() != ".INF") continue;
    const std::string text = testing_support::Read_File(e.path());
    if (text.rfind(line + "\n", 0) != 0 && text.rfind(line + "\r\n", 0) != 0) continue;
    std::string stem = e.path().stem().string();
    if (stem.rfind("RF", 0) != 0) stem = stem.substr(1);
    out.push_back(stem);
  }
  return out;
}

class LibraryLabels : public Library12Test {
 protected:
  // The labels of every routine the core writes, in both forms of the
  // settings that choose between two.
  std::set<std::string> all_labels(int core) {
    std::set<std::string> found;
    for (int form = 0; form < 2; ++form) {
      ctx = kestra::CompileContext{};
      SetUp();
      if (core == 12) {
        device12("16F505");
      } else {
        device(core == 14 ? "16F877A" : "18F452");
        working_registers();
        if (core == 18) {
          ctx.dev.Access_Ram_End = 127;
          ctx.dev.Pin_Port_Low = "PORTB";
          ctx.dev.Pin_Port_High = "PORTC";
        }
      }
      for (auto flag : kestra::routine_names::kFlagMembers) ctx.requests.*flag = 1;
      ctx.settings.Lcd_Type = form;
      ctx.settings.Internal_Font = form;
      ctx.settings.Signed_Dword_Terms = form;
      ctx.settings.Xout_Translate = form;
      if (core == 12) write12();
      else if (core == 14) write();
      else kestra::Write_Library_18(ctx);
      // The column-1 words of the code, from the first org on.
      bool code = false;
      for (const std::string& l : lines()) {
        if (l.rfind("\torg", 0) == 0) code = true;
        if (!code || l.empty() || l[0] == '\t' || l[0] == ' ' || l[0] == ';' || l[0] == '#' ||
            l.find('=') != std::string::npos)
          continue;
        found.insert(upper(l.substr(0, l.find_first_of(" \t"))));
      }
      TearDown();
    }
    return found;
  }

  void check_core(int core) {
    const std::set<std::string> labels = all_labels(core);
    ASSERT_GT(labels.size(), 50u) << "core " << core;
    for (const std::string& device : devices_of_core(core)) {
      const std::set<std::string> names = header_names(device);
      EXPECT_FALSE(names.empty()) << device << ": no header";
      for (const std::string& name : names)
        EXPECT_FALSE(labels.contains(name)) << device << ": library label " << name
                                            << " is a name of the part's header";
    }
  }
};

TEST_F(LibraryLabels, TwelveBitLabelsAreNoHeaderNames) { check_core(12); }
TEST_F(LibraryLabels, FourteenBitLabelsAreNoHeaderNames) { check_core(14); }
TEST_F(LibraryLabels, SixteenBitLabelsAreNoHeaderNames) { check_core(18); }

}  // namespace KESTRA_UNITY_ID
}  // namespace

// The USB block of a 14-bit USB device's library: the settings' defines,
// the support files from INC/USB (the class and descriptor files first
// from the source's folder), each missing one a clear error that ends the
// file. Stand-in support files in a private INC folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "library/library_14_fixture.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/settings.h"
#include "support/process.h"

namespace {
namespace KESTRA_UNITY_ID {

namespace fs = std::filesystem;
using library_test::Library14Test;
using library_test::Lines;

// Writes a 14-bit library for the 16C745 against a private INC folder and compares the USB part of
// the result with the expected text. The setup copies the two real device files the test needs
// into that folder and leaves its USB subfolder empty, so each test decides which support files
// exist before it calls write(). The tests then read the written library back, either whole
// through lines() or cut down to the USB part by block(), and check the errors gathered in the
// shared context.
class UsbBlock14 : public Library14Test {
 protected:
  void SetUp() override {
    Library14Test::SetUp();
    device("16C745");
    working_registers();
    inc = dir / "INC";
    fs::create_directories(inc / "USB");
    const std::string from = std::string(KESTRA_INC_DIR) + "/";
    for (const char* f : {"REG_LD14.INC", "P16C745.kxd"}) fs::copy_file(from + f, inc / f);
    ctx.files.Inc_Folder = inc.string() + "/";
    ctx.settings.Usb_Descriptor_Name = "DESC.ASM";
  }
  void support(const fs::path& file) { testing_support::Write_File(file, "; stand-in\r\n"); }
  // The lines from the first define or org of the block to its last include.
  Lines block() const {
    // If no line opens the block, the search ends at all.end() and the result is empty. If the
    // descriptor's include is missing, the copy runs to the end of the library.
    const Lines all = lines();
    auto first = std::find_if(all.begin(), all.end(), [](const std::string& l) {
      return l.rfind("#define SHOW#", 0) == 0 || l.rfind("#define COUNT#", 0) == 0 ||
             l == "\torg 1800h";
    });
    Lines out;
    for (auto it = first; it != all.end(); ++it) {
      out.push_back(*it);
      if (it->find("DESC.ASM") != std::string::npos) break;
    }
    return out;
  }
  fs::path inc;
};

TEST_F(UsbBlock14, SettingsThenTheSupportFiles) {
  for (const char* f : {"USB_DEFS.INC", "USB_CH9.ASM", "HIDCLASS.ASM"}) support(inc / "USB" / f);
  support(dir / "DESC.ASM");
  ctx.settings.Usb_Show_Enum = 1;
  ctx.settings.Usb_Count_Errors = 1;
  write();
  EXPECT_EQ(ctx.drv.Error_Count, 0u) << testing::PrintToString(ctx.buf.ErrorMemo);
  const std::string usb = inc.string() + "/USB/";
  EXPECT_EQ(block(), (Lines{"#define SHOW#ENUM#STATUS 1", "#define COUNT#ERRORS 1", "\torg 1800h",
                            "\t#include \"" + usb + "USB_DEFS.INC\"",
                            "\t#include \"" + usb + "USB_CH9.ASM\"",
                            "\t#include \"" + usb + "HIDCLASS.ASM\"",
                            "\t#include \"" + dir.string() + "/DESC.ASM\""}));
}

TEST_F(UsbBlock14, ClassFileBesideTheSourceFirst) {
  // HIDCLASS.ASM is present too, so a library that ignored the class name setting would still be
  // written without a missing file and fail only at the path comparison.
  for (const char* f : {"USB_DEFS.INC", "USB_CH9.ASM", "HIDCLASS.ASM"}) support(inc / "USB" / f);
  support(dir / "DESC.ASM");
  support(dir / "CDC.ASM");
  ctx.settings.Usb_Class_Name = "CDC.ASM";
  write();
  const Lines b = block();
  // Guards the index below: with fewer than two lines, b.size() - 2 would wrap round. The
  // descriptor's include closes the block, so the class file is the line before it.
  ASSERT_GE(b.size(), 2u);
  EXPECT_EQ(b[b.size() - 2], "\t#include \"" + dir.string() + "/CDC.ASM\"");
}

TEST_F(UsbBlock14, EachMissingFileEndsTheLibrary) {
  struct Case {
    Lines present;
    bool descriptor;
    std::string error;
  };
  // Each case supplies one file more than the one before, so the error named is that of the first
  // file missing in the order of inclusion.
  const Case cases[] = {
      {{}, true, "Cannot find USB_DEFS.INC file. Make sure it's in the INC/USB folder"},
      {{"USB_DEFS.INC"}, true, "Cannot find USB_CH9.ASM file. Make sure it's in the INC/USB folder"},
      {{"USB_DEFS.INC", "USB_CH9.ASM"}, true,
       "Cannot find HIDCLASS.ASM file. Make sure it's in the INC/USB folder"},
      {{"USB_DEFS.INC", "USB_CH9.ASM", "HIDCLASS.ASM"}, false,
       "Cannot find USB descriptor file DESC.ASM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    // All cases share one folder and one context, so files, messages and the error count are
    // reset, or an earlier case would leak into the next.
    fs::remove_all(inc / "USB");
    fs::create_directories(inc / "USB");
    fs::remove(dir / "DESC.ASM");
    for (const auto& f : c.present) support(inc / "USB" / f);
    if (c.descriptor) support(dir / "DESC.ASM");
    ctx.buf.ErrorMemo.clear();
    ctx.drv.Error_Count = 0;
    EXPECT_EQ(write(), 10u);
    EXPECT_EQ(ctx.buf.ErrorMemo, Lines{c.error});
    EXPECT_EQ(ctx.drv.Error_Count, 1u);
    // The label Start@ must be absent, which shows that writing stopped at the error and did not
    // carry on to the code after it.
    const Lines all = lines();
    EXPECT_EQ(std::count(all.begin(), all.end(), "Start@"), 0);
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

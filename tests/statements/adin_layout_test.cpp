// ADIN and ALL_DIGITAL on the A/D and analogue-select layouts gpsim does
// not model: the whole compile assembles, rd@ad follows the device's
// register layout, and the converters ADIN cannot drive are refused at the
// statement's line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "statements/statement_text_fixture.h"
#include "support/process.h"

namespace {

using statement_test::Lines;
using statement_test::StatementText;

using AdinLayout = StatementText;

std::string kvl_text(const std::filesystem::path& dir) {
  std::string kvl = testing_support::Read_File(dir / "PROG.KVL");
  kvl.erase(std::remove(kvl.begin(), kvl.end(), '\r'), kvl.end());
  return kvl;
}

// Parts whose GO bit is GO_NOT_DONE or GO, whose control register is
// ADCON, whose clock sits in ADCON1 beside the reference bits, or whose
// ANSEL and ANCON registers lie outside the access bank.
TEST_F(AdinLayout, NewerLayoutsAssemble) {
  for (const char* device : {"10F320", "12F617", "12F752", "16F707", "16F720", "16F753",
                             "16F722", "18F25K80", "18F46J11", "18F26J53", "18F87J72",
                             "18F66K22", "18F1230"}) {
    compile(device, {"DIM W AS WORD"},
            {"DECLARE ADIN_RES 8", "ALL_DIGITAL = ON", "ADIN 1, W", "W = ADIN 2",
             "ALL_DIGITAL = OFF"});
    const Lines r = report();
    ASSERT_FALSE(r.empty()) << device;
    EXPECT_EQ(r.front().rfind("\tPROGRAM COMPILED OK. ", 0), 0u) << device << ": " << r.front();
  }
}

// The 18F46J11: VCFG kept in ADCON0 around the channel (bits 2-5), the
// clock in ADCON1 beside ADFM, its acquisition time and ADCAL cleared.
TEST_F(AdinLayout, JFamilyRoutine) {
  compile("18F46J11", {"DIM W AS WORD"}, {"DECLARE ADIN_RES 10", "ADIN 5, W"});
  ASSERT_EQ(report().front().rfind("\tPROGRAM COMPILED OK. ", 0), 0u) << report().front();
  const std::string kvl = kvl_text(dir);
  // PP3, the channel's byte, stands as its address.
  const std::string head = "rd@ad rlcf\tWREG,f\n\trlcf\tWREG,f\n\tandlw 60\n\tmovwf ";
  const size_t at = kvl.find(head);
  ASSERT_NE(at, std::string::npos) << kvl;
  const size_t from = at + head.size();
  const std::string pp3 = kvl.substr(from, kvl.find('\n', from) - from);
  const std::string routine =
      "\tmovwf " + pp3 + "\n\tmovfw 4034\n\tandlw 195\n\tiorwf " + pp3 +
      ",w\n\tiorlw 1\n\tmovwf 4034\n\tmovfw 4033\n\tandlw 128\n\tiorlw 3\n\tmovwf 4033\n";
  EXPECT_EQ(kvl.find(routine, at), kvl.find("\tmovwf ", at)) << kvl.substr(at, 300);
}

TEST_F(AdinLayout, Refusals) {
  // No CHS bits in the control register: the header names none (18F45K50)
  // or the channel is chosen elsewhere (18F2331).
  for (const char* device : {"18F45K50", "18F2331"}) {
    compile(device, {"DIM W AS WORD"}, {"ADIN 1, W"});
    EXPECT_EQ(report(), (Lines{error(0, "ADIN does not support the A/D converter of this device")}))
        << device;
  }
  // One 8-bit result register: a wider result is refused where it is
  // declared, or where ADIN meets a resolution declared wider.
  const std::string problem =
      "ADIN_RES 10 not available: the A/D converter of this device gives 8-bit results";
  compile("16F73", {"DIM W AS WORD"}, {"DECLARE ADIN_RES 10", "ADIN 1, W"});
  EXPECT_EQ(report(), (Lines{error(0, problem)}));
  compile("16F73", {"DIM W AS WORD"}, {"DECLARE ADC_RESOLUTION 10", "ADIN 1, W"});
  EXPECT_EQ(report(), (Lines{error(1, problem)}));
}

}  // namespace

// The graphic LCD statements driving a two-controller display in gpsim,
// which has no model of one: the writes to the data and control ports are
// logged and decoded as the controllers latch them (on the falling edge of
// EN: RS tells data from command, RW a read from a write, CS1 and CS2 which
// half takes it). The data bus is pulled: bit 7 (the busy flag) low, bits
// 0 and 1 high, so that every display byte reads 3.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

struct PortWrite {
  uint64_t cycle;
  char port;  // 'C' (RS bit 0, EN bit 1), 'D' (data), 'E' (RW bit 0, CS1 bit 1, CS2 bit 2)
  uint8_t value;
};

// "cmd L 185": a command to the left half; "data LR 0": data to both;
// "read R": a data read of the right half. Status reads are left out.
std::vector<std::string> decode(std::vector<PortWrite> writes, bool cs_inverted = false) {
  std::stable_sort(writes.begin(), writes.end(),
                   [](const auto& a, const auto& b) { return a.cycle < b.cycle; });
  uint8_t portc = 0, portd = 0, porte = 0;
  std::vector<std::string> out;
  for (const auto& w : writes) {
    const bool en_before = portc & 2;
    (w.port == 'C' ? portc : w.port == 'D' ? portd : porte) = w.value;
    if (!en_before || (portc & 2)) continue;
    const bool rs = portc & 1, read = porte & 1;
    if (read && !rs) continue;
    std::string halves;
    if (bool(porte & 2) == cs_inverted) halves += "L";
    if (bool(porte & 4) == cs_inverted) halves += "R";
    if (halves.empty()) halves = "-";
    if (read) out.push_back("read " + halves);
    else out.push_back((rs ? "data " : "cmd ") + halves + " " + std::to_string(portd));
  }
  return out;
}

const char* kPulledBus =
    "' sim: gpsim module load pulldown busy\n"
    "' sim: gpsim busy.resistance = 10000\n"
    "' sim: gpsim node n_busy\n"
    "' sim: gpsim attach n_busy portd7 busy.pin\n"
    "' sim: gpsim module load pullup d0\n"
    "' sim: gpsim d0.voltage = 5\n"
    "' sim: gpsim d0.resistance = 10000\n"
    "' sim: gpsim node n_d0\n"
    "' sim: gpsim attach n_d0 portd0 d0.pin\n"
    "' sim: gpsim module load pullup d1\n"
    "' sim: gpsim d1.voltage = 5\n"
    "' sim: gpsim d1.resistance = 10000\n"
    "' sim: gpsim node n_d1\n"
    "' sim: gpsim attach n_d1 portd1 d1.pin\n";

const char* kDisplay =
    "XTAL 4\n"
    "DECLARE LCD_TYPE 1\n"
    "DECLARE LCD_DTPORT PORTD\n"
    "DECLARE LCD_RSPIN PORTC.0\n"
    "DECLARE LCD_ENPIN PORTC.1\n"
    "DECLARE INTERNAL_FONT ON\n"
    "DIM PIXVAL AS BYTE\n"
    "DIM BYTEVAL AS BYTE\n"
    "ADCON1 = 7\n";

struct Decoded {
  std::vector<std::string> latched;
  sim::Outcome outcome;
};

// The FONT table: character 1 of font 0 is 11, 22 .. 66; of font 1 (768
// bytes on) 101 .. 106.
std::string font_table() {
  std::string t = "FONT:\nCDATA 0, 0, 0, 0, 0, 0, 11, 22, 33, 44, 55, 66";
  for (int i = 12; i < 768 + 6; ++i) t += (i % 32 ? ", 0" : "\nCDATA 0");
  return t + ", 101, 102, 103, 104, 105, 106\n";
}

Decoded run(const std::string& device, const std::string& header, const std::string& body,
            bool cs_inverted = false) {
  const std::string source = header + "DEVICE " + device + "\n" + kDisplay + body +
                             "test_done:\nGOTO test_done\n" + font_table();
  sim::Plan plan = sim::parse_plan(source);
  plan.device = device;
  plan.cycles = 2000000;
  plan.log = {"PORTC", "PORTD", "PORTE"};
  Decoded r{{}, sim::run_text(source, "glcd.bas", plan)};
  EXPECT_TRUE(r.outcome.passed) << r.outcome.report;
  std::vector<PortWrite> writes;
  for (const char port : {'C', 'D', 'E'})
    for (const auto& w : r.outcome.writes(std::string("PORT") + port))
      writes.push_back({w.cycle, port, w.value});
  r.latched = decode(writes, cs_inverted);
  return r;
}

// Page, column and the dummy read before the read that counts, the column
// set back after each.
std::vector<std::string> read_at(const std::string& half, int page, int column) {
  const std::string cmd = "cmd " + half + " ";
  const std::string col = cmd + std::to_string(64 | column);
  return {cmd + std::to_string(184 + page), col, "read " + half, col, "read " + half, col};
}

std::vector<std::string> setup(const std::string& halves) {
  return {"cmd " + halves + " 184", "cmd " + halves + " 64", "cmd " + halves + " 192",
          "cmd " + halves + " 63"};
}

void append(std::vector<std::string>& to, const std::vector<std::string>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

class GraphicLcd : public ::testing::TestWithParam<const char*> {};

TEST_P(GraphicLcd, StatementsDriveTheControllers) {
  const Decoded r = run(GetParam(), kPulledBus,
                    "PLOT 10, 20\n"
                    "UNPLOT 9, 100\n"
                    "PIXVAL = PIXEL 8, 70\n"
                    "BYTEVAL = LCDREAD 2, 5\n"
                    "LCDWRITE 3, 63, [170, 85]\n"
                    "PRINT AT 2, 10, 1\n"
                    "CLS\n");
  EXPECT_EQ(r.outcome.value("PIXVAL"), 1u);
  EXPECT_EQ(r.outcome.value("BYTEVAL"), 3u);
  EXPECT_EQ(r.outcome.value("GENH"), 65u);  // LCDWRITE's column after its two bytes

  // The first routine sets the display up with both halves selected (the
  // chip-select latches start low).
  std::vector<std::string> want = setup("LR");
  // PLOT: the byte read (3) with row 10's bit 2 set, written back where it
  // was read.
  append(want, read_at("L", 1, 20));
  want.push_back("data L 7");
  // UNPLOT on the right half: row 9's bit 1 cleared.
  append(want, read_at("R", 1, 100 - 64));
  want.push_back("data R 1");
  append(want, read_at("R", 1, 70 - 64));
  append(want, read_at("L", 2, 5));
  // LCDWRITE: two bytes at columns 63 and 64, the second on the right half.
  append(want, {"cmd L 63", "cmd L 187", "cmd L 127", "data L 170"});
  append(want, {"cmd R 63", "cmd R 187", "cmd R 64", "data R 85"});
  // AT line 2, column 10: pixel column 60 on both halves' page 2, then the
  // glyph of character 1 from the FONT table, the column set after each
  // byte, across to the right half after column 63.
  append(want, {"cmd LR 63", "cmd LR 186", "cmd L 124"});
  append(want, {"data L 11", "cmd L 125", "data L 22", "cmd L 126", "data L 33", "cmd L 127",
                "data L 44", "cmd R 64", "data R 55", "cmd R 65", "data R 66", "cmd R 66"});
  // CLS: set up again (both halves selected by the set-up itself), display
  // off on both, every page's 64 columns cleared on both at once, set up
  // again.
  append(want, setup("LR"));
  want.push_back("cmd LR 62");
  for (int page = 0; page < 8; ++page) {
    want.push_back("cmd LR " + std::to_string(184 + page));
    for (int column = 0; column < 64; ++column) {
      want.push_back("cmd LR " + std::to_string(64 + column));
      want.push_back("data LR 0");
    }
  }
  append(want, setup("LR"));
  EXPECT_EQ(r.latched, want);

}

// A controller that stays busy (bit 7 pulled high) costs 256 polls per
// command, and the routine goes on.
TEST_P(GraphicLcd, GivesUpOnABusyController) {
  const Decoded r = run(GetParam(),
                    "' sim: gpsim module load pullup busy\n"
                    "' sim: gpsim busy.voltage = 5\n"
                    "' sim: gpsim busy.resistance = 10000\n"
                    "' sim: gpsim node n_busy\n"
                    "' sim: gpsim attach n_busy portd7 busy.pin\n",
                    "PLOT 10, 20\n");
  ASSERT_FALSE(r.latched.empty());
  EXPECT_EQ(r.latched.back(), "data L 132");  // 128 read back, with bit 2 set
}

// GLCD_CS_INVERT: a half is selected by a high chip select (none is at
// reset, when the latches are low); the set-up selects both itself.
TEST_P(GraphicLcd, InvertedChipSelects) {
  const Decoded r =
      run(GetParam(), kPulledBus, "DECLARE GLCD_CS_INVERT ON\nPLOT 10, 20\n", true);
  std::vector<std::string> want = setup("LR");
  append(want, read_at("L", 1, 20));
  want.push_back("data L 7");
  EXPECT_EQ(r.latched, want);
}

// The halves that took "display on" (63) before the first data byte.
std::string switched_on_before_data(const std::vector<std::string>& latched) {
  std::string on;
  for (const auto& l : latched) {
    if (l.rfind("data", 0) == 0) break;
    const size_t space = l.rfind(' ');
    if (l.rfind("cmd", 0) != 0 || l.substr(space + 1) != "63") continue;
    for (char half : l.substr(4, space - 4))
      if (half != '-' && on.find(half) == std::string::npos) on += half;
  }
  std::sort(on.begin(), on.end());
  return on;
}

// A program that draws without CLS or AT first still switches both halves
// on, whichever level selects them.
TEST_P(GraphicLcd, BothHalvesSwitchedOnBeforeTheFirstPixel) {
  for (const bool inverted : {false, true}) {
    for (const char* body : {"PLOT 10, 100\n", "PRINT 1\n", "LCDWRITE 0, 70, [1]\n"}) {
      SCOPED_TRACE(std::string(inverted ? "inverted " : "") + body);
      const std::string declare = inverted ? "DECLARE GLCD_CS_INVERT ON\n" : "";
      const Decoded r = run(GetParam(), kPulledBus, declare + body, inverted);
      EXPECT_EQ(switched_on_before_data(r.latched), "LR");
    }
  }
}

// FONT 1 draws from the table's second 768 bytes; INVERSE and XOR
// complement each glyph byte and XOR it with the byte on the display (3).
TEST_P(GraphicLcd, FontsAndEffects) {
  const Decoded r = run(GetParam(), kPulledBus,
                        "PRINT AT 0, 0, FONT 1, 1, FONT 0, INVERSE 1, XOR 1, 1\n");
  std::vector<std::string> data;
  for (const auto& l : r.latched)
    if (l.rfind("data", 0) == 0) data.push_back(l);
  std::vector<std::string> want;
  for (int b : {101, 102, 103, 104, 105, 106}) want.push_back("data L " + std::to_string(b));
  for (int b : {11, 22, 33, 44, 55, 66}) want.push_back("data L " + std::to_string((~b & 255) ^ 3));
  EXPECT_EQ(data, want);
}

// XOR and OR together: each glyph byte is read from the screen twice, each
// read a dummy and a real one with the column set back after each, and
// nothing else reads display data between them (the busy polls read the
// status with RS low). Each byte written is (glyph XOR 3) OR 3.
TEST_P(GraphicLcd, XorThenOrReadTheSameColumn) {
  const Decoded r = run(GetParam(), kPulledBus, "PRINT AT 0, 0, XOR 1, OR 1, 1\n");
  std::vector<std::string> want;
  const int glyph[] = {11, 22, 33, 44, 55, 66};
  for (int column = 0; column < 6; ++column) {
    const std::string col = "cmd L " + std::to_string(64 + column);
    for (int read = 0; read < 2; ++read) append(want, {"read L", col, "read L", col});
    want.push_back("data L " + std::to_string((glyph[column] ^ 3) | 3));
    want.push_back("cmd L " + std::to_string(64 + column + 1));
  }
  // From the first read of the screen to the column after the last byte.
  const auto first = std::find(r.latched.begin(), r.latched.end(), "read L");
  ASSERT_NE(first, r.latched.end());
  const std::vector<std::string> got(first, std::min(r.latched.end(), first + ptrdiff_t(want.size())));
  EXPECT_EQ(got, want);
}

INSTANTIATE_TEST_SUITE_P(Devices, GraphicLcd, ::testing::Values("16F877A", "18F452"));

}  // namespace KESTRA_UNITY_ID
}  // namespace

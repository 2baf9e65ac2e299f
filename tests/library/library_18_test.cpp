// The 16-bit library file: its frame line by line, the support files it
// needs, a crystal without a microsecond form, and the vectors of each
// layout read back from the HEX file gpasm makes of a compiled program.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "front_end/operand_lookup.h"
#include "library/library_14_fixture.h"
#include "library/frame/library_writer.h"
#include "library/frame/writer_18.h"
#include "sim/sim.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/device.h"
#include "state/request_flags.h"
#include "state/settings.h"
#include "state/symbol_tables.h"
#include "support/process.h"

namespace fs = std::filesystem;
using library_test::Library14Test;
using library_test::Lines;

namespace {
namespace KESTRA_UNITY_ID {

// Ends in a slash because the tests append bare file names to it, as in kInc + "P18F452.kxd".
const std::string kInc = std::string(KESTRA_INC_DIR) + "/";

// Builds on the 14-bit fixture for the context, the temporary folder and the reading back of
// lines, and replaces only the device set-up and the writer that is called.
class Library18Test : public Library14Test {
 protected:
  // Selects the part first, then sets the fields the 16-bit writer needs on top of it. The access
  // RAM limits come out in the frame as BANKA_START = 0 and BANKA_END = 127.
  void device18() {
    device("18F452");
    ctx.dev.Access_Ram_Start = 0;
    ctx.dev.Access_Ram_End = 127;
    ctx.dev.Lfsr_Needed = 1;
    ctx.dev.Pin_Port_Low = "PORTB";
    ctx.dev.Pin_Port_High = "PORTC";
  }
  // May be called again in one test after settings change: the new output replaces the old, so
  // lines() has to be read again after each call.
  void write18() { kestra::Write_Library_18(ctx); }
};

TEST_F(Library18Test, FrameOfAProgramWithoutRoutinesLineByLine) {
  device18();
  using namespace kestra;
  // The addresses follow the sizes: COUNT takes byte 0, W1 takes bytes 1 and 2, so ARR starts at
  // 3. These three appear in the variable listing, while GEN, added through sys(), appears only as
  // an equate.
  var("COUNT", 0, kind::BYTE, var_kind::USER, true);
  var("W1", 1, kind::WORD, var_kind::USER, true);
  // A length of 300 tells hexadecimal from decimal in the listing, where it must read 12C. GEN
  // does the opposite job below: 0x5A must come out as the decimal 90.
  var("ARR", 3, kind::BYTE_ARRAY, var_kind::BYTE_ARRAY_HEAD, true, 300);
  sys("GEN", 0x5A);
  write18();
  EXPECT_EQ(ctx.drv.Error_Count, 0u);
  // Each numbered bank covers 256 bytes, so bank 5 runs from 5 * 256 = 1280 to 1535, and RAM_BANKS
  // = 6 matches banks 0 to 5. With no routine requested, the code part still has the reset goto,
  // the rsout@ label and Start@.
  const Lines expected = {
      "LIST",
      ";{",
      ";FILE F1 = " + ctx.files.Source_File_Name,
      ";}",
      ";[Variable Listing]",
      ";COUNT,0000,DT_BYTE,1",
      ";W1,0001,DT_WORD,2",
      ";ARR,0003,DT_BYTE,12C",
      ";[End Listing]",
      "NOLIST",
      "",
      "LIST",
      "\tLIST  P = 18F452,f = INHX32 ,w = 2, x = on, r = DEC, mm = ON, n = 0, c = 255",
      "\t#include \"" + kInc + "P18F452.kxd\"",
      "XTAL = 4",
      "_CORE = 18",
      "_MAXMEM = 32768",
      "_ADC = 1",
      "_ADC_RES = 10",
      "_EEPROM = 256",
      "RAM_BANKS = 6",
      "_USART = 1",
      "_USB = 0",
      "_FLASH = 1",
      "BANK0_START = 0",
      "BANK0_END = 255",
      "BANK1_START = 256",
      "BANK1_END = 511",
      "BANK2_START = 512",
      "BANK2_END = 767",
      "BANK3_START = 768",
      "BANK3_END = 1023",
      "BANK4_START = 1024",
      "BANK4_END = 1279",
      "BANK5_START = 1280",
      "BANK5_END = 1535",
      "BANKA_START = 0",
      "BANKA_END = 127",
      "ram_bank = 0",
      "\t#include \"" + kInc + "REG_LD16.INC\"",
      "GEN = 90",
      "\torg 0",
      "\tgoto Start@",
      "\torg 8",
      "rsout@",
      "Start@ equ $",
  };
  // Compares the whole file at once, so an extra, missing or reordered line fails as surely as a
  // wrong one.
  EXPECT_EQ(lines(), expected);
}

// Each floating-point symbol for its own flag only, and the include after
// the routines.
TEST_F(Library18Test, FloatRequestsNameOnlyTheirOwnSymbol) {
  device18();
  ctx.requests.Need_FP_SUB = 1;
  write18();
  const Lines all = lines();
  EXPECT_EQ(std::count(all.begin(), all.end(), "FPS@32_REQ = 1"), 1);
  // Counts request lines of whatever name. Together with the count above, a total of 1 means that
  // the FPS@32 line is the sole one.
  EXPECT_EQ(std::count_if(all.begin(), all.end(),
                          [](const std::string& l) { return l.find("_REQ = 1") != std::string::npos; }),
            1);
  EXPECT_NE(std::find(all.begin(), all.end(), "\t#include \"" + kInc + "FLM_SRC.INC\""), all.end());
}

struct MissingFile {
  // The file left out of the folder, which the error message must name.
  const char* name;
  const char* kept;  // the one support file the INC folder keeps
};

// The parameter comes in through WithParamInterface because the fixture already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class MissingSupportFile : public Library18Test,
                           public ::testing::WithParamInterface<MissingFile> {};

// The device file and REG_LD16.INC are tested before they are named: a
// clear error, and the file ends there.
TEST_P(MissingSupportFile, IsAnErrorAndEndsTheFile) {
  device18();
  // A private INC folder inside the test's own directory holds just the kept file, so the real
  // folder stays untouched and one file is sure to be missing.
  const fs::path inc = dir / "inc";
  fs::create_directories(inc);
  fs::copy_file(kInc + GetParam().kept, inc / GetParam().kept);
  ctx.files.Inc_Folder = inc.string() + "/";
  write18();
  // Exactly one error: stopping at the missing file must not set off further messages.
  EXPECT_EQ(ctx.drv.Error_Count, 1u);
  ASSERT_FALSE(ctx.buf.ErrorMemo.empty());
  EXPECT_EQ(ctx.buf.ErrorMemo.back(), std::string("Cannot find ") + GetParam().name +
                                          " file. Make sure it's in the INC folder");
  // In a complete file "org 0" follows both includes, so its absence shows that writing ended
  // before any code.
  const Lines all = lines();
  EXPECT_EQ(std::find(all.begin(), all.end(), "\torg 0"), all.end());
}

// The case name is the first three letters of the kept file, REG or P18, not of the missing one.
// The full name would not do, since a test name may not contain a dot.
INSTANTIATE_TEST_SUITE_P(Files, MissingSupportFile,
                         ::testing::Values(MissingFile{"P18F452.kxd", "REG_LD16.INC"},
                                           MissingFile{"REG_LD16.INC", "P18F452.kxd"}),
                         [](const auto& info) { return std::string(info.param.kept).substr(0, 3); });

// A crystal a defaults file may give but no microsecond form exists for.
TEST_F(Library18Test, CrystalWithoutMicrosecondFormIsAnError) {
  device18();
  working_registers();
  ctx.dev.Xtal_Mhz = 6;
  // The request is for DELAYMS alone, yet the message names both delay routines.
  ctx.requests.Need_DELAYMS = 1;
  write18();
  EXPECT_EQ(ctx.drv.Error_Count, 1u);
  ASSERT_FALSE(ctx.buf.ErrorMemo.empty());
  EXPECT_EQ(ctx.buf.ErrorMemo.back(),
            "Crystal Frequency of 6MHz not supported by the DELAYUS and DELAYMS routines");
}

// The watchdog fillers of the timing routines: after "dl@h addwf" at
// 4 MHz, on dl@h of the first copy only at 25 MHz.
TEST_F(Library18Test, WatchdogFillersOfTheMicrosecondRoutine) {
  device18();
  working_registers();
  ctx.settings.Watchdog_Enabled = 1;
  ctx.requests.Need_DELAYUS = 1;
  ctx.dev.Xtal_Mhz = 4;
  write18();
  Lines all = lines();
  // rfind with position 0 is a prefix test, so the operands after addwf do not matter. The
  // iterator points into this list and must not be used once "all" is assigned again below.
  auto at = std::find_if(all.begin(), all.end(),
                         [](const std::string& l) { return l.rfind("dl@h addwf", 0) == 0; });
  ASSERT_NE(at, all.end());
  EXPECT_EQ(*(at + 1), "\tclrwdt");
  // The second run keeps the DELAYUS request and the watchdog setting from the first; only the
  // crystal changes and FIN is added.
  ctx.dev.Xtal_Mhz = 25;
  ctx.requests.Need_FIN = 1;
  write18();
  all = lines();
  // At this crystal the filler sits on the label's own line, so the labelled form must occur once
  // and the bare, indented form not at all.
  EXPECT_EQ(std::count(all.begin(), all.end(), "dl@h clrwdt"), 1);
  EXPECT_EQ(std::count(all.begin(), all.end(), "\tclrwdt"), 0);
  EXPECT_NE(std::find(all.begin(), all.end(), "i@nt3 clrwdt"), all.end());
}

// The A/D routine of a device without ADCON2: the channel in bits 3-5 with
// the clock code, a 16-bit acquisition wait, a result wider than 8 bits.
TEST_F(Library18Test, AnalogReadWithALongWaitAndAWideResult) {
  device18();
  working_registers();
  ctx.requests.Need_ADIN = 1;
  // 300 does not fit a byte, so the wait is passed in two parts: 300 = 1 * 256 + 44, with 1 stored
  // in PP0H and 44 left in W for dlus@w.
  ctx.settings.Adin_Stime = 300;
  ctx.settings.Adin_Tad = 2;
  ctx.settings.Adin_Res = 10;
  write18();
  const Lines all = lines();
  auto at = std::find(all.begin(), all.end(), "ADIN_STIME=300");
  ASSERT_NE(at, all.end());
  // Twenty lines is the length of the expected list; the two must change together. Three left
  // rotations bring channel 5 to 40, and "andlw 56" then drops what the rotations carried in
  // around bits 3-5. 129 is the clock code 2 shifted up to bit 7, plus bit 0. "bra $ - 2" goes
  // back one instruction word, to the btfsc, until GO_DONE clears.
  const Lines block(at, at + 20);
  EXPECT_EQ(block, (Lines{"ADIN_STIME=300", "ADIN_TAD=2", "ADIN_RES=10", "rd@ad rlcf\tWREG,f",
                          "\trlcf\tWREG,f", "\trlcf\tWREG,f", "\tandlw 56", "\tiorlw 129",
                          "\tmovwf 4034", "\tmovlw 1", "\tmovwf " + std::to_string(kestra::Variable_Address(ctx, "PP0H")), "\tmovlw 44",
                          "\tcall dlus@w", "\tbsf 4034,GO_DONE", "\tbtfsc 4034,GO_DONE",
                          "\tbra $ - 2", "\tmovff 4036," + std::to_string(kestra::Variable_Address(ctx, "PP7H")), "\tmovfw 4035",
                          "\tmovwf " + std::to_string(kestra::Variable_Address(ctx, "PP7")), "\tgoto i@nt"}));
}

// ---- vectors, from the HEX file ---------------------------------------------------

struct Compiled18 {
  // Byte address to byte value; an address the HEX file does not program has no entry.
  std::map<uint32_t, uint8_t> hex;
  sim::Symbols symbols;
  // What the compiler printed, shown when an assertion on the result fails.
  std::string log;
};

// Runs the real compiler in a fresh folder and gathers its results in memory. It makes no
// assertion itself, so a caller has to check that hex is not empty before relying on the rest.
Compiled18 compile(const std::string& program) {
  Compiled18 c;
  const fs::path dir = testing_support::Make_Temp_Dir("lib18");
  // The stream is a temporary, so the source is flushed and closed at the end of this statement,
  // before the compiler opens it. Binary mode keeps the CR LF line ends as given.
  std::ofstream(dir / "prog.bas", std::ios::binary) << program;
  const auto p = sim::run_process({KESTRA_EXE, "prog.bas", "-q"}, dir, std::chrono::seconds(60));
  c.log = p.output;
  c.hex = testing_support::Hex_Bytes(dir / "PROG.HEX");
  c.symbols = sim::read_symbols(dir / "PROG.LST");
  // The case of the output name may differ, which matters on a file system that tells PROG from
  // prog.
  if (c.hex.empty()) c.hex = testing_support::Hex_Bytes(dir / "prog.HEX");
  if (c.symbols.empty()) c.symbols = sim::read_symbols(dir / "prog.LST");
  // Comes last because the HEX and listing files are read from this folder; the result holds its
  // own copies.
  fs::remove_all(dir);
  return c;
}

// The instruction word at a byte address; a goto of k as its two words.
uint16_t word_at(const Compiled18& c, uint32_t a) {
  // A missing byte reads as 0xFFFF, which forces the high half of the word to FF. An unprogrammed
  // address can therefore never pass for a nop or a return.
  auto b = [&](uint32_t x) -> uint16_t {
    auto it = c.hex.find(x);
    return it == c.hex.end() ? 0xFFFF : it->second;
  };
  // Program words are stored low byte first: bytes 12 00 give 0x0012.
  return uint16_t(b(a) | b(a + 1) << 8);
}
// A goto holds the word address, half the byte address, with its low 8 bits in the first word and
// the rest in the second. For 540 the word address is 270 = 0x10E, giving 0xEF0E and 0xF001.
std::pair<uint16_t, uint16_t> goto_words(uint32_t target) {
  return {uint16_t(0xEF00 | ((target >> 1) & 0xFF)), uint16_t(0xF000 | (target >> 9))};
}

struct VectorCase {
  const char* name;
  const char* declarations;  // after DEVICE
  uint32_t reset;            // byte address of "goto Start@"
  bool nop_first;            // a nop before it (ICD)
  uint32_t start;            // Start@
  uint32_t high, low;        // where the handler jumps or returns stand; 0 none
  bool handlers;             // gotos to HIGH_ISR and LOW_ISR, else returns
};

class Vectors18 : public ::testing::TestWithParam<VectorCase> {};

// The instruction words of a plain return and a nop.
constexpr uint16_t kReturn = 0x0012, kNop = 0x0000;

// Compiles one program per layout and checks the machine words at the reset and interrupt
// addresses, so compiler, library and assembler are tested together.
TEST_P(Vectors18, LandWhereTheLayoutPutsThem) {
  const VectorCase& v = GetParam();
  // Both handler labels exist in every case, whether or not the declarations use them. "GOTO over"
  // keeps the main program from running into the handler bodies.
  const std::string program = std::string("DEVICE 18F452\r\n") + v.declarations +
                              "DIM X AS BYTE\r\nX = 1\r\nGOTO over\r\n"
                              "HIGH_ISR:\r\nRETFIE\r\nLOW_ISR:\r\nRETFIE\r\nover:\r\nSTOP\r\n";
  const Compiled18 c = compile(program);
  ASSERT_FALSE(c.hex.empty()) << c.log;
  // Has to stop the test here, because at() below would throw on a missing symbol.
  ASSERT_EQ(c.symbols.count("Start@"), 1u) << c.log;
  EXPECT_EQ(c.symbols.at("Start@"), v.start);
  uint32_t at = v.reset;
  if (v.nop_first) {
    EXPECT_EQ(word_at(c, at), kNop);
    // The nop is one word, so the goto follows two bytes later.
    at += 2;
  }
  const auto reset = goto_words(v.start);
  EXPECT_EQ(word_at(c, at), reset.first);
  EXPECT_EQ(word_at(c, at + 2), reset.second);
  for (auto [address, label] : {std::pair{v.high, "HIGH_ISR"}, std::pair{v.low, "LOW_ISR"}}) {
    if (address == 0) continue;
    // Without direct handlers the vector holds a single return instead of a two-word goto, so
    // there is no label to look up.
    if (!v.handlers) {
      EXPECT_EQ(word_at(c, address), kReturn) << address;
      continue;
    }
    ASSERT_EQ(c.symbols.count(label), 1u);
    const auto jump = goto_words(c.symbols.at(label));
    EXPECT_EQ(word_at(c, address), jump.first) << label;
    EXPECT_EQ(word_at(c, address + 2), jump.second) << label;
  }
}

// Start@ follows from what stands before it. A goto takes 4 bytes and the ICD nop 2, hence 4 and 6
// without a bootloader. With vectors, the low one at 24 holds a goto (Start@ 28) or a return
// (Start@ 26). The low bootloader moves everything up by 512: 8, 24 and 28 become 520, 536 and
// 540. Its handler case also declares ICD, yet expects no nop before the goto.
INSTANTIATE_TEST_SUITE_P(
    Layouts, Vectors18,
    ::testing::Values(
        VectorCase{"Defaults", "", 0, false, 8, 0, 0, false},
        VectorCase{"NoBootloader", "DECLARE BOOTLOADER OFF\r\n", 0, false, 4, 0, 0, false},
        VectorCase{"Icd", "DECLARE ICD ON\r\n", 0, true, 8, 0, 0, false},
        VectorCase{"IcdWithoutBootloader", "DECLARE ICD ON\r\nDECLARE BOOTLOADER OFF\r\n", 0, true,
                   6, 0, 0, false},
        VectorCase{"Handlers", "ON_INTERRUPT HIGH_ISR\r\nON_LOW_INTERRUPT LOW_ISR\r\n", 0, false,
                   28, 8, 24, true},
        VectorCase{"HandlersWithoutBootloader",
                   "DECLARE BOOTLOADER OFF\r\nON_INTERRUPT HIGH_ISR\r\nON_LOW_INTERRUPT LOW_ISR\r\n", 0,
                   false, 28, 8, 24, true},
        VectorCase{"LowBootloaderHandlers",
                   "DECLARE BOOTLOADER LOW\r\nDECLARE ICD ON\r\nON_INTERRUPT HIGH_ISR\r\n"
                   "ON_LOW_INTERRUPT LOW_ISR\r\n",
                   512, false, 540, 520, 536, true},
        VectorCase{"BasicInterrupt", "ON INTERRUPT GOTO HIGH_ISR\r\n", 0, false, 26, 8, 24, false},
        VectorCase{"LowBootloaderBasicInterrupt",
                   "DECLARE BOOTLOADER LOW\r\nON INTERRUPT GOTO HIGH_ISR\r\n", 512, false, 538, 520,
                   536, false},
        VectorCase{"LowBootloaderAlone", "DECLARE BOOTLOADER LOW\r\n", 512, false, 520, 0, 0,
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace KESTRA_UNITY_ID
}  // namespace

namespace {
namespace KESTRA_UNITY_ID {

// Every block this build writes, together: the words the writer counted
// for each label (two on goto, call, movff and lfsr) against the byte
// address gpasm gave it.
TEST_F(Library18Test, WordsCountedAsGpasmPlacesThem) {
  using namespace kestra;
  device18();
  working_registers();
  sys("GENL", 0x30);
  sys("GEN2L", 0x31);
  // The extra registers take consecutive addresses after GEN2L, so none of them overlap.
  uint32_t a = 0x32;
  for (const char* n : {"PP0HH", "PP0HHH", "PP2HH", "PP2HHH", "PPZ", "PPZH", "PPZHH", "PPZHHH",
                        "_AEXP", "_BEXP", "KVL_AARG", "KVL_AARGH", "KVL_AARGHH", "KVL_AARGHHH",
                        "KVL@RND", "KVL@RNDH", "GLCD_XPOS", "CSTR@CT"})
    sys(n, a++);
  // Rows whose callees are all written in this build.
  const auto order = Routine_Order_18();
  // Tells whether a row and the rows it requests, directly or through others, all have a writer.
  // The lambda receives itself to recurse. The depth limit ends circular requests and counts them
  // as complete; requests that are empty, marks or absent from the order are passed over.
  auto complete = [&](auto& self, const RoutineBlock<Writer18>& row, int depth) -> bool {
    if (!row.write || depth > 16) return row.write != nullptr;
    for (Routine r : row.requests) {
      const size_t at = r.empty() || r.is_mark() ? kNotInOrder : Order_Position(order, r);
      if (at != kNotInOrder && !self(self, order[at], depth + 1)) return false;
    }
    return true;
  };
  // Sets the request flag of each complete row through its member pointer. Rows without a routine
  // of their own have no flag to set, and SLEEP is left out.
  for (const auto& row : order)
    if (row.write && !row.when.routine.empty() && !row.when.routine.is_mark() &&
        row.when.routine != Routine("SLEEP") && complete(complete, row, 0))
      ctx.requests.*row.when.routine.flag() = 1;
  LibraryFile file;
  ASSERT_TRUE(file.open(ctx));
  // The writer is built here rather than inside Write_Library_18(ctx), so that its labels and
  // state can still be read after the run.
  Writer18 w(ctx, file);
  Write_Library_18(w);
  // Closed before assembling, so that no text is left in a buffer.
  file.close();
  ASSERT_FALSE(w.stopped);
  EXPECT_TRUE(w.pending.empty());
  sim::AsmResult assembled = sim::assemble(harness(""), "18F452");
  ASSERT_TRUE(assembled.ok) << assembled.errors;
  sim::Symbols symbols = sim::read_symbols(assembled.lst);
  // Guards the loop below, which would pass without checking anything if the writer had recorded
  // no labels.
  ASSERT_GE(w.labels().size(), 25u);
  for (const auto& label : w.labels()) {
    ASSERT_TRUE(symbols.contains(label.name)) << label.name;
    // The writer counts words and gpasm gives byte addresses: a label counted at word 14 must
    // stand at byte 28.
    EXPECT_EQ(symbols[label.name], 2 * label.address) << label.name;
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

namespace {
namespace KESTRA_UNITY_ID {

// The 3.58 MHz crystal (code 3, from a defaults file only) counts steps of
// ten microseconds: T(n) = 17 + 9 * ((n - 20) / 10) cycles from 20 on, 17
// below, the load of W and the call included.
TEST_F(Library18Test, MicrosecondsAtCodeThreeInStepsOfTen) {
  device18();
  working_registers();
  sys("MARK", 0x50);
  ctx.dev.Xtal_Mhz = 3;
  ctx.requests.Need_DELAYUS = 1;
  write18();
  // Chosen around the steps: 0 and 19 cost 17 cycles, 20 and 29 also 17, 30 costs 26, and 255, the
  // largest byte, costs 17 + 9 * 23 = 224.
  const std::vector<uint32_t> counts = {0, 19, 20, 29, 30, 100, 255};
  // Two writes with nothing between them measure the cost of the marking instruction itself.
  std::string body = "\tmovwf MARK\r\n\tmovwf MARK\r\n";
  for (uint32_t n : counts)
    body += "\tmovlw " + std::to_string(n) + "\r\n\tcall dl@us\r\n\tmovwf MARK\r\n";
  sim::Plan plan;
  plan.device = "18F452";
  plan.cycles = 20000;
  plan.log = {"MARK"};
  const sim::Outcome o = sim::run_file(harness(body), plan);
  ASSERT_TRUE(o.passed) << o.report;
  const auto marks = o.writes("MARK");
  ASSERT_EQ(marks.size(), counts.size() + 2);
  // Subtracted from each later gap, this leaves the load of W, the call and the routine.
  const uint64_t empty = marks[1].cycle - marks[0].cycle;
  for (size_t i = 0; i < counts.size(); ++i) {
    const uint32_t n = counts[i];
    // The integer division comes before the multiplication, so a partial step of ten adds nothing.
    // The test for n < 20 also keeps the unsigned n - 20 from wrapping.
    const uint64_t expected = n < 20 ? 17 : 17 + 9 * ((n - 20) / 10);
    EXPECT_EQ(marks[i + 2].cycle - marks[i + 1].cycle - empty, expected) << n;
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

namespace {
namespace KESTRA_UNITY_ID {

struct SpbrgCase {
  // The crystal code, the transmit settings whose bit 2 selects high speed, and the expected
  // divider value.
  uint32_t xtal, txsta, spbrg;
};

class HserialSpbrg18 : public Library18Test, public ::testing::WithParamInterface<SpbrgCase> {};

// The baud-rate value from the oscillator: code 3 is 3579545 Hz; the
// high-speed bit divides by 16, else by 64.
TEST_P(HserialSpbrg18, ComputedFromTheCrystal) {
  device18();
  ctx.dev.Xtal_Mhz = GetParam().xtal;
  ctx.settings.Hserial_Baud = 9600;
  ctx.settings.Hserial_Txsta = GetParam().txsta;
  ctx.requests.Need_HRSOUT = 1;
  write18();
  const Lines all = lines();
  EXPECT_NE(std::find(all.begin(), all.end(), "HSERIAL_SPBRG = " + std::to_string(GetParam().spbrg)),
            all.end());
  EXPECT_NE(std::find(all.begin(), all.end(), "HSERIAL_BAUD = 9600"), all.end());
}

// 36 has bit 2 set: 3579545 / (16 * 9600) - 1 = 22.3, written as 22. 32 has it clear: 20000000 /
// (64 * 9600) - 1 = 31.55, written as 32. The second case shows that the value is rounded to the
// nearest, not cut off.
INSTANTIATE_TEST_SUITE_P(Crystals, HserialSpbrg18,
                         ::testing::Values(SpbrgCase{3, 36, 22}, SpbrgCase{20, 32, 32}),
                         [](const auto& info) { return std::to_string(info.param.xtal) + "MHz"; });

}  // namespace KESTRA_UNITY_ID
}  // namespace

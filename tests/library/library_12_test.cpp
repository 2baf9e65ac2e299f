// The 12-bit library file written in-process for real 12-bit devices:
// every routine block's words and labels against gpasm's listing (the
// returned count is Start@'s address), the reset vector with and without
// SET_OSCCAL, the 29 macros assembled on a device of each memory size, and
// the size limit's message.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "library/library_12_fixture.h"
#include "library/frame/library_writer.h"
#include "library/frame/writer_12.h"
#include "sim/sim.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/device.h"
#include "state/emitter_state.h"
#include "state/library_inputs.h"
#include "state/request_flags.h"
#include "state/settings.h"
#include "state/symbol_tables.h"

namespace {
namespace KESTRA_UNITY_ID {

using namespace kestra;
using library_test::Library12Test;
using library_test::Lines;

// ---- every block, and its words --------------------------------------------------

struct BlockCase {
  size_t row;  // in Routine_Order_12()
  const char* device;
};

std::vector<BlockCase> written_blocks() {
  std::vector<BlockCase> out;
  const auto order = Routine_Order_12();
  for (size_t i = 0; i < order.size(); ++i)
    // A block that only other blocks select is counted with them.
    if (!order[i].label.empty() && order[i].write && !order[i].when.routine.empty() &&
        !order[i].when.routine.is_mark())
      for (const char* d : {"12C508", "16F505", "16F57"}) out.push_back({i, d});
  return out;
}

class Block12Words : public Library12Test, public ::testing::WithParamInterface<BlockCase> {};

// The block's routine and what the generators request along with it; the
// labels the writer placed are where gpasm places them, and the result is
// Start@'s address.
TEST_P(Block12Words, CountedAsGpasmPlacesThem) {
  const auto& row = Routine_Order_12()[GetParam().row];
  device12(GetParam().device);
  ctx.requests.*row.when.routine.flag() = 1;
  for (Routine r : row.requested_with)
    if (!r.empty()) ctx.requests.*r.flag() = 1;

  LibraryFile file;
  ASSERT_TRUE(file.open(ctx));
  Writer12 w(ctx, file);
  const uint32_t size = Write_Library_12(w);
  ASSERT_FALSE(w.stopped);
  ASSERT_TRUE(std::any_of(w.written.begin(), w.written.end(),
                          [&](const auto& b) { return b.label == row.label; }));
  // Blocks this build does not write yet get a bare return after the
  // library, so that the calls into them assemble.
  std::string stubs;
  for (std::string_view p : std::set<std::string_view>(w.pending.begin(), w.pending.end()))
    stubs += std::string(p) + "\r\n\tretlw 0\r\n";
  sim::Symbols symbols = assemble(stubs);
  for (const auto& label : w.labels()) {
    ASSERT_TRUE(symbols.contains(label.name)) << label.name;
    EXPECT_EQ(symbols[label.name], label.address) << label.name;
  }
  EXPECT_EQ(symbols["Start@"], size);
  for (size_t i = 0; i < w.written.size(); ++i) {
    const uint32_t next = i + 1 < w.written.size() ? w.written[i + 1].address : size;
    EXPECT_EQ(next - w.written[i].address, w.written[i].words) << w.written[i].label;
  }
}

std::string block_name(const testing::TestParamInfo<BlockCase>& info) {
  std::string name;
  for (char c : Routine_Order_12()[info.param.row].label)
    name += c == '@' ? std::string("_at_") : std::string(1, c);
  return name + "_" + info.param.device;
}

INSTANTIATE_TEST_SUITE_P(All, Block12Words, ::testing::ValuesIn(written_blocks()), block_name);

// The words of each block as the routine table gives them, on the 12C508
// (one RAM bank, GPIO only).
TEST_F(Library12Test, BlockWordsOnThe12C508) {
  device12("12C508");
  for (const char* f : {"cl_rh", "RANDOM", "DELAYMS", "LOOKUPL", "p_gen", "p_gen2", "TOGGLE",
                        "go_sub", "high_n", "low_n", "input", "output", "c_pin"})
    *Find_Request_Flag(ctx.requests, std::string("Need_") + f) = 1;
  LibraryFile file;
  ASSERT_TRUE(file.open(ctx));
  Writer12 w(ctx, file);
  const uint32_t size = Write_Library_12(w);
  std::vector<std::pair<std::string, uint32_t>> words;
  for (const auto& b : w.written) words.emplace_back(std::string(b.label), b.words);
  EXPECT_EQ(words, (std::vector<std::pair<std::string, uint32_t>>{
                       {"go@sub", 11}, {"cl@r", 6},   {"rn@dm", 15}, {"dl@ms", 13}, {"dl@us", 22},
                       {"l@kl", 29},   {"p@gen", 5},  {"p@gen2", 5}, {"t@gl", 3},   {"c@pin", 5},
                       {"c@bt", 12},   {"high@n", 1}, {"b@hi", 2},   {"low@n", 1},  {"b@lo", 3},
                       {"input", 1},   {"i@bi", 4},   {"output", 1}, {"out@t", 1},  {"o@bi", 3},
                       {"i@nt", 4}}));
  EXPECT_EQ(size, 1u + 147u);
  EXPECT_EQ(assemble()["Start@"], size);
}

// The words of the trig, compare, array, keypad, counter, button and
// arithmetic blocks on the 16F505 (four RAM banks, PORTB and PORTC), in two
// libraries that each stay within the 256 words a call reaches.
using BlockWords = std::vector<std::pair<std::string, uint32_t>>;

class Blocks12Words : public Library12Test {
 protected:
  BlockWords words_of(std::initializer_list<const char*> flags) {
    device12("16F505");
    for (const char* f : flags) *Find_Request_Flag(ctx.requests, std::string("Need_") + f) = 1;
    LibraryFile file;
    EXPECT_TRUE(file.open(ctx));
    Writer12 w(ctx, file);
    const uint32_t size = Write_Library_12(w);
    EXPECT_EQ(assemble()["Start@"], size);
    BlockWords words;
    for (const auto& b : w.written) words.emplace_back(std::string(b.label), b.words);
    return words;
  }
};

TEST_F(Blocks12Words, TrigCompareArrayAndKeypadBlocks) {
  EXPECT_EQ(words_of({"COS", "t_eb", "t_gtw", "a_bit", "c2_fb", "find_address", "find_addressw",
                      "KEYPAD", "v_g"}),
            (BlockWords{{"cos", 3},     {"sin", 80},   {"t@eb", 1},          {"t@ew", 1},
                        {"t@e", 3},     {"t@gtw", 1},  {"t@gt", 3},          {"t@st", 16},
                        {"a@bit", 13},  {"c2@fb", 9},  {"find@address", 31}, {"inkey", 35},
                        {"c@bt", 12},   {"v@g", 3},    {"i@nt", 4}}));
}

TEST_F(Blocks12Words, CounterButtonAndArithmeticBlocks) {
  EXPECT_EQ(words_of({"COUNTER", "BUTTON", "DIG", "DIV32", "REVERSE", "LEFTSHIFT", "RIGHTSHIFT",
                      "NEGATE"}),
            (BlockWords{{"c@ntn", 1},  {"c@nt", 41}, {"but@n", 40}, {"dl@us", 22}, {"c@pin", 5},
                        {"c@bt", 12},  {"dig", 9},   {"dv@32", 1},  {"dv@32w", 14}, {"d@vd", 27},
                        {"m@py", 21},  {"r@bs", 17}, {"l@sh", 9},   {"r@sh", 9},   {"n@gt", 2},
                        {"i@pp0", 4},  {"i@bi", 10}, {"i@nt", 4}}));
}

// ---- reset vector and start-up ------------------------------------------------------

Lines from(const Lines& all, const std::string& first, size_t count) {
  auto a = std::find(all.begin(), all.end(), first);
  if (a == all.end()) return {};
  return Lines(a, a + std::min<size_t>(count, size_t(all.end() - a)));
}

TEST_F(Library12Test, NoRoutineOn512WordsIsOneWordAndLeavesTheTopWord) {
  device12("12C508");
  EXPECT_EQ(write12(), 1u);
  const Lines all = lines();
  EXPECT_EQ(from(all, "\torg\t0", 8), (Lines{"\torg\t0", "\tgoto Start@", "Start@ equ $",
                                             "\tclrf 4", "\tmovlw 255", "\tmovwf 7", "\tmovwf 9"}));
  // The calibration word at the top of memory is the device's own.
  EXPECT_EQ(std::count(all.begin(), all.end(), "\torg\t511"), 0);
  EXPECT_EQ(std::count(all.begin(), all.end(), "\tnop"), 0);
}

TEST_F(Library12Test, OsccalValueOn1024WordsIsTwoWords) {
  device12("16F505");
  ctx.lib.Osccal_Used = true;
  ctx.lib.Osccal_Value = 64;
  ctx.lib.Osccal_At_1023 = true;
  EXPECT_EQ(write12(), 2u);
  EXPECT_EQ(from(lines(), "\torg\t1023", 5),
            (Lines{"\torg\t1023", "\tmovlw 64", "\torg 0", "\tmovwf OSCCAL", "\tgoto Start@"}));
  assemble();
}

TEST_F(Library12Test, HeaderLines) {
  device12("16F505");
  ctx.lib.Config_Used = true;
  ctx.lib.Config_Text = "\t__CONFIG WDT_OFF";
  write12();
  const Lines all = lines();
  for (const char* l :
       {" #define CONFIG_REQ 1",
        "\tLIST  P = 16F505, f = INHX8M, w = 2, x = on, r = DEC, mm = ON, n = 0, c = 255",
        "_MAXMEM = 1024", "BANK3_START = 112", "G@C = 0", "\t__CONFIG WDT_OFF", "TRISB = 8",
        "\t#Define TRISIO TRISB"})
    EXPECT_EQ(std::count(all.begin(), all.end(), l), 1) << l;
}

// One RAM bank, no CONFIG, no WATCHDOG: the frame from the processor line
// to the first macro, line by line.
TEST_F(Library12Test, HeaderOfOneBankDevice) {
  device12("12C508");
  write12();
  const Lines all = lines();
  auto it = std::find_if(all.begin(), all.end(),
                         [](const std::string& l) { return l.rfind("\tLIST  P", 0) == 0; });
  ASSERT_NE(it, all.end());
  ASSERT_EQ(it[-1], ";[End Listing]");
  EXPECT_EQ(Lines(it, it + 17),
            (Lines{"\tLIST  P = 12C508, f = INHX8M, w = 2, x = on, r = DEC, mm = ON, n = 0, c = 255",
                   "\t#include \"" + std::string(KESTRA_INC_DIR) + "/P12C508.kxd\"", "XTAL = 4",
                   "_CORE = 12", "_MAXMEM = 512", "_EEPROM = 0", "_PAGES = 1", "_BANKS = 0",
                   "_USART = 0", "_USB = 0", "_FLASH = 0", "RAM_BANKS = 1", "BANK0_START = 7",
                   "BANK0_END = 31", "ram_bank = 0", "G@C = 0", "TRISB = 7"}));
  EXPECT_EQ(std::count(all.begin(), all.end(), "\t#Define TRISIO TRISB"), 1);
}

// ---- the macros -------------------------------------------------------------------------

Lines macro_headers(const Lines& all) {
  Lines out;
  for (const auto& l : all)
    if (l.find(" macro") != std::string::npos) out.push_back(l);
  return out;
}

// Every macro, called once, assembles: on one code page with GPIO, on two
// pages with PORTB and PORTC and four RAM banks, on four pages with three
// ports.
class Macros12 : public Library12Test, public ::testing::WithParamInterface<const char*> {};

TEST_P(Macros12, EveryMacroAssembles) {
  device12(GetParam());
  ctx.settings.Watchdog_Enabled = 1;
  ctx.requests.Need_go_sub = 1;
  write12();
  const Lines headers = macro_headers(lines());
  ASSERT_EQ(headers.size(), 29u);
  EXPECT_EQ(headers.front(), "tris_wreg_byte macro byteout");
  EXPECT_EQ(headers.back(), "word_word macro wordin,wordout");
  const std::string port = ctx.dev.Device_Port_Count == 1 ? "GPIO" : "PORTB";
  const std::string body =
      "\ttris_wreg_byte " + port + "\r\n\ttris_byte_wreg " + port + "\r\n\ttris_num_byte 0," +
      port + "\r\n\ttris_num_bit 1," + port +
      ",2\r\n\tset@page there\r\n\tf@call there\r\n"
      "\tf@jump there\r\n\tgosub there\r\n\ts@b PP0\r\n\tr@b\r\n\twreg_byte PP0\r\n"
      "\twreg_bit PP0,1\r\n\twreg_word PP0\r\n\tbyte_wreg PP0\r\n\tbyte_byte PP0,TRISB\r\n"
      "\tbyte_bit PP0,PP1,3\r\n\tbyte_word PP0,PP2\r\n\tnum_wreg 300\r\n"
      "\tnum_byte 0,OPTION_REG\r\n\tnum_bit 1,TRISB,2\r\n\tnum_word 1000,PP2\r\n"
      "\tbit_wreg PP0,1\r\n\tbit_byte PP0,1,PP1\r\n\tbit_bit PP0,1,PP1,2\r\n"
      "\tbit_word PP0,1,PP2\r\n\tword_wreg PP2\r\n\tword_byte PP2,PP1\r\n"
      "\tword_bit PP2,PP1,1\r\n\tword_word PP2,PP3\r\n\tf@call there\r\nthere\r\n"
      "\tf@jump there\r\n\tf@call there\r\n\tset@page there\r\n";
  assemble(body);
}

INSTANTIATE_TEST_SUITE_P(MemorySizes, Macros12, ::testing::Values("12C508", "16F505", "16F57"));

TEST_F(Library12Test, OnePortMacrosHaveOneBranch) {
  device12("12C508");
  write12();
  const Lines all = lines();
  auto it = std::find(all.begin(), all.end(), "tris_wreg_byte macro byteout");
  ASSERT_NE(it, all.end());
  EXPECT_EQ(Lines(it, it + 6), (Lines{"tris_wreg_byte macro byteout", "\tif (byteout == 6)",
                                      "\tmovwf 7", "\ttris 6", "\tendif", "\tendm"}));
  it = std::find(all.begin(), all.end(), "f@call macro dest");
  ASSERT_NE(it, all.end());
  EXPECT_EQ(Lines(it, it + 3), (Lines{"f@call macro dest", "\tcall dest", "\tendm"}));
}

// Two pages: each page bit by bcf or bsf, for a call backward into page 0
// too, so the carry handed to a routine survives.
TEST_F(Library12Test, PageAwareCallKeepsTheFlags) {
  device12("16F505");
  write12();
  const Lines all = lines();
  auto it = std::find(all.begin(), all.end(), "f@call macro dest");
  ASSERT_NE(it, all.end());
  EXPECT_EQ(Lines(it, it + 8), (Lines{"f@call macro dest", "\tif ((dest & 0x200) == 0)",
                                      "\tbcf 3,5", "\telse", "\tbsf 3,5", "\tendif",
                                      "\tcall dest", "\tendm"}));
}

// GOSUB return stubs fill memory down from under the reset vector: one
// that would reach the program is an assembly error, not overwritten code.
TEST_F(Library12Test, GosubStubsNeverReachTheProgram) {
  device12("12C508");
  ctx.requests.Need_go_sub = 1;
  write12();
  assemble("\tgosub there\r\nthere\r\n");
  // The stub at 508 lies under a call site at 509.
  sim::AsmResult r = sim::assemble(harness("\torg 509\r\n\tgosub there\r\nthere\r\n"), "");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.errors.find("GOSUB return stubs reach the program code"), std::string::npos)
      << r.errors;
  // A call site at 506 would run into it: gpasm refuses the overlap.
  r = sim::assemble(harness("\torg 506\r\n\tgosub there\r\nthere\r\n"), "");
  EXPECT_FALSE(r.ok);
}

// ---- size limit ---------------------------------------------------------------------------

TEST(LibrarySizeLimit, TwelveBitAbove256Words) {
  EXPECT_EQ(Library_Size_Error(12, 256), std::nullopt);
  EXPECT_EQ(Library_Size_Error(12, 257),
            "The Library has exceeded the first 256 bytes of memory by 1 Words. Reduce the "
            "amount of commands, or switch to a 14-bit device.");
  EXPECT_EQ(Library_Size_Error(14, 2048), std::nullopt);
  EXPECT_EQ(Library_Size_Error(14, 2050),
            "The Library has exceeded PAGE 0 by 2 Words. Reduce the amount of commands, or "
            "switch to a 16-bit device.");
  EXPECT_EQ(Library_Size_Error(18, 100000), std::nullopt);
}

// With WATCHDOG the timing fillers and the common exit clear the watchdog:
// the same words, no "nop" left.
TEST_F(Library12Test, WatchdogClearsInPlaceOfNop) {
  for (bool watchdog : {false, true}) {
    device12("12C508");
    ctx.settings.Watchdog_Enabled = watchdog ? 1 : 0;
    ctx.requests.Need_DELAYMS = 1;
    const uint32_t size = write12();
    EXPECT_EQ(size, 1u + 13u + 22u + 4u) << watchdog;
    // The routines: from the reset vector on (the macros test for a jump
    // to itself with their own clrwdt).
    const Lines all = lines();
    const auto code = std::find(all.begin(), all.end(), "\torg\t0");
    EXPECT_EQ(std::count(code, all.end(), "\tnop"), watchdog ? 0 : 3) << watchdog;
    EXPECT_EQ(std::count(code, all.end(), "\tclrwdt"), watchdog ? 3 : 0) << watchdog;
    ctx.sym.Var_Records.clear();
  }
}

// A crystal without a microsecond routine (24 MHz on this core).
TEST_F(Library12Test, CrystalWithoutMicrosecondBodyIsAnError) {
  device12("12C508");
  ctx.dev.Xtal_Mhz = 24;
  ctx.requests.Need_DELAYMS = 1;
  write12();
  EXPECT_EQ(ctx.drv.Error_Count, 1u);
  ASSERT_FALSE(ctx.buf.ErrorMemo.empty());
  EXPECT_EQ(ctx.buf.ErrorMemo.back(),
            "Crystal Frequency of 24MHz not supported by the DELAYUS and DELAYMS routines");
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

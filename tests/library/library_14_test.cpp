// The 14-bit library file: its frame line by line, the routine selection
// and order, the vectors, and the word count against what gpasm places.
#include <gtest/gtest.h>

#include <algorithm>

#include "library/library_14_fixture.h"
#include "sim/sim.h"
#include "support/process.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/library_inputs.h"
#include "state/request_flags.h"
#include "state/settings.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"

namespace fs = std::filesystem;
using library_test::Library14Test;
using library_test::Lines;

namespace {
namespace KESTRA_UNITY_ID {

// Equals the Inc_Folder that SetUp() puts into ctx, so expected include lines can be built from
// it.
const std::string kInc = std::string(KESTRA_INC_DIR) + "/";

// Compares whole lines, leading tab included; a line that merely contains the text does not count.
bool contains(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The lines of `lines` from the one equal to `first` up to and including
// the first one equal to `last` after it.
Lines slice(const Lines& lines, const std::string& first, const std::string& last) {
  // A missing first line gives an empty result, so a comparison with expected lines fails instead
  // of reading past the end.
  auto a = std::find(lines.begin(), lines.end(), first);
  if (a == lines.end()) return {};
  // The search starts at the found line itself, so equal arguments give one line. Without a
  // closing line the slice runs to the end of the file, which shows up in the comparison.
  auto b = std::find(a, lines.end(), last);
  return Lines(a, b == lines.end() ? b : b + 1);
}

TEST_F(Library14Test, FrameOfAProgramWithoutRoutinesLineByLine) {
  device("16F84");
  using namespace kestra;
  // The records cover the listing's forms: a byte, a word whose high byte W1H is unlisted, a byte
  // array and a bit. For the bit, the size argument 3 is the bit number, so FLAG at address 12 is
  // listed as 000C.3; for the array it is the length, 10, listed in hex as 0A.
  var("COUNT", 12, kind::BYTE, var_kind::USER, true);
  var("W1", 13, kind::WORD, var_kind::USER, true);
  var("W1H", 14, kind::BYTE, var_kind::USER, false);
  var("ARR", 15, kind::BYTE_ARRAY, var_kind::BYTE_ARRAY_HEAD, true, 10);
  var("FLAG", 12, kind::BIT, var_kind::ALIAS, true, 3, "COUNT");
  // The single counted word is the goto at address 0. Macros, constants and labels take up no
  // program memory.
  EXPECT_EQ(write(), 1u);
  // The whole file is compared, so a line added, dropped or moved in the frame fails here. In s@b,
  // 384 (0x180) masks the two bank bits of an address. This device has banks 0 and 1 only, yet the
  // macro still has arms for leaving banks 2 and 3.
  const Lines expected = {
      "LIST",
      ";{",
      ";FILE F1 = " + ctx.files.Source_File_Name,
      ";}",
      ";[Variable Listing]",
      ";COUNT,000C,DT_BYTE,1",
      ";W1,000D,DT_WORD,2",
      ";ARR,000F,DT_BYTE,0A",
      ";FLAG,000C.3,DT_BIT",
      ";[End Listing]",
      "NOLIST",
      "",
      "LIST",
      "\tLIST  P = 16F84,f = INHX8M ,w = 2, x = on, r = DEC, mm = ON, n = 0, c = 255",
      "\t#include \"" + kInc + "P16F84.kxd\"",
      "XTAL = 4",
      "_CORE = 14",
      "_MAXMEM = 1024",
      "_ADC = 0",
      "_ADC_RES = 0",
      "_EEPROM = 64",
      "_PAGES = 1",
      "_BANKS = 1",
      "RAM_BANKS = 1",
      "_USART = 0",
      "_USB = 0",
      "_FLASH = 0",
      "BANK0_START = 12",
      "BANK0_END = 79",
      "ram_bank = 0",
      // One code page: the page macros reduce to the call or goto.
      "f@call macro dest",
      "\tif (dest < 1)",
      "\telse",
      "\tif (dest > $)",
      "\telse",
      "\tendif",
      "\tendif",
      "\tcall dest",
      "\tendm",
      "f@jump macro dest",
      "\tif (dest < 1)",
      "\telse",
      "\tif (dest > $)",
      "\telse",
      "\tendif",
      "\tendif",
      "\tgoto dest",
      "\tendm",
      "set@page macro dest",
      "\t; one code page: no page bits",
      "\tendm",
      "s@b\tmacro varin",
      "\tif((varin & 384) == 0)",
      "\tif(ram_bank == 1)",
      "\tbcf 3,5",
      "\tendif",
      "\tif(ram_bank == 2)",
      "\tbcf 3,6",
      "\tendif",
      "\tif(ram_bank == 3)",
      "\tbcf 3,5",
      "\tbcf 3,6",
      "\tendif",
      "ram_bank = 0",
      "\tendif",
      "\tif((varin & 384) == 128)",
      "\tif(ram_bank == 0)",
      "\tbsf 3,5",
      "\tendif",
      "\tif(ram_bank == 2)",
      "\tbsf 3,5",
      "\tbcf 3,6",
      "\tendif",
      "\tif(ram_bank == 3)",
      "\tbcf 3,6",
      "\tendif",
      "ram_bank = 1",
      "\tendif",
      "\tendm",
      "r@b\tmacro",
      "\tif((ram_bank & 1) != 0)",
      "\tbcf 3,5",
      "\tendif",
      "ram_bank = 0",
      "\tendm",
      "\t#include \"" + kInc + "REG_LD14.INC\"",
      "\torg 0",
      "\tgoto Start@",
      "rsout@",
      "Start@",
  };
  EXPECT_EQ(lines(), expected);
}

TEST_F(Library14Test, ListingAndEquatesOfSystemVariables) {
  device("16F877A");
  using namespace kestra;
  // One record for each way a variable can appear: as an equate, in the listing, or in neither.
  // Their order in the table matters, because the listing follows it.
  sys("PP0", 32);
  var("TMP@C", 7, kind::CONSTANT, var_kind::CONSTANT_NO_LIST, false);
  var("WSAVE", 127, kind::BYTE, var_kind::CONTEXT_SAVE, false);
  // The listing gives an array's length in bytes and in hex: ten words are 20 bytes, shown as 14,
  // with the type given as DT_BYTE.
  var("ARRW", 40, kind::WORD_ARRAY, var_kind::WORD_ARRAY_HEAD, true, 10);
  var("DW1", 50, kind::DWORD, var_kind::USER, true);
  var("FL1", 54, kind::FLOAT, var_kind::USER, true);
  write();
  Lines all = lines();
  Lines listing = slice(all, ";[Variable Listing]", ";[End Listing]");
  // Without SHOW_SYSTEM_VARIABLES system variables stay out of the listing.
  EXPECT_EQ(listing, (Lines{";[Variable Listing]", ";ARRW,0028,DT_BYTE,14", ";DW1,0032,DT_DWORD,4",
                            ";FL1,0036,DT_IEEE_FLOAT,4", ";[End Listing]"}));
  EXPECT_TRUE(contains(all, "PP0 = 32"));
  EXPECT_TRUE(contains(all, "TMP@C = 7"));
  EXPECT_TRUE(contains(all, "WSAVE = 127"));
  // User variables appear in the listing but get no equate, unlike the system, constant and
  // context-save records above.
  EXPECT_FALSE(contains(all, "DW1 = 50"));

  // The second write replaces the file, so the slice shows the new listing. PP0 comes first
  // although the device's hardware registers stand before it in the table, and WSAVE follows it
  // directly although TMP@C lies between them: neither hardware registers nor that constant are
  // listed even with the setting on.
  ctx.settings.Show_System_Variables = 1;
  write();
  listing = slice(lines(), ";[Variable Listing]", ";[End Listing]");
  // Guards the indexing below, since a missing listing would give an empty slice.
  ASSERT_GE(listing.size(), 3u);
  EXPECT_EQ(listing[1], ";PP0,0020,DT_BYTE,1");
  EXPECT_EQ(listing[2], ";WSAVE,007F,DT_BYTE,1");
}

TEST_F(Library14Test, DebuggerBlockNamesEveryIncludedFile) {
  device("16F84");
  ctx.sources.Source_File_Count = 3;
  // F1 takes its name from Source_File_Name, not from the first list entry; the later entries
  // supply F2 and F3.
  ctx.sources.Source_File_List = {"main.bas", "/a/one.inc", "/b/two.inc"};
  write();
  EXPECT_EQ(slice(lines(), ";{", ";}"),
            (Lines{";{", ";FILE F1 = " + ctx.files.Source_File_Name, ";FILE F2 = /a/one.inc",
                   ";FILE F3 = /b/two.inc", ";}"}));
}

TEST_F(Library14Test, MacrosOfAFourPageFourBankDevice) {
  device("16F877A");
  write();
  Lines all = lines();
  // Bits 0x800 and 0x1000 of the target select the code page and go to bits 3 and 4 of PCLATH
  // (0xA). For a target at 0x0900, bit 3 is set and bit 4 cleared. Targets below 1 and forward
  // targets take both bit tests. A backward target in page 0 takes a single clrf instead, and in
  // another page the same two tests.
  EXPECT_EQ(slice(all, "f@call macro dest", "\tendm"),
            (Lines{"f@call macro dest",
                   "\tif (dest < 1)",
                   "\tif ((dest & 0x800) == 0)", "\tbcf 0xA,3", "\telse", "\tbsf 0xA,3", "\tendif",
                   "\tif ((dest & 0x1000) == 0)", "\tbcf 0xA,4", "\telse", "\tbsf 0xA,4", "\tendif",
                   "\telse",
                   "\tif (dest > $)",
                   "\tif ((dest & 0x800) == 0)", "\tbcf 0xA,3", "\telse", "\tbsf 0xA,3", "\tendif",
                   "\tif ((dest & 0x1000) == 0)", "\tbcf 0xA,4", "\telse", "\tbsf 0xA,4", "\tendif",
                   "\telse",
                   "\tif ((dest & 0x1800) == 0)", "\tclrf 0xA", "\telse",
                   "\tif ((dest & 0x800) == 0)", "\tbcf 0xA,3", "\telse", "\tbsf 0xA,3", "\tendif",
                   "\tif ((dest & 0x1000) == 0)", "\tbcf 0xA,4", "\telse", "\tbsf 0xA,4", "\tendif",
                   "\tendif",
                   "\tendif",
                   "\tendif",
                   "\tcall dest",
                   "\tendm"}));
  Lines s_b = slice(all, "s@b\tmacro varin", "\tendm");
  // The slice stops at the first inner endif. Addresses with bank bits 256 lie in bank 2, and
  // coming from bank 0 only RP1 (bit 6 of STATUS) has to change.
  EXPECT_EQ(slice(s_b, "\tif((varin & 384) == 256)", "\tendif"),
            (Lines{"\tif((varin & 384) == 256)", "\tif(ram_bank == 0)", "\tbsf 3,6", "\tendif"}));
  EXPECT_TRUE(contains(s_b, "ram_bank = 3"));
  // The macro returns to bank 0 by clearing just the bits that ram_bank says are set: bit 5 for
  // banks 1 and 3, bit 6 for banks 2 and 3. A wrong ram_bank would therefore leave the wrong bank
  // selected.
  EXPECT_EQ(slice(all, "r@b\tmacro", "\tendm"),
            (Lines{"r@b\tmacro", "\tif((ram_bank & 1) != 0)", "\tbcf 3,5", "\tendif",
                   "\tif((ram_bank & 2) != 0)", "\tbcf 3,6", "\tendif", "ram_bank = 0",
                   "\tendm"}));
  // Twelve lines leave room for the macro's head, two five-line page-bit tests and endm.
  EXPECT_EQ(slice(all, "set@page macro dest", "\tendm").size(), 12u);
  EXPECT_TRUE(contains(all, "BANK3_START = 400"));
  EXPECT_TRUE(contains(all, "BANK3_END = 495"));
}

TEST_F(Library14Test, WatchdogChecksInThePageMacrosAndTheExit) {
  device("16F84");
  ctx.settings.Watchdog_Enabled = 1;
  // Need_FIN brings in the common exit i@nt, whose watchdog clear is checked below.
  ctx.requests.Need_FIN = 1;
  write();
  Lines all = lines();
  EXPECT_TRUE(contains(all, " #define WATCHDOG_REQ 1"));
  // A jump to its own address is an endless loop, so the macro clears the watchdog there;
  // otherwise the loop would end in a watchdog reset. The slice ends at that first endif and
  // leaves the page handling out.
  EXPECT_EQ(slice(all, "f@jump macro dest", "\tendif"),
            (Lines{"f@jump macro dest", "\tif($ == dest)", "\tclrwdt", "\tendif"}));
  EXPECT_EQ(slice(all, "set@page macro dest", "\tendm"),
            (Lines{"set@page macro dest", "\tif(dest == $)", "\tclrwdt", "\tendif", "\tendm"}));
  // The clrwdt comes after the three bank bits are cleared and just before the return.
  EXPECT_EQ(slice(all, "i@nt bcf 3,7", "\treturn"),
            (Lines{"i@nt bcf 3,7", "\tbcf 3,5", "\tbcf 3,6", "\tclrwdt", "\treturn"}));
}

TEST_F(Library14Test, FloatRequestLinesAndSize) {
  device("16F877A");
  // A private INC folder without FL14SC.INC.
  fs::path inc = dir / "INC";
  fs::create_directories(inc);
  for (const char* f : {"REG_LD14.INC", "P16F877A.kxd"})
    fs::copy_file(kInc + f, inc / f);
  ctx.files.Inc_Folder = inc.string() + "/";
  // The request is a plain function pointer; the lambdas capture nothing and so convert to it.
  struct Case {
    void (*request)(kestra::LibraryRequestFlags&);
    Lines lines;
  };
  // A routine brings in the ones it builds on: subtraction also asks for FPA@32, and word to float
  // for FLO@3232S. The last case sets two flags and gets exactly two lines.
  const Case cases[] = {
      {[](auto& f) { f.Need_FP_SUB = 1; }, {"FPS@32_REQ = 1", "FPA@32_REQ = 1"}},
      {[](auto& f) { f.Need_WORD_TO_FLOAT = 1; }, {"FLO@1632U_REQ = 1", "FLO@3232S_REQ = 1"}},
      {[](auto& f) { f.Need_TAGTB_32 = f.Need_FLOAT_TO_DWORD = 1; },
       {"TAGTB@32_REQ = 1", "INT@3232_REQ = 1"}},
  };
  for (const auto& c : cases) {
    // The flags, the error memo and the error count live in ctx and carry over from one write to
    // the next, so each case starts them afresh.
    ctx.requests = {};
    c.request(ctx.requests);
    ctx.buf.ErrorMemo.clear();
    ctx.drv.Error_Count = 0;
    // With the include missing, write() returns 10 and not a word count. The request lines are
    // still in the file, because they are written before the include is looked for.
    EXPECT_EQ(write(), 10u);
    Lines got;
    for (const auto& l : lines())
      if (l.find("_REQ = 1") != std::string::npos) got.push_back(l);
    EXPECT_EQ(got, c.lines);
    EXPECT_EQ(ctx.buf.ErrorMemo,
              Lines{"Cannot find FL14SC.INC file. Make sure it's in the INC folder"});
    EXPECT_EQ(ctx.drv.Error_Count, 1u);
  }
}

// The include is found in a private INC folder holding a stand-in file.
TEST_F(Library14Test, FloatIncludeIsCountedBySizeInPageZero) {
  device("16F877A");
  fs::path inc = dir / "INC";
  fs::create_directories(inc);
  for (const char* f : {"REG_LD14.INC", "P16F877A.kxd"})
    fs::copy_file(kInc + f, inc / f);
  // The include written here holds no code, so the counts below must come from the writer's own
  // figures for each request, not from the include's contents.
  testing_support::Write_File(inc / "FL14SC.INC", "; stand-in\r\n");
  ctx.files.Inc_Folder = inc.string() + "/";
  struct Case {
    void (*request)(kestra::LibraryRequestFlags&);
    uint32_t words;
  };
  // Shared parts are counted once however many requests use them: divide and multiply together
  // give 77 + 57 + 65 = 199, and not 65 twice. With the four vector words write() returns 203.
  const Case cases[] = {
      // Each entry's words and, once, those of the shared result tail (65)
      // and exchange (17) it uses.
      {[](auto& f) { f.Need_FP_MULTIPLY = 1; }, 57 + 65},
      {[](auto& f) { f.Need_FP_ADD = 1; }, 119 + 17 + 65},
      {[](auto& f) { f.Need_FP_DIVIDE = f.Need_FP_MULTIPLY = 1; }, 77 + 57 + 65},
      {[](auto& f) { f.Need_BYTE_TO_FLOAT = 1; }, 4 + 20 + 65},
  };
  for (const auto& c : cases) {
    ctx.requests = {};
    c.request(ctx.requests);
    // Bootloader layout: four vector words before the include.
    EXPECT_EQ(write(), 4u + c.words);
    EXPECT_TRUE(contains(lines(), "\t#include \"" + inc.string() + "/FL14SC.INC\""));
    // The largest case here comes to 4 + 119 + 17 + 65 = 205 words, far below the 2048 words of a
    // code page, so the float library stays in the low part.
    EXPECT_FALSE(ctx.drv.Float_Library_High);
  }
}

TEST_F(Library14Test, MissingRegisterIncludeEndsTheFileAfterTheMacros) {
  device("16F84");
  // The folder is left empty, so the first include the writer looks for is already missing.
  fs::path inc = dir / "INC";
  fs::create_directories(inc);
  ctx.files.Inc_Folder = inc.string() + "/";
  EXPECT_EQ(write(), 10u);
  Lines all = lines();
  // The checks on back() and on the line before it need a file that is not empty.
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.back(), "\tendm");
  // These last two lines close the r@b macro, so what was written before the stop is kept, and
  // neither the include line nor the origin follows.
  EXPECT_EQ(all[all.size() - 2], "ram_bank = 0");
  EXPECT_EQ(ctx.buf.ErrorMemo,
            Lines{"Cannot find REG_LD14.INC file. Make sure it's in the INC folder"});
  EXPECT_EQ(ctx.drv.Error_Count, 1u);
}

TEST_F(Library14Test, MissingDivisionIncludeStopsTheWriter) {
  device("16F84");
  fs::path inc = dir / "INC";
  fs::create_directories(inc);
  // With REG_LD14.INC present the writer gets past its first check and reaches the division
  // include. P16F84.kxd is absent too, but no error is expected for it.
  fs::copy_file(kInc + "REG_LD14.INC", inc / "REG_LD14.INC");
  ctx.files.Inc_Folder = inc.string() + "/";
  ctx.requests.Need_LONG_DIVIDE = 1;
  EXPECT_EQ(write(), 10u);
  EXPECT_EQ(ctx.buf.ErrorMemo,
            Lines{"Cannot find DIV32_SRC.INC file. Make sure it's in the INC folder"});
  // The writer stops at the missing include, so the label that starts the user's program is not
  // reached.
  EXPECT_FALSE(contains(lines(), "Start@"));
}

TEST_F(Library14Test, UncreatableFileIsReported) {
  device("16F84");
  // Neither directory exists, and opening a file for writing does not create directories.
  ctx.files.Library_File_Name = (dir / "no" / "such" / "PROG.KVL").string();
  // An uncreated file returns 0 and not 10; the error count and memo tell it apart from a
  // switched-off library, which also returns 0.
  EXPECT_EQ(write(), 0u);
  EXPECT_EQ(ctx.buf.ErrorMemo, Lines{"Unable to Create Library file " + ctx.files.Library_File_Name});
  EXPECT_EQ(ctx.drv.Error_Count, 1u);
}

TEST_F(Library14Test, LibraryOffEndsAtOrgZero) {
  device("16F84");
  // With the option off, the writer still produces the frame and macros but stops at the origin,
  // even though Need_FIN asks for a routine.
  ctx.settings.Library_Option = 0;
  ctx.requests.Need_FIN = 1;
  EXPECT_EQ(write(), 0u);
  EXPECT_EQ(lines().back(), "\torg 0");
}

// One device and settings with the exact code expected between the origin and rsout@. setup runs
// after device(), so it can override what the device set. size is the expected return value of
// write(), which counts addresses and so includes the gap before an org 4.
struct VectorCase {
  const char* name;
  const char* device;
  void (*setup)(kestra::CompileContext&);
  Lines code;
  uint32_t size;
};

void PrintTo(const VectorCase& c, std::ostream* os) { *os << c.name << " on " << c.device; }

class Vectors : public Library14Test, public ::testing::WithParamInterface<VectorCase> {};

TEST_P(Vectors, ResetAndInterruptVectors) {
  const VectorCase& c = GetParam();
  device(c.device);
  c.setup(ctx);
  EXPECT_EQ(write(), c.size);
  Lines code = code_lines();
  // Up to the label that always follows the vectors.
  code.erase(std::find(code.begin(), code.end(), "rsout@"), code.end());
  EXPECT_EQ(code, c.code);
}

// For cases that need nothing beyond the device itself; the word-count cases use it too.
void no_change(kestra::CompileContext&) {}

// The sizes follow from the origin. An interrupt vector starts at 4, so five instructions there
// give 9 and the twelve of InterruptBootloaderPages give 16, whatever lies at addresses 1 to 3.
// The save order matters: W goes first because movfw 3 overwrites it, and STATUS is copied to W
// before clrf 3 selects bank 0. PCLATH is saved before movwf 10 replaces it with the handler's
// page.
INSTANTIATE_TEST_SUITE_P(
    All, Vectors,
    ::testing::Values(
        VectorCase{"FlashOnePage", "16F819", no_change,
                   {"\torg 0", "\tnop", "\tnop", "\tnop", "\tgoto Start@", "\torg 4"}, 4},
        VectorCase{"FlashTwoPages", "16F873A", no_change,
                   {"\torg 0", "\tnop", "\tmovlw high Start@", "\tmovwf 10", "\tgoto Start@",
                    "\torg 4"},
                   4},
        VectorCase{"NotFlash", "16F84", no_change, {"\torg 0", "\tgoto Start@"}, 1},
        VectorCase{"NotFlashIcd", "16F84",
                   [](kestra::CompileContext& c) { c.settings.Icd_Req = 1; },
                   {"\torg 0", "\tnop", "\tgoto Start@"}, 2},
        VectorCase{"InterruptOnePageNoFsr", "16F84",
                   [](kestra::CompileContext& c) {
                     c.drv.Interrupt_Declared = true;
                     c.lib.Vector_Handlers[0].labels = {"ISR"};
                     c.settings.Fsr_Context_Save = 0;
                   },
                   {"\torg 0", "\tgoto Start@", "\torg 4", "\tmovwf wsave", "\tmovfw 3",
                    "\tclrf 3", "\tmovwf ssave", "\tgoto ISR"},
                   9},
        VectorCase{"InterruptBootloaderPages", "16F877A",
                   [](kestra::CompileContext& c) {
                     c.drv.Interrupt_Declared = true;
                     c.lib.Vector_Handlers[0].labels = {"ISR"};
                     c.settings.Watchdog_Enabled = 1;
                   },
                   {"\torg 0", "\tnop", "\tmovlw high Start@", "\tmovwf 10", "\tgoto Start@",
                    "\torg 4", "\tclrwdt", "\tmovwf wsave", "\tmovfw 3", "\tclrf 3",
                    "\tmovwf ssave", "\tmovfw 10", "\tmovwf psave", "\tmovfw 4",
                    "\tmovwf fsrsave", "\tmovlw high ISR", "\tmovwf 10", "\tgoto ISR"},
                   16},
        VectorCase{"BasicInterrupt", "16F84",
                   [](kestra::CompileContext& c) { c.dispatch.Basic_Interrupt_Declared = true; },
                   {"\torg 0", "\tgoto Start@", "\torg 4", "\treturn"}, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// labels lists the routine blocks expected in the file, in file order, once the request has pulled
// in whatever it depends on.
struct OrderCase {
  const char* name;
  void (*request)(kestra::LibraryRequestFlags&);
  Lines labels;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class Order : public Library14Test, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(Order, BlocksInTheirFixedOrder) {
  device("16F84");
  // Register records go in before the write, since the routines name working registers by their
  // symbols.
  working_registers();
  GetParam().request(ctx.requests);
  write();
  Lines got = labels();
  // rsout@ is present without any request, so it is removed rather than repeated in each case.
  got.erase(std::remove(got.begin(), got.end(), "rsout@"), got.end());
  EXPECT_EQ(got, GetParam().labels);
}

// The order is that of the file, not of the requests, and one flag can bring in several blocks:
// Need_low_n gives low@n, b@lo, o@bi and i@nt. Order also matters where one block runs into the
// next, as ab@s into abs@w. The division case shows only n@gt32 and i@nt, because the division's
// own labels are in the include and the library holds just the tab-indented include line.
INSTANTIATE_TEST_SUITE_P(
    All, Order,
    ::testing::Values(
        OrderCase{"Nothing", [](auto&) {}, {"Start@"}},
        // c@pin runs into the mask table, long before the pin blocks.
        OrderCase{"Output", [](auto& f) { f.Need_output = f.Need_c_pin = 1; },
                  {"c@pin", "c@bt", "c@tbl", "output", "out@t", "o@bi", "i@nt", "Start@"}},
        OrderCase{"Toggle", [](auto& f) { f.Need_TOGGLE = 1; },
                  {"t@gl", "c@pin", "c@bt", "c@tbl", "out@t", "o@bi", "i@nt", "Start@"}},
        OrderCase{"DelaymsBringsDelayus", [](auto& f) { f.Need_DELAYMS = 1; },
                  {"dl@ms", "dly@w", "dl@us", "dlus@w", "i@nt", "Start@"}},
        // One RAM bank: no upper-bank entry.
        OrderCase{"ClearRam", [](auto& f) { f.Need_cl_rh = 1; }, {"cl@r", "i@nt", "Start@"}},
        OrderCase{"Low", [](auto& f) { f.Need_low_n = 1; },
                  {"low@n", "b@lo", "o@bi", "i@nt", "Start@"}},
        OrderCase{"High", [](auto& f) { f.Need_high_n = 1; },
                  {"high@n", "b@hi", "out@t", "o@bi", "i@nt", "Start@"}},
        OrderCase{"Input", [](auto& f) { f.Need_input = 1; },
                  {"input", "i@bi", "i@nt", "Start@"}},
        OrderCase{"DcdBringsTheMaskTable", [](auto& f) { f.Need_DCD = 1; },
                  {"c@bt", "c@tbl", "dc@d", "i@nt", "Start@"}},
        OrderCase{"DivisionInclude", [](auto& f) { f.Need_LONG_DIVIDE = 1; },
                  {"n@gt32", "i@nt", "Start@"}},
        // cos runs into sin, the first block after the vectors.
        OrderCase{"CosineBringsSine", [](auto& f) { f.Need_COS = 1; },
                  {"cos", "sin", "sin@a", "si@g", "Start@"}},
        OrderCase{"ByteAbsRunsIntoWordAbs", [](auto& f) { f.Need_ABS = 1; },
                  {"ab@s", "abs@w", "abs@p", "n@gt", "i@pp0", "i@nt", "Start@"}},
        OrderCase{"ByteRootRunsIntoWordRoot", [](auto& f) { f.Need_sq_r = 1; },
                  {"sq@r", "sqr@w", "sqr@p", "i@nt", "Start@"}},
        OrderCase{"ByteNcdRunsIntoWordNcd", [](auto& f) { f.Need_NCD = 1; },
                  {"nc@d", "ncd@w", "ncd@p", "i@nt", "Start@"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Library14Test, DivisionIncludeLineAndCount) {
  device("16F84");
  ctx.requests.Need_LONG_DIVIDE = 1;
  // goto Start@, 86 counted words, n@gt32's twelve, i@nt's five.
  EXPECT_EQ(write(), 1u + 86u + 12u + 5u);
  EXPECT_TRUE(contains(lines(), "\t#include \"" + kInc + "DIV32_SRC.INC\""));
  // The writer sets flags for dependent routines in the caller's context, so a test that writes
  // again with other requests must clear them first.
  EXPECT_EQ(ctx.requests.Need_NEGATE32, 1);
}

TEST_F(Library14Test, HardwareSerialConstants) {
  device("16F877A");
  ctx.settings.Hserial_Baud = 9600;
  // Bit 2 of 0x24 is BRGH, which selects the divide-by-16 rate: 4 MHz / (16 * 9600) - 1 is about
  // 25.04, giving the 25 expected below.
  ctx.settings.Hserial_Txsta = 0x24;
  ctx.requests.Need_HRSOUT = 1;
  write();
  Lines all = lines();
  EXPECT_EQ(slice(all, "HSERIAL_SPBRG = 25", "HSERIAL_BAUD = 9600"),
            (Lines{"HSERIAL_SPBRG = 25", "HSERIAL_TXSTA = 36", "HSERIAL_RCSTA = 144",
                   "HSERIAL_BAUD = 9600"}));
  // Without a serial request the constants are left out of the file, yet the baud divisor is still
  // worked out and stored in the settings.
  ctx.requests = {};
  ctx.settings.Hserial_Txsta = 0x20;  // BRGH clear: divide by 64
  write();
  EXPECT_EQ(ctx.settings.Hserial_Spbrg, 6u);  // (416 + 32) / 64 - 1
  EXPECT_FALSE(contains(lines(), "HSERIAL_BAUD = 9600"));
}

TEST_F(Library14Test, StartCodeSetsUpWhatIsUsed) {
  device("16F877A");
  working_registers();
  // Having _FP_FLAGS in the variable table is what brings in the two bsf lines; the 16F688 test,
  // which does not add it, expects none.
  sys("_FP_FLAGS", 80);
  ctx.requests.Usart_Used = 1;
  ctx.settings.Hserial_Spbrg = 25;
  // Set by hand to get the calibration lines; only text is compared here and nothing is assembled.
  ctx.lib.Osccal_At_2047 = true;
  write();
  Lines all = lines();
  auto start = std::find(all.begin(), all.end(), "Start@");
  ASSERT_NE(start, all.end());
  // BPF is the first working register (address 32).
  EXPECT_EQ(Lines(start, all.end()),
            (Lines{"Start@", "\tbsf _FP_FLAGS,6", "\tbsf _FP_FLAGS,7", "\tclrf 32", "\tbsf 3,5",
                   "\tmovlw 25", "\tmovwf 153", "\tmovlw 32", "\tmovwf 152", "\tbcf 3,5",
                   "\tmovlw 144", "\tmovwf 24", "\tcall 2047", "\tbsf 3,5", "\tmovwf OSCCAL",
                   "\tbcf 3,5"}));
}

// The 16F688's USART lies in bank 0 (SPBRG $13, TXSTA $16): no bank bits.
TEST_F(Library14Test, StartCodeTakesEachRegistersBankFromItsAddress) {
  device("16F688");
  working_registers();
  ctx.requests.Usart_Used = 1;
  ctx.settings.Hserial_Spbrg = 25;
  write();
  Lines all = lines();
  auto start = std::find(all.begin(), all.end(), "Start@");
  ASSERT_NE(start, all.end());
  // Registers 19, 22 and 23 are all below 128, so the three loads follow one another with no bank
  // switch.
  EXPECT_EQ(Lines(start, all.end()),
            (Lines{"Start@", "\tclrf 32", "\tmovlw 25", "\tmovwf 19", "\tmovlw 32", "\tmovwf 22",
                   "\tmovlw 144", "\tmovwf 23"}));
}

// ---- assembled and run -------------------------------------------------------

struct CountCase {
  const char* name;
  const char* device;
  // Runs after device() and working_registers(), so it adds to a filled variable table.
  void (*setup)(kestra::CompileContext&);
  const char* program = "";  // what the program's text defines for it
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name << " on " << c.device; }

// Declares an interrupt and the four registers its vector code saves into, at 124 to 127. On the
// 16F877A these addresses are reachable from every bank, which matters for WSAVE: it is stored
// before the bank bits are cleared. As a free function it cannot use the fixture's var(), so it
// fills the records itself.
void context_save_variables(kestra::CompileContext& c) {
  c.drv.Interrupt_Declared = true;
  uint32_t a = 124;
  for (const char* n : {"FSRSAVE", "PSAVE", "SSAVE", "WSAVE"}) {
    kestra::Var_Record r;
    r.Var_Name = r.Var_Target = n;
    r.Var_Address = a++;
    r.Var_Kind = kestra::var_kind::CONTEXT_SAVE;
    c.sym.Var_Records.push_back(r);
  }
}

class WordCount : public Library14Test, public ::testing::WithParamInterface<CountCase> {};

// The count is the address of the next word: Start@ lands where it says.
TEST_P(WordCount, EqualsTheAddressGpasmGivesStart) {
  device(GetParam().device);
  working_registers();
  // Must come before the write, because both the count and the text depend on the requests and
  // records it adds.
  GetParam().setup(ctx);
  const uint32_t size = write();
  // The harness is assembled but not run. Its program text supplies symbols the library expects
  // from the user's program.
  sim::AsmResult a = sim::assemble(harness(GetParam().program), "");
  ASSERT_TRUE(a.ok) << a.errors;
  sim::Symbols symbols = sim::read_symbols(a.lst);
  // Without this check a missing label could be looked up as zero and give a misleading mismatch.
  ASSERT_TRUE(symbols.contains("Start@"));
  EXPECT_EQ(symbols["Start@"], size);
}

// Each case compares two independent figures, the writer's own count and the address the assembler
// reaches. The harness defines test_done in every program, so the interrupt cases can name it as
// their handler and still assemble.
INSTANTIATE_TEST_SUITE_P(
    All, WordCount,
    ::testing::Values(
        CountCase{"Nothing", "16F84", no_change},
        CountCase{"Bootloader", "16F877A", no_change},
        CountCase{"Interrupt", "16F877A",
                  [](kestra::CompileContext& c) {
                    c.lib.Vector_Handlers[0].labels = {"test_done"};
                    context_save_variables(c);
                  }},
        // Statements in arms only: the vector's own return follows it.
        CountCase{"InterruptInArms", "16F877A",
                  [](kestra::CompileContext& c) {
                    c.lib.Vector_Handlers[0] = {{"test_done"}, 1};
                    context_save_variables(c);
                  },
                  "INT@VEC equ INT@NONE"},
        CountCase{"PinRoutinesAndMasks", "16F84",
                  [](kestra::CompileContext& c) {
                    c.requests.Need_b_hi = c.requests.Need_b_lo = c.requests.Need_i_bi = 1;
                    c.requests.Need_CONV_BIT = 1;
                  }},
        CountCase{"Division", "16F877A",
                  [](kestra::CompileContext& c) {
                    for (const char* n : {"PP0HH", "PP0HHH", "PP2HH", "PP2HHH", "PPZ", "PPZH",
                                          "PPZHH", "PPZHHH"}) {
                      kestra::Var_Record r;
                      r.Var_Name = r.Var_Target = n;
                      // The table grows by one record each time round, so the remainder moves on
                      // by one and the eight registers get different addresses between 80 and 95,
                      // above the working registers that end at 61.
                      r.Var_Address = 80 + uint32_t(c.sym.Var_Records.size() % 16);
                      r.Var_Kind = kestra::var_kind::SYSTEM;
                      c.sym.Var_Records.push_back(r);
                    }
                    c.requests.Need_LONG_DIVIDE = 1;
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace KESTRA_UNITY_ID
}  // namespace

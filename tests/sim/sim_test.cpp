// The harness's own pieces: directives, listings, headers, processes, and
// that faults and wrong values really fail.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

namespace fs = std::filesystem;

// Root of the assembler programs on disk. assemble() leaves its outputs beside the source, so a
// test that calls it directly first copies the program into a TempDir.
const fs::path kAsm = fs::path(TEST_PROGRAMS_DIR) / "asm";

// Returns the whole file as text. A file that cannot be opened gives an empty string rather than
// an error, so a missing program shows up later, for example as std::out_of_range when replace()
// is handed find()'s npos.
std::string read_file(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A program that names several devices runs on each, its DEVICE line
// replaced (the listing's device must match the one stated); a failure
// names the device it happened on.
TEST(SimPlan, RunsOnEveryDeviceNamed) {
  const std::string program =
      "' sim: device 16F84 PIC18F452\n' sim: expect TOTAL = 5\nDEVICE 16F84\n"
      "DIM TOTAL AS BYTE\nTOTAL = 5\ntest_done:\nSTOP\n";
  // The directive writes the second device as PIC18F452, and the plan must hold it without the
  // prefix, as 18F452.
  const sim::Plan plan = sim::parse_plan(program);
  EXPECT_EQ(plan.devices, (std::vector<std::string>{"16F84", "18F452"}));
  EXPECT_EQ(plan.device, "16F84");
  const sim::Outcome ok = sim::run_text(program, "two.bas");
  EXPECT_TRUE(ok.passed) << ok.report;
  std::string wrong = program;
  // The search text runs on into the DEVICE line so that it matches the directive and not the
  // assignment further down. Only the nine characters of "TOTAL = 5" are replaced, so the program
  // still stores 5 while the plan now expects 6.
  wrong.replace(wrong.find("TOTAL = 5\nDEVICE"), 9, "TOTAL = 6");
  const sim::Outcome bad = sim::run_text(wrong, "two.bas");
  EXPECT_FALSE(bad.passed);
  // Both tags must be there: a failure on the first device must not keep the second from being run
  // and reported.
  EXPECT_NE(bad.report.find("[16F84]"), std::string::npos) << bad.report;
  EXPECT_NE(bad.report.find("[18F452]"), std::string::npos) << bad.report;
}

// A device the program waits on passes while only a library routine is
// missing there, and fails for anything else.
TEST(SimPlan, WaitingDeviceAcceptsOnlyAMissingRoutine) {
  // TOTAL becomes 3 * 2 = 6 where the multiply can be built. The WORD operand is what makes the
  // program need a library routine.
  const std::string program =
      "' sim: device 16F84\n' sim: waits 18F452\n' sim: expect TOTAL = 6\nDEVICE 16F84\n"
      "DIM TOTAL AS BYTE\nDIM F AS WORD\nF = 2\nTOTAL = 3\nTOTAL = TOTAL * F\ntest_done:\nSTOP\n";
  EXPECT_EQ(sim::parse_plan(program).waits, std::vector<std::string>{"18F452"});
  const sim::Outcome waiting = sim::run_text(program, "wait.bas");
  EXPECT_TRUE(waiting.passed) << waiting.report;
  std::string broken = program;
  // Breaks the statement itself, so the build no longer fails merely for want of a routine, and
  // the waiting device has to appear in the report.
  broken.replace(broken.find("TOTAL = 3"), 9, "TOTAL = ?");
  const sim::Outcome bad = sim::run_text(broken, "wait.bas");
  EXPECT_NE(bad.report.find("[18F452]"), std::string::npos) << bad.report;
}

TEST(SimPlan, ReadsEveryDirective) {
  sim::Plan s = sim::parse_plan(
      "' sim: device 16F877A\n"
      "DIM X AS BYTE   ' sim: expect X = 1 (not a comment line: ignored)\n"
      "  ;sim: mhz 20\n"
      "' sim: cycles 200000\n"
      "' sim: stop the_end\n"
      "' sim: expect X = 'A'\n"
      "' sim: expect16 TOTAL = -1\n"
      "' sim: expect32 BIG = 0x12345678\n"
      "' sim: expect W = 0b101\n"
      "' sim: usart tx=PORTC.6 baud=19200 invert\n"
      "' sim: expect_usart \"Hi\\r\\n\\x01\\\"\"\n"
      "' sim: expect_cycles 10 .. 20\n"
      "' sim: log PORTD\n"
      "' sim: expect_writes PORTB = 1, 2 0xFF\n"
      "' a comment that mentions sim: nothing\n");
  EXPECT_EQ(s.device, "16F877A");
  EXPECT_EQ(s.mhz, 20);
  EXPECT_EQ(s.cycles, 200000u);
  EXPECT_EQ(s.stop, "the_end");
  // Four, not five: the "expect X = 1" that trails the DIM statement does not count, because
  // directives are read from comment lines only.
  ASSERT_EQ(s.expects.size(), 4u);
  EXPECT_EQ(s.expects[0].name, "X");
  EXPECT_EQ(s.expects[0].value, 65u);
  EXPECT_EQ(s.expects[1].bytes, 2);
  // A negative value is stored as its two's complement at the directive's width: -1 in two bytes
  // is 0x10000 - 1 = 0xFFFF.
  EXPECT_EQ(s.expects[1].value, 0xFFFFu);
  EXPECT_EQ(s.expects[2].bytes, 4);
  EXPECT_EQ(s.expects[2].value, 0x12345678u);
  EXPECT_EQ(s.expects[3].value, 5u);
  ASSERT_TRUE(s.usart);
  EXPECT_EQ(s.usart->pin, "PORTC.6");
  EXPECT_EQ(s.usart->baud, 19200u);
  EXPECT_TRUE(s.usart->inverted);
  EXPECT_EQ(s.expect_usart, std::string("Hi\r\n\x01\""));
  EXPECT_EQ(s.expect_cycles, std::make_pair(uint64_t{10}, uint64_t{20}));
  // The list holds just what "log" lines name; the PORTB of expect_writes is not added to it by
  // the parser.
  EXPECT_EQ(s.log, std::vector<std::string>{"PORTD"});
  ASSERT_EQ(s.expect_writes.size(), 1u);
  // Commas and blanks both separate the values, and number bases can be mixed in one list.
  EXPECT_EQ(s.expect_writes[0].values, (std::vector<uint8_t>{1, 2, 0xFF}));
  EXPECT_FALSE(s.expect_fail);
  // expect_error alone is enough to mark the program as one that must not compile.
  EXPECT_TRUE(sim::parse_plan("; sim: expect_error \"Undefined\"\n").expect_fail);
}

TEST(SimPlan, ReadsSerialInputsAndWires) {
  sim::Plan s = sim::parse_plan(
      "' sim: send \"ab\"\n"
      "' sim: send rx=PORTB.1 baud=2400 invert at=2ms gap=150us \"\\r\"\n"
      "' sim: send at=500 \"x\"\n"
      "' sim: wire RB2 portb5\n");
  ASSERT_EQ(s.sends.size(), 3u);
  EXPECT_EQ(s.sends[0].pin, "portc7");
  EXPECT_EQ(s.sends[0].baud, 9600u);
  // Left unset rather than zero: an absent time means "after the bytes sent before on this pin",
  // which a time of 0 could not express.
  EXPECT_FALSE(s.sends[0].at);
  EXPECT_EQ(s.sends[0].bytes, "ab");
  EXPECT_EQ(s.sends[1].pin, "PORTB.1");
  EXPECT_EQ(s.sends[1].baud, 2400u);
  EXPECT_TRUE(s.sends[1].inverted);
  ASSERT_TRUE(s.sends[1].at);
  // An instruction cycle is four clocks, so 20 MHz gives 5 cycles a microsecond and 2 ms is 2000 *
  // 5 = 10000 cycles. At 4 MHz a cycle is one microsecond, hence 150 for the gap below.
  EXPECT_EQ(s.sends[1].at->cycles(20), 10000u);
  EXPECT_EQ(s.sends[1].gap.cycles(4), 150u);
  EXPECT_EQ(s.sends[1].bytes, "\r");
  // A time without a unit is already in cycles, so the crystal does not change it.
  EXPECT_EQ(s.sends[2].at->cycles(20), 500u);
  EXPECT_EQ(s.sends[2].pin, "PORTB.1");  // as the send before
  EXPECT_TRUE(s.sends[2].inverted);
  ASSERT_EQ(s.wires.size(), 1u);
  EXPECT_EQ(s.wires[0], std::make_pair(std::string("RB2"), std::string("portb5")));
}

// 'A' (0x41) at 9600 baud on 4 MHz: 104.17 cycles a bit, least significant
// bit first; the second byte after a gap, the pair inverted.
TEST(SimPlan, SerialInputEdges) {
  sim::SerialInput a;
  a.bytes = "AA";
  a.at = sim::Time{1000};
  a.gap = sim::Time{100};
  using E = std::vector<std::pair<uint64_t, int>>;
  // 0x41 goes out as 1,0,0,0,0,0,1,0 after the low start bit, and equal neighbours make no edge:
  // bit 6 rises at 1000 + 7 * 104.17 = 1729. The stop bit ends at 2041.67, and the gap of 100 puts
  // the next start at 2141.67, listed as 2142. Later edges count from the unrounded time: 2141.67
  // + 937.5 gives 3079, where 2142 would give 3079.5.
  EXPECT_EQ(sim::serial_edges({a}, 4), (E{{1000, 0}, {1104, 1}, {1208, 0}, {1729, 1}, {1833, 0},
                                          {1938, 1}, {2142, 0}, {2246, 1}, {2350, 0}, {2871, 1},
                                          {2975, 0}, {3079, 1}}));
  a.inverted = true;
  a.bytes = "\xFF";
  // Inverted, the start bit is high, while the eight ones, the stop bit and the idle line are all
  // low, so a single byte of 0xFF leaves just two edges.
  EXPECT_EQ(sim::serial_edges({a}, 4), (E{{1000, 1}, {1104, 0}}));
}

TEST(SimPlan, RejectsMalformedLines) {
  // The range cases sit one step outside what a byte can hold, signed or unsigned: -129 is below
  // -128 and 256 is above 255.
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"' sim: expct X = 1", "unknown directive 'expct'"},
      {"' sim: expect X 1", "expected '='"},
      {"' sim: expect X = 256", "does not fit in 1 byte"},
      {"' sim: expect X = -129", "does not fit in 1 byte"},
      {"' sim: expect16 X = 0x10000", "does not fit in 2 byte"},
      {"' sim: expect X = 12abc", "bad number"},
      {"' sim: expect X = 0b102", "bad number"},
      {"' sim: expect X = 1 2", "unexpected text"},
      {"' sim: expect_usart OK", "expected a quoted string"},
      {"' sim: expect_usart \"OK", "unterminated string"},
      {"' sim: expect_usart \"\\q\"", "unknown escape"},
      {"' sim: expect_cycles 20 .. 10", "empty cycle range"},
      {"' sim: usart tx=portc6 parity=even", "unknown usart setting"},
      {"' sim: mhz fast", "bad frequency"},
      {"' sim: cycles 0", "above 0"},
      {"' sim: expect_writes PORTB =", "no values"},
      {"' sim: send at=soon \"x\"", "bad time"},
      {"' sim: send parity=even \"x\"", "unknown send setting"},
      {"' sim: send rx=portc7", "expected a quoted string"},
  };
  for (const auto& c : cases) {
    try {
      sim::parse_plan(std::string("' first line\n") + c.line + "\n");
      // Records the failure without leaving the loop, so one directive wrongly accepted does not
      // hide the cases after it.
      ADD_FAILURE() << "accepted: " << c.line;
    } catch (const sim::PlanError& e) {
      EXPECT_EQ(e.line, 2) << c.line;
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.line << " -> " << e.what();
    }
  }
}

TEST(SimGputils, ReadsTheListingSymbolTable) {
  sim::TempDir dir;
  fs::copy_file(kAsm / "usart_16f877a.asm", dir.path() / "prog.asm");
  sim::AsmResult a = sim::assemble(dir.path() / "prog.asm", "16F877A");
  ASSERT_TRUE(a.ok) << a.errors;
  sim::Symbols sym = sim::read_symbols(a.lst);
  EXPECT_EQ(sym.at("TOTAL"), 0x21u);
  EXPECT_EQ(sym.at("totalh"), 0x22u);  // names match whatever the case
  // The suffixes H, HH and HHH name the second, third and fourth bytes of a value, so this is the
  // most significant byte of the four-byte BIG.
  EXPECT_EQ(sym.at("BIGHHH"), 0xA3u);
  EXPECT_EQ(sym.at("PORTB"), 0x06u);
  EXPECT_TRUE(sym.count("test_done"));
  EXPECT_EQ(sim::device_from_symbols(sym), "16F877A");
}

TEST(SimGputils, ReportsAssemblerErrors) {
  sim::TempDir dir;
  // The movlw without an operand is the error. The stream is a temporary, closed at the end of
  // this statement, so the text is on disk before gpasm opens it.
  std::ofstream(dir.path() / "bad.asm") << "    list p=16f877a\n    movlw\n    end\n";
  sim::AsmResult a = sim::assemble(dir.path() / "bad.asm", "16F877A");
  EXPECT_FALSE(a.ok);
  EXPECT_NE(a.errors.find("bad.asm"), std::string::npos) << a.errors;
}

TEST(SimGputils, DeviceRegistersComeFromTheHeader) {
  EXPECT_EQ(sim::device_registers("18F452").at("LATB"), 0xF8Au);
  EXPECT_EQ(sim::device_registers("16f877a").at("TXREG"), 0x19u);
  EXPECT_EQ(sim::device_registers("16F877A").count("RP0"), 0u);  // a bit, not a register
  // An unknown device gives an empty map and no exception, so a caller has to check before using
  // at().
  EXPECT_TRUE(sim::device_registers("16F999").empty());
}

TEST(SimProcess, KillsAtTheTimeLimit) {
  auto start = std::chrono::steady_clock::now();
  sim::ProcessResult p = sim::run_process({"sleep", "10"}, fs::current_path(), std::chrono::milliseconds(200));
  EXPECT_TRUE(p.timed_out);
  EXPECT_EQ(p.exit_code, -1);
  // Five seconds lies well between the 200 ms limit and the ten seconds of sleep, so a slow
  // machine still passes but a process left to finish does not.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // cat ends only at end of input, so an exit status of 0 also shows that stdin is closed once the
  // input is written.
  sim::ProcessResult q = sim::run_process({"cat"}, fs::current_path(), std::chrono::seconds(10), "in\n");
  EXPECT_EQ(q.exit_code, 0);
  EXPECT_EQ(q.output, "in\n");
}

// Wrong expectations must fail, each with its own line in the report.
TEST(SimRun, WrongExpectationsFail) {
  // The device and the other settings come from the program's own lines; just the expectations are
  // overwritten below, so each mismatch comes from a wrong expectation and not from a different
  // run.
  sim::Plan plan = sim::parse_plan(read_file(kAsm / "usart_16f877a.asm"));
  plan.expects = {{"IDX", 1, 5}, {"TOTAL", 2, 999}, {"W", 1, 0x3D}};
  plan.expect_usart = "NO\r\n";
  plan.expect_cycles = {{1, 2}};
  // The one value given matches the first write, yet this must fail: the whole sequence is
  // compared, not its beginning.
  plan.expect_writes = {{"PORTB", {0x0F}}};
  sim::Outcome o = sim::run_file(kAsm / "usart_16f877a.asm", plan);
  EXPECT_FALSE(o.passed);
  for (const char* line : {"IDX: expected 5 (0x5), got 4 (0x4)", "TOTAL: expected 999 (0x3E7), got 1000 (0x3E8)",
                           "W: expected 61 (0x3D), got 60 (0x3C)", "usart: expected \"NO\\r\\n\", got \"OK\\r\\n\"",
                           "cycles: expected 1 .. 2, got", "PORTB writes: expected 15 (0xF); got 15 (0xF) 165 (0xA5)",
                           "--- gpsim script ---"})
    EXPECT_NE(o.report.find(line), std::string::npos) << line << "\n" << o.report;
  // The reads behind the report are available to tests.
  EXPECT_EQ(o.value("BIG", 4), 0x12345678u);
  ASSERT_EQ(o.writes("PORTB").size(), 2u);
  EXPECT_LT(o.writes("PORTB")[0].cycle, o.writes("PORTB")[1].cycle);
  fs::remove_all(o.work_dir);
}

// movwf carries only the low seven bits of an address, so RP0 has to be set first for the write to
// land at 0x8F in bank 1. The stop label follows at once, so the test also shows that a fault
// outweighs reaching the stop address.
const char* const kBankBug =
    "; sim: device 16F877A\n"
    "    list p=16f877a\n"
    "    #include <p16f877a.inc>\n"
    "    org 0\n"
    "    bsf STATUS, RP0\n"
    "    movwf 0x8F\n"  // nothing lives at 0x8F
    "test_done:\n"
    "    goto test_done\n"
    "    end\n";

TEST(SimRun, InvalidRegisterWriteFails) {
  sim::Outcome o = sim::run_text(kBankBug, "bank.asm");
  EXPECT_FALSE(o.passed);
  EXPECT_EQ(o.run.stop, sim::Stop::Error);
  EXPECT_NE(o.report.find("attempt write to invalid file register"), std::string::npos) << o.report;
  fs::remove_all(o.work_dir);
}

TEST(SimRun, StopLabelNotReachedFails) {
  // A plan passed in is used instead of the text's "sim:" lines. Its device stays empty here and
  // is taken from the listing.
  sim::Plan plan;
  plan.cycles = 500;
  plan.stop = "never";
  sim::Outcome o = sim::run_text(
      "; sim: device 12C508\n    list p=12c508\n    #include <p12c508.inc>\nloop:\n    goto loop\n"
      "never:\n    goto never\n    end\n",
      "loop.asm", plan);
  EXPECT_FALSE(o.passed);
  EXPECT_EQ(o.run.stop, sim::Stop::Budget);
  EXPECT_NE(o.report.find("ran out of cycles before reaching never (budget 500)"), std::string::npos) << o.report;
  fs::remove_all(o.work_dir);
}

// A compiled BASIC program ends in an endless loop: it runs to the budget,
// and serial output still arrives after it.
TEST(SimRun, BudgetRunReceivesSerialTail) {
  std::string text = read_file(kAsm / "usart_18f452.asm");
  // With test_done renamed and no stop given, the run has no stop address, so using up the budget
  // counts as a clean end and the test can pass with Stop::Budget.
  text.replace(text.find("test_done:"), 10, "the_end:");
  text.replace(text.find("bra test_done"), 13, "bra the_end");
  sim::Plan plan = sim::parse_plan(text);
  plan.cycles = 3200;  // the last byte leaves the USART after this
  sim::Outcome o = sim::run_text(text, "budget.asm", plan);
  EXPECT_TRUE(o.passed) << o.report;
  EXPECT_EQ(o.run.stop, sim::Stop::Budget);
  // The run stops one cycle past the budget.
  EXPECT_EQ(o.run.cycles, plan.cycles + 1);
}

TEST(SimRun, InvertedSerialGoesThroughTheNotGate) {
  // The #define goes ahead of the whole program so that it is in force from the first line
  // assembled.
  std::string text = "#define INVERTED\n" + read_file(kAsm / "bitbang_12c508.asm");
  sim::Plan plan = sim::parse_plan(text);
  plan.usart->inverted = true;
  EXPECT_TRUE(sim::run_text(text, "inverted.asm", plan).passed);
  plan.usart->inverted = false;  // read the same line the straight way: garbage
  sim::Outcome o = sim::run_text(text, "straight.asm", plan);
  EXPECT_FALSE(o.passed);
  fs::remove_all(o.work_dir);
}

// Programs sharing one gpsim process: each starts on a fresh processor
// (RAM as at power-up, not as the one before left it), counts its own
// cycles, keeps its own budget and its own faults, and a program on
// another device or one with a usart still runs with them.
TEST(SimRun, ProgramsShareOneGpsim) {
  // Leaves value + 1 in 0x10 if that register starts at 0. The incf on a register never
  // initialised is what exposes leftover RAM: after the program with 5 leaves 6, the one with 6
  // would end at 6 + 1 + 6 = 13 instead of 7. The loop is there to spend cycles.
  const auto counter = [](int value, const char* device) {
    return std::string("; sim: device ") + device + "\n    list p=" + device +
           "\n    #include <p" + device + ".inc>\n    org 0\n    incf 0x10, F\n"
           "    movlw " + std::to_string(value) + "\n    addwf 0x10, F\n    movlw 20\n    movwf 0x11\n"
           "wait_loop:\n    decfsz 0x11, F\n    goto wait_loop\ntest_done:\n    goto test_done\n    end\n";
  };
  // The checks below go by position: 0 to 2 on the 16F505, 3 on the 16F84, 4 the faulting write, 5
  // the short budget, 6 the usart program. The fault sits in the middle so that runs after it are
  // tested too.
  std::vector<sim::TextProgram> programs;
  for (int v : {5, 6, 7}) programs.push_back({counter(v, "16F505"), "count.asm", {}});
  programs.push_back({counter(9, "16F84"), "count.asm", {}});
  programs.push_back({kBankBug, "bank.asm", {}});
  sim::Plan short_budget;
  // Below the more than 60 cycles the counter program needs, so this run must end before
  // test_done.
  short_budget.cycles = 30;
  programs.push_back({counter(1, "16F505"), "count.asm", short_budget});
  std::string usart = read_file(kAsm / "usart_16f877a.asm");
  programs.push_back({usart, "usart.asm", sim::parse_plan(usart)});

  std::vector<sim::Outcome> o = sim::run_texts(programs);
  ASSERT_EQ(o.size(), programs.size());
  // The cycle counts of the programs run alone.
  const uint64_t alone_505 = sim::run_text(programs[0].source, "count.asm").run.cycles;
  const uint64_t alone_84 = sim::run_text(programs[3].source, "count.asm").run.cycles;
  EXPECT_GT(alone_505, 60u);
  for (size_t i = 0; i < 4; ++i) {
    ASSERT_EQ(o[i].run.stop, sim::Stop::Reached) << i << "\n" << o[i].report;
    EXPECT_EQ(o[i].run.value(0x10, 1), std::vector<uint64_t>({6, 7, 8, 10})[i]) << i;
    // Equal to the count of the same program run alone, so cycles must not add up over the shared
    // process. The value added does not alter the path, so one reference serves all three 16F505
    // programs.
    EXPECT_EQ(o[i].run.cycles, i < 3 ? alone_505 : alone_84) << i;
  }
  EXPECT_EQ(o[4].run.stop, sim::Stop::Error);
  EXPECT_NE(o[4].report.find("attempt write to invalid file register"), std::string::npos) << o[4].report;
  EXPECT_EQ(o[5].run.stop, sim::Stop::Budget);
  EXPECT_NE(o[5].report.find("ran out of cycles before reaching test_done (budget 30)"), std::string::npos)
      << o[5].report;
  EXPECT_TRUE(o[6].passed) << o[6].report;
  // Failed programs keep their build folders, and two here fail on purpose. For a path that does
  // not exist remove_all does nothing.
  for (const auto& one : o) fs::remove_all(one.work_dir);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

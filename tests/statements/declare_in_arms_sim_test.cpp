// DECLARE inside conditional assembly, both boards of a program that picks
// one by "#IF BRD == 1". Where BRD is a name whose value the compiler does
// not read (a variable's address), a key given in one arm only is refused
// at its line, as a build that drops the arm would take its value. With BRD
// #DEFINE'd the compiler knows the arm: board 1 runs with the key's value,
// board 2 compiles to the text it has without the line. Given in every arm
// with one value, each build runs with it in gpsim (the serial pin and
// rate, the LCD's pins, the watchdog), on the 14- and 12-bit cores and with
// the code past the first page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/sim.h"
#include "support/memory_compile.h"
#include "support/report_lines.h"

namespace {
namespace KESTRA_UNITY_ID {

using Lines = std::vector<std::string>;

struct Case {
  std::string name;
  std::string device;
  Lines declares;  // the arm's lines, from line 6
  Lines body;
  sim::Plan plan;  // of a build that keeps the value
};

// Board 0: BRD a variable.
Lines program(const Case& c, int board, bool every_arm, bool with_arm = true) {
  Lines p = {"DEVICE " + c.device, "XTAL 4", "DECLARE RSOUT_MODE TRUE",
             board == 0 ? "DIM BRD AS BYTE" : "#DEFINE BRD " + std::to_string(board), "#IF BRD == 1"};
  if (with_arm) p.insert(p.end(), c.declares.begin(), c.declares.end());
  if (every_arm) {
    p.push_back("#ELSE");
    p.insert(p.end(), c.declares.begin(), c.declares.end());
  }
  p.push_back("#ENDIF");
  p.insert(p.end(), c.body.begin(), c.body.end());
  p.insert(p.end(), {"test_done:", "STOP"});
  return p;
}

sim::Plan sends(const std::string& pin, unsigned baud) {
  sim::Plan plan;
  plan.cycles = 60000;
  plan.usart = sim::Serial{pin, baud, false};
  plan.expect_usart = "OK";
  return plan;
}

std::vector<Case> cases() {
  std::vector<Case> all = {
      {"rsout_pin", "16F877A", {"DECLARE RSOUT_PIN PORTC.1"},
       {"GOTO MAIN", "@ ORG 0x900", "MAIN:", "HIGH PORTC.1", "DELAYMS 2", "RSOUT \"OK\""},
       sends("portc1", 9600)},
      {"rsout_pin_12bit", "16F505", {"DECLARE RSOUT_PIN PORTC.1"},
       {"HIGH PORTC.1", "DELAYMS 2", "RSOUT \"OK\""}, sends("portc1", 9600)},
      {"serial_baud", "16F877A", {"DECLARE SERIAL_BAUD 2400"},
       {"HIGH PORTB.0", "DELAYMS 2", "RSOUT \"OK\""}, sends("portb0", 2400)},
      {"lcd_pins", "16F877A",
       {"DECLARE LCD_DTPIN PORTD.4", "DECLARE LCD_RSPIN PORTD.2", "DECLARE LCD_ENPIN PORTD.3"},
       {"PRINT \"A\""}, {}},
      // On for 2.3 s: the 3 s delay ends only with the clears the watchdog
      // brings.
      {"watchdog", "16F877A", {"DECLARE WATCHDOG ON"},
       {"DIM STEPS AS BYTE", "STEPS = 1", "DELAYMS 3000", "STEPS = 2"}, {}},
  };
  // The LCD on PORTD: its data nibble and the two lines out, PORTB left as input.
  all[3].plan.cycles = 200000;
  all[3].plan.expects = {{"TRISD", 1, 0x03}, {"TRISB", 1, 0xFF}};
  all[4].plan.cycles = 3300000;
  all[4].plan.expects = {{"STEPS", 1, 2}};
  return all;
}

TEST(DeclareInArms, OneArmRefusedAtItsLineEveryArmRunsInBothBuilds) {
  const std::string rule =
      " given in only some arms of conditional assembly: the builds that drop it would keep its "
      "value too. Give it outside #IF, or in every arm with one value";
  std::vector<sim::TextProgram> runs;
  auto run = [&](const Case& c, const Lines& lines, const std::string& name) {
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    sim::Plan plan = c.plan;
    plan.device = c.device;
    runs.push_back({text, name + ".bas", plan});
  };
  for (const Case& c : cases()) {
    Lines refused = {"ERROR"};
    for (size_t i = 0; i < c.declares.size(); ++i) {
      const std::string key = c.declares[i].substr(8, c.declares[i].find(' ', 8) - 8);
      refused.push_back(testing_support::Error_Line(int(6 + i), "PROG.bas", "DECLARE " + key + rule));
    }
    EXPECT_EQ(testing_support::Compile_In_Memory(program(c, 0, false)).report, refused) << c.name;
    // The arm never kept: as if the line were not there.
    const auto dropped = testing_support::Compile_In_Memory(program(c, 2, false));
    const auto without = testing_support::Compile_In_Memory(program(c, 2, false, false));
    EXPECT_EQ(dropped.report, without.report) << c.name;
    EXPECT_EQ(dropped.library, without.library) << c.name;
    run(c, program(c, 1, false), c.name + "_kept");
    for (int board : {1, 2}) run(c, program(c, board, true), c.name + "_" + std::to_string(board));
  }
  const std::vector<sim::Outcome> outcomes = sim::run_texts(runs);
  for (size_t i = 0; i < outcomes.size(); ++i)
    EXPECT_TRUE(outcomes[i].passed) << runs[i].name << "\n" << outcomes[i].report;
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

// A one-line IF's ELSE after any statement: each form runs as its block
// twin does. Every row's THEN part counts T and ends in the statement under
// test, its ELSE part counts E; the rows run in a loop, once with the
// condition false, once true, and the one-line program and its block twin
// must leave the same values and send the same bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

struct Row {
  // The statement's lines: the first ends the THEN part on the IF's line,
  // the others follow it (an ASM block's).
  std::vector<std::string> then_part;
  std::string else_part = "EE = EE + 1";
  std::string condition = "CC = 1";
};

// The IF of a row as one line, or as its block twin.
void add_row(std::vector<std::string>& lines, const Row& r, bool one_line) {
  const std::string& first = r.then_part.front();
  const std::string otherwise = r.else_part.empty() ? "" : " ELSE " + r.else_part;
  const bool more = r.then_part.size() > 1;
  if (one_line) {
    lines.push_back("IF " + r.condition + " THEN TT = TT + 1 : " + first + (more ? "" : otherwise));
    lines.insert(lines.end(), r.then_part.begin() + 1, r.then_part.end());
    return;
  }
  lines.insert(lines.end(), {"IF " + r.condition + " THEN", "TT = TT + 1"});
  lines.insert(lines.end(), r.then_part.begin(), r.then_part.end());
  if (!r.else_part.empty()) lines.insert(lines.end(), {"ELSE", r.else_part});
  lines.push_back("ENDIF");
}

// The rows inside FOR CC = 0 TO 1, after `head`; `tail` reads the results.
sim::TextProgram program(const std::string& name, const std::string& device, bool one_line,
                         const std::vector<std::string>& head, const std::vector<Row>& rows,
                         const std::vector<std::string>& tail, std::vector<sim::Expect> expects) {
  std::vector<std::string> lines = {"XTAL 4", "DIM CC AS BYTE", "DIM TT AS BYTE", "DIM EE AS BYTE",
                                    "TT = 0 : EE = 0"};
  lines.insert(lines.end(), head.begin(), head.end());
  lines.push_back("FOR CC = 0 TO 1");
  int thens = 0, elses = 0;
  for (const Row& r : rows) {
    add_row(lines, r, one_line);
    // A condition that never holds runs the ELSE part both times.
    const bool holds = r.condition == "CC = 1";
    thens += holds;
    if (!r.else_part.empty()) elses += holds ? 1 : 2;
  }
  lines.push_back("NEXT");
  lines.insert(lines.end(), tail.begin(), tail.end());
  lines.push_back("test_done:");
  expects.insert(expects.end(), {{"TT", 1, uint64_t(thens)}, {"EE", 1, uint64_t(elses)}});
  return sim::device_program(name + (one_line ? "_line_" : "_block_") + device + ".bas", device,
                             lines, expects, 4000000);
}

bool twelve_bit(const std::string& device) { return device == "12F509"; }

// The block statements, in-line assembler and the statements that read
// lists, with the software serial pins: RSIN takes one byte, RSOUT and
// DEBUG send theirs, STR, DATA and EDATA fill what is read after the loop.
sim::TextProgram serial_program(const std::string& device, bool one_line) {
  const bool twelve = twelve_bit(device);
  const std::string port = twelve ? "GPIO" : "PORTB";
  // DF in the bank the in-line MOVWF writes.
  const std::vector<std::string> head = {
      "DIM DF AS BYTE", "DECLARE RSOUT_PIN " + port + ".1", "DECLARE RSIN_PIN " + port + ".2",
      "DECLARE RSOUT_MODE TRUE", "DECLARE RSIN_MODE TRUE",
      "DIM X AS BYTE", "DIM RV AS BYTE", "DIM QA AS BYTE", "DIM DX AS BYTE", "DIM EX AS BYTE",
      "DIM NX AS BYTE", "DIM AR[2] AS BYTE", "DIM AQ[2] AS BYTE", "DIM A0 AS BYTE",
      "DIM A1 AS BYTE", "DIM S0 AS BYTE", "DIM S1 AS BYTE",
      "X = 7 : RV = 0 : QA = 0 : NX = 0 : AR[0] = 0 : AR[1] = 0",
      // A define after ':' is known to the in-line operands below it.
      "DF = 0 : #DEFINE DV 5", "MOVLW DV", "MOVWF DF",
      "HIGH " + port + ".1 : DELAYMS 2"};
  std::vector<Row> rows = {
      {{"RSIN RV"}},
      {{"RSOUT \"A\""}},
      {{"DEBUG \"B\""}},
      {{"RSOUT \"C\", DEC X"}},
      {{"@ incf QA, f"}},
      {{"@ nop"}},
      {{"ASM", "  incf QA, f", "ENDASM"}, ""},
      {{"ENABLE"}},
      {{"DISABLE"}},
      {{"ENABLE DEBUG"}},
      {{"DISABLE INTERRUPT"}},
      {{"FOR NX = 1 TO 2 : NEXT"}},
      {{"WHILE NX = 9 : WEND"}},
      {{"REPEAT : NX = NX + 1 : UNTIL NX > 3"}},
      {{"IF NX = 4 THEN NX = 5 : ENDIF"}},
      {{"DECLARE USB_DESCRIPTOR \"D'X.ASM\""}},
      // Only the 18F452's model comes back from SLEEP through the watchdog:
      // elsewhere its IF never holds.
      {{"CLRWDT : NX = NX + 1 : SLEEP"}, "EE = EE + 1", device == "18F452" ? "CC = 1" : "CC = 2"},
  };
  std::vector<std::string> tail;
  std::vector<sim::Expect> expects = {{"RV", 1, 'x'}, {"QA", 1, 2}, {"DF", 1, 5},
                                      {"NX", 1, device == "18F452" ? 6u : 5u}};
  if (twelve) {
    rows.push_back({{"CONFIG INTRC_OSC, WDT_ON, MCLRE_OFF"}});
  } else {
    rows.push_back({{"STR AR = 1, 2"}});
    rows.push_back({{"STR AQ = \"PQ\""}});
    rows.push_back({{"DATA 5, 6"}});
    rows.push_back({{"EDATA 9, 10"}});
    // Their words stand where they are written: never run.
    rows.push_back({{"LDATA 1, 2"}, "EE = EE + 1", "CC = 2"});
    rows.push_back({{"CDATA 3, 4"}, "EE = EE + 1", "CC = 2"});
    tail = {"A0 = AR[0] : A1 = AR[1] : S0 = AQ[0] : S1 = AQ[1]", "READ DX", "EX = EREAD 1"};
    expects.insert(expects.end(), {{"A0", 1, 1}, {"A1", 1, 2}, {"S0", 1, 'P'}, {"S1", 1, 'Q'},
                                   {"DX", 1, 5}, {"EX", 1, 10}});
  }
  if (device == "16F877A") rows.push_back({{"CONFIG XT_OSC, WDT_ON, LVP_OFF"}});
  sim::TextProgram p = program("serial", device, one_line, head, rows, tail, expects);
  p.plan.usart = sim::Serial{twelve ? "gp1" : "portb1", 9600, false};
  p.plan.expect_usart = "ABC7";
  sim::SerialInput in;
  in.pin = twelve ? "gp2" : "portb2";
  in.bytes = "x";
  in.at = sim::Time{5000, true};
  p.plan.sends.push_back(in);
  return p;
}

// The USART's statements, with a byte HRSIN takes, and the LCD's.
sim::TextProgram usart_program(const std::string& device, bool one_line) {
  const std::vector<std::string> head = {"DECLARE HSERIAL_TXSTA $24", "DECLARE HSERIAL_BAUD 9600",
                                         "DIM HV AS BYTE", "HV = 0",
                                         "TRISC.6 = 0 : PORTC.6 = 1"};
  const std::vector<Row> rows = {{{"HRSIN HV"}},         {{"HRSOUT \"H\", HV"}},
                                 {{"HSEROUT [\"S\"]"}}, {{"PRINT \"P\""}},
                                 {{"LCDOUT \"L\", DEC HV"}}, {{"PRINT AT 1, 1, \"Q\""}}};
  sim::TextProgram p = program("usart", device, one_line, head, rows, {}, {{"HV", 1, 'z'}});
  p.plan.usart = sim::Serial{"portc6", 9600, false};
  p.plan.expect_usart = "HzS";
  sim::SerialInput in;
  in.pin = "portc7";
  in.bytes = "z";
  in.at = sim::Time{5000, true};
  p.plan.sends.push_back(in);
  return p;
}

// CLEAR clears the RAM, the loop's count too: its IF runs true, then false.
// The 12-bit core's CLEAR leaves the bytes below $10 alone.
sim::TextProgram clear_program(const std::string& device, bool one_line) {
  const bool twelve = twelve_bit(device);
  std::vector<std::string> lines = {"DIM CC AS BYTE", "DIM TT AS BYTE",
                                    "DIM EE AS BYTE" + std::string(twelve ? " AT $18" : ""),
                                    "DIM XV AS BYTE" + std::string(twelve ? " AT $19" : ""),
                                    "DIM KV AS BYTE",
                                    "XV = 7 : EE = 0 : CC = 1"};
  add_row(lines, {{"CLEAR"}}, one_line);
  lines.insert(lines.end(), {"KV = XV + EE + 1", "XV = 7 : CC = 0"});
  add_row(lines, {{"CLEAR"}}, one_line);
  lines.push_back("test_done:");
  return sim::device_program(std::string("clear") + (one_line ? "_line_" : "_block_") + device +
                                 ".bas",
                             device, lines, {{"KV", 1, 1}, {"XV", 1, 7}, {"EE", 1, 1}}, 200000);
}

// ON_INTERRUPT in a one-line IF, or after ':' (`after_colon`): the
// handler counts an INT interrupt the program asks for, and returns
// through the core's own end.
sim::TextProgram interrupt_program(const std::string& device, bool one_line, bool after_colon) {
  const std::string end = device == "18F452" ? "RETFIE FAST" : "CONTEXT RESTORE";
  std::vector<std::string> head = {"DIM HITS AS BYTE", "HITS = 0 : GOTO Over", "Isr:",
                                   "HITS = HITS + 1", "INTCON.1 = 0 : INTCON.4 = 0", end, "Over:"};
  std::vector<Row> rows = {{{"DELAYUS 1"}}};
  if (after_colon) head.push_back("HITS = 0 : ON_INTERRUPT Isr");
  else rows.push_back({{"ON_INTERRUPT Isr"}});
  return program(after_colon ? "colon_interrupt" : "interrupt", device, one_line, head, rows,
                 {"INTCON = %10010010", "DELAYUS 10"}, {{"HITS", 1, 1}});
}

// The program's code past the first page: a GOTO over an ORG.
sim::TextProgram shifted(sim::TextProgram p, int org) {
  const std::string device_line = "DEVICE " + p.plan.device + "\r\n";
  p.source.insert(device_line.size(), "GOTO Shifted\r\n@ ORG " + std::to_string(org) + "\r\nShifted:\r\n");
  p.name = "shifted_" + p.name;
  return p;
}

TEST(OneLineElseSim, StatementsBeforeAnElseRunAsTheirBlockTwins) {
  std::vector<sim::TextProgram> programs;
  for (const char* device : {"16F877A", "18F452", "12F509"})
    for (bool one_line : {true, false}) {
      programs.push_back(serial_program(device, one_line));
      programs.push_back(clear_program(device, one_line));
      if (twelve_bit(device)) continue;
      programs.push_back(usart_program(device, one_line));
      programs.push_back(interrupt_program(device, one_line, false));
    }
  for (const char* device : {"16F877A", "18F452"})
    programs.push_back(interrupt_program(device, true, true));
  programs.push_back(shifted(serial_program("16F877A", true), 2048));
  programs.push_back(shifted(serial_program("12F509", true), 512));
  sim::expect_all_pass(programs);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

// The names the compiler and its library write, against what the compiler
// says it may name when it rules on a conditional: every name a compiled
// program's .ASM and .KVL define, on each core, that the source does not
// write, must be one the compiler knows it may give. And the regression
// that started this: #IFDEF OPTION_REG on the 12-bit core, run in gpsim.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "driver/passes.h"
#include "driver/status_form.h"
#include "sim/sim.h"
#include "state/context.h"
#include "state/source_state.h"
#include "support/process.h"
#include "target/line_flow.h"

namespace {
namespace KESTRA_UNITY_ID {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The names the lines define: labels, equates, sets, #defines, macros.
std::set<std::string> defined_names(const std::string& text) {
  std::set<std::string> names;
  for (const std::string& line : testing_support::Split_Lines(text)) {
    const kestra::AsmLine l = kestra::Read_Asm_Line(line, false);
    if (!l.label.empty()) names.insert(l.label);
    for (const auto& s : l.symbols) names.insert(s.name);
  }
  return names;
}

// A name the source may define, or one the ruling reads apart from the
// compiler's names: not a plain word, a byte of a variable the source
// names.
bool source_or_part(const std::set<std::string>& words, const std::string& name) {
  if (name.empty() || name[0] == '_' || std::isdigit(static_cast<unsigned char>(name[0]))) return true;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return true;
  if (words.contains(name)) return true;
  for (size_t n : {1, 2, 3})
    if (name.size() > n && name.ends_with(std::string(n, 'H')) && words.contains(name.substr(0, name.size() - n)))
      return true;
  return false;
}

// Programs that take in many of the library's routines and system
// variables, on the 12-, 14- and 16-bit cores.
TEST(CompilerNames, EveryNameTheCompilerWritesIsOneItMayName) {
  const Lines body = {"DIM B1 AS BYTE", "DIM W1 AS WORD", "DIM D1 AS DWORD", "DIM F1 AS FLOAT",
                      "DIM S1[8] AS BYTE", "B1 = 200", "W1 = B1 * 300", "D1 = W1 / 7", "W1 = D1 // 11",
                      "F1 = W1 / 3.5", "W1 = F1", "B1 = SIN B1", "B1 = COS B1", "W1 = SQR W1",
                      "B1 = DIG W1, 2", "B1 = RANDOM", "DELAYMS 2", "DELAYUS 20", "RSOUT DEC W1, 13",
                      "RSIN B1", "SEROUT PORTB.1, 84, [\"A\", DEC B1]", "SERIN PORTB.2, 84, [B1]",
                      "PRINT AT 1, 1, DEC D1", "CLS", "CURSOR 1, 1", "HIGH PORTB.3", "TOGGLE PORTB.4",
                      "B1 = POT PORTB.5, 100", "PULSOUT PORTB.6, 100", "W1 = PULSIN PORTB.7, 1",
                      "SOUND PORTB.0, [50, 10]", "BUSOUT 160, 0, [B1]", "BUSIN 160, 0, [B1]",
                      "SHOUT PORTB.1, PORTB.2, MSBFIRST, [B1]", "SHIN PORTB.1, PORTB.2, MSBPRE, [B1]",
                      "B1 = LOOKUP B1, [1, 2, 3]", "W1 = LOOKUPL B1, [1000, 2000]", "B1 = EREAD 0",
                      "EWRITE 0, [B1]", "ON INTERRUPT GOTO ISR", "GOSUB SUB1", "STOP", "SUB1:", "RETURN",
                      "ISR:", "CONTEXT RESTORE"};
  sim::TempDir dir;
  for (const std::string device : {"16F877A", "18F452", "12F509", "16F505"}) {
    Lines program = {"DEVICE " + device, "XTAL 4", "DECLARE RSOUT_PIN PORTB.0", "DECLARE RSIN_PIN PORTB.1"};
    program.insert(program.end(), body.begin(), body.end());
    if (device.starts_with("12F") || device.starts_with("16F5")) {
      // What fits the first 256 words of the 12-bit core.
      program.resize(4);
      program.insert(program.end(), {"DIM B1 AS BYTE", "DIM W1 AS WORD", "B1 = 200", "W1 = B1 * 300",
                                     "DELAYMS 2", "RSOUT B1, 13", "RSIN B1",
                                     "BUSOUT 160, 0, [B1]", "HIGH PORTB.3", "GOSUB SUB1", "STOP", "SUB1:",
                                     "RETURN"});
      if (device == "12F509")
        for (std::string& l : program)
          for (size_t at; (at = l.find("PORTB")) != std::string::npos;) l.replace(at, 5, "GPIO");
    }
    std::string text;
    for (const std::string& l : program) text += l + "\r\n";
    const fs::path source = dir.path() / ("N" + device + ".bas");
    testing_support::Write_File(source, text);
    kestra::CompileContext ctx;
    kestra::Form_Create(ctx, {source.string()}, KESTRA_EXE);
    ASSERT_EQ(kestra::Compile_Program(ctx), 1)
        << device << "\n" << testing_support::Read_File(dir.path() / ("N" + device + ".KVR"));
    std::set<std::string> words;
    std::string word;
    for (const char c : text + " ") {
      if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
        word += char(std::toupper(static_cast<unsigned char>(c)));
      } else if (!word.empty()) {
        words.insert(word);
        word.clear();
      }
    }
    ASSERT_NE(ctx.line.Compiler_May_Name, nullptr);
    std::set<std::string> names =
        defined_names(testing_support::Read_File(dir.path() / ("N" + device + ".KVL")));
    names.merge(defined_names(testing_support::Read_File(dir.path() / ("N" + device + ".ASM"))));
    size_t asked = 0;
    for (const std::string& name : names) {
      if (source_or_part(words, name)) continue;
      ++asked;
      EXPECT_TRUE(ctx.line.Compiler_May_Name(ctx, name)) << device << ": " << name;
    }
    EXPECT_GT(asked, 20u) << device;
  }
}

// The 12-bit library writes OPTION_REG (its shadow of OPTION): #IFDEF
// OPTION_REG keeps its arm, as the assembler does.
TEST(CompilerNames, OptionShadowOfTheTwelveBitCoreIsDefined) {
  std::vector<sim::TextProgram> runs;
  for (const char* device : {"12F509", "16F505"})
    runs.push_back(sim::device_program(std::string("opt_") + device + ".bas", device,
                                       {"DIM RR AS BYTE", "DIM QQ AS BYTE", "RR = 0", "QQ = 0", "#IFDEF OPTION_REG",
                                        "RR = 1", "#ELSE", "RR = 2", "#ENDIF", "#IFNDEF OPTION_REG", "QQ = 5",
                                        "#ENDIF", "#IFDEF TRISB", "QQ = QQ + 3", "#ENDIF"},
                                       {{"RR", 1, 1}, {"QQ", 1, 3}}, 20000));
  sim::expect_all_pass(runs);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

// Include lines of the program's assembler text: one naming a file the
// assembler cannot find is refused at its line, in every form it takes,
// wherever the assembler may read it; one the assembler never reads (an
// arm no build keeps) is left alone. An ASM block opened after THEN, ELSE
// or ':' keeps its include lines the assembler's, as a block on lines of
// its own does.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "sim/sim.h"
#include "support/memory_compile.h"
#include "support/report_lines.h"

namespace {
namespace KESTRA_UNITY_ID {

using Lines = std::vector<std::string>;

void write(const sim::fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

std::string not_found(int line, const std::string& file, const std::string& name) {
  return testing_support::Error_Line(line, file, "Include file " + name + " Cannot be found");
}

TEST(AssemblerIncludes, AMissingFileIsRefusedAtItsIncludeLine) {
  sim::TempDir dir;
  const std::string missing = (dir.path() / "nosuch.inc").string();
  // A file the compiler writes in place (it holds a CLRWDT) names the
  // missing file at its own line.
  const std::string outer = (dir.path() / "outer.inc").string();
  write(outer, " clrwdt\r\n include \"" + missing + "\"\r\n");
  struct Case {
    Lines lines;  // after DEVICE and the DIM of R1
    Lines errors;
  } cases[] = {
      // Two uses of a macro the file was to define are not read as labels.
      {{"@ include \"" + missing + "\"", "@ BUMP R1", "@ BUMP R1"}, {not_found(3, "PROG.bas", missing)}},
      {{"ASM", " include \"" + missing + "\"", "ENDASM"}, {not_found(4, "PROG.bas", missing)}},
      {{"#INCLUDE \"" + missing + "\""}, {not_found(3, "PROG.bas", missing)}},
      {{"IF R1 = 0 THEN ASM", "  #include <" + missing + ">", "ENDASM"}, {not_found(4, "PROG.bas", missing)}},
      {{"@ include \"" + outer + "\""}, {not_found(2, "outer.inc", missing)}},
      // An arm a build may keep: R1's address is no condition the compiler
      // rules on.
      {{"@ if R1 == 0x20", "@ include \"" + missing + "\"", "@ endif"}, {not_found(4, "PROG.bas", missing)}},
  };
  for (const char* device : {"16F877A", "16C65A", "12F509", "18F452"}) {
    for (const Case& c : cases) {
      Lines p = {"DEVICE " + std::string(device), "DIM R1 AS BYTE"};
      p.insert(p.end(), c.lines.begin(), c.lines.end());
      p.push_back("STOP");
      Lines expected = {"ERROR"};
      expected.insert(expected.end(), c.errors.begin(), c.errors.end());
      EXPECT_EQ(testing_support::Compile_In_Memory(p).report, expected) << device << testing::PrintToString(p);
    }
  }
}

// Include lines the assembler never reads: an arm no build keeps, of
// BASIC's conditionals or the assembler's, in the program or in a file it
// includes, and the program runs. The processor header, which gpasm reads
// from its own folder, is found too (in upper case by its lower-case name;
// the 16-bit core's library includes it unguarded, so not there).
TEST(AssemblerIncludes, MissingFilesWhereTheAssemblerNeverReadsThemAreLeftAlone) {
  sim::TempDir dir;
  const std::string missing = (dir.path() / "nosuch.inc").string();
  const std::string guarded = (dir.path() / "guarded.inc").string();
  write(guarded, " ifdef TRACE_ON\r\n include \"" + missing + "\"\r\n endif\r\nBUMP macro R\r\n clrwdt\r\n"
                 " incf R, f\r\n endm\r\n");
  std::vector<sim::TextProgram> programs;
  for (const std::string device : {"16F877A", "16F505", "12F509", "18F452"}) {
    const std::string header = device == "18F452" ? "" : "@ include \"P" + device + ".INC\"";
    const Lines lines = {"DIM R1 AS BYTE", "R1 = 3", header,
                         "#IFDEF DEBUG_BUILD", "@ include \"" + missing + "\"", "#INCLUDE \"" + missing + "\"",
                         "#ENDIF",
                         "ASM", " if 0", " include \"" + missing + "\"", " endif", "ENDASM",
                         "@ include \"" + guarded + "\"", "@ BUMP R1", "@ BUMP R1"};
    programs.push_back(sim::device_program("unread_" + device + ".bas", device, lines, {{"R1", 1, 5}},
                                           20000));
  }
  sim::expect_all_pass(programs);
}

// The block after THEN, ELSE and ':' includes its file as the assembler
// reads it, and the file's macros run.
TEST(AssemblerIncludes, AnAsmBlockAfterThenElseOrColonKeepsItsIncludeLines) {
  sim::TempDir dir;
  const auto file = [&](const std::string& name, int steps) {
    std::string body = name + " macro R\r\n";
    for (int i = 0; i < steps; ++i) body += " incf R, f\r\n";
    write(dir.path() / (name + ".inc"), body + " endm\r\n");
    return (dir.path() / (name + ".inc")).string();
  };
  const std::string one = file("BUMPONE", 1), two = file("BUMPTWO", 2), three = file("BUMPTHREE", 3);
  std::vector<sim::TextProgram> programs;
  for (const char* device : {"16F877A", "12F509", "18F452"}) {
    const Lines lines = {"DIM B1 AS BYTE", "DIM R1 AS BYTE", "DIM R2 AS BYTE", "DIM R3 AS BYTE",
                         "B1 = 0 : R1 = 4 : R2 = 7 : R3 = 0",
                         "IF B1 = 0 THEN ASM", " include \"" + one + "\"", " BUMPONE R1", "ENDASM",
                         "IF B1 = 1 THEN R2 = 0 ELSE ASM", " include \"" + two + "\"", " BUMPTWO R2", "ENDASM",
                         "R3 = 1 : ASM-", " include \"" + three + "\"", " BUMPTHREE R3", "ENDASM-"};
    programs.push_back(sim::device_program(std::string("then_asm_") + device + ".bas", device, lines,
                                           {{"R1", 1, 5}, {"R2", 1, 9}, {"R3", 1, 4}}, 20000));
  }
  sim::expect_all_pass(programs);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

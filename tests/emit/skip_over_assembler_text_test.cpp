// What a skip of the program's own passes over in its assembler text: table
// data and FILL counted as the assembler writes them on each core (held
// against its listing), text that writes no instruction passing the skip
// on, the macros of the files the text includes, and the skip's register
// in the assembler's spellings of a number.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "sim/sim.h"
#include "support/memory_compile.h"
#include "support/process.h"
#include "support/report_lines.h"

namespace {
namespace KESTRA_UNITY_ID {

using Lines = std::vector<std::string>;

std::string replaced(std::string text, const std::string& mark, const std::string& by) {
  for (size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), by);
  return text;
}

std::string refusal_of_count(const std::string& word, int count) {
  return "A skip cannot pass over " + word + ": the assembler writes it as " + std::to_string(count) +
         " instructions";
}

std::string refusal_of_code(const std::string& statement) {
  return "A skip cannot pass over " + statement + ": its code makes it more than one instruction";
}

// The report of PROG.bas, written in `dir` from `program` and compiled there.
Lines report_of(const std::filesystem::path& dir, const Lines& program) {
  std::string text;
  for (const std::string& l : program) text += l + "\r\n";
  testing_support::Write_File(dir / "PROG.bas", text);
  testing_support::Run_Process({KESTRA_EXE, (dir / "PROG.bas").string(), "-q"}, dir);
  return testing_support::Split_Lines(testing_support::Read_File(dir / "PROG.KVR"));
}

std::string error(int line, const std::string& message) {
  return testing_support::Error_Line(line, "PROG.bas", message);
}

std::string refusal_unknown(const std::string& word) {
  return "A skip cannot pass over " + word + ": the assembler may write it as more than one instruction";
}

struct Device {
  const char* name;
  bool words16;  // the 16-bit core: the count in words of two bytes
};
const Device kDevices[] = {{"16F877A", false}, {"16F505", false}, {"18F452", true}};

// A data or FILL line and the words it writes on the 12- and 14-bit cores
// and on the 16-bit core; {ONE} is FILL's count of one word.
struct Form {
  const char* line;
  int words, words16;
};
const Form kForms[] = {
    {"dt \"\\n\"", 1, 1},          {"dt \"\\\"\"", 1, 1},         {"dt \"a;b\", ','", 4, 4},
    {"dt \"\\x414\", \"\\101\"", 3, 3}, {"dt \"\"", 0, 0},         {"data 1", 1, 1},
    {"data \"abc\", 1", 3, 3},     {"db 1, 2", 1, 1},             {"db 1, 2, 3", 2, 2},
    {"de 1", 1, 1},                {"de 1, 2", 2, 1},             {"da \"ab\"", 1, 1},
    {"dw \"ab\"", 1, 1},           {"dw 1 ; 2, 3", 1, 1},         {"fill (incf RA, f), {ONE}", 1, 1},
    {"fill (incf RA, f), D'2'", 2, 1}, {"fill 0, 1+3", 4, 2},
};

// Each form after a skip, in an "@" line and as the body of a macro the
// program's text defines: one word passes, none passes the skip on to the
// next skip, more are refused with the count; gpasm's listing gives the
// same counts.
TEST(SkipOverAssemblerText, DataAndFillCountAsTheAssemblerWritesThem) {
  for (const Device& d : kDevices) {
    const std::string one = d.words16 ? "2" : "1";
    Lines program = {std::string("DEVICE ") + d.name, "DIM RA AS BYTE", "ASM"};
    for (size_t i = 0; i < std::size(kForms); ++i)
      program.insert(program.end(), {"M" + std::to_string(i) + " macro",
                                     "  " + replaced(kForms[i].line, "{ONE}", one), "  endm"});
    program.push_back("ENDASM");
    Lines expected = {"ERROR"};
    for (size_t i = 0; i < std::size(kForms); ++i) {
      const int words = d.words16 ? kForms[i].words16 : kForms[i].words;
      const std::string line = replaced(kForms[i].line, "{ONE}", one);
      std::string word = line.substr(0, line.find(' '));
      for (char& c : word) c = char(std::toupper(static_cast<unsigned char>(c)));
      for (const std::string& use : {"@ " + line, "@ M" + std::to_string(i)}) {
        program.insert(program.end(), {"@ btfsc RA, 0", use});
        if (words > 1)
          expected.push_back(testing_support::Error_Line(
              int(program.size()), "PROG.bas", refusal_of_count(use[2] == 'M' ? use.substr(2) : word, words)));
      }
    }
    program.push_back("STOP");
    EXPECT_EQ(testing_support::Compile_In_Memory(program).report, expected) << d.name;

    std::string text = "\tlist p=" + std::string(d.name) + ", r=dec\nRA equ 32\n\torg 0\n";
    for (size_t i = 0; i < std::size(kForms); ++i)
      text += "L" + std::to_string(i) + "\n\t" + replaced(kForms[i].line, "{ONE}", one) + "\n";
    text += "L" + std::to_string(std::size(kForms)) + "\n\tnop\n\tend\n";
    sim::TempDir dir;
    testing_support::Write_File(dir.path() / "counts.asm", text);
    const sim::AsmResult r = sim::assemble(dir.path() / "counts.asm", "");
    ASSERT_TRUE(r.ok) << d.name << "\n" << r.errors;
    sim::Symbols symbols = sim::read_symbols(r.lst);
    for (size_t i = 0; i < std::size(kForms); ++i) {
      const uint32_t span = symbols["L" + std::to_string(i + 1)] - symbols["L" + std::to_string(i)];
      EXPECT_EQ(d.words16 ? span / 2 : span, uint32_t(d.words16 ? kForms[i].words16 : kForms[i].words))
          << d.name << " " << kForms[i].line;
    }
  }
}

// Assembler text that writes no instruction passes the skip on: the
// statement after it is judged (the assembler's variables and symbols, a
// loop on a comparison false where it stands). A loop the assembler may
// write several times is refused at its line.
TEST(SkipOverAssemblerText, TextThatWritesNothingPassesTheSkipOn) {
  const Lines blocks[] = {
      {"ASM", "QM macro", "  nop", "  nop", "  endm", "ENDASM"},
      {"ASM", "qq = 1", "qq += 2", "qq++", "qq <<= 1", "ENDASM"},
      {"ASM", "  while 0", "  nop", "  endw", "ENDASM"},
      {"@ while 0", "@ nop", "@ endw"},
      {"BM MACRO PX", "@ incf PX, f", "@ incf PX, f", "ENDM"},
      {"@ dt \"\""},
      {"@ qs = 1", "@ qs += 2", "@ qs++", "@ SEVEN equ 7", "@ BITNO set 2"},
      // A loop on a comparison the assembler finds false where it stands.
      {"@ while QC > 0", "@ endw", "@ while QF != 0", "@ endw", "@ while QY == 1", "@ endw",
       "@ while QW > 0", "@ nop", "@ endw"},
  };
  for (const Device& d : kDevices) {
    Lines program = {std::string("DEVICE ") + d.name, "DIM R AS BYTE", "@ constant QC = 0",
                     "#DEFINE QF 0", "SYMBOL QY = 0", "@ variable QW = 3", "@ QW = 0",
                     "#IF R == 1", "@ QA equ 0", "#ENDIF"};
    Lines expected = {"ERROR"};
    for (const Lines& block : blocks) {
      program.push_back("SKPZ");
      program.insert(program.end(), block.begin(), block.end());
      program.push_back("R = 5");
      expected.push_back(testing_support::Error_Line(int(program.size()), "PROG.bas",
                                                     refusal_of_code("the assignment to R")));
    }
    program.insert(program.end(), {"SKPZ", "ASM", "  while qq < 3", "qq += 1", "  endw", "ENDASM"});
    expected.push_back(testing_support::Error_Line(int(program.size()) - 3, "PROG.bas",
                                                   refusal_unknown("WHILE")));
    // A symbol that only an arm defines, or set after the loop: the
    // assembler may find it true.
    for (const char* loop : {"@ while QA > 0", "@ while QL == 1"}) {
      program.insert(program.end(), {"SKPZ", loop, "@ endw"});
      expected.push_back(testing_support::Error_Line(int(program.size()) - 1, "PROG.bas",
                                                     refusal_unknown("WHILE")));
    }
    program.push_back("@ QL set 1");
    program.push_back("STOP");
    EXPECT_EQ(testing_support::Compile_In_Memory(program).report, expected) << d.name;
  }
  // EDATA puts its bytes in the program text once an arm holds one: they
  // lie elsewhere.
  for (const char* device : {"16F877A", "18F452"}) {
    const Lines program = {std::string("DEVICE ") + device, "DIM R AS BYTE", "#IF 1", "EDATA 5",
                           "#ENDIF", "SKPZ", "EDATA 7", "INC R", "SKPZ", "EDATA 8", "R = 5", "STOP"};
    EXPECT_EQ(testing_support::Compile_In_Memory(program).report,
              (Lines{"ERROR", testing_support::Error_Line(11, "PROG.bas",
                                                          refusal_of_code("the assignment to R"))}))
        << device;
  }
}

// The macros of a file the program's text includes (by the BASIC
// directive, an "@" line or an ASM block, and the files those include) are
// counted as the text's own; a use is no label. A file that cannot be
// found is refused, and after a skip a word that may be a macro of it.
TEST(SkipOverAssemblerText, MacrosOfIncludedFilesAreCounted) {
  sim::TempDir dir;
  testing_support::Write_File(dir.path() / "MACS.INC",
                              "TWOI macro PX\n  incf PX, f\n  incf PX, f\n  endm\n"
                              "ONEI macro PX\n  incf PX, f\n  endm\n  #include \"NEST.INC\"\n");
  testing_support::Write_File(dir.path() / "NEST.INC", "NESTI macro PX\n  ONEI PX\n  TWOI PX\n  endm\n");
  testing_support::Write_File(dir.path() / "MORE.INC", "MOREI macro\n  nop\n  nop\n  nop\n  endm\n");
  for (const Device& d : kDevices) {
    const Lines program = {std::string("DEVICE ") + d.name,
                           "DIM RA AS BYTE",
                           "#INCLUDE \"MACS.INC\"",
                           "@ include \"MORE.INC\"",
                           "SKPZ",
                           "@ TWOI RA",
                           "ASM",
                           "  btfss RA, 0",
                           "TWOI RA",
                           "ENDASM",
                           "SKPZ",
                           "@ NESTI RA",
                           "SKPZ",
                           "@ MOREI",
                           "SKPZ",
                           "@ ONEI RA",
                           "@ TWOI RA",
                           "@ TWOI RA",
                           "SKPZ",
                           "#INCLUDE \"NOPE.INC\"",
                           "SKPZ",
                           "@ NOPEM RA",
                           "@ NOPEM RA",
                           "@ NOPEM RA",
                           "STOP"};
    const Lines report = report_of(dir.path(), program);
    EXPECT_EQ(report, (Lines{"ERROR", error(6, refusal_of_count("TWOI", 2)), error(9, refusal_of_count("TWOI", 2)),
                             error(12, refusal_of_count("NESTI", 3)), error(14, refusal_of_count("MOREI", 3)),
                             error(20, "Include file NOPE.INC Cannot be found"),
                             error(22, refusal_unknown("NOPEM"))}))
        << d.name;
  }
}

// A file the program's text includes right after a skip (by an "@" line,
// "@ #include", the BASIC directive or a line of an ASM block) is counted
// where it stands, as a macro's body is: its table data, the files it
// includes, each path of its conditional assembly, the macros it uses
// (those it defines count where used). One instruction passes, none
// passes the skip on, more or a count that differs by path is refused at
// the include line.
TEST(SkipOverAssemblerText, IncludedFilesAreCountedWhereTheyStand) {
  sim::TempDir dir;
  const std::pair<const char*, const char*> files[] = {
      {"ONE.INC", "  incf RA, f\n"},
      {"TWO.INC", "  incf RA, f\n  incf RA, f\n"},
      {"THREE.INC", "; three words\n  incf RA, f\n  dt 1, 2\n"},
      {"NEST.INC", "  incf RA, f\n  include \"ONE.INC\"\n"},
      {"ARMS.INC", "  ifdef ALTB\n  incf RA, f\n  else\n  incf RA, f\n  incf RA, f\n  endif\n"},
      {"USES.INC", "TWOM macro R\n  incf R, f\n  incf R, f\n  endm\n  TWOM RA\n"},
      {"NONE.INC", "NONE_S set 1\n"},
      {"MACONE.INC", "ONEM macro R\n  incf R, f\n  incf R, f\n  endm\n  decf RA, f\n"},
  };
  for (const auto& [name, text] : files) testing_support::Write_File(dir.path() / name, text);
  for (const Device& d : kDevices) {
    const Lines program = {std::string("DEVICE ") + d.name,
                           "DIM RA AS BYTE",
                           "SKPZ",
                           "@ include \"TWO.INC\"",
                           "SKPZ",
                           "@ #include \"THREE.INC\"",
                           "SKPZ",
                           "#INCLUDE \"TWO.INC\"",
                           "SKPZ",
                           "ASM",
                           "  include \"NEST.INC\"",
                           "ENDASM",
                           "SKPZ",
                           "@ include <ARMS.INC>",
                           "SKPZ",
                           "@ include \"USES.INC\"",
                           "SKPZ",
                           "@ include NONE.INC ; nothing",
                           "@ include \"TWO.INC\"",
                           "SKPZ",
                           "@ include \"ONE.INC\"",
                           "@ include \"TWO.INC\"",
                           "SKPZ",
                           "@ include \"MACONE.INC\"",
                           "STOP"};
    const Lines report = report_of(dir.path(), program);
    EXPECT_EQ(report, (Lines{"ERROR", error(4, refusal_of_count("INCLUDE", 2)),
                             error(6, refusal_of_count("#INCLUDE", 3)),
                             error(8, refusal_of_count("#INCLUDE", 2)),
                             error(11, refusal_of_count("INCLUDE", 2)), error(14, refusal_unknown("INCLUDE")),
                             error(16, refusal_of_count("INCLUDE", 2)),
                             error(19, refusal_of_count("INCLUDE", 2))}))
        << d.name;
  }
}

// The skip's register in the assembler's spellings of its number: STATUS,
// which every bank reaches, needs no refusal of the bank switch for the
// register INC works on; a register of bank 0 does (named as read, in
// upper case).
TEST(SkipOverAssemblerText, TheSkipsRegisterInAnySpelling) {
  struct Part {
    const char* device;
    const char* near;  // a variable of bank 0 that selects it
    const char* far;   // a register in another bank than 0
    std::vector<std::string> status, bank0;
  };
  const Part parts[] = {
      {"16F877A", "$20", "$A4", {".3", "0x3", "H'3'", "03h", "D'3'", "B'11'", "(3)", "1+2", "1 + 2"}, {".32", "0X20"}},
      {"16F505", "$10", "$30", {".3", "0x3", "H'3'", "03h", "D'3'", "B'11'", "(3)", "1+2"}, {".16", "H'10'"}},
      {"18F452", "$80", "$1A4", {".4056", "0xFD8", "H'FD8'", "0FD8h", "4000 + 56"}, {".128"}},
  };
  for (const Part& p : parts) {
    Lines program = {std::string("DEVICE ") + p.device, std::string("DIM R0 AS BYTE AT ") + p.near,
                     std::string("DIM K1 AS BYTE AT ") + p.far};
    Lines expected = {"ERROR"};
    for (const auto* list : {&p.status, &p.bank0}) {
      for (const std::string& reg : *list) {
        program.insert(program.end(), {"R0 = 0", "@ btfss " + reg + ", 2", "INC K1"});
        if (list == &p.bank0)
          expected.push_back(testing_support::Error_Line(
              int(program.size()), "PROG.bas",
              "A RAM bank switch would stand between a skip and the instruction it skips: the skip's "
              "register '" + reg + "' lies in another bank"));
      }
    }
    program.push_back("STOP");
    EXPECT_EQ(testing_support::Compile_In_Memory(program).report, expected) << p.device;
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

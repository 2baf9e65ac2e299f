// Routine text counts each instruction's words from the instruction table
// for the writer's core: the label addresses it gives must be where gpasm
// places them, on the 16-bit core (where goto, call, movff and lfsr take two
// words) as on the 14-bit one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "target/core_target.h"
#include "library/frame/library_frame.h"
#include "library/frame/routine_text.h"
#include "sim/sim.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "support/process.h"

namespace {
namespace KESTRA_UNITY_ID {

using namespace kestra;

struct WordsCase {
  int core;
  const char* device;
  uint32_t bytes_per_word;  // listing addresses: bytes on the 16-bit core
};

void PrintTo(const WordsCase& c, std::ostream* os) { *os << c.device; }

class RoutineTextWords : public ::testing::TestWithParam<WordsCase> {};

TEST_P(RoutineTextWords, LabelsStandWhereGpasmPlacesThem) {
  const WordsCase& c = GetParam();
  const auto dir = testing_support::Make_Temp_Dir("routine_words");
  CompileContext ctx;
  ctx.files.Library_File_Name = (dir / "t.asm").string();
  LibraryFile file;
  ASSERT_TRUE(file.open(ctx));
  RoutineText w(file, Core_Target_Of(c.core));
  w.text("\tprocessor " + std::string(c.device));
  w.text("v equ 0x20");
  w.text("\torg 0");
  w.entry("a@1", "goto a@2");
  w.ins("call a@3");
  w.label("a@2");
  w.ins("MOVLW 5");
  w.ins("movwf\tv");
  w.ins("skpz");
  w.entry("a@3", "nop");
  if (c.core == 18) {
    w.ins("movff v,v");
    w.ins("lfsr 0,v");
    w.ins("bra a@1");
  }
  w.label("a@4");
  w.ins("return");
  w.text("\tend");
  file.close();

  const sim::AsmResult r = sim::assemble(dir / "t.asm", "");
  ASSERT_TRUE(r.ok) << r.errors;
  sim::Symbols symbols = sim::read_symbols(r.lst);
  ASSERT_EQ(w.labels().size(), 4u);
  for (const auto& label : w.labels())
    EXPECT_EQ(symbols[label.name], label.address * c.bytes_per_word) << label.name;
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Cores, RoutineTextWords,
                         ::testing::Values(WordsCase{14, "16F877A", 1}, WordsCase{18, "18F452", 2}),
                         [](const auto& info) { return "Core" + std::to_string(info.param.core); });

TEST(RoutineTextWordsFault, MnemonicOutsideTheTableIsTheWritersFault) {
  CompileContext ctx;
  LibraryFile file;
  RoutineText w(file, Core_Target_Of(14));
  EXPECT_THROW(w.ins("movlx 5"), std::logic_error);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

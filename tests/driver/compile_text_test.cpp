// The in-memory compile gives what the file compile writes, and writes
// nothing itself.
#include <gtest/gtest.h>

#include <filesystem>

#include "driver/passes.h"
#include "driver/status_form.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/ui_state.h"
#include "support/process.h"

namespace fs = std::filesystem;
using testing_support::Split_Lines;

namespace {
namespace KESTRA_UNITY_ID {

// Runs each source text twice, first through Compile_Text inside this process and then through the
// KESTRA_EXE program on a saved copy, and compares the report, program and library of the two. The
// in-memory side goes first, while the temporary folder is still empty, so that a file found there
// points to it. The first line of the program's report picks the comparison: a refused source must
// match whole, an accepted one apart from the figures that need an assembler.
class Quiet_Ui : public kestra::Ui {
 public:
  void message_box(const std::string&) override {}
};

struct InMemory {
  std::vector<std::string> report, program, library;
};

InMemory compile_in_memory(const fs::path& source, const std::string& text) {
  Quiet_Ui ui;
  auto ctx = std::make_unique<kestra::CompileContext>();
  ctx->ui = &ui;
  // No file exists at this path yet. The path only gives the context its output names, which serve
  // as keys into Kept_Output below.
  kestra::Form_Create(*ctx, {source.string()}, KESTRA_EXE);
  kestra::Compile_Text(*ctx, text);
  auto& kept = ctx->buf.Kept_Output;
  return {kept[ctx->files.Error_File_Name], kept[ctx->files.Asm_File_Name],
          kept[ctx->files.Library_File_Name]};
}

// Lines as the file compile saves them.
std::string saved(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

std::vector<std::string> file_lines(const fs::path& p) {
  return Split_Lines(testing_support::Read_File(p));
}

TEST(CompileText, SameOutputsAsTheFileCompileWithoutTouchingTheFolder) {
  const std::string clean =
      "DEVICE 16F877A\nDIM W AS WORD\nDIM F AS FLOAT\nW = 1000\nF = W / 3\n"
      "HSEROUT [DEC W, 13]\nSTOP\n";
  const std::string refused = "DIM B AS BYTE\nB = \nGOTO nowhere\n";
  for (const std::string& text : {clean, refused}) {
    SCOPED_TRACE(text);
    const fs::path dir = testing_support::Make_Temp_Dir("compile_text");
    const fs::path source = dir / "PROG.bas";
    const InMemory m = compile_in_memory(source, text);
    EXPECT_TRUE(fs::is_empty(dir));

    testing_support::Write_File(source, text);
    testing_support::Run_Process({KESTRA_EXE, source.string()}, dir);
    const auto report = file_lines(dir / "PROG.KVR");
    ASSERT_FALSE(report.empty());
    if (report[0] == "ERROR") {
      EXPECT_EQ(m.report, report);
      EXPECT_TRUE(m.program.empty());
    } else {
      // No assembler: no words counted.
      ASSERT_EQ(m.report.size(), report.size());
      // The search starts at size - 2 to step over the closing comma: "16F877A,4,0," gives "0,",
      // so the line expected from memory is "16F877A,0,0,".
      EXPECT_EQ(m.report[0], "16F877A,0," + report[0].substr(report[0].rfind(',', report[0].size() - 2) + 1));
      EXPECT_EQ(m.report[1], "\tPROGRAM COMPILED OK. 0 Words used");
      EXPECT_EQ(m.report[2], report[2]);
      EXPECT_EQ(saved(m.program), testing_support::Read_File(dir / "PROG.ASM"));
      EXPECT_EQ(saved(m.library), testing_support::Read_File(dir / "PROG.KVL"));
    }
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

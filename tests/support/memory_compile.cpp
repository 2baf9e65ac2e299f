/*
 * Compiles a program inside the test process: Form_Create sets up the context for a PROG.bas path,
 * Compile_Text then takes the joined text, and the results are picked out of Kept_Output by the
 * context's own file names.
 */
#include "support/memory_compile.h"

#include <filesystem>
#include <memory>

#include "driver/passes.h"
#include "driver/status_form.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/ui_state.h"

namespace testing_support {

namespace {

class QuietUi : public kestra::Ui {
 public:
  void message_box(const std::string&) override {}
};

}  // namespace

MemoryCompiled Compile_In_Memory(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  // Declared before ctx, which holds a bare pointer to it, so it is destroyed after ctx.
  QuietUi ui;
  auto ctx = std::make_unique<kestra::CompileContext>();
  ctx->ui = &ui;
  kestra::Form_Create(*ctx, {(std::filesystem::temp_directory_path() / "PROG.bas").string()},
                      KESTRA_EXE);
  kestra::Compile_Text(*ctx, text);
  auto& kept = ctx->buf.Kept_Output;
  return {kept[ctx->files.Error_File_Name], kept[ctx->files.Asm_File_Name],
          kept[ctx->files.Library_File_Name]};
}

}  // namespace testing_support

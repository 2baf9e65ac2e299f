/*
 * Compiles a program text held in memory and returns the lines kept under its error file's name.
 * Form_Create works out the file names once per folder on a throwaway context; each compile copies
 * them into a new context with a silent UI.
 */
#include "fuzz/compile_input.h"

#include <map>
#include <memory>

#include "driver/passes.h"
#include "driver/status_form.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/ui_state.h"

namespace fuzzing {

namespace {

// Message boxes go nowhere.
class Silent_Ui : public kestra::Ui {
 public:
  void message_box(const std::string&) override {}
};

// The file names of <dir>/FUZZ.bas, worked out once per folder.
const kestra::Files& files_for(const std::filesystem::path& dir) {
  static std::map<std::filesystem::path, kestra::Files> made;
  auto it = made.find(dir);
  if (it == made.end()) {
    kestra::CompileContext ctx;
    kestra::Form_Create(ctx, {(dir / "FUZZ.bas").string()}, KESTRA_EXE);
    // Later insertions in a std::map leave its elements in place, so references handed out earlier
    // stay valid.
    it = made.emplace(dir, ctx.files).first;
  }
  return it->second;
}

}  // namespace

std::vector<std::string> Compile_Input(std::string_view text, const std::filesystem::path& dir) {
  Silent_Ui ui;
  auto ctx = std::make_unique<kestra::CompileContext>();
  ctx->ui = &ui;
  ctx->files = files_for(dir);
  kestra::Compile_Text(*ctx, std::string(text));
  return ctx->buf.Kept_Output[ctx->files.Error_File_Name];
}

}  // namespace fuzzing

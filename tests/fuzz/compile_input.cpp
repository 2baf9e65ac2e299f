#include "fuzz/compile_input.h"

#include <fstream>
#include <sstream>

#include "driver/passes.h"
#include "driver/status_form.h"
#include "state/context.h"
#include "state/ui_state.h"

namespace fuzzing {

namespace {

// Message boxes (a missing assembler among them) go nowhere.
class Silent_Ui : public kestra::Ui {
 public:
  void message_box(const std::string&) override {}
};

}  // namespace

std::vector<std::string> Compile_Input(std::string_view text, const std::filesystem::path& dir) {
  const std::filesystem::path source = dir / "FUZZ.bas";
  std::ofstream(source, std::ios::binary | std::ios::trunc)
      .write(text.data(), std::streamsize(text.size()));
  Silent_Ui ui;
  kestra::CompileContext ctx;
  ctx.ui = &ui;
  kestra::Form_Create(ctx, {source.string()}, KESTRA_EXE);
  kestra::Compile_Program(ctx);

  std::vector<std::string> report;
  std::ifstream in(dir / "FUZZ.KVR", std::ios::binary);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    report.push_back(l);
  }
  return report;
}

}  // namespace fuzzing

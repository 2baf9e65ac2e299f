// A write to PCL whose operand lies past bank 0 is a jump: on every
// described part with a RAM bank past bank 0, the generated code selects
// bank 0 again between loading the operand and writing PCL, whichever
// name or address the program gives PCL.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "driver/device_description.h"
#include "driver/passes.h"
#include "driver/status_form.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/ui_state.h"
#include "target/ram_layout.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class QuietUi : public kestra::Ui {
 public:
  void message_box(const std::string&) override {}
};

struct Compiled {
  Lines report, program;
};

// Compiled in memory (no assembler) as PROG.bas.
Compiled compile(const std::string& text) {
  QuietUi ui;
  auto ctx = std::make_unique<kestra::CompileContext>();
  ctx->ui = &ui;
  kestra::Form_Create(*ctx, {(fs::temp_directory_path() / "PROG.bas").string()}, KESTRA_EXE);
  kestra::Compile_Text(*ctx, text);
  auto& kept = ctx->buf.Kept_Output;
  return {kept[ctx->files.Error_File_Name], kept[ctx->files.Asm_File_Name]};
}

// For each line that writes PCL, the bank the code before it selected last
// ("ram_bank = " line), or "none".
Lines banks_at_pcl_writes(const Lines& program, const std::string& pcl) {
  Lines out;
  std::string bank = "none";
  for (const std::string& l : program) {
    if (l.rfind("ram_bank = ", 0) == 0) bank = l.substr(11);
    else if (l == "\tMovwf " + pcl) out.push_back(bank);
  }
  return out;
}

TEST(ComputedJumpBanks, EveryPartSelectsBankZeroBeforeWritingPcl) {
  int parts = 0;
  for (const auto& e : fs::directory_iterator(KESTRA_INC_DIR)) {
    if (e.path().extension() != ".INF") continue;
    std::string device = e.path().stem().string();
    if (device.rfind("RF", 0) != 0) device = device.substr(1);
    const auto loaded = kestra::Load_Device_Description(KESTRA_INC_DIR, device);
    if (loaded.status != kestra::DeviceLoadStatus::Ok) continue;
    const kestra::DeviceDescription& d = loaded.description;
    if (!kestra::Bank_In_Use(d, 1)) continue;
    ++parts;
    // PCL by name and as an alias at its address.
    const Compiled c = compile("DEVICE " + device + "\r\n" +
                               "DIM JV AS BYTE AT " + std::to_string(d.Bank_Start[1]) + "\r\n" +
                               "DIM PCX AS BYTE AT PCL\r\n"
                               "JV = 5\r\n"
                               "PCL = JV\r\n"
                               "PCX = JV\r\n"
                               "L1:\r\n"
                               "END\r\n");
    for (const char* pcl : {"PCL", "PCX"})
      EXPECT_EQ(banks_at_pcl_writes(c.program, pcl), Lines{"0"})
          << device << " " << pcl << "\n" << (c.report.empty() ? "" : c.report.front());
  }
  EXPECT_GT(parts, 300) << parts;
}

}  // namespace

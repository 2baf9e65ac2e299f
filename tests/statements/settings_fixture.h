// A compile context that runs a few program lines through passes 2 to 4 the
// way the compiler does (pass reset before each pass, crystal set to 4 before
// pass 2 and kept after it), with a hand-filled register table.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/context.h"
#include "state/ui_state.h"

namespace settings_test {

using Lines = std::vector<std::string>;

// Message boxes, kept for the test to read.
class RecordingUi : public kestra::Ui {
 public:
  void message_box(const std::string& text) override { boxes.push_back(text); }
  Lines boxes;
};

class SettingsTest : public ::testing::Test {
 public:
  SettingsTest() { ctx.ui = &ui; }

  // The device: its core, port count and whether it can write its flash.
  void device(int core, int flash = 1, int ports = 5) {
    core_ = core;
    ports_ = ports;
    flash_ = flash;
  }

  void TestBody() override {}

  // Compiles the lines (line N of the program is lines[N - 1]); returns the
  // report: pass 3's errors and pass 4's warnings.
  Lines run(const Lines& program);

  // A BYTE variable (or register) in the table, for pin and port keys.
  void byte_variable(const std::string& name) { extra_.push_back(name); }
  void word_variable(const std::string& name) { words_.push_back(name); }

  static std::string error(int line, const std::string& message);
  static std::string warning(int line, const std::string& message);

  bool declared(const std::string& name);

  kestra::CompileContext ctx;
  RecordingUi ui;

 private:
  void fill_table();
  int core_ = 14, ports_ = 5, flash_ = 1;
  Lines extra_, words_;
};

}  // namespace settings_test

// Compiles a BASIC program with the compiler and reads back what it wrote:
// the program part of the .ASM (after the main file's start marker, up to
// END, line markers left out), the .KVL and the report.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace program_text {

using Lines = std::vector<std::string>;

class ProgramText : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Compiles the lines (CR LF joined) as PROG.bas; true when it compiled.
  bool compile(const Lines& program);
  // The program's lines without the "F1_..." line markers.
  Lines code() const;
  Lines report() const;
  std::string library() const;
  std::filesystem::path file(const std::string& name) const { return dir_ / name; }

  // "Error at Line [n]..." and "Warning! Line [n]..." as the report writes them.
  static std::string error(int line, const std::string& message);
  static std::string warning(int line, const std::string& message);

 private:
  std::filesystem::path dir_;
};

}  // namespace program_text

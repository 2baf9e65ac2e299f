// A compile context after pass 4 for a real 14-bit device (facts and
// registers from its INF file) with a hand-filled variable table, for
// writing the 14-bit library file in-process.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "state/context.h"

namespace library_test {

using Lines = std::vector<std::string>;

class Library14Test : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads the device's description and its registers; XTAL 4.
  void device(const std::string& name);
  // A system variable (kind 3) or any record of the variable table.
  void sys(const std::string& name, uint32_t address);
  void var(const std::string& name, uint32_t address, int type, int var_kind, bool listed,
           uint16_t size = 0, const std::string& target = "");
  // The working registers the 14-bit core always has, from BANK0_START.
  void working_registers();

  uint32_t write();  // Write_Library_14
  Lines lines() const;  // the .KVL, split at its line ends
  std::string text() const;
  // The lines from "\torg 0" on.
  Lines code_lines() const;
  // The entry labels of the file's routine blocks (column-1 words after
  // "\torg 0"), in order.
  Lines labels() const;

  // A program that includes the library and runs `body` after Start@,
  // ending at test_done: assembled and run in gpsim.
  std::filesystem::path harness(const std::string& body) const;

  kestra::CompileContext ctx;
  std::filesystem::path dir;
};

}  // namespace library_test

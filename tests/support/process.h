// Running programs from tests: argument vectors, captured output, time limit.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

struct ProcessResult {
  int status = -1;  // exit status; -1 when killed or not started
  std::string out;  // stdout and stderr together
};

ProcessResult Run_Process(const std::vector<std::string>& args, const std::filesystem::path& dir,
                          int seconds = 60);

// A fresh empty folder under the system's temporary folder.
std::filesystem::path Make_Temp_Dir(const std::string& tag);

std::string Read_File(const std::filesystem::path& p);
void Write_File(const std::filesystem::path& p, const std::string& text);

// A text's lines, CR LF or LF ended.
std::vector<std::string> Split_Lines(const std::string& text);

// The bytes of an Intel HEX file (INHX8M or INHX32), by byte address;
// empty when the file cannot be read.
std::map<uint32_t, uint8_t> Hex_Bytes(const std::filesystem::path& hex);

}  // namespace testing_support

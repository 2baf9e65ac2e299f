/*
 * Gives tests their process, folder and file helpers. Files are read and written in binary, so CR
 * LF passes through unchanged until Split_Lines drops the CR; Hex_Bytes builds on both readers,
 * and a file that cannot be opened reaches it as an empty text.
 */
#include "support/process.h"

#include "sim/sim.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>

namespace testing_support {

namespace fs = std::filesystem;

ProcessResult Run_Process(const std::vector<std::string>& args, const fs::path& dir, int seconds) {
  sim::ProcessResult p = sim::run_process(args, dir, std::chrono::seconds(seconds));
  return {p.exit_code, p.output};
}

fs::path Make_Temp_Dir(const std::string& tag) {
  std::random_device rd;
  fs::path p = fs::temp_directory_path() /
               ("kestra-" + tag + "-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
  fs::create_directories(p);
  return p;
}

std::string Read_File(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void Write_File(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

std::vector<std::string> Split_Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(l);
  }
  return out;
}

std::map<uint32_t, uint8_t> Hex_Bytes(const fs::path& hex) {
  std::map<uint32_t, uint8_t> bytes;
  uint32_t upper = 0;
  for (const std::string& l : Split_Lines(Read_File(hex))) {
    // The shortest record has 11 characters: the colon, then count, address, type and checksum in
    // hex.
    if (l.size() < 11 || l[0] != ':') continue;
    auto byte = [&](size_t i) { return uint32_t(std::stoul(l.substr(1 + 2 * i, 2), nullptr, 16)); };
    const uint32_t count = byte(0), address = byte(1) << 8 | byte(2), type = byte(3);
    // An upper address holds for the data records after it: bytes 00 30 put them at 0x300000 and
    // up.
    if (type == 4) upper = (byte(4) << 8 | byte(5)) << 16;
    if (type != 0 || l.size() < 11 + 2 * count) continue;
    for (uint32_t i = 0; i < count; ++i) bytes[upper + address + i] = uint8_t(byte(4 + i));
  }
  return bytes;
}

}  // namespace testing_support

// libFuzzer target: every input is a program, compiled in-process and in
// memory (no files, no assembler). Built with ASan and UBSan by
// scripts/fuzz.sh; a finding is a crash, a sanitizer report, a leak or a hang.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "fuzz/compile_input.h"

namespace {

std::filesystem::path g_dir;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The program's folder, where an INCLUDE looks first: empty, ours alone.
  char name[] = "/tmp/kestra-fuzz-XXXXXX";
  if (!mkdtemp(name)) std::abort();
  g_dir = name;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(g_dir, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::Compile_Input(std::string_view(reinterpret_cast<const char*>(data), size), g_dir);
  return 0;
}

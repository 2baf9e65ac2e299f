// The compiler's ruling on a program's conditional, read from the check
// it wrote beside it in the .ASM: kept in every build, in none, or left
// to the assembler.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

enum class Verdict { Maybe, Always, Never };

inline Verdict Verdict_Of(const std::vector<std::string>& program) {
  for (const std::string& l : program) {
    if (l.find("read as its first arm kept in every build") != std::string::npos) return Verdict::Always;
    if (l.find("read as its first arm left out in every build") != std::string::npos) return Verdict::Never;
  }
  return Verdict::Maybe;
}

inline const char* Verdict_Name(Verdict v) {
  return v == Verdict::Always ? "always" : v == Verdict::Never ? "never" : "maybe";
}

}  // namespace testing_support

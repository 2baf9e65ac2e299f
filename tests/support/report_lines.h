// The report's error and warning lines for a source line, as the compiler
// writes them.
#pragma once

#include <string>

namespace testing_support {

// "Error at Line [n]\tIn file [file]\t\t*** message! ***"
std::string Error_Line(int line, const std::string& file, const std::string& message);
// "Warning! Line [n]\tIn file [file]\t\t*** message! ***"
std::string Warning_Line(int line, const std::string& file, const std::string& message);

}  // namespace testing_support

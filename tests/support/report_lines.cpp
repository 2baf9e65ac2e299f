/*
 * Builds the expected report lines from line number, file name and message; the "!" is added here,
 * so the message is passed without one.
 */
#include "support/report_lines.h"

namespace testing_support {

std::string Error_Line(int line, const std::string& file, const std::string& message) {
  return "Error at Line [" + std::to_string(line) + "]\tIn file [" + file + "]\t\t*** " +
         message + "! ***";
}

std::string Warning_Line(int line, const std::string& file, const std::string& message) {
  return "Warning! Line [" + std::to_string(line) + "]\tIn file [" + file + "]\t\t*** " +
         message + "! ***";
}

}  // namespace testing_support

#include "library/library_writer.h"

namespace kestra {

std::optional<std::string> Library_Size_Error(int core, uint32_t words) {
  // A 12-bit CALL reaches only the first 256 words of a page; the 14-bit
  // library stays in page 0.
  if (core == 12 && words > 256)
    return "The Library has exceeded the first 256 bytes of memory by " +
           std::to_string(words - 256) +
           " Words. Reduce the amount of commands, or switch to a 14-bit device.";
  if (core == 14 && words > 2048)
    return "The Library has exceeded PAGE 0 by " + std::to_string(words - 2048) +
           " Words. Reduce the amount of commands, or switch to a 16-bit device.";
  return std::nullopt;
}

}  // namespace kestra

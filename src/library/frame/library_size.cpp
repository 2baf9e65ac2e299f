#include "library/frame/library_writer.h"

#include "target/core_target.h"

namespace kestra {

uint32_t Write_Library(CompileContext& ctx) {
  // The one place that maps a core to its writer: the library is written
  // in the core's instruction set.
  switch (Core_Target(ctx).instruction_set) {
    case kCore12: return Write_Library_12(ctx);
    case kCore16: return Write_Library_18(ctx);
    default: return Write_Library_14(ctx);
  }
}

std::optional<std::string> Library_Size_Error(int core, uint32_t words) {
  return Library_Size_Error(Core_Target_Of(core), words);
}

std::optional<std::string> Library_Size_Error(const CoreTarget& target, uint32_t words) {
  const uint32_t limit = target.library_word_limit;
  if (limit == 0 || words <= limit) return std::nullopt;
  return std::string("The Library has exceeded ") + target.library_limit_place + " by " +
         std::to_string(words - limit) +
         " Words. Reduce the amount of commands, or switch to a " + target.larger_core +
         " device.";
}

}  // namespace kestra

#include "driver/keyword_table.h"

namespace kestra {

// Stand-in: no word is reserved yet.
bool Is_Reserved_Word(std::string_view) { return false; }

}  // namespace kestra

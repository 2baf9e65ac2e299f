// The vocabulary of the dialect (stand-in until the keyword table lands).
#pragma once

#include <string_view>

namespace kestra {

// True for words a program may not use as a name.
bool Is_Reserved_Word(std::string_view word);

}  // namespace kestra

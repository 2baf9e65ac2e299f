// What the text statements' item lists share, output and input alike: the
// list itself (items separated by commas, a lone "_" continuing it on the
// next line, up to the statement end or, in square brackets, to the "]"),
// the tests that follow a library call, and the digit count written against
// a number item's word.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kestra {

struct CompileContext;

// Calls `item` with the scan on each item's first character (the one given)
// until the list ends; false from `item` (an error was reported) ends the
// statement. A bracketed list, its "[" already read, must end at "]", after
// which nothing but the statement end may follow.
void Run_Item_List(CompileContext& ctx, bool bracketed, const std::function<bool(char)>& item);

// A jump to a label after a library call: on a clear carry (a time-out), or
// (parity) when bit 0 of PP4 is set. Off, it emits nothing.
struct TimeoutTest {
  bool on = false;
  std::string label = "NO_LABEL";
};
void Emit_Timeout_Test(CompileContext& ctx, const TimeoutTest& test);
void Emit_Parity_Test(CompileContext& ctx, const TimeoutTest& test);

// The digit count written against a number item's word (DEC5, HEX2): the
// characters right after the word, at most `places` of them, read as a
// decimal number up to the first character that is no digit. Empty when
// no number starts there.
std::optional<uint32_t> Read_Digit_Count(CompileContext& ctx, uint32_t word_length,
                                         uint32_t places);

}  // namespace kestra

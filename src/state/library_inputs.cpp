/*
 * Answers questions about the configuration, interrupt vectors and watchdog that a pass has
 * gathered, and builds the assembler symbols by which later text asks what a build kept. The
 * gathered data lives in the context's `lib`, which the reset replaces at the start of a pass
 * except for one fact handed on from the pass before. The queries only read that state, so their
 * answers cover what has been gathered up to the call. The symbol builders depend on their
 * arguments alone: the same setting, word or index gives the same symbol wherever it is defined or
 * tested.
 */
#include "state/library_inputs.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "state/compile_state.h"
#include "state/context.h"
#include "state/settings.h"

namespace kestra {

namespace {

// The cast comes first because std::toupper is undefined for a negative value other than EOF,
// which a plain char above 127 can be.
char upper(char c) { return char(std::toupper(static_cast<unsigned char>(c))); }

}  // namespace

bool ConfigurationGiven::gives_setting(std::string_view setting) const {
  return std::ranges::any_of(settings, [&](const std::string& named) {
    // Both sides go through `upper`, so "fosc" matches a stored "FOSC". The lengths must agree
    // too: "WDT" does not match "WDTE".
    return std::ranges::equal(named, setting, {}, upper, upper);
  });
}

bool ConfigurationGiven::gives_word(uint32_t word) const {
  // A __CONFIG whose address could not be read may give any word, so with `any_word` set the
  // answer is yes for every address, even while `words` is empty.
  return any_word || std::ranges::find(words, word) != words.end();
}

// Works from the cheap tests to the costly one: the source's own state first, then a search
// through all sources for one that gives the word it relies on. The answer can change as sources
// are added, so it is final only once all of them are in the list.
bool ProgramConfiguration::runs_watchdog(const Source& source) const {
  // An empty `watchdog` means the source says nothing about it, which counts here as not turning
  // it on.
  if (source.dropped || !source.watchdog.value_or(false)) return false;
  // Without a word to depend on, the source turns the watchdog on by itself and no other line
  // matters.
  if (!source.erased_unless) return true;
  // The source leaves the watchdog on only through an erased word. With `erased_unless` at 0x2007,
  // another source whose words hold 0x2007 and which is kept with this one makes the result false;
  // if that other source is dropped, it no longer counts and the result stays true.
  return std::ranges::none_of(sources, [&](const Source& other) {
    // `gives_word` also says yes for a source with an unknown word, so such a line, kept with this
    // one, is taken as giving the watchdog's word.
    return !other.dropped && other.given.gives_word(*source.erased_unless) && Kept_With(other.path, source.path);
  });
}

bool ProgramConfiguration::watchdog_may_run() const {
  // With no sources the answer is false: this covers the program's own lines and CONFIG
  // statements, not the default configuration, which `Default_Watchdog` answers for.
  return std::ranges::any_of(sources, [&](const Source& s) { return runs_watchdog(s); });
}

std::string Program_Configuration_Symbol(std::string_view setting) {
  std::string symbol = "CONFIG@";
  // Upper case makes one symbol of every spelling: "fosc" and "Fosc" both give "CONFIG@FOSC", so
  // the line that defines it and the test that asks for it agree.
  for (char c : setting) symbol += upper(c);
  return symbol;
}

std::string Program_Configuration_Symbol(uint32_t word) {
  // A 32-bit value takes at most eight hex digits, so the text and its terminator fit with room to
  // spare.
  char digits[16];
  // Four is a minimum width, not a limit: 0x2007 gives "2007", 0x7 gives "0007" and 0x300001 gives
  // "300001". Definition and test must both use this function, or the padding could differ.
  std::snprintf(digits, sizeof digits, "%04X", word);
  return "CONFIG@" + std::string(digits);
}

// The second "@" keeps these apart from the setting and word symbols: source 2007 gives
// "CONFIG@@2007", the word 0x2007 gives "CONFIG@2007". The index is a place in `sources`, so
// removing or reordering entries after a symbol has been written would make it name another
// source.
std::string Configuration_Source_Symbol(size_t index) { return "CONFIG@@" + std::to_string(index); }

std::string Eeprom_Statement_Symbol(size_t k) { return "e@st" + std::to_string(k); }

// The returned reference stays valid for the whole run, since the table is static and holds string
// literals.
const VectorSymbols& Vector_Symbols(InterruptVector vector) {
  // The rows follow the order of `InterruptVector`, High then Low, because the enum's value is the
  // index; a new enumerator needs its row here. Within a row the order is that of the fields:
  // target, selector, none.
  static const VectorSymbols kSymbols[] = {{"INT@VEC", "INT@SEL", "INT@NONE"},
                                           {"INT@LVEC", "INT@LSEL", "INT@LNONE"}};
  return kSymbols[size_t(vector)];
}

// Picks between a fixed handler and a choice left to the assembler. Once a statement sets the
// selector, the compiler cannot tell which handler a build keeps, so the vector jumps to the
// symbol that is resolved after the program.
std::string LibraryInputs::Vector_Target(InterruptVector v) const {
  const VectorHandlers& h = handlers(v);
  if (h.selected()) return Vector_Symbols(v).target;
  // Without a selector the last statement wins: labels "first" and "second" give "second". An
  // empty result means that no statement named a handler for this vector.
  return h.labels.empty() ? std::string() : h.labels.back();
}

// Clears everything gathered for the library, carrying one flag over the boundary between passes.
// `Compile_Pass` must already hold the number of the pass about to run, as it decides whether
// there was a pass before it.
void Reset_Library_Inputs(CompileContext& ctx) {
  // Saved before the assignment below, which sets the flag back to false.
  const bool read = ctx.lib.Reset_Flags_Read;
  ctx.lib = LibraryInputs{};
  // A read found in one pass makes the next pass use the copy: read in pass 1 gives copied in pass
  // 2. In pass 1 the result is false whatever the old state held, so nothing left in the context
  // can leak into a first pass.
  ctx.lib.Reset_Flags_Copied = ctx.drv.Compile_Pass > 1 && read;
}

bool Default_Watchdog(const CompileContext& ctx) {
  const SettingsState& s = ctx.settings;
  // The watchdog must be enabled, and where `Watchdog_By_Lines_Alone` is set, that counts only if
  // the WATCHDOG setting was seen as well. So enabled with lines alone and no WATCHDOG gives
  // false, while enabled without lines alone gives true whether or not it was seen.
  return s.Watchdog_Enabled != 0 && !(s.Watchdog_By_Lines_Alone != 0 && !s.Seen("WATCHDOG"));
}

}  // namespace kestra

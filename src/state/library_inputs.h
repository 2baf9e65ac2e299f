// What statements gather during a pass for the library file alone: the
// CONFIG text, the configuration the program's assembler lines give, EDATA
// values, the oscillator calibration request and the graphic LCD features
// in use. Cleared by every pass reset; pass 4 leaves
// what the library writers read.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "state/branch_state.h"

namespace kestra {

struct CompileContext;

// What configuration lines of the program's own assembler give.
struct ConfigurationGiven {
  std::vector<std::string> settings;  // named by CONFIG lines: each setting's own name, upper case
  std::vector<uint32_t> words;        // given by __CONFIG lines: their addresses
  bool any_word = false;              // a __CONFIG whose word is not known
  bool gives_words() const { return any_word || !words.empty(); }
  bool gives_setting(std::string_view setting) const;  // any letter case
  bool gives_word(uint32_t word) const;
  bool empty() const { return settings.empty() && !gives_words(); }
};

// The configuration the program's own assembler lines give ("@" lines, ASM
// blocks, in the program or an INCLUDE file, files the assembler includes,
// macros where they are used): the default leaves it out.
// Lines inside a conditional-assembly branch count only where the assembler
// keeps them, so each defines a symbol for what it gives
// (`Program_Configuration_Symbol`) and the default asks for it.
struct ProgramConfiguration {
  ConfigurationGiven always;    // lines outside any conditional branch
  ConfigurationGiven branched;  // lines inside one
  // A branch's line turned the watchdog on while the clears were off: the
  // default keeps it off.
  bool default_watchdog_off = false;
  // An END outside any branch: the assembler reads no line after it.
  bool ended = false;
  // Each macro's parameters and body lines (by its upper-case name): they
  // count where the macro is used, each use's arguments put in. A macro
  // defined again in a conditional branch keeps the definitions before.
  struct Macro {
    std::vector<std::string> parameters;  // upper case
    std::vector<std::string> lines;
    // Lines whose settings or word a parameter names: given at each use.
    std::set<size_t> given_at_use;
  };
  std::map<std::string, std::vector<Macro>> macros;
  std::string macro_defined;  // the macro whose body is being read
  std::set<std::string> macros_used;
  // Reading a macro's body at a use (how many uses deep), and how many of
  // its own conditionals, which the branch state does not follow, are open.
  int use_depth = 0;
  size_t inner_depth = 0;
  // The line read at a use names its settings or word by a parameter: it
  // gives them there, beside the use.
  bool given_at_use = false;
  // Reading a definition of a macro the assembler may not keep: what its
  // lines give counts for nothing.
  bool watchdog_only = false;
  // Each line's configuration and each CONFIG statement, in its branch: a
  // pair in one branch reaches the assembler together or not at all.
  struct Source {
    BranchPath path;
    ConfigurationGiven given;
    bool statement = false;
    std::optional<bool> watchdog;  // the watchdog it leaves, where it says
    // On only as it leaves this word (the watchdog's) erased: not where a
    // line kept with it gives the word.
    std::optional<uint32_t> erased_unless;
    // Every build that keeps it stops at a clash, or a later CONFIG
    // statement replaces it.
    bool dropped = false;
    // A line of a macro's body read at a use: it counts for the watchdog
    // there; the body's own line gives the rest.
    bool at_use = false;
  };
  std::vector<Source> sources;
  // The source may leave the watchdog running in a build the assembler
  // finishes; any source does.
  bool runs_watchdog(const Source& source) const;
  bool watchdog_may_run() const;
};

// The symbol a source in a conditional branch defines there, by its place
// among the sources: "CONFIG@@3".
std::string Configuration_Source_Symbol(size_t index);

// The symbol a line in a conditional branch defines for what it gives:
// "CONFIG@FOSC" for a setting, "CONFIG@2007" for a word (its address, four
// hex digits or more), "CONFIG@SETTINGS" and "CONFIG@WORDS" for the form.
std::string Program_Configuration_Symbol(std::string_view setting);
std::string Program_Configuration_Symbol(uint32_t word);

// The line written before an END of the program's own assembler text,
// where the default configuration goes in its place.
inline constexpr std::string_view kDefaultConfigurationBeforeEnd =
    "; the default configuration, before the program's END";

// What the program's lines had given at such an END, and the default's
// watchdog there.
struct ConfigurationAtEnd {
  ProgramConfiguration given;
  bool watchdog = false;
};

// EDATA in the program text: the assembler's count of the EEPROM bytes
// placed so far in a build, the list's first, and the symbol the k-th
// such statement (from 1) defines where the assembler keeps it: "e@st3".
inline constexpr const char* kEepromCountSymbol = "e@dat";
std::string Eeprom_Statement_Symbol(size_t k);

// The vectors that ON_INTERRUPT and ON_LOW_INTERRUPT give a handler: the
// 14-bit core's one (High), the 16-bit core's high- and low-priority ones.
enum class InterruptVector : uint8_t { High, Low };

// A vector's handler statements in the pass, in source order. Once one
// lies in a conditional branch, it and each after it set the vector's
// selector to its number where the assembler keeps it, and the vector
// jumps to a symbol that the text after the program defines as the
// handler the selector names: the last statement the build keeps.
struct VectorHandlers {
  std::vector<std::string> labels;  // statement n names labels[n - 1]
  size_t first_selected = 0;        // the first that sets the selector; 0: none
  bool selected() const { return first_selected != 0; }
  // No statement before the first that sets the selector: a build that
  // keeps none of them returns through the vector's own code.
  bool may_have_none() const { return first_selected == 1; }
};

// The assembler's symbols of a vector: where it jumps, its selector and
// its own return where the build keeps no handler.
struct VectorSymbols {
  const char* target;
  const char* selector;
  const char* none;
};
const VectorSymbols& Vector_Symbols(InterruptVector vector);

struct LibraryInputs {
  bool Config_Used = false;
  std::string Config_Text;  // "\t__CONFIG " and the fuse names
  ProgramConfiguration Program_Config;
  // An END there: the default configuration goes into the program text,
  // before each END and after the program.
  std::vector<ConfigurationAtEnd> Program_Ends;

  VectorHandlers Vector_Handlers[2];  // by InterruptVector
  const VectorHandlers& handlers(InterruptVector v) const { return Vector_Handlers[size_t(v)]; }
  // What the vector jumps to: the handler, or its symbol where a build
  // may keep another.
  std::string Vector_Target(InterruptVector v) const;

  bool Eeprom_Data_Used = false;
  std::vector<uint32_t> Eeprom_Data_Values;
  // An EDATA inside conditional assembly was met: it and every EDATA after
  // it count their bytes in the program text, where the assembler counts
  // the bytes of the arms it keeps; the list holds those before it, and
  // all go after the program.
  bool Eeprom_Data_In_Program = false;
  std::vector<std::vector<uint8_t>> Eeprom_Data_Placed;  // by statement

  // SET_OSCCAL: the calibration value is in the last word of a 512-, 1024-
  // or 2048-word part; the 12-bit core's statement gives the value itself.
  bool Osccal_Used = false;
  uint32_t Osccal_Value = 0;
  bool Osccal_At_511 = false, Osccal_At_1023 = false, Osccal_At_2047 = false;

  // A CHR$ conversion was compiled: ch@snd gets its memory channel.
  bool Chr_To_Array_Used = false;
  // One wrote into an array above address 255 (14-bit core): the channel
  // sets IRP again before each store, from bit 0 of the channel byte.
  bool Chr_To_Upper_Array = false;

  bool Glcd_Font_Used = false, Glcd_Effects_Used = false, Glcd_Inverse_Used = false,
       Glcd_Xor_Used = false, Glcd_Or_Used = false;

  // The program read the reset's TO or PD flags while the watchdog may be
  // on (this pass). Where the pass before did, the program reads a copy of
  // the register that holds them, which the start-up code takes before any
  // clear of the watchdog, and each sleep takes again at its wake-up.
  bool Reset_Flags_Read = false;
  bool Reset_Flags_Copied = false;
};

void Reset_Library_Inputs(CompileContext& ctx);

// The watchdog of the default configuration at this point: as DECLARE
// WATCHDOG or SLEEP leave the clears, not as the program's lines do.
bool Default_Watchdog(const CompileContext& ctx);

}  // namespace kestra

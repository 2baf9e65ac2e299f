// ORG, CONFIG and SET_OSCCAL: statements that place code or leave facts for
// the library file; the configuration lines of the program's own assembler.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "emit/calls_jumps_labels.h"
#include "emit/line_writer.h"
#include "front_end/number_literals.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "expression/expression.h"
#include "state/branch_state.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/included_arms.h"
#include "state/library_inputs.h"
#include "state/number_state.h"
#include "state/settings.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/device/device_statements.h"
#include "target/core_target.h"

namespace kestra {

namespace {

// The watchdog a setting leaves: by the part's own watchdog setting, on
// for any option but its "off" (NOSLP and SWON may leave it running);
// elsewhere WDT, WDTE, WDTEN or FWDTEN with the option ON or OFF. None for
// other settings and options.
std::optional<bool> watchdog_choice(const CompileContext& ctx, std::string_view setting,
                                    std::string_view option) {
  for (const ConfigFuse& f : ctx.dev.Default_Config)
    if (f.role == ConfigRole::Watchdog_Off && Upper_Trimmed(f.directive) == setting)
      return Upper_Trimmed(f.option) != option;
  constexpr std::string_view kSettings[] = {"WDT", "WDTE", "WDTEN", "FWDTEN"};
  if (std::ranges::find(kSettings, setting) == std::end(kSettings)) return std::nullopt;
  if (option == "ON") return true;
  if (option == "OFF") return false;
  return std::nullopt;
}

// The same for a fuse name: the CONFIG statement's "WDT_OFF", a header's
// "_WDTE_OFF" or, on the 16-bit core, "_WDT_OFF_2H" (the word's suffix).
std::optional<bool> watchdog_fuse(const CompileContext& ctx, std::string_view name) {
  if (name.starts_with('_')) name.remove_prefix(1);
  const size_t cut = name.find('_');
  if (cut == std::string_view::npos) return std::nullopt;
  std::string_view option = name.substr(cut + 1);
  option = option.substr(0, option.find('_'));
  return watchdog_choice(ctx, Upper_Trimmed(name.substr(0, cut)), Upper_Trimmed(option));
}

// The watchdog a value of configuration word `word` leaves, by the part's
// data: running for any value of its bits but "off". None for another
// word, or where the data gives no bits.
std::optional<bool> watchdog_in_word(const CompileContext& ctx, uint32_t word, uint32_t value) {
  const auto& bits = ctx.dev.Watchdog_Bits;
  if (bits.mask == 0 || word != bits.word) return std::nullopt;
  return (value & bits.mask) != bits.off;
}

void follow_watchdog(CompileContext& ctx, std::optional<bool> on) {
  if (on) ctx.settings.Watchdog_Enabled = *on ? 1 : 0;
}

// The operands of an assembler line after its `words` first words, split
// at commas, each upper case and trimmed; the comment left out.
std::vector<std::string> operands_after(std::string_view line, int words) {
  line = line.substr(0, line.find(';'));
  size_t at = 0;
  for (int i = 0; i < words; ++i) {
    at = line.find_first_not_of(" \t", at);
    at = std::min(line.find_first_of(" \t", at), line.size());
  }
  const std::string text = Upper_Trimmed(line.substr(at));
  std::vector<std::string> out;
  for (size_t from = 0;;) {
    const size_t comma = text.find(',', from);
    out.push_back(Upper_Trimmed(std::string_view(text).substr(from, comma - from)));
    if (comma == std::string::npos) return out;
    from = comma + 1;
  }
}

// The value a name of the part's stands for in its configuration lines: a
// configuration word's address (the header's _CONFIG, the first word;
// _CONFIGn, word n; on the 16-bit core _CONFIGnL and _CONFIGnH, the bytes
// of word n), or a fuse name's value, with or without its leading "_".
std::optional<uint32_t> part_name_value(const CompileContext& ctx, std::string_view name) {
  if (name.starts_with("_CONFIG")) {
    std::string_view index = name.substr(7);
    if (index.empty()) return uint32_t(ctx.dev.Config_Start);
    const bool bytes = Core_Target(ctx).byte_addressed;
    const bool high = bytes && index.back() == 'H';
    if (bytes && (high || index.back() == 'L')) index.remove_suffix(1);
    if (index.empty() || index.size() > 2 || index.find_first_not_of("0123456789") != std::string_view::npos)
      return std::nullopt;
    const uint32_t n = uint32_t(std::stoul(std::string(index)));
    if (n == 0) return std::nullopt;
    return uint32_t(ctx.dev.Config_Start) + (bytes ? 2 * (n - 1) + (high ? 1 : 0) : n - 1);
  }
  if (name.starts_with('_')) name.remove_prefix(1);
  for (const HardwareRegister& r : ctx.dev.Hardware_Registers)
    if (r.name == name) return uint32_t(r.address);
  return std::nullopt;
}

std::optional<uint32_t> config_operand_value(CompileContext& ctx, std::string_view text, int depth = 0);

// A name's value there: the part's, else that of the program's own symbol
// (every definition giving the same text), read the same way.
std::optional<uint32_t> name_value(CompileContext& ctx, std::string_view name, int depth) {
  if (const auto value = part_name_value(ctx, name)) return value;
  constexpr int kMaxSymbolDepth = 8;
  const auto text = Program_Symbol_Text(ctx, std::string(name));
  if (!text || text->empty() || depth >= kMaxSymbolDepth) return std::nullopt;
  return config_operand_value(ctx, *text, depth + 1);
}

// The value of an operand of a configuration line, read as an in-line
// literal is, the part's names and the program's symbols standing for
// their values; none where the compiler does not know it.
std::optional<uint32_t> config_operand_value(CompileContext& ctx, std::string_view text, int depth) {
  const std::string upper = Upper_Trimmed(text);
  std::string known;
  for (size_t i = 0; i < upper.size();) {
    const size_t end = std::min(upper.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_", i), upper.size());
    if (end == i) {
      known += upper[i++];
      continue;
    }
    const std::string_view word = std::string_view(upper).substr(i, end - i);
    const auto value =
        std::isdigit(static_cast<unsigned char>(word[0])) ? std::nullopt : name_value(ctx, word, depth);
    known += value ? std::to_string(*value) : std::string(word);
    i = end;
  }
  return Assembler_Text_Value(ctx, known);
}

// The names an expression of fuse names holds: its runs of letters, digits
// and underscores that begin with a letter or an underscore.
std::vector<std::string> expression_names(const std::string& text) {
  std::vector<std::string> names;
  std::string run;
  for (char c : text + ' ') {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
      run += c;
      continue;
    }
    if (!run.empty() && !std::isdigit(static_cast<unsigned char>(run[0]))) names.push_back(run);
    run.clear();
  }
  return names;
}

// The watchdog a configuration line leaves, where it says: on, off, or on
// only as it leaves the watchdog's word erased.
struct WatchdogSaid {
  std::optional<bool> on;
  std::optional<uint32_t> erased_unless;
};

// The watchdog a configuration word of the program's leaves, `text` its
// value as written: by the watchdog's bits where the word and its value
// are known. Another word leaves it as it was, except where any __CONFIG
// of the program's replaces the whole default (the core writes it as named
// settings): then the watchdog's word stays erased unless a line kept with
// this one gives it. Where the word or value is not known, by the watchdog
// names in the text ("off" only where nothing but "&" joins them), else
// running: a clear costs a word, a reset the product.
WatchdogSaid watchdog_of_word(CompileContext& ctx, std::optional<uint32_t> word, std::optional<uint32_t> value,
                              const std::string& text) {
  const auto& bits = ctx.dev.Watchdog_Bits;
  if (word && bits.mask != 0 && *word != bits.word) {
    if (!Core_Target(ctx).named_config_settings) return {};
    return {watchdog_in_word(ctx, bits.word, ~0u), bits.word};
  }
  if (word && value && bits.mask != 0) return {watchdog_in_word(ctx, *word, *value), std::nullopt};
  bool off = false;
  for (const std::string& name : expression_names(text)) {
    const auto on = watchdog_fuse(ctx, name);
    if (on && *on) return {true, std::nullopt};
    off = off || on.has_value();
  }
  return {!off || text.find_first_of("|^+-~*/<>%!") != std::string::npos, std::nullopt};
}

// The watchdog setting of the program's line just noted. Where it may
// leave the watchdog running the clears start at the line (and with the
// program from the next pass: Reset_Settings). Off, outside any
// conditional, it stops them from its line on unless a line the assembler
// may keep leaves the watchdog running. Inside one, off counts for
// nothing: only the assembler knows whether it keeps the line.
void follow_line_watchdog(CompileContext& ctx, bool conditional, const ProgramConfiguration::Source& source) {
  auto& program = ctx.lib.Program_Config;
  if (!source.watchdog) return;
  if (*source.watchdog) {
    if (!program.runs_watchdog(source)) return;
    // The default keeps the watchdog it had.
    if (conditional && ctx.settings.Watchdog_Enabled == 0) program.default_watchdog_off = true;
    ctx.settings.Watchdog_Enabled = 1;
  } else if (!conditional && ctx.settings.Watchdog_Fuse == 0 && !program.watchdog_may_run()) {
    ctx.settings.Watchdog_Enabled = 0;
  }
}

// The address of the word the CONFIG statement gives, the first: "2007".
std::string config_word_text(const CompileContext& ctx) {
  char address[16];
  std::snprintf(address, sizeof address, "%04X", uint32_t(ctx.dev.Config_Start));
  return address;
}

// The CONFIG statement gives the first configuration word whole: gpasm
// takes no CONFIG line beside its __CONFIG, nor a second __CONFIG of that
// word. The message for a pair of sources that clash so, or none. The
// library writes one word for the statements outside any branch, the last.
std::optional<Message> clash(const CompileContext& ctx, const ProgramConfiguration::Source& a,
                             const ProgramConfiguration::Source& b) {
  // Nor does it take CONFIG lines beside __CONFIG lines.
  if (!a.statement && !b.statement) {
    const bool mixed = (!a.given.settings.empty() && b.given.gives_words()) ||
                       (a.given.gives_words() && !b.given.settings.empty());
    return mixed ? std::optional(Message::Config_Lines_Beside_Config_Words) : std::nullopt;
  }
  if (a.statement && b.statement && a.path.empty() && b.path.empty()) return std::nullopt;
  const ConfigurationGiven& other = a.statement ? b.given : a.given;
  if (!other.settings.empty()) return Message::Config_Command_Beside_Config_Lines;
  if (other.gives_word(uint32_t(ctx.dev.Config_Start))) return Message::Config_Command_Beside_Config_Word;
  return std::nullopt;
}

// A new source of configuration against those before it. A clash in one
// branch (both outside any, or in the same arm) is refused at its line; in
// different arms of one conditional the assembler keeps at most one; else
// only the assembler knows whether it keeps both, and the build that does
// stops at this line (the source that every such build keeps with the
// other is dropped). Defines, in its branch, the source's symbol for the
// sources after it. True where refused.
bool refuse_clashing_source(CompileContext& ctx, ProgramConfiguration::Source here) {
  auto& sources = ctx.lib.Program_Config.sources;
  // The library writes the last CONFIG statement outside any branch.
  if (here.statement && here.path.empty())
    for (ProgramConfiguration::Source& earlier : sources)
      if (earlier.statement && earlier.path.empty()) earlier.dropped = true;
  for (size_t i = 0; i < sources.size(); ++i) {
    ProgramConfiguration::Source& earlier = sources[i];
    if (earlier.at_use) continue;
    const auto message = clash(ctx, earlier, here);
    if (!message || Kept_Apart(earlier.path, here.path)) continue;
    const std::string word = config_word_text(ctx);
    if (earlier.path == here.path) {
      Report_Error(ctx, *message, {word});
      return true;
    }
    if (Kept_With(earlier.path, here.path)) here.dropped = true;
    if (Kept_With(here.path, earlier.path)) earlier.dropped = true;
    const std::string error = Error_Directive(*message, {word});
    if (Kept_With(earlier.path, here.path)) Append_Check_Lines(ctx, {error});
    else Append_Check_Lines(ctx, {"\tifdef " + Configuration_Source_Symbol(i), error, "\tendif"});
  }
  if (!here.path.empty()) Append_Check_Lines(ctx, {Configuration_Source_Symbol(sources.size()) + " = 1"});
  sources.push_back(std::move(here));
  return false;
}

// A step of a branch path that no conditional shares: a line of a macro's
// body, which the assembler keeps where a use expands it.
constexpr uint32_t kMacroBodyStep = 0x80000000u;

// What one line gives joins the program's. A line inside a conditional
// branch or a macro's body defines there, beside the line, a symbol for
// its form and one for each setting or word it gives; one whose word is
// not known gives them all. A body's line read at a use counts there for
// the watchdog it may turn on, with the use's arguments put in.
void note_given(CompileContext& ctx, ConfigurationGiven line, std::string_view form, const WatchdogSaid& watchdog,
                bool statement = false) {
  auto& program = ctx.lib.Program_Config;
  ProgramConfiguration::Source source{Current_Branch_Path(ctx), line, statement, watchdog.on, watchdog.erased_unless};
  if (program.use_depth > 0 && !program.given_at_use) {
    // A definition the assembler may not keep gives nothing here.
    if (program.watchdog_only) source.given = {};
    source.at_use = true;
    program.sources.push_back(std::move(source));
    const bool conditional = ctx.branch.In_Conditional_Branch() || program.inner_depth > 0;
    return follow_line_watchdog(ctx, conditional, program.sources.back());
  }
  if (program.given_at_use) {
    // Beside the use: its body's own conditionals around the line are the
    // assembler's alone, so the default stays there (a build keeping both
    // stops in the assembler rather than leave a setting erased).
    if (program.watchdog_only || program.inner_depth > 0) source.given = {};
    line = source.given;
  } else if (!program.macro_defined.empty()) {
    source.path.push_back({kMacroBodyStep + uint32_t(program.sources.size()), 0});
    source.watchdog.reset();
    source.erased_unless.reset();
  }
  const bool branched = !source.path.empty();
  const bool conditional = branched;
  if (refuse_clashing_source(ctx, source)) return;
  if (branched && line.any_word) {
    line.any_word = false;
    for (const ConfigFuse& f : ctx.dev.Default_Config)
      if (!line.gives_word(f.word)) line.words.push_back(f.word);
  }
  ConfigurationGiven& given = branched ? ctx.lib.Program_Config.branched : ctx.lib.Program_Config.always;
  given.settings.insert(given.settings.end(), line.settings.begin(), line.settings.end());
  given.words.insert(given.words.end(), line.words.begin(), line.words.end());
  given.any_word = given.any_word || line.any_word;
  follow_line_watchdog(ctx, conditional, program.sources.back());
  if (!branched) return;
  Emit_Asm_Line(ctx, Program_Configuration_Symbol(form) + " = 1");
  for (const std::string& setting : line.settings)
    Emit_Asm_Line(ctx, Program_Configuration_Symbol(setting) + " = 1");
  for (uint32_t word : line.words) Emit_Asm_Line(ctx, Program_Configuration_Symbol(word) + " = 1");
}

// CONFIG setting = option, ...: each setting is the program's, by its own
// name where the part's data gives it several.
void note_config_settings(CompileContext& ctx, const std::vector<std::string>& operands) {
  ConfigurationGiven line;
  WatchdogSaid watchdog;
  for (const std::string& item : operands) {
    const size_t eq = item.find('=');
    if (eq == std::string::npos) continue;
    const std::string_view text = item;
    line.settings.push_back(ctx.dev.Config_Setting_Name(Upper_Trimmed(text.substr(0, eq))));
    const auto on = watchdog_choice(ctx, line.settings.back(), Upper_Trimmed(text.substr(eq + 1)));
    if (on && !watchdog.on.value_or(false)) watchdog.on = on;
  }
  note_given(ctx, line, "SETTINGS", watchdog);
}

// __CONFIG [word,] value: the word is the program's.
void note_config_word(CompileContext& ctx, const std::vector<std::string>& operands) {
  ConfigurationGiven line;
  // One operand: the first word.
  const auto word = operands.size() == 1 ? std::optional<uint32_t>(uint32_t(ctx.dev.Config_Start))
                                         : config_operand_value(ctx, operands[0]);
  if (word) line.words.push_back(*word);
  else line.any_word = true;
  const auto value = config_operand_value(ctx, operands.back());
  note_given(ctx, line, "WORDS", watchdog_of_word(ctx, word, value, operands.back()));
}

// A number literal or a named constant as a CONFIG item: its value cut to
// the configuration word (12 bits on the 12-bit core, 14 on the 14-bit).
std::optional<uint32_t> config_value(CompileContext& ctx, const std::string& item) {
  const uint32_t mask = (1u << Core_Target(ctx).config_word_bits) - 1;
  if (!item.empty() && Is_Number_Start(item[0])) return Parse_Number(ctx, item) & mask;
  std::string probe = item;
  const auto found = Find_Variable(ctx, false, probe);
  if (found && found->kind == Kind::CONSTANT) return found->address & mask;
  return std::nullopt;
}

void note_line(CompileContext& ctx, std::string_view line, int depth, IncludedArms* arms = nullptr);

bool word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A line of a macro's body as a use writes it: each parameter, a whole
// word in any letter case, replaced by the use's argument (empty where
// the use gives none).
std::string with_arguments(std::string_view line, const std::vector<std::string>& parameters,
                           const std::vector<std::string>& arguments) {
  if (parameters.empty()) return std::string(line);
  std::string out;
  for (size_t i = 0; i < line.size();) {
    if (!word_char(line[i])) {
      out += line[i++];
      continue;
    }
    size_t end = i;
    while (end < line.size() && word_char(line[end])) ++end;
    const std::string_view word = line.substr(i, end - i);
    const auto at = std::ranges::find(parameters, Upper_Trimmed(word));
    if (at == parameters.end()) out += word;
    else if (size_t n = size_t(at - parameters.begin()); n < arguments.size()) out += arguments[n];
    i = end;
  }
  return out;
}

// Lines the branch state does not follow (a macro's body at a use, a file
// the assembler includes as its include line stands), read where the line
// that brings them stands, their own conditionals counted. `arms`, where
// given, follows an included file's: an include line in an arm the
// assembler never reads (behind its file's guard) is not followed.
void note_lines(CompileContext& ctx, const std::vector<std::string>& lines, int depth,
                const std::set<size_t>& given_at_use = {}, IncludedArms* arms = nullptr) {
  auto& program = ctx.lib.Program_Config;
  const size_t open = program.inner_depth;
  const std::string defined = std::exchange(program.macro_defined, {});
  const bool at_use = program.given_at_use;
  for (size_t i = 0; i < lines.size(); ++i) {
    program.given_at_use = given_at_use.contains(i);
    const bool read = !arms || arms->Follow(lines[i]);
    const std::string first = Leading_Words(lines[i]).first;
    if (!read && (first == "INCLUDE" || first == "#INCLUDE")) continue;
    note_line(ctx, lines[i], depth, arms);
  }
  program.given_at_use = at_use;
  program.inner_depth = open;
  program.macro_defined = defined;
}

// Follows a conditional of such text; true for its lines.
bool follow_inner_conditional(CompileContext& ctx, const std::string& directive) {
  auto& depth = ctx.lib.Program_Config.inner_depth;
  if (directive == "IF" || directive == "IFDEF" || directive == "IFNDEF") ++depth;
  else if (directive == "ENDIF") depth -= depth > 0 ? 1 : 0;
  else return directive == "ELSE";
  return true;
}

// A use of macro `name`, the arguments after the word `words` of the line:
// its body counts here. A definition the assembler may not keep (one in a
// conditional branch before the last) counts for the watchdog it may turn on.
void note_macro_use(CompileContext& ctx, const std::string& name, std::string_view line, int words, int depth) {
  auto& program = ctx.lib.Program_Config;
  if (depth >= kMaxIncludeDepth || !program.macros_used.insert(name).second) return;
  std::vector<std::string> arguments = operands_after(line, words);
  if (arguments.size() == 1 && arguments[0].empty()) arguments.clear();
  // Copied: a line of the body may define a macro again.
  const std::vector<ProgramConfiguration::Macro> definitions = program.macros.at(name);
  for (size_t i = 0; i < definitions.size(); ++i) {
    std::vector<std::string> lines;
    for (const std::string& l : definitions[i].lines)
      lines.push_back(with_arguments(l, definitions[i].parameters, arguments));
    const bool watchdog_only = program.watchdog_only;
    program.watchdog_only = watchdog_only || i + 1 < definitions.size();
    ++program.use_depth;
    note_lines(ctx, lines, depth + 1, definitions[i].given_at_use);
    --program.use_depth;
    program.watchdog_only = watchdog_only;
  }
  program.macros_used.erase(name);
}

// A configuration line of a macro's body whose settings (left of "=")
// or word (the first of two operands) a parameter names: which it gives
// is known only at a use.
bool names_parameter(std::string_view line, const std::vector<std::string>& parameters) {
  const auto [first, second] = Leading_Words(line);
  const auto named = [&](std::string_view text) {
    return with_arguments(text, parameters, {}) != std::string(text);
  };
  for (int words = 1; const std::string& word : {first, second}) {
    const std::vector<std::string> operands = operands_after(line, words);
    if (word == "CONFIG")
      return std::ranges::any_of(operands, [&](const std::string& item) { return named(item.substr(0, item.find('='))); });
    if (word == "__CONFIG" || word == "__FUSES") return operands.size() > 1 && named(operands[0]);
    ++words;
  }
  return false;
}

// A configuration line: what it gives is noted; true where it is one.
bool note_configuration_line(CompileContext& ctx, std::string_view line) {
  const auto [first, second] = Leading_Words(line);
  for (int words = 1; const std::string& word : {first, second}) {
    if (word == "CONFIG") {
      note_config_settings(ctx, operands_after(line, words));
      return true;
    }
    if (word == "__CONFIG" || word == "__FUSES") {
      note_config_word(ctx, operands_after(line, words));
      return true;
    }
    ++words;
  }
  return false;
}

// A line of the program's own assembler text, of a file it includes or of
// a macro's body where it is used. A configuration line of a body the
// compiler writes (depth 0) is noted there, its symbols written beside it.
void note_line(CompileContext& ctx, std::string_view line, int depth, IncludedArms* arms) {
  auto& program = ctx.lib.Program_Config;
  // The directive or macro is the first word, or the second after a label.
  const auto [first, second] = Leading_Words(line);
  if (second == "MACRO") {
    const std::string name = first.substr(0, first.find(':'));
    auto& definitions = program.macros[name];
    if (!ctx.branch.In_Conditional_Branch() && program.inner_depth == 0) definitions.clear();
    std::vector<std::string> parameters = operands_after(line, 2);
    std::erase(parameters, std::string());
    definitions.push_back({std::move(parameters), {}});
    program.macro_defined = name;
    return;
  }
  if (!program.macro_defined.empty()) {
    if (first == "ENDM") return program.macro_defined.clear();
    auto& macro = program.macros[program.macro_defined].back();
    macro.lines.emplace_back(line);
    if (depth > 0) return;
    if (names_parameter(line, macro.parameters)) macro.given_at_use.insert(macro.lines.size() - 1);
    else note_configuration_line(ctx, line);
    return;
  }
  // "#ifdef" as "ifdef"; "if(" as "if".
  std::string directive = first.substr(!first.empty() && first[0] == '#');
  directive = directive.substr(0, directive.find('('));
  if (depth > 0 && follow_inner_conditional(ctx, directive)) return;
  if (first == "INCLUDE" || first == "#INCLUDE") {
    std::vector<std::string> lines;
    std::optional<IncludedArms> first_file;
    if (!arms) arms = &first_file.emplace(ctx);
    if (depth < kMaxIncludeDepth && Read_Included_File(ctx, line, lines))
      note_lines(ctx, lines, depth + 1, {}, arms);
    return;
  }
  if (note_configuration_line(ctx, line)) return;
  for (int words = 1; const std::string& word : {first, second}) {
    if (program.macros.contains(word)) return note_macro_use(ctx, word, line, words, depth);
    ++words;
  }
}

}  // namespace

void Org_Statement(CompileContext& ctx) {
  const uint32_t n = Evaluate_Constant_Expression(ctx);
  // The expression's reader stands one past the character it stopped at.
  if (ctx.scan.Line_Pos > 0) --ctx.scan.Line_Pos;
  Emit_Program_Org(ctx, "\tOrg " + std::to_string(n));
}

void Config_Statement(CompileContext& ctx) {
  if (Core_Target(ctx).config_word_bits == 0)
    return Report_Error(ctx, Message::Config_Command_Not_Supported_16_Bit);
  auto& lib = ctx.lib;
  constexpr std::string_view kDirective = "\t__CONFIG ";
  std::string text(kDirective);
  Emit_Line_Marker(ctx);
  if (Peek_Nonblank_Char(ctx) == '=') Step_Over(ctx);
  ctx.scan.List_Item_Count = 0;
  // The word's value, while every item's is known.
  std::optional<uint32_t> word_value = ~0u;
  for (;;) {
    Read_Word(ctx);
    const std::string fuse = ctx.scan.Current_Word;
    std::string probe = fuse;
    const auto found = Find_Variable(ctx, false, probe);
    if (found && found->kind != Kind::CONSTANT) {
      text += fuse + "&";
      const auto v = part_name_value(ctx, fuse);
      word_value = v && word_value ? std::optional<uint32_t>(*word_value & *v) : std::nullopt;
    } else if (const auto value = config_value(ctx, fuse)) {
      text += std::to_string(*value) + "&";
      if (word_value) *word_value &= *value;
    } else {
      return Report_Error(ctx, Message::Invalid_Fuse_Setting, {fuse});
    }
    const bool ended = At_Statement_End(ctx);
    const bool next = Next_Statement_Item(ctx);
    if (!next || ended || At_Line_End(ctx)) {
      Check_Statement_End(ctx);
      text.back() = ' ';
      break;
    }
  }
  const WatchdogSaid watchdog =
      watchdog_of_word(ctx, uint32_t(ctx.dev.Config_Start), word_value, text.substr(kDirective.size()));
  ConfigurationGiven word;
  word.words.push_back(uint32_t(ctx.dev.Config_Start));
  if (!ctx.branch.In_Conditional_Branch()) {
    if (refuse_clashing_source(ctx, {{}, word, true, watchdog.on, std::nullopt})) return;
    lib.Config_Used = true;
    lib.Config_Text = text;
    follow_watchdog(ctx, watchdog.on);
  } else {
    // In a conditional branch the word counts where the assembler keeps
    // the branch, as a __CONFIG line of the program's there does; after
    // the program's END the assembler never reads it.
    Emit_Asm_Line(ctx, text);
    if (!lib.Program_Config.ended && !Never_Kept(ctx)) note_given(ctx, word, "WORDS", watchdog, true);
  }
}

void Note_Program_Configuration(CompileContext& ctx, std::string_view line) {
  // The assembler reads no line after the program's END, nor one in an
  // arm it never keeps.
  if (!ctx.lib.Program_Config.ended && !Never_Kept(ctx)) note_line(ctx, line, 0);
}

void Note_Program_End(CompileContext& ctx, std::string_view line) {
  // The assembler takes no END in a macro's body.
  const auto [first, second] = Leading_Words(line);
  if ((first != "END" && second != "END") || ctx.branch.In_Macro_Body) return;
  ctx.lib.Program_Ends.push_back({ctx.lib.Program_Config, Default_Watchdog(ctx)});
  Emit_Asm_Line(ctx, std::string(kDefaultConfigurationBeforeEnd));
  if (!ctx.branch.In_Conditional_Branch()) ctx.lib.Program_Config.ended = true;
}

void Set_Osccal_Statement(CompileContext& ctx) {
  const auto& dev = ctx.dev;
  auto& lib = ctx.lib;
  if (dev.Has_Internal_Osc == 0) return Report_Error(ctx, Message::No_Board_Oscillator_Device);
  lib.Osccal_Used = true;
  const int32_t size = dev.Program_Memory_Size;
  if (!Core_Target(ctx).osccal_value_in_statement) {
    lib.Osccal_At_1023 = size <= 1024;
    lib.Osccal_At_2047 = size >= 2048;
    return;
  }
  // Without the value the start-up code would store whatever W holds.
  Peek_Word(ctx);
  if (ctx.scan.Current_Word.empty()) return Report_Error(ctx, Error_Code::Missing, "Calibration value");
  // Consumed, so that a statement after ":" is compiled.
  Read_Operand_Word(ctx);
  lib.Osccal_Value = Parse_Number(ctx, ctx.scan.Current_Word) & 255;
  lib.Osccal_At_511 = size == 512;
  lib.Osccal_At_1023 = size == 1024;
  lib.Osccal_At_2047 = size >= 2048;
}

}  // namespace kestra

#include "state/symbol_tables.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <vector>

#include "state/context.h"
#include "state/compile_state.h"
#include "state/device.h"
#include "state/source_state.h"
#include "state/diagnostics.h"
#include "state/emitter_state.h"
#include "state/messages.h"

namespace kestra {

namespace {

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Named constants, aliases and AT records keep the address they were given.
bool keeps_its_address(int vk) {
  return vk == var_kind::CONSTANT || vk == var_kind::ALIAS || var_kind::Is_At(vk);
}

void skip_gaps(const DeviceState& dev, uint32_t& address) {
  // Unsigned compares, as the bank limits were always taken.
  std::array<uint32_t, 4> start, end;
  for (int k = 0; k < 4; ++k) {
    start[k] = uint32_t(dev.Bank_Start[k]);
    end[k] = uint32_t(dev.Bank_End[k]);
  }
  if (end[0] + 1 <= address && address < start[1]) address = start[1];
  if (end[1] + 1 <= address && address <= start[2]) address = start[2];
  if (end[2] + 1 <= address && address <= start[3]) address = start[3];
}

// The table's own limits, checked before a record is appended. Bare for
// records that belong to no source line.
enum class Wording { Line, Bare };
bool table_has_room(CompileContext& ctx, Wording wording, const std::string& name,
                    const std::string& target) {
  auto refuse = [&](Message message, std::initializer_list<std::string_view> parts) {
    if (wording == Wording::Bare) Report_Error(ctx, Error_Code::Bare, Message_Text(message, parts));
    else Report_Error(ctx, message, parts);
    return false;
  };
  if (ctx.sym.Var_Count() >= kMaxVariables)
    return refuse(Message::Too_Many_Variables_Constants_Aliases, {std::to_string(kMaxVariables)});
  for (const std::string* n : {&name, &target})
    if (n->size() > kMaxVariableNameLength)
      return refuse(Message::Name_Too_Long, {*n, std::to_string(kMaxVariableNameLength)});
  return true;
}

// A system register of the type, with its own record.
void add_system_part(CompileContext& ctx, const std::string& name, Kind type) {
  Operand part;
  part.kind = type;
  part.name = name;
  Add_Variable(ctx, true, name, var_kind::SYSTEM, false, part);
  ctx.sym.Next_Ram_Address++;
}

std::vector<Var_Record>::const_iterator find_system_record(const CompileContext& ctx,
                                                          const std::string& name, Kind type) {
  const auto& records = ctx.sym.Var_Records;
  return std::find_if(records.begin(), records.end(), [&](const Var_Record& r) {
    return r.Var_Name == name && r.Var_Kind == var_kind::SYSTEM && r.Var_Type == type;
  });
}

// A part a SYSTEM declaration of its own name declared before its head is
// the same byte: its record moves behind the head, where the parts of a
// name are placed with it.
void add_or_follow_system_part(CompileContext& ctx, const std::string& name, Kind type) {
  auto& records = ctx.sym.Var_Records;
  const auto found = find_system_record(ctx, name, type);
  if (found == records.end()) return add_system_part(ctx, name, type);
  const auto at = records.begin() + (found - records.cbegin());
  std::rotate(at, at + 1, records.end());
}

void add_temporary_part(CompileContext& ctx, const std::string& name, Kind type) {
  std::string probe = name;
  if (Search_Variable_Table(ctx, probe)) return;
  add_system_part(ctx, name, type);
}

bool is_program_label(const CompileContext& ctx, const std::string& name) {
  const auto it = ctx.sym.Program_Symbols.find(name);
  return it != ctx.sym.Program_Symbols.end() && it->second.label;
}

bool listed(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The driver reports every repetition after the passes; past the list's
// size the compile fails all the same.
void note_duplicate_label(CompileContext& ctx) {
  auto& lines = ctx.sym.Duplicate_Label_Lines;
  if (lines.size() < kMaxDuplicateLabels)
    lines.push_back({ctx.Current_Line_Number + 1, ctx.Current_File_Name});
}

// Pass 1: the label is defined again in the branch of an earlier
// definition, so the assembler keeps both or neither. Definitions in
// different branches are left to the assembler, which keeps one of them,
// or drops the one whose branch it leaves out. Two words of assembler text
// repeat a label only where each surely is one.
bool defined_in_same_branch(CompileContext& ctx, const std::string& name, LabelDefinition here) {
  here.branch = Current_Branch_Path(ctx);
  auto& definitions = ctx.sym.Label_Definitions[name];
  for (const LabelDefinition& d : definitions)
    if (d.branch == here.branch && (d.basic || here.basic || (d.surely_label && here.surely_label)))
      return true;
  definitions.push_back(std::move(here));
  return false;
}

// Passes 2 and 3: the label's line reaches the assembler whenever the
// variables and names declared for every line do.
bool met_outside_branches(CompileContext& ctx, const std::string& name) {
  if (ctx.branch.In_Conditional_Branch()) return false;
  ctx.sym.Labels_Met.insert(name);
  return true;
}

// Passes 2 to 4, at a label's definition that the assembler takes surely:
// inside a conditional branch, a variable's or a routine's name (declared
// for every line) stops the build that keeps the branch; a label that
// several branches define stops the build that keeps two definitions,
// each definition defining a symbol of its own and asking for the others
// before it.
void check_definition_across_branches(CompileContext& ctx, const std::string& name, bool asm_text) {
  auto& sym = ctx.sym;
  if (ctx.branch.In_Conditional_Branch()) {
    std::string probe = name;
    if (Search_Variable_Table(ctx, probe) || (asm_text && ctx.dev.Defines_Assembler_Name(name)))
      return Append_Check_Lines(ctx, {Error_Directive(Message::Duplicate_Label_Variable_Name_Found, {name})});
    if (sym.Library_Labels.contains(name))
      return Append_Check_Lines(ctx, {Error_Directive(Message::Duplicate_Label_Name_Found, {name})});
  }
  const auto found = sym.Label_Definitions.find(name);
  if (found == sym.Label_Definitions.end() || found->second.size() < 2 ||
      std::ranges::none_of(found->second, [](const LabelDefinition& d) { return !d.branch.empty(); }))
    return;
  const int here = ++sym.Branch_Definitions_Met[name];
  auto symbol = [&](int n) { return name + "@D" + std::to_string(n); };
  for (int before = 1; before < here; ++before)
    Append_Check_Lines(ctx, {"\tifdef " + symbol(before),
                              Error_Directive(Message::Duplicate_Label_Name_Found, {name}), "\tendif"});
  Append_Check_Lines(ctx, {symbol(here) + " = 1"});
}

const std::set<std::string>& branch_only_labels(CompileContext& ctx) {
  auto& sym = ctx.sym;
  if (!sym.Branch_Only_Labels) {
    sym.Branch_Only_Labels.emplace();
    for (const auto& [name, definitions] : sym.Label_Definitions)
      if (!definitions.empty() &&
          std::ranges::none_of(definitions, [](const LabelDefinition& d) { return d.branch.empty(); }))
        sym.Branch_Only_Labels->insert(name);
  }
  return *sym.Branch_Only_Labels;
}

// A label every definition of which lies in a conditional branch: the
// reference stops the build that keeps none of them. Once per name at a
// line and branch.
void check_reference_across_branches(CompileContext& ctx, const std::string& name) {
  if (!branch_only_labels(ctx).contains(name)) return;
  std::string key = std::to_string(ctx.drv.Current_Line_Index) + ' ' + name;
  for (const BranchStep& step : Current_Branch_Path(ctx))
    key += ' ' + std::to_string(step.conditional) + '.' + std::to_string(step.arm);
  if (!ctx.sym.Branch_References_Checked.insert(std::move(key)).second) return;
  Append_Check_Lines(ctx, {"\tifndef " + name, Error_Directive(Message::Label_Only_In_Branch_Left_Out, {name}),
                            "\tendif"});
}

bool is_name_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '@' || c == '?' || c == '#';
}

// The words of an assembler line that may name a label, in upper case:
// not the label it defines in its first column, its comment, quoted text
// or numbers; none where its directive names symbols without using them.
std::vector<std::string> referenced_words(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0;
  if (!line.empty() && is_name_char(line[0]))
    while (i < line.size() && is_name_char(line[i])) ++i;
  bool first = true;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ';') break;
    if (c == '"' || c == '\'') {
      const size_t close = line.find(c, i + 1);
      if (close == std::string_view::npos) break;
      i = close + 1;
      continue;
    }
    if (!is_name_char(c)) {
      ++i;
      continue;
    }
    std::string word;
    while (i < line.size() && is_name_char(line[i]))
      word += char(std::toupper(static_cast<unsigned char>(line[i++])));
    if (first) {
      static constexpr std::string_view kNamesOnly[] = {"IFDEF", "IFNDEF", "#IFDEF", "#IFNDEF", "ERROR",
                                                        "MESSG", "#DEFINE", "#UNDEFINE", "#INCLUDE"};
      if (std::ranges::find(kNamesOnly, word) != std::end(kNamesOnly)) return {};
      first = false;
      continue;
    }
    // The destination and access operands name no label, "F" on the
    // 16-bit core without its header's help.
    static constexpr std::string_view kOperandWords[] = {"W", "F", "A", "ACCESS", "BANKED"};
    if (!std::isdigit(static_cast<unsigned char>(word[0])) &&
        std::ranges::find(kOperandWords, word) == std::end(kOperandWords))
      words.push_back(std::move(word));
  }
  return words;
}

void recheck_after_pass(CompileContext& ctx, const std::string& name) {
  if (ctx.drv.Compile_Pass == 3)
    ctx.sym.Labels_To_Recheck.push_back({name, {ctx.Current_Line_Number + 1, ctx.Current_File_Name}});
}

}  // namespace

std::optional<Operand> Search_Variable_Table(CompileContext& ctx, std::string& name) {
  Safe_Asm_Name(ctx, name);
  for (const auto& r : ctx.sym.Var_Records) {
    if (r.Var_Name != name) continue;
    Operand found;
    found.kind = r.Var_Type;
    found.name = r.Var_Target;
    found.bit = r.Var_Size;
    found.address = r.Var_Address;
    return found;
  }
  return std::nullopt;
}

bool Declared_Only_Where_Never_Kept(const CompileContext& ctx, const std::string& name) {
  return std::ranges::any_of(ctx.sym.Never_Kept_Records, [&](const Var_Record& r) { return r.Var_Name == name; });
}

void Clear_Variable_Table(CompileContext& ctx) {
  ctx.sym.Var_Records.clear();
  ctx.sym.Never_Kept_Records.clear();
}

void Clear_Label_And_Macro_Tables(CompileContext& ctx) {
  ctx.sym.Label_Names.clear();
  ctx.sym.Program_Symbols.clear();
  ctx.sym.Open_Program_Macro.clear();
  ctx.sym.Symbol_Uses.clear();
  ctx.sym.Duplicate_Label_Lines.clear();
  ctx.sym.Label_Definitions.clear();
  ctx.sym.Library_Labels.clear();
  ctx.sym.Macro_Table.clear();
  ctx.sym.Flow_Events.clear();
  ctx.sym.Pass2_Lines.clear();
  ctx.sym.Fast_Return_Lines.clear();
  ctx.sym.Reach_From.clear();
  ctx.sym.Cdata_String_Ends.clear();
  ctx.sym.Branch_Only_Labels.reset();
}

void Record_Flow_Event(CompileContext& ctx, FlowMark mark, const std::string& label) {
  if (ctx.drv.Compile_Pass == 2) ctx.sym.Flow_Events.push_back({mark, label});
  ctx.sym.Flow_Event_Count++;
}

void Reset_Symbol_Pass_State(CompileContext& ctx) {
  ctx.sym.Temp_Variable_Depth = 0;
  ctx.sym.Flow_Event_Count = 0;
  ctx.sym.Labels_Met.clear();
  ctx.sym.Labels_Passed.clear();
  ctx.sym.Labels_To_Recheck.clear();
  ctx.sym.Branch_Definitions_Met.clear();
  ctx.sym.Branch_References_Checked.clear();
  ctx.sym.Fast_Return_Count = 0;
}

void Add_Variable(CompileContext& ctx, bool allocate, std::string name, int vk, bool listed,
                  Operand what) {
  auto& sym = ctx.sym;
  // Every record counts against the device's RAM, also one without RAM,
  // but for one AT another variable's name: its bytes are that variable's.
  const bool alias_of_bytes = !allocate && var_kind::Is_At(vk);
  if (ctx.drv.Compile_Pass >= 3 && !alias_of_bytes &&
      ctx.ram.User_Ram_Used + ctx.ram.System_Variable_Count >= uint32_t(ctx.dev.Ram_Capacity)) {
    Report_Error(ctx, Error_Code::Bare, "Too Many Variables used for this device");
    ctx.drv.Ram_Exhausted = true;
    return;
  }
  Safe_Asm_Name(ctx, name);
  Safe_Asm_Name(ctx, what.name);
  if (!table_has_room(ctx, Wording::Line, name, what.name)) return;
  if (!keeps_its_address(vk)) Skip_Reserved_Ram(ctx);

  Var_Record r;
  r.Var_Listed = listed ? 1 : 0;
  r.Var_Name = name;
  r.Var_Target = what.name;
  if (allocate) {
    r.Var_Address = sym.Next_Ram_Address;
    ctx.ram.User_Ram_Used++;
  } else {
    r.Var_Address = sym.Record_Address;
  }
  r.Var_Type = what.kind;
  r.Var_Size = uint16_t(what.bit);
  r.Var_Kind = uint8_t(vk);
  sym.Var_Records.push_back(std::move(r));
}

void Drop_Program_Declarations(CompileContext& ctx, size_t from) {
  auto& table = ctx.sym.Var_Records;
  if (from >= table.size()) return;
  const auto kept = std::stable_partition(table.begin() + std::ptrdiff_t(from), table.end(), [](const Var_Record& r) {
    return r.Var_Kind == var_kind::SYSTEM || r.Var_Kind == var_kind::HARDWARE;
  });
  ctx.sym.Never_Kept_Records.assign(std::make_move_iterator(kept), std::make_move_iterator(table.end()));
  table.erase(kept, table.end());
}

void Restore_Never_Kept_Declarations(CompileContext& ctx) {
  auto& table = ctx.sym.Var_Records;
  table.insert(table.end(), ctx.sym.Never_Kept_Records.begin(), ctx.sym.Never_Kept_Records.end());
}

void Add_Variable_Entry(CompileContext& ctx, const std::string& name, int vk, Kind type) {
  if (!table_has_room(ctx, Wording::Bare, name, name)) return;
  Var_Record r;
  r.Var_Name = name;
  r.Var_Target = name;
  r.Var_Type = type;
  r.Var_Address = ctx.sym.Next_Ram_Address;
  r.Var_Size = 0;
  r.Var_Kind = uint8_t(vk);
  ctx.sym.Var_Records.push_back(std::move(r));
}

void Skip_Reserved_Ram(CompileContext& ctx) {
  skip_gaps(ctx.dev, ctx.sym.Next_Ram_Address);
  skip_gaps(ctx.dev, ctx.sym.Record_Address);
}

uint32_t Past_Reserved_Ram(const DeviceState& dev, uint32_t address) {
  skip_gaps(dev, address);
  return address;
}

std::vector<uint32_t> Array_Bytes(const DeviceState& dev, uint32_t start, uint32_t bytes,
                                  bool non_banked) {
  std::vector<uint32_t> at;
  at.reserve(bytes);
  uint32_t a = start;
  for (uint32_t j = 0; j < bytes; ++j, ++a) {
    if (non_banked) skip_gaps(dev, a);
    at.push_back(a);
  }
  return at;
}

std::pair<size_t, size_t> Declaration_Records(const std::vector<Var_Record>& table, size_t i) {
  if (table[i].Var_Kind == var_kind::SYSTEM) {
    size_t to = i + 1;
    while (to < table.size() && table[to].Var_Kind == var_kind::SYSTEM &&
           table[to].Var_Name == table[to - 1].Var_Name + "H")
      ++to;
    return {i, to};
  }
  // Records of one family: placed by the arrangement, or AT.
  const bool at = var_kind::Is_At(table[i].Var_Kind);
  auto same = [&](size_t k) {
    const int vk = table[k].Var_Kind;
    return at ? var_kind::Is_At(vk) : var_kind::Is_Program_Variable(vk);
  };
  size_t from = i;
  while (from > 0 && table[from].Var_Listed == 0 && same(from - 1)) --from;
  size_t to = from + 1;
  while (to < table.size() && same(to) && table[to].Var_Listed == 0) ++to;
  return {from, to};
}

uint32_t Declaration_Byte(const std::vector<Var_Record>& table, size_t from, size_t i) {
  const int vk = table[i].Var_Kind;
  if (vk == var_kind::WORD_ARRAY_HIGH || vk == var_kind::WORD_ARRAY_AT_HIGH) return 1;
  if (!var_kind::Owns_A_Byte(vk)) return 0;
  uint32_t n = 0;
  for (size_t k = from; k < i; ++k) n += var_kind::Owns_A_Byte(table[k].Var_Kind);
  return n;
}

void Record_Array_Run(std::vector<Var_Record>& table, size_t head) {
  Var_Record& h = table[head];
  const bool words = h.Var_Type == kind::WORD_ARRAY;
  const uint32_t bytes = uint32_t(h.Var_Size) * (words ? 2u : 1u);
  // A WORD array's "H" record comes before the elements.
  const size_t first = head + (words ? 2 : 1);
  h.Var_Split = 0;
  for (uint32_t k = 0; k < bytes; ++k)
    if (first + k >= table.size() || table[first + k].Var_Address != table[first].Var_Address + k)
      h.Var_Split = 1;
}

bool Array_Is_One_Run(const CompileContext& ctx, const std::string& array) {
  for (const auto& r : ctx.sym.Var_Records)
    if (r.Var_Name == array) return r.Var_Split == 0;
  return true;
}

void Safe_Asm_Name(CompileContext& ctx, std::string& name) {
  bool guard = false;
  if (name.size() == 1 && (is_ascii_letter(name[0]) || name[0] == '_'))
    guard = ctx.drv.Compile_Pass == 1 ||
            std::find(ctx.sym.Label_Names.begin(), ctx.sym.Label_Names.end(), name) ==
                ctx.sym.Label_Names.end();
  else if (name.size() >= 2 && name[1] == '#')
    guard = true;
  if (guard) name.insert(name.begin(), '_');
}

int Find_Label(CompileContext& ctx, bool report, const std::string& name) {
  // A variable of the name is declared in every branch; a label beside it
  // lies in a branch that keeps it apart.
  std::string probe = name;
  if (ctx.drv.Compile_Pass != 1 &&
      (listed(ctx.sym.Label_Names, name) || is_program_label(ctx, name)) &&
      !Search_Variable_Table(ctx, probe)) {
    if (report) check_reference_across_branches(ctx, name);
    return 1;
  }
  if (report) Report_Error(ctx, Message::Label_Not_Found, {name});
  return -1;
}

void Check_Label_References(CompileContext& ctx, std::string_view line) {
  if (ctx.drv.Compile_Pass == 1 || ctx.emit.Program_Text || branch_only_labels(ctx).empty()) return;
  for (const std::string& word : referenced_words(line)) {
    if (!branch_only_labels(ctx).contains(word)) continue;
    // A variable or a register of the name is what the line names.
    std::string probe = word;
    if (Search_Variable_Table(ctx, probe) || ctx.dev.Defines_Assembler_Name(word)) continue;
    check_reference_across_branches(ctx, word);
  }
}

void Add_Label_Name(CompileContext& ctx, const std::string& name) {
  auto& sym = ctx.sym;
  sym.Labels_Passed.insert(name);
  if (ctx.drv.Compile_Pass >= 2) {
    check_definition_across_branches(ctx, name, false);
    std::string probe = name;
    if (met_outside_branches(ctx, name)) {
      if (Search_Variable_Table(ctx, probe))
        return Report_Error(ctx, Message::Duplicate_Label_Variable_Name_Found, {name});
      recheck_after_pass(ctx, name);
    }
    // Pass 1 could not keep this label: say why, now that errors are recorded.
    if (std::find(sym.Label_Names.begin(), sym.Label_Names.end(), name) != sym.Label_Names.end())
      return;
    if (name.size() > kMaxLabelNameLength)
      Report_Error(ctx, Message::Label_Name_Too_Long_Labels_Up, {name, std::to_string(kMaxLabelNameLength)});
    else if (sym.Label_Names.size() >= kMaxLabels)
      Report_Error(ctx, Message::Too_Many_Labels, {std::to_string(kMaxLabels)});
    return;
  }
  if (defined_in_same_branch(ctx, name, {{}, true})) return note_duplicate_label(ctx);
  if (listed(sym.Label_Names, name)) return;
  if (name.size() > kMaxLabelNameLength || sym.Label_Names.size() >= kMaxLabels) return;
  sym.Label_Names.push_back(name);
}

void Add_Asm_Label(CompileContext& ctx, const std::string& name, bool placed) {
  auto& sym = ctx.sym;
  if (name.empty()) return;
  sym.Labels_Passed.insert(name);
  const bool macro = ctx.branch.In_Macro_Body || ctx.branch.Macros_Defined.contains(name);
  if (ctx.drv.Compile_Pass >= 2) {
    if (placed && !macro) check_definition_across_branches(ctx, name, true);
    if (!met_outside_branches(ctx, name)) return;
    // A variable (one-letter names through their guard, as BASIC names
    // them), a register, or another name the device's header defines.
    std::string probe = name;
    if (Search_Variable_Table(ctx, probe) || ctx.dev.Defines_Assembler_Name(name))
      Report_Error(ctx, Message::Duplicate_Label_Variable_Name_Found, {name});
    else
      recheck_after_pass(ctx, name);
    return;
  }
  sym.Program_Symbols[name].label = true;
  // A BASIC label of the same name, in any letter case, or the same label
  // twice in assembler text; not a macro's call, nor a label its body
  // defines at every call: those are the assembler's business.
  if (defined_in_same_branch(ctx, name, {{}, false, placed && !macro})) note_duplicate_label(ctx);
}

void Add_Program_Symbol(CompileContext& ctx, const std::string& name, const std::string& value,
                        const std::string& word) {
  // The assembler never reads a definition there.
  if (name.empty()) return;
  if (Never_Kept(ctx)) {
    ctx.branch.Symbols_Dropped.insert(name);
    return;
  }
  const uint32_t line = ctx.drv.Current_Line_Index;
  const bool placed = !ctx.branch.In_Macro_Body && ctx.branch.While_Depth == 0;
  if (ctx.drv.Compile_Pass >= 2) {
    // The conditionals are numbered as this pass opens them, its own check
    // lines among them: the uses read the paths of this pass's lines.
    const auto found = ctx.sym.Program_Symbols.find(name);
    if (found == ctx.sym.Program_Symbols.end()) return;
    for (SymbolDefinition& d : found->second.definitions)
      if (d.line == line) d.branch = Current_Branch_Path(ctx);
    return;
  }
  SymbolDefinition d;
  d.value = value;
  d.form = word == "EQU" || word == "CONSTANT" ? SymbolForm::Fixed
           : word == "#DEFINE"                 ? SymbolForm::Text
           : word == "#UNDEFINE"               ? SymbolForm::Undefine
                                               : SymbolForm::Set;
  d.line = line;
  d.branch = Current_Branch_Path(ctx);
  d.placed = placed;
  ctx.sym.Program_Symbols[name].definitions.push_back(std::move(d));
}

namespace {

// The comma-separated operands of a line after the word ending at `at`,
// upper case, its comment left out.
std::vector<std::string> operands_after(std::string_view line, size_t at) {
  std::vector<std::string> out;
  std::string_view rest = line.substr(std::min(at, line.size()));
  rest = rest.substr(0, rest.find(';'));
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    out.push_back(Upper_Trimmed(rest.substr(0, comma)));
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
  }
  return out;
}

// Where the word `word` ends in the line, any letter case; npos if absent.
size_t end_of_word(std::string_view line, const std::string& word) {
  const std::string upper = Upper_Trimmed(line);
  const size_t lead = line.find_first_not_of(" \t");
  if (lead == std::string_view::npos) return std::string_view::npos;
  for (size_t at = upper.find(word); at != std::string::npos; at = upper.find(word, at + 1)) {
    const size_t end = at + word.size();
    auto word_char = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    const bool starts = at == 0 || !word_char(upper[at - 1]);
    if (starts && (end == upper.size() || !word_char(upper[end]))) return lead + end;
  }
  return std::string_view::npos;
}

}  // namespace

void Follow_Program_Macro_Labels(CompileContext& ctx, std::string_view line, const std::string& label,
                                 const std::string& word) {
  auto& sym = ctx.sym;
  if (ctx.drv.Compile_Pass != 1) return;
  const auto [first, second] = Leading_Words(line);
  if (second == "MACRO") {
    sym.Open_Program_Macro = first;
    const size_t at = end_of_word(line, "MACRO");
    sym.Program_Symbols[first].parameters = operands_after(line, at);
    return;
  }
  if (first == "ENDM") return sym.Open_Program_Macro.clear();
  if (!sym.Open_Program_Macro.empty()) {
    ProgramSymbol& m = sym.Program_Symbols[sym.Open_Program_Macro];
    const auto p = std::find(m.parameters.begin(), m.parameters.end(), label);
    if (!label.empty() && p != m.parameters.end()) m.label_parameters.insert(size_t(p - m.parameters.begin()));
    return;
  }
  const ProgramSymbol* m = Find_Program_Symbol(ctx, word);
  if (!m || m->label_parameters.empty()) return;
  const auto arguments = operands_after(line, end_of_word(line, word));
  auto name = [](const std::string& a) {
    return !a.empty() && !std::isdigit(static_cast<unsigned char>(a[0])) &&
           std::ranges::all_of(a, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
  };
  for (const size_t k : m->label_parameters)
    if (k < arguments.size() && name(arguments[k])) Add_Asm_Label(ctx, arguments[k], true);
}

const ProgramSymbol* Find_Program_Symbol(const CompileContext& ctx, const std::string& name) {
  const auto it = ctx.sym.Program_Symbols.find(name);
  return it == ctx.sym.Program_Symbols.end() ? nullptr : &it->second;
}

bool Label_Only_Below(const CompileContext& ctx, const std::string& name) {
  return (listed(ctx.sym.Label_Names, name) || is_program_label(ctx, name)) && !ctx.sym.Labels_Passed.contains(name);
}

bool Is_Program_Symbol(const CompileContext& ctx, const std::string& name) {
  const ProgramSymbol* s = Find_Program_Symbol(ctx, name);
  return s && !s->label &&
         std::ranges::any_of(s->definitions, [](const SymbolDefinition& d) { return d.form != SymbolForm::Undefine; });
}

SymbolUse Symbol_Use_Here(const CompileContext& ctx, bool directive) {
  return {uint32_t(ctx.drv.Current_Line_Index), Current_Branch_Path(ctx), directive};
}

const SymbolDefinition* Program_Symbol_Definition(const CompileContext& ctx, const std::string& name,
                                                  const SymbolUse& use) {
  const ProgramSymbol* s = Find_Program_Symbol(ctx, name);
  if (!s || s->label) return nullptr;
  // The definitions a build keeping the use may keep.
  std::vector<const SymbolDefinition*> kept;
  for (const SymbolDefinition& d : s->definitions)
    if (!Kept_Apart(d.branch, use.branch)) kept.push_back(&d);
  if (kept.empty()) return nullptr;
  auto text_form = [](SymbolForm f) { return f == SymbolForm::Text || f == SymbolForm::Undefine; };
  for (const SymbolDefinition* d : kept)
    if (!d->placed || (d->form != kept.front()->form && !(text_form(d->form) && text_form(kept.front()->form))))
      return nullptr;
  auto sure = [&](const SymbolDefinition* d) { return Kept_With(d->branch, use.branch); };
  auto before = [&](const SymbolDefinition* d) { return d->line < use.line; };
  if (kept.front()->form == SymbolForm::Fixed) {
    for (const SymbolDefinition* d : kept)
      if (d->value != kept.front()->value) return nullptr;
    for (const SymbolDefinition* d : kept)
      if (sure(d) && (!use.directive || before(d))) return d;
    return nullptr;
  }
  // The last before the use holds there.
  const SymbolDefinition* last = nullptr;
  for (const SymbolDefinition* d : kept)
    if (before(d) && (!last || d->line >= last->line)) last = d;
  if (!last || !sure(last) || last->form == SymbolForm::Undefine) return nullptr;
  return last;
}

bool Program_Define_May_Hold(const CompileContext& ctx, const std::string& name, const SymbolUse& use) {
  const ProgramSymbol* s = Find_Program_Symbol(ctx, name);
  if (!s || s->label) return false;
  std::vector<const SymbolDefinition*> before;
  for (const SymbolDefinition& d : s->definitions) {
    if ((d.form != SymbolForm::Text && d.form != SymbolForm::Undefine) || Kept_Apart(d.branch, use.branch))
      continue;
    if (!d.placed && d.form == SymbolForm::Text) return true;
    if (d.placed && d.line < use.line) before.push_back(&d);
  }
  std::ranges::stable_sort(before, {}, &SymbolDefinition::line);
  for (auto d = before.rbegin(); d != before.rend(); ++d) {
    if ((*d)->form == SymbolForm::Text) return true;
    if (Kept_With((*d)->branch, use.branch)) return false;
  }
  return false;
}

std::optional<std::string> Program_Symbol_Text(const CompileContext& ctx, const std::string& name) {
  const SymbolDefinition* d = Program_Symbol_Definition(ctx, name, Symbol_Use_Here(ctx));
  if (!d) return std::nullopt;
  return d->value;
}

void Add_Macro_Name(CompileContext& ctx, const std::string& name) {
  auto& sym = ctx.sym;
  if (ctx.drv.Compile_Pass >= 2) {
    std::string probe = name;
    if (Search_Variable_Table(ctx, probe))
      Report_Error(ctx, Message::Duplicate_Macro_Variable_Name_Found, {name});
  }
  for (const auto& m : sym.Macro_Table)
    if (m.Macro_Name == name) return;
  if (ctx.drv.Compile_Pass >= 2) {
    // Pass 1 could not keep this macro: say why, now that errors are recorded.
    if (name.size() > kMaxMacroNameLength)
      Report_Error(ctx, Message::Macro_Name_Too_Long_Macro_Names, {name, std::to_string(kMaxMacroNameLength)});
    else if (sym.Macro_Table.size() >= kMaxMacros)
      Report_Error(ctx, Message::Too_Many_Macros, {std::to_string(kMaxMacros)});
    return;
  }
  if (name.size() > kMaxMacroNameLength || sym.Macro_Table.size() >= kMaxMacros) return;
  sym.Macro_Table.push_back({name, kind::NONE});
}

bool Is_Macro_Name(const CompileContext& ctx, const std::string& name) {
  return std::ranges::any_of(ctx.sym.Macro_Table, [&](const MacroEntry& m) { return m.Macro_Name == name; });
}

bool Find_Macro(CompileContext& ctx, bool report, const std::string& name) {
  auto& sym = ctx.sym;
  sym.Current_Macro_Return_Type = kind::WORD;
  if (ctx.drv.Compile_Pass == 1 || name.empty()) return false;
  for (const auto& m : sym.Macro_Table) {
    if (m.Macro_Name == name) {
      sym.Current_Macro_Return_Type = m.Macro_Return_Type;
      return true;
    }
  }
  if (report) Report_Error(ctx, Message::Macro_Not_Found, {name});
  return false;
}

std::string Push_Temp_Variable(CompileContext& ctx, Kind type) {
  auto& sym = ctx.sym;
  sym.Temp_Variable_Name = "KVL@VAR" + std::to_string(sym.Temp_Variable_Depth);
  const std::string& name = sym.Temp_Variable_Name;
  add_temporary_part(ctx, name, type);
  if (type == kind::WORD) {
    add_temporary_part(ctx, name + "H", kind::BYTE);
  } else if (type == kind::DWORD) {
    add_temporary_part(ctx, name + "H", kind::BYTE);
    add_temporary_part(ctx, name + "HH", kind::WORD);
    add_temporary_part(ctx, name + "HHH", kind::BYTE);
  }
  sym.Temp_Variable_Depth++;
  return sym.Temp_Variable_Name;
}

void Pop_Temp_Variable(CompileContext& ctx) {
  auto& sym = ctx.sym;
  // An unbalanced pop is the compiler's own fault; never name a temporary
  // below depth 0.
  if (sym.Temp_Variable_Depth <= 0) {
    sym.Temp_Variable_Depth = 0;
    Report_Error(ctx, Message::Internal_Stack_Underflow, {kSupportContact});
    return;
  }
  sym.Temp_Variable_Depth--;
}

void Declare_Register_List(CompileContext& ctx, std::string_view names) {
  while (!names.empty()) {
    const size_t cut = names.find(' ');
    Declare_System_Variable(ctx, std::string(names.substr(0, cut)));
    names = cut == std::string_view::npos ? std::string_view{} : names.substr(cut + 1);
  }
}

void Declare_System_Variable(CompileContext& ctx, const std::string& name) {
  Declare_Typed_System_Variable(ctx, kind::BYTE, name);
}

void Declare_System_Variables(CompileContext& ctx, std::initializer_list<const char*> names) {
  for (const char* n : names) Declare_System_Variable(ctx, n);
}

void Declare_Typed_System_Variable(CompileContext& ctx, Kind type, const std::string& name) {
  std::string probe = name;
  if (Search_Variable_Table(ctx, probe)) return;
  const bool word = type == kind::WORD, wide = type == kind::DWORD || type == kind::FLOAT;
  add_system_part(ctx, name, type);
  if (word || wide) add_or_follow_system_part(ctx, name + "H", kind::BYTE);
  if (wide) {
    add_or_follow_system_part(ctx, name + "HH", kind::WORD);
    add_or_follow_system_part(ctx, name + "HHH", kind::BYTE);
  }
}

bool Is_System_Variable(const CompileContext& ctx, const std::string& name, Kind type) {
  return find_system_record(ctx, name, type) != ctx.sym.Var_Records.end();
}

}  // namespace kestra

#include "target/line_flow.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace kestra {

namespace {

// Code words that are not rows of the instruction table: the library's
// page-aware jump and call macros, the assembler's long jumps and calls,
// and instructions of parts the compiler writes none for.
struct Word {
  std::string_view word;
  Flow flow;
  bool target;  // its operand is a label to go to
  CodeSize size = CodeSize::Unknown;
};
using enum CodeSize;
constexpr Word kCodeWords[] = {
    {"F@JUMP", Flow::Jump, true, PageAware},    {"GO@TO", Flow::Jump, true, PageAware},
    {"G@OTO", Flow::Branch, true},              {"F@CALL", Flow::Call, true, PageAware},
    {"GOSUB", Flow::Call, true},                {"LGOTO", Flow::Jump, true, PageBitsAndOne},
    {"LCALL", Flow::Call, true, PageBitsAndOne}, {"B", Flow::Jump, true, One},
    {"CALLW", Flow::Call, false, One},          {"BRW", Flow::Next, false, One},
    {"MOVLP", Flow::Next, false, One},          {"LSLF", Flow::Next, false, One},
    {"LSRF", Flow::Next, false, One},           {"ASRF", Flow::Next, false, One},
    {"ADDFSR", Flow::Next, false, One},         {"MOVIW", Flow::Next, false, One},
    {"MOVWI", Flow::Next, false, One},          {"ADDCF", Flow::Next, false, Two},
    {"ADDDCF", Flow::Next, false, Two},         {"SUBCF", Flow::Next, false, Two},
    {"SUBDCF", Flow::Next, false, Two},         {"NEGW", Flow::Next, false},
    {"BANKSEL", Flow::Next, false, BankBits},   {"BANKISEL", Flow::Next, false, IndirectBank},
    {"PAGESEL", Flow::Next, false, PageBits},   {"PAGESELW", Flow::Next, false, PageWord},
    {"SET@PAGE", Flow::Next, false},            {"CHK@SLF", Flow::Next, false},
    {"FILL", Flow::Next, false, FillCount},
};

// Instruction rows of the 16-bit core that the assembler writes as two
// instructions on the other cores.
constexpr Op kTwoElsewhere[] = {Op::Negf, Op::Bc, Op::Bnc, Op::Bz, Op::Bnz, Op::Bdc, Op::Bndc};

// Table data: not code.
constexpr std::string_view kDataWords[] = {"DB", "DW", "DE", "DT", "DA", "DATA", "DTM"};

// Directives: no code of their own.
constexpr std::string_view kDirectives[] = {
    "ACCESS_OVR", "BADRAM",    "BADROM",     "CBLOCK",    "CODE",       "CODE_PACK", "CONFIG",
    "CONSTANT",   "ELSE",      "END",        "ENDC",      "ENDIF",      "ENDM",      "ENDW",
    "EQU",        "ERROR",     "ERRORLEVEL", "EXITM",     "EXPAND",     "EXTERN",    "GLOBAL",
    "IDATA",      "IDATA_ACS", "IF",         "IFDEF",     "IFNDEF",     "INCLUDE",   "LIST",
    "LOCAL",      "MACRO",     "MESSG",      "NOEXPAND",  "NOLIST",     "ORG",       "PAGE",
    "PROCESSOR",  "RADIX",     "RES",        "SET",       "SPACE",      "STITLE",    "SUBTITLE",
    "TITLE",      "UDATA",     "UDATA_ACS",  "UDATA_OVR", "UDATA_SHR",  "VARIABLE",  "WHILE",
    "__BADRAM",   "__BADROM",  "__CONFIG",   "__FUSES",   "__IDLOCS",   "__MAXRAM",  "__MAXROM",
    "#INCLUDE",   "#DEFINE",   "#UNDEFINE",  "#IF",       "#ELSE",      "#ENDIF",    "#IFDEF",
    "#IFNDEF",
};

template <size_t N>
bool listed(const std::string_view (&list)[N], std::string_view w) {
  return std::find(std::begin(list), std::end(list), w) != std::end(list);
}

const Word* code_word(std::string_view w) {
  for (const Word& c : kCodeWords)
    if (c.word == w) return &c;
  return nullptr;
}

std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = char(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

bool name_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '@' || c == '#' ||
         c == '?' || c == '.';
}

bool blank(char c) { return c == ' ' || c == '\t'; }

// The next word from `at`: up to a blank, a comma or a comment; a colon
// ends a label.
std::string_view next_word(std::string_view s, size_t& at) {
  while (at < s.size() && blank(s[at])) ++at;
  const size_t start = at;
  while (at < s.size() && !blank(s[at]) && s[at] != ',' && s[at] != ';' && s[at] != ':') ++at;
  return s.substr(start, at - start);
}

// The mnemonic as the tables spell it: "tblrd*+" is TBLRD.
std::string mnemonic_of(std::string_view w) {
  std::string m = upper(w);
  while (!m.empty() && (m.back() == '*' || m.back() == '+' || m.back() == '-')) m.pop_back();
  return m;
}

bool known_word(const std::string& m) {
  return Find_Instruction(m) || code_word(m) || listed(kDataWords, m) || listed(kDirectives, m);
}

// The names in an operand, upper case, less the assembler's operators.
std::vector<std::string> names_in(std::string_view operand) {
  std::vector<std::string> names;
  for (size_t i = 0; i < operand.size();) {
    if (!name_char(operand[i])) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < operand.size() && name_char(operand[j])) ++j;
    std::string n = upper(operand.substr(i, j - i));
    const bool number = std::isdigit(static_cast<unsigned char>(n[0]));
    if (!number && n != "HIGH" && n != "LOW" && n != "UPPER") names.push_back(std::move(n));
    i = j;
  }
  return names;
}

// The end of a quoted text that opens at `at` (a string or a character
// constant), past its closing quote; a backslash escapes the next character.
size_t past_quoted(std::string_view s, size_t at) {
  const char quote = s[at];
  for (++at; at < s.size(); ++at) {
    if (s[at] == '\\') ++at;
    else if (s[at] == quote) return at + 1;
  }
  return s.size();
}

// The operand before its comment: a ';' in quotes is text.
std::string_view without_comment(std::string_view operand) {
  for (size_t i = 0; i < operand.size();) {
    if (operand[i] == '"' || operand[i] == '\'') i = past_quoted(operand, i);
    else if (operand[i] == ';') return operand.substr(0, i);
    else ++i;
  }
  return operand;
}

// The operand's comma-separated items, a comma in quotes or brackets kept.
std::vector<std::string_view> items_of(std::string_view operand) {
  std::vector<std::string_view> items;
  size_t start = 0;
  int depth = 0;
  for (size_t i = 0; i <= operand.size();) {
    if (i < operand.size() && (operand[i] == '"' || operand[i] == '\'')) {
      i = past_quoted(operand, i);
      continue;
    }
    if (i < operand.size() && operand[i] == '(') ++depth;
    if (i < operand.size() && operand[i] == ')') --depth;
    if (i < operand.size() && (depth > 0 || operand[i] != ',')) {
      ++i;
      continue;
    }
    std::string_view item = operand.substr(start, i - start);
    while (!item.empty() && blank(item.front())) item.remove_prefix(1);
    while (!item.empty() && blank(item.back())) item.remove_suffix(1);
    items.push_back(item);
    start = ++i;
  }
  return items;
}

// The characters of a string item, each escape one ("\n", "\x41", "\101");
// nullopt where the item is not one string whole.
std::optional<uint32_t> string_length(std::string_view item) {
  if (item.size() < 2 || item.front() != '"' || past_quoted(item, 0) != item.size() ||
      item.back() != '"')
    return std::nullopt;
  uint32_t n = 0;
  for (size_t i = 1; i + 1 < item.size(); ++n) {
    if (item[i++] != '\\') continue;
    const bool hex = item[i] == 'x' || item[i] == 'X';
    if (!hex && (item[i] < '0' || item[i] > '7')) {
      ++i;
      continue;
    }
    if (hex) ++i;
    const std::string_view digits = hex ? "0123456789abcdefABCDEF" : "01234567";
    for (size_t d = 0; d < (hex ? 2u : 3u) && i + 1 < item.size() &&
                       digits.find(item[i]) != std::string_view::npos;
         ++d)
      ++i;
  }
  return n;
}

// The words of table data on the 12- and 14-bit cores, as the assembler
// packs its items (CodeSize's DataItems and DataBytes); nullopt where an
// item holds a string among other text.
std::optional<uint32_t> data_words(const std::string& m, std::string_view operand) {
  uint32_t bytes = 0, words = 0;
  for (std::string_view item : items_of(operand)) {
    if (item.empty()) return std::nullopt;
    const bool string = item.front() == '"';
    const auto length = string ? string_length(item) : std::optional<uint32_t>(1);
    if (!length) return std::nullopt;
    bytes += *length;
    words += string ? (*length + 1) / 2 : 1;
  }
  if (m == "DT" || m == "DTM" || m == "DE") return bytes;
  if (m == "DB") return (bytes + 1) / 2;
  return words;
}

// An assignment of the assembler's after a variable's name: "= ...",
// "+= ...", "<<= ...", "++", "--" ...
bool assignment_follows(std::string_view rest) {
  while (!rest.empty() && blank(rest.front())) rest.remove_prefix(1);
  for (std::string_view op : {"<<=", ">>=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "++", "--"})
    if (rest.starts_with(op)) return true;
  return rest.starts_with('=') && !rest.starts_with("==");
}

// The text from `at` to a comment, blanks around it left out.
std::string value_text(std::string_view s, size_t at) {
  std::string_view v = without_comment(s.substr(std::min(at, s.size())));
  while (!v.empty() && blank(v.front())) v.remove_prefix(1);
  while (!v.empty() && blank(v.back())) v.remove_suffix(1);
  return std::string(v);
}

// The file an include line names, as the assembler reads it: in double
// quotes or angle brackets, else up to a blank or a comment; "" where a
// quote is not closed.
std::string included_name(std::string_view rest) {
  size_t at = 0;
  while (at < rest.size() && blank(rest[at])) ++at;
  if (at == rest.size()) return {};
  const char close = rest[at] == '"' ? '"' : rest[at] == '<' ? '>' : '\0';
  if (close) {
    const size_t end = rest.find(close, at + 1);
    return end == std::string_view::npos ? std::string() : std::string(rest.substr(at + 1, end - at - 1));
  }
  size_t end = at;
  while (end < rest.size() && !blank(rest[end]) && rest[end] != ';') ++end;
  return std::string(rest.substr(at, end - at));
}

// The names of "constant a = 1, b = 2" or "variable v, w = 3".
std::vector<AsmLine::Symbol> listed_symbols(std::string_view operand, const std::string& word) {
  std::vector<AsmLine::Symbol> out;
  for (std::string_view item : items_of(without_comment(operand))) {
    const size_t equals = item.find('=');
    std::string name = value_text(item.substr(0, equals), 0);
    if (name.empty()) continue;
    out.push_back(
        {upper(name), equals == std::string_view::npos ? "" : value_text(item, equals + 1), word});
  }
  return out;
}

// The assignment operator after a variable's name: "=", "+=", "++" ...
std::string assignment_word(std::string_view rest) {
  while (!rest.empty() && blank(rest.front())) rest.remove_prefix(1);
  size_t n = 0;
  while (n < rest.size() && n < 3 && std::string_view("<>=+-*/%&|^").find(rest[n]) != std::string_view::npos)
    ++n;
  return std::string(rest.substr(0, n));
}

// The register an operand names first ("PCL,F" is PCL; "1 + 2, 0" is 1 + 2).
std::string first_operand(std::string_view operand) { return upper(items_of(operand).front()); }

void read_code(AsmLine& out, const std::string& m, std::string_view operand, bool program_text) {
  out.code = true;
  operand = without_comment(operand);
  while (!operand.empty() && blank(operand.front())) operand.remove_prefix(1);
  while (!operand.empty() && blank(operand.back())) operand.remove_suffix(1);
  bool target = false, address = false;
  if (const auto op = Find_Instruction(m)) {
    const Instruction& row = Instruction_Of(*op);
    out.op = op;
    out.size = std::find(std::begin(kTwoElsewhere), std::end(kTwoElsewhere), *op) !=
                       std::end(kTwoElsewhere)
                   ? CodeSize::RowOrTwo
                   : CodeSize::One;
    out.flow = row.flow;
    target = row.form == OperandForm::Target;
    address = row.form == OperandForm::Literal;
    if (row.form == OperandForm::FileDest || row.form == OperandForm::File ||
        row.form == OperandForm::Bit)
      out.reg = first_operand(operand);
    else if (row.form == OperandForm::None && row.flow == Flow::Skip)
      out.reg = "STATUS";
    // A computed jump: PCL written (not into W).
    if (row.form == OperandForm::FileDest) {
      const size_t comma = operand.find(',');
      const std::string dest =
          comma == std::string_view::npos ? "F" : upper(operand.substr(comma + 1));
      out.writes_pc = first_operand(operand) == "PCL" && dest.find('W') == std::string::npos &&
                      dest.find('0') == std::string::npos;
    } else if (row.form == OperandForm::File) {
      out.writes_pc = *op == Op::Movwf && first_operand(operand) == "PCL";
    } else if (*op == Op::Movff) {
      const size_t comma = operand.find(',');
      out.writes_pc = comma != std::string_view::npos &&
                      first_operand(operand.substr(comma + 1)) == "PCL";
    }
  } else if (const Word* w = code_word(m)) {
    out.flow = w->flow;
    out.size = w->size;
    target = w->target;
    out.writes_pc = m == "BRW";
    // The count is the last operand, after the brackets of a code value.
    if (out.size == CodeSize::FillCount) {
      const auto items = items_of(operand);
      if (items.size() == 2) out.value = items[1];
    }
  } else if (listed(kDataWords, m)) {
    out.flow = Flow::Data;
    out.size = m == "DE" ? CodeSize::DataBytes : CodeSize::DataItems;
    out.items = data_words(m, operand);
  } else if (listed(kDirectives, m)) {
    out.code = false;
    const std::string_view w = std::string_view(m).substr(!m.empty() && m[0] == '#');
    if (w == "WHILE" || w == "IF" || w == "IFDEF" || w == "IFNDEF") out.value = operand;
    return;
  }
  if (target && !operand.empty() && operand.front() == '$') {
    out.relative = true;
    size_t at = 1;
    while (at < operand.size() && blank(operand[at])) ++at;
    out.forward = at < operand.size() && operand[at] == '+';
    return;
  }
  // Text copied from the program is not read: it names nothing.
  if (program_text) return;
  if (target) out.targets = names_in(operand);
  else if (address) out.addresses = names_in(operand);
}

}  // namespace

std::pair<size_t, size_t> Operand_Span(std::string_view text, const AsmLine& a) {
  const size_t code = std::min(text.find(';'), text.size());
  auto blank_or_colon = [](char c) { return c == ' ' || c == '\t' || c == ':' || c == '\r'; };
  size_t at = 0;
  while (at < code) {
    while (at < code && blank_or_colon(text[at])) ++at;
    size_t end = at;
    while (end < code && !blank_or_colon(text[end])) ++end;
    std::string word(text.substr(at, end - at));
    for (char& c : word) c = char(std::toupper(static_cast<unsigned char>(c)));
    at = end;
    if (word == a.word) break;
  }
  size_t end = code;
  if (a.op == Op::Call) end = std::min(end, text.find(',', at));
  while (at < end && blank(text[at])) ++at;
  while (end > at && (blank(text[end - 1]) || text[end - 1] == '\r')) --end;
  return {at, end - at};
}

bool Is_Assembler_Directive(std::string_view word) {
  return listed(kDirectives, word) || listed(kDataWords, word);
}

bool Is_Known_Code_Word(std::string_view word) {
  return Find_Instruction(std::string(word)) || code_word(word) || listed(kDataWords, word);
}

AsmLine Read_Asm_Line(std::string_view text, bool program_text) {
  AsmLine out;
  size_t at = 0;
  if (text.empty() || text[0] == ';') return out;
  const bool first_column = !blank(text[0]);
  std::string_view word = next_word(text, at);
  if (word.empty()) return out;
  const bool colon = at < text.size() && text[at] == ':';
  std::string m = mnemonic_of(word);
  size_t after = at;
  const std::string following = upper(next_word(text, after));
  size_t name = 0;
  while (name < word.size() && name_char(word[name])) ++name;
  const bool assigns = name > 0 && !known_word(mnemonic_of(word.substr(0, name))) &&
                       assignment_follows(text.substr(size_t(word.data() - text.data()) + name));
  // "name equ ...", "name = ...", "name += ...", "name++", "name macro":
  // a symbol, not a label.
  const bool symbol =
      !colon && (assigns || following == "EQU" || following == "SET" || following == "MACRO");
  bool is_label;
  if (colon) is_label = true;
  else if (program_text) is_label = !known_word(m) && !symbol;
  // A directive may stand in the first column too ("Variable PRM_1=0").
  else is_label = first_column && !symbol && !listed(kDirectives, m);
  if (symbol) {
    out.defines_first = true;
    if (following != "MACRO") {
      std::string value, how = following;
      if (following == "EQU" || following == "SET") {
        value = value_text(text, after);
      } else {
        // "name = value"; a compound assignment leaves it unknown.
        size_t at = size_t(word.data() - text.data()) + name;
        how = assignment_word(text.substr(at));
        while (at < text.size() && blank(text[at])) ++at;
        if (how == "=") value = value_text(text, at + 1);
      }
      out.symbols.push_back({upper(assigns ? word.substr(0, name) : word), value, how});
    }
    return out;
  }
  if (is_label) {
    out.label = upper(word);
    out.label_placed = first_column || colon;
    if (colon) ++at;
    word = next_word(text, at);
    if (word.empty()) return out;
    m = mnemonic_of(word);
  }
  out.word = m;
  if (m == "#DEFINE" || m == "#UNDEFINE") {
    std::string_view name = next_word(text, at);
    if (!name.empty()) out.symbols.push_back({upper(name), m == "#DEFINE" ? value_text(text, at) : "", m});
  }
  if (m == "CONSTANT" || m == "VARIABLE") out.symbols = listed_symbols(text.substr(at), m);
  if (m == "INCLUDE" || m == "#INCLUDE") out.value = included_name(text.substr(at));
  if (m == "#IF" || m == "#IFDEF" || m == "#IFNDEF") out.value = std::string(without_comment(text.substr(at)));
  if (m[0] == '#') return out;
  read_code(out, m, text.substr(at), program_text);
  return out;
}

}  // namespace kestra

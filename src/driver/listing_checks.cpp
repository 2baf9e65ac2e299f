#include "driver/listing_checks.h"

#include <cctype>
#include <set>
#include <fstream>
#include <map>
#include <optional>
#include <vector>

#include "platform/text_files.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "state/messages.h"
#include "target/core_target.h"
#include "target/line_flow.h"

namespace kestra {

namespace {

// The line's words, blanks run together, without a comment: the listing
// widens tabs.
std::string listed_words(const std::string& line) {
  std::string out;
  bool blank = false;
  for (char c : line) {
    if (c == ';') break;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += char(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

// A row of gpasm's listing: "0008   1C21           00017   btfss S2, 0";
// a macro's expanded line has "M" for its line number.
struct ListedRow {
  std::optional<uint64_t> address;
  int words = 0;      // instruction words its object code shows
  uint64_t line = 0;  // 0 for an expanded line
  bool expanded = false;
  std::string text;
};

constexpr size_t kObjectColumn = 7, kLineColumn = 22, kSourceColumn = 28;

std::optional<ListedRow> read_listed_row(const std::string& l) {
  if (l.size() < kLineColumn + 5) return std::nullopt;
  ListedRow r;
  const std::string number = l.substr(kLineColumn, 5);
  if (number == "    M") r.expanded = true;
  else if (number.find_first_not_of("0123456789") == std::string::npos) r.line = std::stoull(number);
  else return std::nullopt;
  size_t hex = 0;
  while (hex < l.size() && std::isxdigit(static_cast<unsigned char>(l[hex]))) ++hex;
  if (hex >= 4 && hex < kObjectColumn && l[hex] == ' ') {
    r.address = std::stoull(l.substr(0, hex), nullptr, 16);
    const std::string object = l.substr(kObjectColumn, kLineColumn - kObjectColumn);
    for (size_t i = 0; i + 4 <= object.size(); i += 5)
      if (std::isxdigit(static_cast<unsigned char>(object[i]))) ++r.words;
  }
  r.text = l.size() > kSourceColumn ? l.substr(kSourceColumn) : "";
  return r;
}

struct ListingRows {
  std::vector<ListedRow> rows;
  // The rows that list each line of the .ASM (not of a file it includes).
  std::map<uint64_t, size_t> of_line;
};

ListingRows read_listed_listing(const std::string& lst, const std::vector<std::string>& program) {
  ListingRows out;
  std::ifstream in(lst, std::ios::binary);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    const auto r = read_listed_row(l);
    if (!r) continue;
    out.rows.push_back(*r);
    // A line of an included file may carry the same number: the text tells.
    if (r->line == 0 || r->line > program.size() || out.of_line.contains(r->line)) continue;
    if (listed_words(r->text) == listed_words(program[r->line - 1])) out.of_line[r->line] = out.rows.size() - 1;
  }
  return out;
}

// The instructions a line of the .ASM writes, as the listing shows them:
// its own row, or the expanded rows of a macro it uses. Empty where the
// listing shows none (a macro listed without its expansion).
std::vector<const ListedRow*> listed_instructions(const ListingRows& listing, uint64_t line) {
  std::vector<const ListedRow*> out;
  const auto at = listing.of_line.find(line);
  if (at == listing.of_line.end()) return out;
  const ListedRow& row = listing.rows[at->second];
  if (row.address && row.words > 0) return {&row};
  for (size_t i = at->second + 1; i < listing.rows.size() && listing.rows[i].expanded; ++i)
    if (listing.rows[i].address && listing.rows[i].words > 0) out.push_back(&listing.rows[i]);
  return out;
}

// The .ASM as the assembler reads it: which lines may write code (an
// instruction, a macro of the library's or of the program's own).
struct ListedProgram {
  std::vector<std::string> lines;
  std::set<std::string> macros;
  bool code(uint64_t line) const {
    const std::string& l = lines[line - 1];
    const auto [first, second] = Leading_Words(l);
    return Read_Asm_Line(l, false).code || Read_Asm_Line(l, true).code || macros.contains(first) ||
           macros.contains(second) || first == "INCLUDE" || first == "#INCLUDE";
  }
};

// The address the assembler is at on line `line`: its first instruction's,
// or where the instruction listed last before it ends, no line between
// writing code the listing does not show (a macro listed without its
// expansion); nullopt where not known.
std::optional<uint64_t> listed_address_at(const ListingRows& listing, const ListedProgram& program, uint64_t line, uint64_t unit) {
  if (const auto rows = listed_instructions(listing, line); !rows.empty()) return rows.front()->address;
  for (uint64_t l = line; l-- > 1;) {
    if (const auto rows = listed_instructions(listing, l); !rows.empty())
      return *rows.back()->address + uint64_t(rows.back()->words) * (unit == 2 ? 2 : 1);
    if (program.code(l)) return std::nullopt;
  }
  return std::nullopt;
}

// The address of the first instruction listed after line `line`, no line
// between writing code the listing does not show.
std::optional<uint64_t> listed_address_after(const ListingRows& listing, const ListedProgram& program, uint64_t line) {
  for (uint64_t l = line + 1; l <= program.lines.size(); ++l) {
    if (const auto rows = listed_instructions(listing, l); !rows.empty()) return rows.front()->address;
    if (program.code(l)) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

void Place_Listing_Assumptions(CompileContext& ctx) {
  auto& assumed = ctx.drv.Listing_Assumptions;
  const auto& list = ctx.buf.asmlist;
  const auto& ids = ctx.buf.asm_ids;
  if (ids.size() != list.size()) return assumed.clear();
  std::map<uint64_t, uint64_t> line_of;
  uint64_t line = 1;
  for (size_t i = 0; i < list.size(); ++i) {
    if (ids[i] != 0) line_of[ids[i]] = line;
    line += 1;
    for (char c : list[i]) line += c == '\n';
  }
  std::erase_if(assumed, [&](ListingAssumption& a) {
    const auto l = line_of.find(a.line), o = line_of.find(a.other);
    if (l == line_of.end() || o == line_of.end()) return true;
    a.line = l->second;
    a.other = o->second;
    return false;
  });
}

bool Listing_Agrees(const CompileContext& ctx, const std::string& asm_path, const std::string& lst,
                    const std::string& err) {
  const auto& assumed = ctx.drv.Listing_Assumptions;
  ListedProgram program;
  if (assumed.empty() || !Load_Lines(asm_path, program.lines)) return true;
  for (const std::string& l : program.lines)
    if (const auto [first, second] = Leading_Words(l); second == "MACRO") program.macros.insert(first);
  const ListingRows listing = read_listed_listing(lst, program.lines);
  const uint64_t unit = Core_Target(ctx).byte_addressed ? 2 : 1;
  std::vector<std::string> errors;
  for (const ListingAssumption& a : assumed) {
    if (a.line == 0 || a.line > program.lines.size() || a.other == 0 || a.other > program.lines.size()) continue;
    const auto at = listed_address_at(listing, program, a.line, unit);
    const auto other = listed_address_at(listing, program, a.other, unit);
    // What the listing cannot show it cannot contradict.
    if (!at || !other) continue;
    const std::string where = a.where.empty() ? "" : " (" + a.where + ")";
    std::string text = a.text.substr(0, a.text.find(';'));
    text.erase(0, text.find_first_not_of(" \t"));
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    if (a.what == ListingAssumption::What::Skip) {
      // One instruction right after the skip: listed as one row, or, where
      // its rows are not listed, the next instruction two words on (on the
      // 16-bit core a longer gap may be one long instruction: not told).
      const auto rows = listed_instructions(listing, a.other);
      const auto next = listed_address_after(listing, program, a.other);
      bool one = *other == *at + unit;
      if (one && !rows.empty()) one = rows.size() == 1;
      else if (one && next && *next != *at + 2 * unit && unit == 2) continue;
      else if (one) one = next && *next == *at + 2 * unit;
      if (one || (rows.empty() && !next)) continue;
      errors.push_back(Message_Text(Message::Listing_Skip_Passes_Over_Other, {text, where}));
    } else {
      if (int64_t(*other) - int64_t(*at) == a.offset) continue;
      errors.push_back(Message_Text(Message::Listing_Relative_Jump_Misses, {text, where}));
    }
    errors.back() = "Error[101]   " + asm_path + " " + std::to_string(a.line) + " : ERROR: (" + errors.back() + ")";
  }
  if (errors.empty()) return true;
  std::ofstream out(err, std::ios::app | std::ios::binary);
  for (const std::string& e : errors) out << e << "\n";
  return false;
}

bool Is_Listing_Disagreement(const std::string& text) {
  return Message_Matches(Message::Listing_Skip_Passes_Over_Other, text) ||
         Message_Matches(Message::Listing_Relative_Jump_Misses, text);
}

bool Listing_Disagreement_Source(const CompileContext& ctx, uint64_t asm_line, uint64_t& line, std::string& file) {
  for (const ListingAssumption& a : ctx.drv.Listing_Assumptions) {
    if (a.line != asm_line || a.source_line == 0) continue;
    line = a.source_line;
    file = a.source_file;
    return true;
  }
  return false;
}

}  // namespace kestra

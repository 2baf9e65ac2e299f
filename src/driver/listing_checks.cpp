#include "driver/listing_checks.h"

#include <cctype>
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

namespace kestra {

namespace {

// The line's words, blanks run together, without a comment: the listing
// widens tabs.
std::string words_of(const std::string& line) {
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
struct Row {
  std::optional<uint64_t> address;
  int words = 0;      // instruction words its object code shows
  uint64_t line = 0;  // 0 for an expanded line
  bool expanded = false;
  std::string text;
};

constexpr size_t kObjectColumn = 7, kLineColumn = 22, kSourceColumn = 28;

std::optional<Row> read_row(const std::string& l) {
  if (l.size() < kLineColumn + 5) return std::nullopt;
  Row r;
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

struct Listing {
  std::vector<Row> rows;
  // The rows that list each line of the .ASM (not of a file it includes).
  std::map<uint64_t, size_t> of_line;
};

Listing read_listing(const std::string& lst, const std::vector<std::string>& program) {
  Listing out;
  std::ifstream in(lst, std::ios::binary);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    const auto r = read_row(l);
    if (!r) continue;
    out.rows.push_back(*r);
    // A line of an included file may carry the same number: the text tells.
    if (r->line == 0 || r->line > program.size() || out.of_line.contains(r->line)) continue;
    if (words_of(r->text) == words_of(program[r->line - 1])) out.of_line[r->line] = out.rows.size() - 1;
  }
  return out;
}

// The instructions a line of the .ASM writes, as the listing shows them:
// its own row, or the expanded rows of a macro it uses. Empty where the
// listing shows none (a macro listed without its expansion).
std::vector<const Row*> instructions_of(const Listing& listing, uint64_t line) {
  std::vector<const Row*> out;
  const auto at = listing.of_line.find(line);
  if (at == listing.of_line.end()) return out;
  const Row& row = listing.rows[at->second];
  if (row.address && row.words > 0) return {&row};
  for (size_t i = at->second + 1; i < listing.rows.size() && listing.rows[i].expanded; ++i)
    if (listing.rows[i].address && listing.rows[i].words > 0) out.push_back(&listing.rows[i]);
  return out;
}

std::optional<uint64_t> address_of(const Listing& listing, uint64_t line) {
  const auto rows = instructions_of(listing, line);
  if (rows.empty()) return std::nullopt;
  return rows.front()->address;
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
  std::vector<std::string> program;
  if (assumed.empty() || !Load_Lines(asm_path, program)) return true;
  const Listing listing = read_listing(lst, program);
  const uint64_t unit = Core_Target(ctx).byte_addressed ? 2 : 1;
  std::vector<std::string> errors;
  for (const ListingAssumption& a : assumed) {
    const auto at = address_of(listing, a.line);
    const auto other = instructions_of(listing, a.other);
    // What the listing does not show (a macro of the library's) it cannot
    // contradict.
    if (!at || other.empty()) continue;
    const std::string where = a.where.empty() ? "" : " (" + a.where + ")";
    if (a.what == ListingAssumption::What::Skip) {
      if (other.size() == 1 && *other.front()->address == *at + unit) continue;
      errors.push_back(Message_Text(Message::Listing_Skip_Passes_Over_Other, {a.text, where}));
    } else {
      if (int64_t(*other.front()->address) - int64_t(*at) == a.offset) continue;
      errors.push_back(Message_Text(Message::Listing_Relative_Jump_Misses, {a.text, where}));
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

}  // namespace kestra

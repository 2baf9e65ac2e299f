/*
 * Turns assumptions the compiler made about its assembler text into line numbers, then tests the
 * skips among them against the assembled listing. Place_Listing_Assumptions must run first,
 * because Listing_Agrees and Listing_Disagreement_Source compare line numbers where the
 * assumptions at first hold line ids. A skip that fails is appended to the error file, and its
 * assembler line can then be traced back to a source line through the same Listing_Assumptions
 * list.
 */
#include "driver/listing_checks.h"

#include <fstream>
#include <map>
#include <optional>
#include <vector>

#include "driver/assembled_code.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/emitter_state.h"
#include "state/messages.h"
#include "target/core_target.h"
#include "target/machine_code.h"

namespace kestra {

namespace {

// The entry of the line `line` of the file assembled itself (not of a
// macro's expansion or an included file); nullopt where none.
std::optional<size_t> entry_of(const AssembledCode& code, uint64_t line) {
  for (size_t i = 0; i < code.lines.size(); ++i)
    if (code.lines[i].file == 0 && !code.lines[i].expanded && code.lines[i].line == line) return i;
  return std::nullopt;
}

// Where the code of the line at entry `i` ends: at the next line of the
// file assembled, past a macro's expansion or an included file.
uint32_t end_of_line(const AssembledCode& code, size_t i) {
  // A macro call thus spans its whole expansion: with the call at entry 4 and its expansion at 5
  // to 7, the end is the address of entry 8.
  for (size_t j = i + 1; j < code.lines.size(); ++j)
    if (code.lines[j].file == 0 && !code.lines[j].expanded) return code.lines[j].address;
  return code.end_of(i);
}

}  // namespace

void Place_Listing_Assumptions(CompileContext& ctx) {
  auto& assumed = ctx.drv.Listing_Assumptions;
  auto& roles = ctx.drv.Asm_Line_Roles;
  const auto& list = ctx.buf.asmlist;
  const auto& ids = ctx.buf.asm_ids;
  roles.clear();
  // Ids pair with lines by position, so with unequal counts nothing can be placed, and an empty
  // list makes Listing_Agrees pass.
  if (ids.size() != list.size()) return assumed.clear();
  for (const auto& j : ctx.emit.Program_Jumps)
    assumed.push_back({ListingAssumption::What::Jump, j.id, j.id, j.text, j.where, j.source_line, j.source_file});
  ctx.emit.Program_Jumps.clear();
  std::map<uint64_t, uint64_t> line_of;
  uint64_t line = 1;
  for (size_t i = 0; i < list.size(); ++i) {
    if (ids[i] != 0) line_of[ids[i]] = line;
    const auto role = ctx.emit.Line_Roles.find(ids[i]);
    const LineRole r = ids[i] == 0 || role == ctx.emit.Line_Roles.end() ? LineRole::None : role->second;
    // A line of several: each takes the role.
    roles.push_back(r);
    line += 1;
    for (char c : list[i])
      if (c == '\n') {
        line += 1;
        roles.push_back(r);
      }
  }
  // Drops an assumption when either of its lines is no longer in the text. The ids are overwritten
  // in place, so a second run would look up line numbers as ids.
  std::erase_if(assumed, [&](ListingAssumption& a) {
    const auto l = line_of.find(a.line), o = line_of.find(a.other);
    if (l == line_of.end() || o == line_of.end()) return true;
    a.line = l->second;
    a.other = o->second;
    return false;
  });
}

std::string Checked_Line_Text(const std::string& line) {
  std::string text = line.substr(0, line.find(';'));
  // On a blank line the search gives npos, which erases the whole text.
  text.erase(0, text.find_first_not_of(" \t"));
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.pop_back();
  return text;
}

void Add_Check_Error(const std::string& err, const std::string& asm_path, uint64_t line, const std::string& text) {
  std::ofstream out(err, std::ios::app | std::ios::binary);
  out << "Error[101]   " << asm_path << " " << line << " : ERROR: (" << text << ")\n";
}

bool Listing_Agrees(const CompileContext& ctx, const std::string& asm_path, const std::string& cod,
                    const std::string& err) {
  bool skips = false;
  for (const ListingAssumption& a : ctx.drv.Listing_Assumptions) skips |= a.what == ListingAssumption::What::Skip;
  if (!skips) return true;
  const CoreTarget& core = Core_Target(ctx);
  const auto code = Read_Assembled_Code(cod, core.byte_addressed);
  if (!code) return true;
  bool agrees = true;
  for (const ListingAssumption& a : ctx.drv.Listing_Assumptions) {
    if (a.what != ListingAssumption::What::Skip) continue;
    const auto skip = entry_of(*code, a.line), other = entry_of(*code, a.other);
    // What the assembler wrote no code for it cannot contradict.
    if (!skip || !other || !code->lines[*skip].code) continue;
    const uint32_t at = code->lines[*other].address, end = end_of_line(*code, *other);
    // A line that takes up no addresses gives the skip nothing to miss.
    if (end == at) continue;
    // One instruction right after the skip, however the line writes it.
    const auto first = code->word(at);
    const uint32_t one = first ? Instruction_Words_Of(core, *first) * code->word_size() : 0;
    // With a word size of 2 and the skip at 10, the other line must start at 12 and end at 14 for
    // a one-word instruction, or at 16 for a two-word one.
    if (at == code->lines[*skip].address + code->word_size() && end - at == one) continue;
    const std::string where = a.where.empty() ? "" : " (" + a.where + ")";
    Add_Check_Error(err, asm_path, a.line,
                    Message_Text(Message::Listing_Skip_Passes_Over_Other, {Checked_Line_Text(a.text), where}));
    agrees = false;
  }
  return agrees;
}

bool Is_Listing_Disagreement(const std::string& text) {
  return Message_Matches(Message::Listing_Skip_Passes_Over_Other, text) ||
         Message_Matches(Message::Program_Jump_Misses, text) || Message_Matches(Message::Program_Jump_Refused, text);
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

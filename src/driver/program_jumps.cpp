#include "driver/program_jumps.h"

#include <algorithm>
#include <map>

#include "driver/listing_checks.h"
#include "emit/calls_jumps_labels.h"
#include "platform/text_files.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "state/messages.h"
#include "target/core_target.h"
#include "target/line_flow.h"
#include "target/machine_code.h"

namespace kestra {

namespace {

// An assembly of the program text read with the role of each of its
// lines (DriverState::Asm_Line_Roles).
struct Layout {
  const AssembledCode& code;
  const std::vector<LineRole>& roles;
  const std::vector<std::string>& text;
  const CoreTarget& core;

  LineRole role_of_line(uint32_t line) const {
    return line >= 1 && line <= roles.size() ? roles[line - 1] : LineRole::None;
  }
  // A line of a macro's body at a use is its own line's; a line of an
  // included file or the library's macro, the line it was read for.
  LineRole role(size_t i) const {
    const AssembledLine& l = code.lines[i];
    const LineRole container = role_of_line(code.lines[l.container].line);
    if (l.file != 0) return container;
    const LineRole own = role_of_line(l.line);
    return l.expanded && own == LineRole::None ? container : own;
  }
  bool is_org(size_t i) const {
    const AssembledLine& l = code.lines[i];
    return l.file == 0 && !l.expanded && l.line <= text.size() && Read_Asm_Line(text[l.line - 1], true).word == "ORG";
  }
  // The first address of the code page the page bits hold at entry `i`:
  // the page the program's run of lines starts in (after compiled code or
  // an ORG), which the compiler's words among them select again: the page
  // of the label the compiler puts at its first line, where it does.
  uint32_t page_at(size_t i) const {
    const uint32_t page = Goto_Page_Words(core);
    if (page == 0) return 0;
    uint32_t start = 0;
    for (size_t j = i; j-- > 0;) {
      const AssembledLine& l = code.lines[j];
      if (l.file == 0 && !l.expanded && l.line <= text.size() && Is_Program_Run_Label(text[l.line - 1])) {
        start = l.address;
        break;
      }
      // The ORG's own line stands where the code before it ends.
      if (is_org(j) || (role(j) == LineRole::Compiled && l.code)) {
        start = is_org(j) && j + 1 < code.lines.size() ? code.lines[j + 1].address : code.end_of(j);
        for (size_t k = j + 1; k < i; ++k)
          if (code.lines[k].code && role(k) == LineRole::Program) {
            start = code.lines[k].address;
            break;
          }
        break;
      }
    }
    return start & ~(page - 1);
  }
  std::optional<uint32_t> landing(size_t i) const {
    const AssembledLine& l = code.lines[i];
    const auto first = code.word(l.address);
    if (!first) return std::nullopt;
    const auto second = code.word(l.address + code.word_size());
    return Jump_Landing(core, l.address, *first, second.value_or(0), page_at(i));
  }
  // The line whose code starts at `address`; nullopt where none does.
  std::optional<size_t> code_at(uint32_t address) const {
    for (size_t k = 0; k < code.lines.size(); ++k)
      if (code.lines[k].code && code.lines[k].address == address) return k;
    return std::nullopt;
  }
  // The line whose code `address` lies inside (past its first word).
  std::optional<size_t> code_around(uint32_t address) const {
    for (size_t k = 0; k < code.lines.size(); ++k)
      if (code.lines[k].code && code.lines[k].address < address && address < code.end_of(k)) return k;
    return std::nullopt;
  }
  // Whether the instruction at entry `k` is one a jump of the program's
  // may be made to land on: the program's own, or the first of a
  // statement's compiled code (after its line marker, or right after the
  // program's lines).
  bool may_land_on(size_t k) const {
    if (role(k) == LineRole::Program) return true;
    if (role(k) != LineRole::Compiled) return false;
    for (size_t m = k; m-- > 0;) {
      const AssembledLine& l = code.lines[m];
      if (l.file == 0 && !l.expanded && l.line <= text.size() && Is_Line_Marker(text[l.line - 1])) return true;
      if (l.code) return role(m) != LineRole::Compiled;
    }
    return true;
  }
  // Where a jump to the instruction at entry `k` lands: on the compiler's
  // words moved in front of it, where there are some.
  uint32_t landing_of(size_t k) const {
    uint32_t at = code.lines[k].address;
    for (size_t m = k; m-- > 0 && role(m) == LineRole::Added_In_Front;)
      if (code.lines[m].code) at = code.lines[m].address;
    return at;
  }
};

// A line the compiler wrote among the program's that the program's lines
// alone leave out: its code and its conditionals (their checks).
bool left_out_alone(const std::string& line) {
  const AsmLine a = Read_Asm_Line(line, false);
  if (a.code) return true;
  static const char* const kDirectives[] = {"IF", "IFDEF", "IFNDEF", "ELSE", "ENDIF", "ERROR", "MESSG", "WHILE", "ENDW"};
  return std::any_of(std::begin(kDirectives), std::end(kDirectives), [&](const char* w) { return a.word == w; });
}

// A line read for a line the program's lines alone leave out: a line of
// its macro's expansion.
bool read_for_left_out(const AssembledCode& code, size_t i, const std::vector<bool>& left_out) {
  auto out = [&](size_t k) {
    const AssembledLine& l = code.lines[k];
    return l.file == 0 && l.line >= 1 && l.line <= left_out.size() && left_out[l.line - 1];
  };
  const AssembledLine& l = code.lines[i];
  return l.file == 0 ? l.expanded && out(i) : out(l.parent);
}

// Each line of the final code that the program's lines alone read too:
// its place among theirs. Empty where the two do not read the same lines.
std::vector<std::optional<size_t>> read_alone(const AssembledCode& alone, const AssembledCode& final_code,
                                              const std::vector<bool>& left_out) {
  std::vector<std::optional<size_t>> at(final_code.lines.size());
  size_t k = 0;
  auto next_alone = [&] {
    while (k < alone.lines.size() && read_for_left_out(alone, k, left_out)) ++k;
  };
  for (size_t i = 0; i < final_code.lines.size(); ++i) {
    if (read_for_left_out(final_code, i, left_out)) continue;
    next_alone();
    const AssembledLine& l = final_code.lines[i];
    if (k >= alone.lines.size() || alone.lines[k].file != l.file || alone.lines[k].line != l.line) return {};
    at[i] = k++;
  }
  next_alone();
  if (k != alone.lines.size()) return {};
  return at;
}

// A jump of the program's, at each place the assembler wrote it (a line
// of a macro's body, once for each use).
struct Jump {
  const ListingAssumption* at;
  struct Place {
    size_t entry;
    std::optional<size_t> target;  // the instruction it lands on alone
    uint32_t expected = 0;         // where it must land in the final code
  };
  std::vector<Place> places;
  std::string refusal;
};

// The operand "$" and `distance` addresses, in decimal whatever the radix.
std::string distance_operand(int64_t distance) {
  if (distance == 0) return "$";
  return std::string(distance < 0 ? "$ - D'" : "$ + D'") + std::to_string(distance < 0 ? -distance : distance) + "'";
}

void write_anew(std::string& line, int64_t distance) {
  const AsmLine a = Read_Asm_Line(line, true);
  const auto [at, size] = Operand_Span(line, a);
  const std::string written = Checked_Line_Text(line);
  line = line.substr(0, at) + distance_operand(distance) + line.substr(at + size) + " ; " + written;
}

}  // namespace

bool Program_Jumps_Land(CompileContext& ctx, const std::string& asm_path, const std::string& err,
                        const AssembleExpanded& assemble, const std::function<bool()>& reassemble) {
  std::vector<Jump> jumps;
  for (const ListingAssumption& a : ctx.drv.Listing_Assumptions)
    if (a.what == ListingAssumption::What::Jump) jumps.push_back({&a, {}, {}});
  const auto& roles = ctx.drv.Asm_Line_Roles;
  const bool added = std::any_of(roles.begin(), roles.end(), [](LineRole r) {
    return r == LineRole::Added || r == LineRole::Added_In_Front;
  });
  // With nothing of the compiler's among the program's lines, they stand
  // as they would alone.
  if (jumps.empty() || !added) return true;
  const CoreTarget& core = Core_Target(ctx);
  auto where = [](const Jump& j) { return j.at->where.empty() ? "" : " (" + j.at->where + ")"; };
  auto refuse_all = [&](const std::string& why) {
    for (const Jump& j : jumps)
      Add_Check_Error(err, asm_path, j.at->line,
                      Message_Text(Message::Program_Jump_Refused, {Checked_Line_Text(j.at->text), where(j), why}));
    return false;
  };
  std::vector<std::string> text;
  if (!Load_Lines(asm_path, text)) return refuse_all("the program text cannot be read back");
  std::vector<std::string> alone = text;
  std::vector<bool> left_out(text.size());
  for (size_t i = 0; i < alone.size() && i < roles.size(); ++i)
    if ((roles[i] == LineRole::Added || roles[i] == LineRole::Added_In_Front) && left_out_alone(alone[i])) {
      alone[i].clear();
      left_out[i] = true;
    }
  const auto plain = assemble(alone);
  auto final_code = assemble(text);
  std::vector<std::optional<size_t>> alone_at;
  if (plain && final_code) alone_at = read_alone(*plain, *final_code, left_out);
  if (alone_at.empty()) return refuse_all("the program's lines do not assemble alone");
  std::vector<size_t> final_at(plain->lines.size());
  for (size_t i = 0; i < alone_at.size(); ++i)
    if (alone_at[i]) final_at[*alone_at[i]] = i;
  const Layout before{*plain, roles, text, core};

  // Where each lands alone, and where it must land among the compiler's words.
  bool refused = false, rewritten = false;
  {
    const Layout after{*final_code, roles, text, core};
    for (Jump& j : jumps) {
      std::optional<int64_t> distance;
      bool moved = false, apart = false;
      for (size_t i = 0; i < after.code.lines.size(); ++i) {
        const AssembledLine& l = after.code.lines[i];
        if (l.file != 0 || l.line != j.at->line || !l.code || !alone_at[i]) continue;
        const auto alone_lands = before.landing(*alone_at[i]), lands = after.landing(i);
        if (!alone_lands || !lands) continue;
        Jump::Place p{i, {}, *alone_lands};
        const auto inside = before.code_around(*alone_lands);
        if (const auto k = before.code_at(*alone_lands)) {
          p.target = final_at[*k];
          p.expected = after.landing_of(*p.target);
        } else if (inside) {
          p.expected = after.code.lines[final_at[*inside]].address + (*alone_lands - before.code.lines[*inside].address);
        }
        const int64_t d = int64_t(p.expected) - int64_t(l.address);
        if (*lands != p.expected) {
          moved = true;
          if (!p.target || !after.may_land_on(*p.target)) {
            j.refusal = p.target ? "it lands inside compiled code"
                        : inside ? "it lands inside an instruction"
                                 : "it lands outside the program's own lines";
            break;
          }
          const uint32_t page = Goto_Page_Words(core);
          if (page != 0 && (p.expected & ~(page - 1)) != after.page_at(i)) {
            j.refusal = "a code page boundary falls between it and that instruction";
            break;
          }
        }
        if (distance && *distance != d) apart = true;
        distance = d;
        j.places.push_back(p);
      }
      if (j.refusal.empty() && moved && apart) j.refusal = "its uses of the macro land apart";
      if (!j.refusal.empty()) {
        Add_Check_Error(err, asm_path, j.at->line,
                        Message_Text(Message::Program_Jump_Refused, {Checked_Line_Text(j.at->text), where(j), j.refusal}));
        refused = true;
      } else if (moved) {
        write_anew(text[j.at->line - 1], *distance);
        rewritten = true;
      }
    }
  }
  if (refused) return false;
  if (rewritten) {
    if (!Save_Lines(asm_path, text) || !reassemble()) return false;
    const auto again = assemble(text);
    if (!again || again->lines.size() != final_code->lines.size())
      return refuse_all("the program text cannot be read back");
    final_code = again;
  }

  // The final machine words have the last word.
  const Layout after{*final_code, roles, text, core};
  bool lands_right = true;
  for (const Jump& j : jumps)
    for (const Jump::Place& p : j.places) {
      auto lands = after.landing(p.entry);
      if (lands && ctx.switches.Test_Jumps_Misdecoded) *lands += after.code.word_size();
      const uint32_t expected = p.target ? after.landing_of(*p.target) : p.expected;
      if (lands && *lands == expected) continue;
      Add_Check_Error(err, asm_path, j.at->line,
                      Message_Text(Message::Program_Jump_Misses, {Checked_Line_Text(j.at->text), where(j)}));
      lands_right = false;
      break;
    }
  return lands_right;
}

}  // namespace kestra

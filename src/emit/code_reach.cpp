/*
 * Finds the lines of pass 2's text that running code can get to from a label. The text is first
 * read into a list of code lines with label positions and stretch ends; a worklist then follows
 * each line's flow and operands from the label, marking text lines on the way. The marks are
 * cached per label, so later questions are a lookup.
 */
#include "emit/code_reach.h"

#include <map>
#include <vector>

#include "state/context.h"
#include "state/symbol_tables.h"
#include "target/line_flow.h"

namespace kestra {

namespace {

struct Code {
  size_t line;  // its line in pass 2's text
  AsmLine read;
  size_t stretch_end;  // the first code after the next label
};

struct Program {
  std::vector<Code> code;
  std::map<std::string, size_t> labels;  // label -> the first code after it
};

Program read_program(const CompileContext& ctx) {
  Program p;
  std::vector<std::string> waiting;  // labels before their first code
  const auto& lines = ctx.sym.Pass2_Lines;
  for (size_t i = 0; i < lines.size(); ++i) {
    AsmLine a = Read_Asm_Line(lines[i].text, lines[i].program_text);
    if (!a.label.empty()) waiting.push_back(a.label);
    if (!a.code) continue;
    // emplace keeps the first place of a label that appears twice.
    for (const auto& l : waiting) p.labels.emplace(l, p.code.size());
    waiting.clear();
    p.code.push_back({i, std::move(a), 0});
  }
  // Labels after the last code map to p.code.size(), one past the end; that is why starts has one
  // extra element, and go and table ignore such an index.
  for (const auto& l : waiting) p.labels.emplace(l, p.code.size());
  // Each stretch runs from a label to the next.
  std::vector<bool> starts(p.code.size() + 1, false);
  for (const auto& [l, at] : p.labels) starts[at] = true;
  size_t end = p.code.size();
  for (size_t k = p.code.size(); k-- > 0;) {
    p.code[k].stretch_end = end;
    if (starts[k]) end = k;
  }
  return p;
}

std::vector<bool> reach(const CompileContext& ctx, const std::string& from) {
  const Program p = read_program(ctx);
  std::vector<bool> code_seen(p.code.size() + 1, false), lines(ctx.sym.Pass2_Lines.size(), false);
  std::vector<size_t> open;
  auto go = [&](size_t k) {
    // Marking before pushing puts each code line on the list at most once, so loops in the program
    // end.
    if (k < p.code.size() && !code_seen[k]) {
      code_seen[k] = true;
      open.push_back(k);
    }
  };
  // All code from k to the stretch's end: a table's entries.
  auto table = [&](size_t k) {
    const size_t end = k < p.code.size() ? p.code[k].stretch_end : k;
    for (size_t j = k; j < end; ++j) go(j);
  };
  auto label = [&](const std::string& name, bool address) {
    const auto it = p.labels.find(name);
    if (it == p.labels.end()) return;
    if (address) table(it->second);
    else go(it->second);
  };
  label(from, false);
  while (!open.empty()) {
    const size_t k = open.back();
    open.pop_back();
    const AsmLine& a = p.code[k].read;
    lines[p.code[k].line] = true;
    for (const auto& t : a.targets) label(t, false);
    for (const auto& t : a.addresses) label(t, true);
    if (a.writes_pc || (a.relative && a.forward)) table(k + 1);
    switch (a.flow) {
      case Flow::Next:
      case Flow::Call:
      case Flow::Branch: go(k + 1); break;
      case Flow::Skip:
        go(k + 1);
        go(k + 2);
        break;
      case Flow::Jump:
      case Flow::Return:
      case Flow::Data: break;
    }
  }
  return lines;
}

}  // namespace

bool Pass2_Line_Reached_From(CompileContext& ctx, const std::string& label, size_t line) {
  auto& cache = ctx.sym.Reach_From;
  auto it = cache.find(label);
  if (it == cache.end()) it = cache.emplace(label, reach(ctx, label)).first;
  return line < it->second.size() && it->second[line];
}

}  // namespace kestra

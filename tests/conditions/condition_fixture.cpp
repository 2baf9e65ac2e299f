/*
 * Compiles small BASIC programs inside the test process and reads the resulting assembler and
 * report files back as lines. compile() writes the source into the test's temporary directory,
 * installs the compare members, hook and dispatcher in a new context and runs the compiler. code()
 * and report() read what that run left on disk, so they need a compile() first. By default the
 * compare members only log their calls as assembler comments, which lets tests see the code around
 * them.
 */
#include "conditions/condition_fixture.h"

#include "driver/passes.h"
#include "driver/status_form.h"
#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "emit/typed_moves.h"
#include "state/diagnostics.h"
#include "state/symbol_tables.h"
#include "support/process.h"
#include "support/report_lines.h"
#include "emit/line_writer.h"

namespace condition_test {

namespace fs = std::filesystem;
using namespace kestra;
using testing_support::Read_File;
using testing_support::Split_Lines;
using testing_support::Write_File;

namespace {

constexpr Tag kTags[] = {Tag::BT, Tag::NM, Tag::BI,
                                 Tag::WD, Tag::DW,  Tag::FL};
constexpr Relation kRelations[] = {Relation::Equal,   Relation::Not_Equal,
                                   Relation::Greater, Relation::Less,
                                   Relation::Greater_Or_Equal, Relation::Less_Or_Equal};

// The tag in the key decides whether a bit number follows the name, as in "FLAGS 2 0" for a BIT
// and a constant. A Value member has no label, so its line ends with the operands.
void log_member(CompileContext& ctx, const Compare_Call& call) {
  std::string line = "\t; " + Compare_Member_Name(call.Key);
  auto add = [&line](const Operand& o, Tag tag) {
    line += " " + o.name;
    if (tag == Tag::BI) line += " " + std::to_string(o.bit);
  };
  add(call.Left, call.Key.left);
  add(call.Right, call.Key.right);
  if (!call.Label.empty()) line += " " + call.Label;
  Emit_Asm_Line(ctx, line);
}

}  // namespace

// Built once, on first use, and kept until the program ends, because compile() hands the context
// only a pointer to it.
const Compare_Registry& Logging_Members() {
  static const Compare_Registry registry = [] {
    Compare_Registry r;
    for (auto form : {Member_Form::Jump, Member_Form::Value})
      for (auto relation : kRelations)
        for (auto left : kTags)
          for (auto right : kTags) r.Register({{form, relation}, left, right}, Own(log_member));
    return r;
  }();
  return registry;
}

void ConditionCompile::SetUp() { dir = testing_support::Make_Temp_Dir("conditions"); }

void ConditionCompile::TearDown() {
  // A failed test keeps its directory, so the generated files can be looked at.
  if (!HasFailure()) fs::remove_all(dir);
}

void ConditionCompile::compile(const Lines& program, const Compare_Registry& members) {
  std::string text;
  if (program.empty() || program[0].rfind("DEVICE", 0) != 0) text = "DEVICE 16F877A\r\n";
  for (const auto& l : program) text += l + "\r\n";
  Write_File(dir / "PROG.bas", text);
  // Without this, a run that writes no output would be judged by the files of the one before.
  for (const char* ext : {".ASM", ".KVR"}) fs::remove(dir / ("PROG" + std::string(ext)));
  ctx = std::make_unique<CompileContext>();
  Form_Create(*ctx, {(dir / "PROG.bas").string()}, KESTRA_EXE);
  // These settings belong to the new context, so they go in after Form_Create and before the
  // compiler runs.
  ctx->cond.Compare_Members = &members;
  ctx->expr.Services_Hook = services;
  ctx->line.Statement_Dispatcher = dispatcher;
  Compile_Program(*ctx);
}

Lines ConditionCompile::code(bool with_markers) const {
  Lines out;
  bool in = false;
  for (const auto& l : Split_Lines(Read_File(dir / "PROG.ASM"))) {
    if (l == "\tEND") break;
    const bool marker = l.find(" equ $ ; ") != std::string::npos;
    if (in && (with_markers || !marker)) out.push_back(l);
    // Set after the line was considered for output, which keeps the start marker itself out of the
    // result.
    if (l.rfind("F1_SOF equ $", 0) == 0) in = true;
  }
  return out;
}

Lines ConditionCompile::report() const {
  Lines lines = Split_Lines(Read_File(dir / "PROG.KVR"));
  if (!lines.empty()) lines.erase(lines.begin());
  return lines;
}

std::string ConditionCompile::condition_error(int line, const std::string& message) {
  return "Error at Line [" + std::to_string(line) + "]\tIn file [PROG.bas]\t*** " + message +
         " ! ***";
}

std::string ConditionCompile::error(int line, const std::string& message) {
  return testing_support::Error_Line(line, "PROG.bas", message);
}

std::string ConditionCompile::warning(int line, const std::string& message) {
  return testing_support::Warning_Line(line, "PROG.bas", message);
}

}  // namespace condition_test

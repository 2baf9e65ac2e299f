// In-line move macros (NUM_WREG, BYTE_WORD, ...): one line that invokes the
// library's assembler macro of the same name in lower case. The operands are
// checked first: their number, and that each names what its place takes (a
// constant, a variable, a bit number); variables are written by the names
// they have in the program file.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "state/context.h"
#include "emit/emitter_reset.h"
#include "front_end/operand_lookup.h"
#include "state/device.h"
#include "state/source_state.h"
#include "statements/core/statements.h"
#include "state/diagnostics.h"
#include "front_end/scanner.h"
#include "target/core_target.h"
#include "emit/line_writer.h"

namespace kestra {

namespace {

// WORD_DWORD, BIT_DWORD and WREG_DWORD reach their macros on every core.
constexpr MoveMacro kMoveMacros[] = {
    {"NUM_WREG", false},   {"NUM_BYTE", false},    {"NUM_WORD", false},   {"NUM_BIT", false},
    {"NUM_DWORD", true},   {"BYTE_WREG", false},   {"BYTE_BYTE", false},  {"BYTE_WORD", false},
    {"BYTE_BIT", false},   {"BYTE_DWORD", true},   {"WORD_WREG", false},  {"WORD_BYTE", false},
    {"WORD_WORD", false},  {"WORD_BIT", false},    {"WORD_DWORD", false}, {"BIT_WREG", false},
    {"BIT_BYTE", false},   {"BIT_WORD", false},    {"BIT_BIT", false},    {"BIT_DWORD", false},
    {"WREG_BYTE", false},  {"WREG_WORD", false},   {"WREG_BIT", false},   {"WREG_DWORD", false},
    {"DWORD_WREG", true},  {"DWORD_BYTE", true},   {"DWORD_WORD", true},  {"DWORD_BIT", true},
    {"DWORD_DWORD", true},
};

std::string lower(std::string_view word) {
  std::string out(word);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

const MoveMacro* find_move_macro(std::string_view word) {
  for (const MoveMacro& m : kMoveMacros)
    if (m.word == word) return &m;
  return nullptr;
}

// What each operand place of a macro takes, in order: NUM a constant, WREG
// nothing, BYTE, WORD and DWORD a variable, BIT a variable and a bit number.
enum class Place : uint8_t { Constant, Variable, Bit_Number };

void add_places(std::string_view kind, std::vector<Place>& places) {
  if (kind == "NUM") places.push_back(Place::Constant);
  else if (kind == "BIT") places.insert(places.end(), {Place::Variable, Place::Bit_Number});
  else if (kind != "WREG") places.push_back(Place::Variable);
}

std::vector<Place> places_of(std::string_view word) {
  std::vector<Place> places;
  const size_t bar = word.find('_');
  add_places(word.substr(0, bar), places);
  add_places(word.substr(bar + 1), places);
  return places;
}

// The operands between here and the end of the statement, counted by their
// commas.
size_t operands_written(CompileContext& ctx) {
  const uint32_t start = ctx.scan.Line_Pos;
  const bool none = At_Statement_End(ctx);
  Skip_Statement(ctx);
  size_t commas = 0;
  bool quoted = false;
  for (uint32_t p = start; p < ctx.scan.Line_Pos; ++p) {
    const char c = Char_At(ctx, p);
    if (c == '"') quoted = !quoted;
    commas += !quoted && c == ',';
  }
  ctx.scan.Line_Pos = start;
  return none ? 0 : commas + 1;
}

bool is_variable_kind(Kind k) {
  return k == kind::BYTE || k == kind::WORD || k == kind::DWORD || k == kind::FLOAT;
}

// One operand as the program file writes it; empty after an error.
std::string operand(CompileContext& ctx, Place place) {
  Read_Operand_Word(ctx);
  const std::string word = ctx.scan.Current_Word;
  if (word.empty()) {
    Report_Error_Code(ctx, Error_Code::Value_Missing);
    return {};
  }
  const uint32_t errors = ctx.diag.Errors_Raised;
  const auto o = Lookup_Operand(ctx, true, word);
  if (ctx.diag.Errors_Raised != errors) return {};
  if (o && place == Place::Variable && is_variable_kind(o->kind)) return o->name;
  if (o && place != Place::Variable && o->kind == kind::CONSTANT) {
    // In decimal, which the assembler reads in any radix; a sign stays for
    // the macro to apply at its own width.
    const char sign = word[0] == '-' || word[0] == '~' ? word[0] : '\0';
    if (place == Place::Constant)
      return sign ? sign + Lookup_Operand(ctx, true, word.substr(1))->name : o->name;
    if (!sign && uint32_t(std::strtoll(o->name.c_str(), nullptr, 10)) <= 7) return o->name;
    Report_Error(ctx, Message::Bit_Number_Out_Range_0_7);
    return {};
  }
  Report_Error(ctx, Error_Code::Unsupported_Type, word);
  return {};
}

}  // namespace

std::span<const MoveMacro> Move_Macro_Table() { return kMoveMacros; }

bool Is_Move_Macro(std::string_view word) { return find_move_macro(word) != nullptr; }

void Compile_Move_Macro(CompileContext& ctx) {
  const std::string& word = ctx.Statement_Word;
  const MoveMacro* m = find_move_macro(word);
  if (!m) return;
  if (m->needs_dword && !Core_Target(ctx).dword_and_float) return Report_Error(ctx, Error_Code::Not_On_12_Bit, word);

  const std::vector<Place> places = places_of(m->word);
  if (operands_written(ctx) != places.size())
    return Report_Error(ctx, Message::Word_Requires, {word, std::to_string(places.size()), (places.size() == 1 ? " operand" : " operands")});
  std::string line = "\t" + lower(m->word) + " ";
  for (size_t i = 0; i < places.size(); ++i) {
    if (i > 0 && !Expect_Comma(ctx)) return;
    const std::string text = operand(ctx, places[i]);
    if (text.empty()) return;
    line += (i > 0 ? ", " : "") + text;
  }
  if (Check_Statement_End(ctx)) return;
  Emit_Asm_Line(ctx, line);
  // The macros end in bank 0 and set the assembler's ram_bank themselves.
  // num_wreg only loads W and selects no bank, so the state stands.
  if (word != "NUM_WREG") ctx.emit.Current_Ram_Bank = 0;
}

}  // namespace kestra

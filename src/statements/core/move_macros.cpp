// In-line move macros (NUM_WREG, BYTE_WORD, ...): one line that invokes the
// library's assembler macro of the same name in lower case, with the rest of
// the statement as written. The operands are not examined; the assembler
// finds their faults.
#include <algorithm>
#include <cctype>
#include <string_view>

#include "state/context.h"
#include "emit/emitter_state.h"
#include "state/device.h"
#include "state/source_state.h"
#include "statements/core/statements.h"
#include "state/diagnostics.h"
#include "emit/scanner.h"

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

}  // namespace

std::span<const MoveMacro> Move_Macro_Table() { return kMoveMacros; }

bool Is_Move_Macro(std::string_view word) { return find_move_macro(word) != nullptr; }

void Compile_Move_Macro(CompileContext& ctx) {
  const std::string& word = ctx.Statement_Word;
  const MoveMacro* m = find_move_macro(word);
  if (!m) return;
  if (m->needs_dword && ctx.dev.Device_Core == 12) return Report_Error(ctx, Error_Code::Not_On_12_Bit, word);

  Read_Rest_Of_Statement(ctx);
  Emit_Asm_Line(ctx, "\t" + lower(m->word) + " " + ctx.scan.Current_Word);
  // The macros end in bank 0 and set the assembler's ram_bank themselves.
  // num_wreg only loads W and selects no bank, so the state stands.
  if (word != "NUM_WREG") ctx.emit.Current_Ram_Bank = 0;
}

}  // namespace kestra

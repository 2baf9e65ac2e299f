// The names the assembler keeps for itself. A label or variable that took
// one would reach the program file and fail there; the compiler refuses it
// where it is defined.
#include <algorithm>
#include <string_view>

#include "state/context.h"
#include "state/device.h"
#include "statements/core/statements.h"
#include "statements/device/device_statements.h"
#include "target/line_flow.h"

namespace kestra {

namespace {

// The assembler's operators and the mnemonics and macros it knows beyond
// those the in-line mnemonics cover; its directives are the target's.
constexpr std::string_view kAssemblerWords[] = {
    "ADDCF",   "ADDDCF",   "ADDFSR", "ADDULNK", "ASRF",  "B",        "BANKISEL", "BANKSEL",
    "BRW",     "CALL",     "CALLW",  "FILL",    "GOTO",  "HIGH",     "LCALL",    "LOW",
    "LSLF",    "LSRF",     "MOVIW",  "MOVLP",   "MOVSF", "MOVSS",    "MOVWI",    "NEGF",
    "PAGESEL", "PAGESELW", "PUSHL",  "RETURN",  "SLEEP", "SUBCF",    "SUBDCF",   "SUBFSR",
    "SUBULNK", "UPPER",
};

}  // namespace

bool Assembler_Owns_Name(const CompileContext& ctx, std::string_view name, bool device_names) {
  if (std::find(std::begin(kAssemblerWords), std::end(kAssemblerWords), name) !=
      std::end(kAssemblerWords))
    return true;
  if (Is_Assembler_Directive(name)) return true;
  if (Is_Inline_Mnemonic(name) || Is_Move_Macro(name)) return true;
  return device_names && ctx.dev.Defines_Assembler_Name(name);
}

char Character_Assembler_Refuses(std::string_view name) {
  for (char c : name)
    if (c == '$' || c == '%' || c == '"' || c == '-' || c == '~') return c;
  return '\0';
}

}  // namespace kestra

// The names the assembler keeps for itself. A label or variable that took
// one would reach the program file and fail there; the compiler refuses it
// where it is defined.
#include <algorithm>
#include <string_view>

#include "state/context.h"
#include "state/device.h"
#include "statements/core/statements.h"
#include "statements/device/device_statements.h"

namespace kestra {

namespace {

// Directives and operators of the assembler, and the mnemonics it knows
// beyond those the in-line mnemonics cover.
constexpr std::string_view kAssemblerWords[] = {
    "ACCESS_OVR", "ADDCF",     "ADDDCF",     "ADDFSR",    "ADDULNK",    "ASRF",      "B",
    "BADRAM",     "BADROM",    "BANKISEL",   "BANKSEL",   "BRW",        "CALL",      "CALLW",
    "CBLOCK",     "CODE",      "CODE_PACK",  "CONFIG",    "CONSTANT",   "DA",        "DATA",
    "DB",         "DE",        "DT",         "DTM",       "DW",         "ELSE",      "END",
    "ENDC",       "ENDIF",     "ENDM",       "ENDW",      "EQU",        "ERROR",     "ERRORLEVEL",
    "EXITM",      "EXPAND",    "EXTERN",     "FILL",      "GLOBAL",     "GOTO",      "HIGH",
    "IDATA",      "IDATA_ACS", "IF",         "IFDEF",     "IFNDEF",     "INCLUDE",   "LCALL",
    "LIST",       "LOCAL",     "LOW",        "LSLF",      "LSRF",       "MACRO",     "MESSG",
    "MOVIW",      "MOVLP",     "MOVSF",      "MOVSS",     "MOVWI",      "NEGF",      "NOEXPAND",
    "NOLIST",     "ORG",       "PAGE",       "PAGESEL",   "PAGESELW",   "PROCESSOR", "PUSHL",
    "RADIX",      "RES",       "RETURN",     "SET",       "SLEEP",      "SPACE",     "STITLE",
    "SUBCF",      "SUBDCF",    "SUBFSR",     "SUBTITLE",  "SUBULNK",    "TITLE",     "UDATA",
    "UDATA_ACS",  "UDATA_OVR", "UDATA_SHR",  "UPPER",     "VARIABLE",   "WHILE",     "__BADRAM",
    "__BADROM",   "__CONFIG",  "__FUSES",    "__IDLOCS",  "__MAXRAM",   "__MAXROM",
};

}  // namespace

bool Assembler_Owns_Name(const CompileContext& ctx, std::string_view name, bool device_names) {
  if (std::find(std::begin(kAssemblerWords), std::end(kAssemblerWords), name) !=
      std::end(kAssemblerWords))
    return true;
  if (Is_Inline_Mnemonic(name) || Is_Move_Macro(name)) return true;
  return device_names && ctx.dev.Defines_Assembler_Name(name);
}

char Character_Assembler_Refuses(std::string_view name) {
  for (char c : name)
    if (c == '$' || c == '%' || c == '"' || c == '-' || c == '~') return c;
  return '\0';
}

}  // namespace kestra

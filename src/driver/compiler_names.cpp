#include "driver/compiler_names.h"

#include <algorithm>
#include <string_view>

#include "driver/passes.h"
#include "front_end/operand_lookup.h"
#include "library/frame/library_frame.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "state/keyword_table.h"
#include "statements/core/settings_statements.h"
#include "statements/core/statements.h"

namespace kestra {

// A name the compiler or its library may define, asked of where each is
// written: the system variables and working registers, the library's
// frame and routines, the move macros (the 12-bit library's own also in a
// TRIS shadow's form), a line marker, a routine named after its command,
// a setting the library names (a pin's port, LCD_DTPORT beside LCD_DTPIN).
// Read alike in every pass: nothing the passes declare counts.
bool Compiler_May_Name(CompileContext& ctx, const std::string& name) {
  if (May_Be_System_Variable(name) || Is_Working_Register_Name(name) || Library_May_Define(name) ||
      Names_Line_Marker(name))
    return true;
  std::string_view macro = name;
  if (macro.starts_with("TRIS_")) macro.remove_prefix(5);
  if (std::ranges::any_of(Move_Macro_Table(), [&](const MoveMacro& m) { return m.word == macro; })) return true;
  // The first word of its command's token.
  if (const Token t = Keyword_Token(ctx, name); t != Token::None)
    for (const KeywordEntry& e : Keyword_Table())
      if (e.token == t) {
        if (e.word == name) return true;
        break;
      }
  for (const DeclareKey& key : Declare_Key_Table()) {
    const std::string_view k = key.name;
    if (k == name || (k.ends_with("PIN") && name.size() == k.size() + 1 && name.ends_with("PORT") &&
                      name.starts_with(k.substr(0, k.size() - 3))))
      return true;
  }
  return false;
}

}  // namespace kestra

// Stand-ins until these front-end statements land: each reports that its
// statement is not supported yet. Replace them with the real ones as they
// arrive.
#include "state/context.h"
#include "state/diagnostics.h"
#include "statements/device/device_statements.h"

namespace kestra {

// As in the bodies below, nothing here reads the operands, moves the scanner or writes assembler
// text; the context goes straight to the report.
void On_Interrupt_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void On_Low_Interrupt_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void On_Basic_Interrupt_Statement(CompileContext& ctx) {
  Report_Statement_Not_Supported_Yet(ctx);
}
// The two-word name is passed as text, so the report does not depend on which word of the
// statement the scanner read last.
void On_Debug_Statement(CompileContext& ctx) { Report_Not_Supported_Yet(ctx, "ON DEBUG"); }
void Org_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Config_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Context_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Set_Osccal_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Macro_Params_Directive(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Asm_Block_Statement(CompileContext& ctx) { Report_Not_Supported_Yet(ctx, "ASM"); }
// Such a line opens with a character and not a keyword, so a description is passed in place of a
// statement name.
void Asm_Line_Statement(CompileContext& ctx) {
  Report_Not_Supported_Yet(ctx, "In-line assembler after '@'");
}
void Error_Directive(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Asm_Include_Directive(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Asm_If_Directive(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Asm_Else_Directive(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Asm_Endif_Directive(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Asm_Define_Directive(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Asm_Undefine_Directive(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Asm_Ifdef_Directive(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Asm_Ifndef_Directive(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Asm_While_Directive(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Asm_Endw_Directive(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
// One body serves the whole family of mnemonics, since the word is found in the context and not in
// a parameter.
void Compile_Inline_Mnemonic(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Compile_Loop_Mnemonic(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
// The parameter types must match the declaration that conditions and expressions call through; a
// changed list would define another overload and leave those calls unresolved. Only the name is
// used, so the others stay unnamed.
void Macro_Call(CompileContext& ctx, MacroForm, const std::string& name, int, const std::string&,
                int) {
  // The macro's name is joined to the text, so a call of WAIT is reported as "Macro WAIT".
  Report_Not_Supported_Yet(ctx, "Macro " + name);
}

}  // namespace kestra

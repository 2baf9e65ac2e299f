// Stand-ins until these front-end statements land: each compiles to nothing.
// Replace them with the real ones as they arrive.
#include "statements/device/device_statements.h"

namespace kestra {

void On_Interrupt_Statement(CompileContext&) {}
void On_Low_Interrupt_Statement(CompileContext&) {}
void On_Basic_Interrupt_Statement(CompileContext&) {}
void On_Debug_Statement(CompileContext&) {}
void Org_Statement(CompileContext&) {}
void Config_Statement(CompileContext&) {}
void Context_Statement(CompileContext&) {}
void Set_Osccal_Statement(CompileContext&) {}
void Macro_Params_Directive(CompileContext&) {}
void Asm_Block_Statement(CompileContext&) {}
void Asm_Line_Statement(CompileContext&) {}
void Error_Directive(CompileContext&) {}
void Asm_Include_Directive(CompileContext&) {}
void Asm_If_Directive(CompileContext&) {}
void Asm_Else_Directive(CompileContext&) {}
void Asm_Endif_Directive(CompileContext&) {}
void Asm_Define_Directive(CompileContext&) {}
void Asm_Undefine_Directive(CompileContext&) {}
void Asm_Ifdef_Directive(CompileContext&) {}
void Asm_Ifndef_Directive(CompileContext&) {}
void Asm_While_Directive(CompileContext&) {}
void Asm_Endw_Directive(CompileContext&) {}
void Compile_Inline_Mnemonic(CompileContext&) {}
void Compile_Loop_Mnemonic(CompileContext&) {}
void Macro_Call(CompileContext&, MacroForm, const std::string&, int, const std::string&, int) {}

}  // namespace kestra

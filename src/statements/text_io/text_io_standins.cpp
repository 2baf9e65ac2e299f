// Stand-ins until the receive statements, the graphic LCD and the 12-bit
// PRINT and RSOUT land: each compiles to nothing. Replace them with the
// real generators.
#include "statements/text_io/text_io.h"

namespace kestra {

void Print_Statement_12(CompileContext&) {}
void Rsout_Statement_12(CompileContext&) {}
void Rsin_Statement(CompileContext&) {}
void Rsin_Statement_12(CompileContext&) {}
void Hrsin_Statement(CompileContext&) {}
void Hserin_Statement(CompileContext&) {}
void Serin_Statement(CompileContext&) {}
void Plot_Statement(CompileContext&, PlotMode) {}
void Lcdwrite_Statement(CompileContext&) {}

void Rsin_Function(CompileContext&, const Operand&) {}
void Rsin_Function_12(CompileContext&, const Operand&) {}
void Hrsin_Function(CompileContext&, const Operand&) {}
void Inkey_Function(CompileContext&, const Operand&) {}
void Pixel_Function(CompileContext&, const Operand&) {}
void Lcdread_Function(CompileContext&, const Operand&) {}

}  // namespace kestra

// Stand-ins until the display and serial statements land: each compiles to
// nothing. Replace this file with the real generators.
#include "statements/text_io/text_io.h"

#include "state/diagnostics.h"

namespace kestra {

void Print_Statement(CompileContext&) {}
void Print_Statement_12(CompileContext&) {}
void Rsout_Statement(CompileContext&) {}
void Rsout_Statement_12(CompileContext&) {}
void Rsin_Statement(CompileContext&) {}
void Rsin_Statement_12(CompileContext&) {}
void Hrsin_Statement(CompileContext&) {}
void Hrsout_Statement(CompileContext&) {}
void Hserin_Statement(CompileContext&) {}
void Hserout_Statement(CompileContext&) {}
void Serin_Statement(CompileContext&) {}
void Serout_Statement(CompileContext&) {}
void Cls_Statement(CompileContext&) {}
void Cursor_Statement(CompileContext&) {}
void Plot_Statement(CompileContext&, PlotMode) {}
void Lcdwrite_Statement(CompileContext&) {}
bool Chr_Number_Item(CompileContext& ctx, char, bool) {
  Report_Error(ctx, Error_Code::Text, "CHR$ number conversions are not built yet");
  return false;
}

void Rsin_Function(CompileContext&, const Operand&) {}
void Rsin_Function_12(CompileContext&, const Operand&) {}
void Hrsin_Function(CompileContext&, const Operand&) {}
void Inkey_Function(CompileContext&, const Operand&) {}
void Pixel_Function(CompileContext&, const Operand&) {}
void Lcdread_Function(CompileContext&, const Operand&) {}

}  // namespace kestra

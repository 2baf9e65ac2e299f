// Display and serial statements called by the dispatcher. Each reads its own
// operands from the scanner, which stands just after the statement word.
#pragma once

#include "expression/value_functions.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kestra {

struct CompileContext;

void Print_Statement(CompileContext& ctx);     // PRINT / LCDOUT, 14- and 16-bit cores
void Print_Statement_12(CompileContext& ctx);  // PRINT / LCDOUT, 12-bit core
void Rsout_Statement(CompileContext& ctx);     // RSOUT / DEBUG
void Rsout_Statement_12(CompileContext& ctx);
void Rsin_Statement(CompileContext& ctx);  // RSIN / DEBUGIN
void Hrsin_Statement(CompileContext& ctx);
void Hrsout_Statement(CompileContext& ctx);
void Hserin_Statement(CompileContext& ctx);
void Hserout_Statement(CompileContext& ctx);
void Serin_Statement(CompileContext& ctx);   // SERIN / SERIN2
void Serout_Statement(CompileContext& ctx);  // SEROUT / SEROUT2
void Cls_Statement(CompileContext& ctx);
// An alphanumeric LCD's data, RS and EN pins off the device (a default on
// PORTB where another port stands in for it): reported, and true.
bool Lcd_Pins_Refused(CompileContext& ctx);
void Cursor_Statement(CompileContext& ctx);
enum class PlotMode : uint8_t { Unplot, Plot };  // clear or set the pixel
void Plot_Statement(CompileContext& ctx, PlotMode mode);
void Lcdwrite_Statement(CompileContext& ctx);
// The graphic forms that PRINT, CLS and CURSOR hand over to when the LCD
// is graphic.
void Print_Graphic_Lcd(CompileContext& ctx);
void Glcd_Cls_Statement(CompileContext& ctx);
void Glcd_Cursor_Statement(CompileContext& ctx);
// One number conversion of CHR$: DEC, HEX or BIN ('D', 'H', 'B'), signed
// or not, with its optional digit count and its value, the scan on the
// word; sent into memory (channel mask 2, with bit 0 for an array above
// address 255), no time-out. False after an error.
bool Chr_Number_Item(CompileContext& ctx, char base, bool is_signed, uint8_t channel_mask);
// Value functions and commands: expression/value_functions.h.

}  // namespace kestra

// Steps of the graphic LCD routines shared by the 14-bit and 16-bit
// writers. Jumps, calls and rotates take the core's forms from
// RoutineText; the command constants' notation and how a pin's direction
// is written differ by core here once.
#pragma once

#include <cstdint>
#include <string>

#include "library/frame/routine_selection.h"

namespace kestra {

struct Glcd_Pin {
  std::string port;
  uint32_t bit;
  std::string at() const { return port + "," + std::to_string(bit); }
};

struct Glcd_Pins {
  Glcd_Pin en, rs, rw, cs1, cs2;
  std::string dt;
};

Glcd_Pins Glcd_Pins_Of(const RoutineWriter& w);

// The command constants in the core's notation.
enum class Glcd_Command_Code : uint8_t { Display_On, Set_Column, Set_Page, Start_Line };
std::string Glcd_Code(const RoutineWriter& w, Glcd_Command_Code c);

// CS1 and CS2 driven to the levels that select (true) or not. `pause`: a
// settling line between two writes of one port.
enum class Glcd_Pause : uint8_t { None, Between, BetweenAndAfter };
void Glcd_Chip_Selects(RoutineWriter& w, bool cs1, bool cs2, Glcd_Pause pause,
                       const std::string& label = "");

// A wait of `us` microseconds.
void Glcd_Delay(RoutineWriter& w, uint32_t us);

// The command in W after the busy wait; a constant; a constant OR a register.
void Glcd_Command(RoutineWriter& w);
void Glcd_Command(RoutineWriter& w, Glcd_Command_Code c);
void Glcd_Command_Or(RoutineWriter& w, Glcd_Command_Code c, const std::string& reg);

// The data port made an input (all ones) or an output.
void Glcd_Data_Input(RoutineWriter& w);
void Glcd_Data_Output(RoutineWriter& w);

// The glyph byte in PP2 changed by the effects the program uses; `far`:
// the display read is a two-word call.
void Glcd_Effects(RoutineWriter& w, bool far);

// The pin equates before the print routine.
void Glcd_Print_Equates(RoutineWriter& w);
// 768 added to the glyph offset's high byte `high` for each font number.
void Glcd_Font_Offset(RoutineWriter& w, const std::string& high);
// The six glyph bytes read from the EEPROM at high:low, each drawn.
void Glcd_Eeprom_Glyph(RoutineWriter& w, const std::string& high, const std::string& low);
// The start of lcdwrite: PP2 drawn, the column one on, its half selected,
// RS low.
void Glcd_Lcdwrite_Start(RoutineWriter& w);

// glcd@cls from the zero byte in W: written at the column, the next column
// (64 a page) and page (8), then BPF bit 1 cleared for set-up again.
void Glcd_Clear_Byte_And_Loop(RoutineWriter& w);
// PRINT's exit (lcd_done: W = the character, carry set for an SROUT
// channel) and the start of lcdwrite.
void Glcd_Print_Done(RoutineWriter& w);

// Whole routines; `read_byte` is the display read's label.
void Glcd_Plot(RoutineWriter& w);
void Glcd_Pixel(RoutineWriter& w);
void Glcd_Getbit_Pos(RoutineWriter& w, const std::string& read_byte);
void Glcd_Get(RoutineWriter& w, const std::string& read_byte);
void Glcd_Put(RoutineWriter& w);
void Glcd_Read_Byte(RoutineWriter& w, const std::string& effects_entry);
void Glcd_Setup(RoutineWriter& w);
void Glcd_Check_Page(RoutineWriter& w);
void Glcd_Toggle(RoutineWriter& w);
// `extra_wait`: one more two-cycle line after the enable pulse.
void Glcd_Read_Status(RoutineWriter& w, bool extra_wait);

}  // namespace kestra

// Steps of PRINT on an alphanumeric LCD shared by the 12-, 14- and 16-bit
// writers: the LCD_ settings, the waits, the power-on sequence and the
// write strobes. The cores differ in the forms written (near calls and
// jumps) and in how far the crystal makes them stretch the strobe.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "library/frame/routine_selection.h"

namespace kestra {

// The LCD_ settings as equates; LCD_TYPE only where `with_type`.
void Lcd_Settings_Text(RoutineWriter& w, uint32_t interface, bool with_type);

// PP0H:W := `us` (PP0H cleared below 256) and `how` ("call" or "goto")
// of dlus@w.
void Lcd_Wait_Us(RoutineWriter& w, uint32_t us, const std::string& how = "call");

// The power-on sequence after the first wait of `first_wait` us: three
// 0x33 strobes at `strobe`, the nibble 2 on a 4-bit bus, then function set,
// display on and entry mode through `command`, BPF bit 1 set, and on at
// `write` with the byte from PP3H. The waits of 100 us go through dl@us,
// or dlus@w where `short_waits_in_us`.
struct Lcd_Start {
  const char* strobe;
  const char* command;
  const char* write;
  uint32_t first_wait;
  bool short_waits_in_us;
};
void Lcd_Power_On(RoutineWriter& w, const Lcd_Start& start);

// A command in W sent through `send` with RS low; 0 to 3 (clear, home)
// wait `wait_us` more. Returns with the carry set.
void Lcd_Command(RoutineWriter& w, const std::string& rs, const std::string& send,
                 uint32_t wait_us);

// One strobe of the PP3 data on `dt` with EN high: on a 4-bit bus a loop
// at `label` of a nibble per pass (the data on the low four bits with
// `low_nibble`), twice while BPF bit 0 is set; on an 8-bit bus the byte.
// `pad` stretches EN's pulse as the crystal needs.
using Lcd_Pad = std::function<void()>;
void Lcd_Nibble_Strobe(RoutineWriter& w, const std::string& label, const std::string& en,
                       const std::string& dt, bool low_nibble, const Lcd_Pad& pad);
void Lcd_Byte_Strobe(RoutineWriter& w, const std::string& label, const std::string& en,
                     const std::string& dt, const Lcd_Pad& pad);

}  // namespace kestra

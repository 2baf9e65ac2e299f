/*
 * Emits the LCD instruction sequences that the PRINT writers of the three cores share. A writer
 * places Lcd_Power_On ahead of its command and data paths, and both paths end in one of the two
 * strobes, which send PP3. BPF bit 0 carries the state between them.
 */
#include "library/lcd/lcd_steps.h"

#include "state/context.h"
#include "state/settings.h"

namespace kestra {

// The interface is a parameter because a caller may normalise it: Write_print passes 4 for
// anything but 8.
void Lcd_Settings_Text(RoutineWriter& w, uint32_t interface, bool with_type) {
  const auto& s = w.ctx.settings;
  w.text("LCD_DTPORT = " + s.Lcd_Dt_Port);
  w.text("LCD_DTPIN = " + dec(s.Lcd_Dt_Bit));
  w.text("LCD_RSPORT = " + s.Lcd_Rs_Port);
  w.text("LCD_RSPIN = " + dec(s.Lcd_Rs_Bit));
  w.text("LCD_ENPORT = " + s.Lcd_En_Port);
  w.text("LCD_ENPIN = " + dec(s.Lcd_En_Bit));
  w.text("LCD_INTERFACE = " + dec(interface));
  w.text("LCD_LINES = " + dec(s.Lcd_Lines));
  if (with_type) w.text("LCD_TYPE = 0");
}

// PP0H takes the high byte and W the low one: 2000 gives 7 and 208. With "goto", the delay's
// return ends the calling routine.
void Lcd_Wait_Us(RoutineWriter& w, uint32_t us, const std::string& how) {
  if (us >> 8) {
    w.ins("movlw " + dec(us >> 8));
    w.ins("movwf " + w.reg("PP0H"));
  } else {
    w.ins("clrf " + w.reg("PP0H"));
  }
  w.ins("movlw " + dec(us & 255));
  w.ins(how + " dlus@w");
}

void Lcd_Power_On(RoutineWriter& w, const Lcd_Start& start) {
  const auto& s = w.ctx.settings;
  const bool four = s.Lcd_Interface != 8;
  const std::string pp3 = w.reg("PP3");
  auto short_wait = [&] {
    if (start.short_waits_in_us) return Lcd_Wait_Us(w, 100);
    w.ins("movlw 100");
    w.ins("call dl@us");
  };
  Lcd_Wait_Us(w, start.first_wait);
  w.ins("movlw 51");
  w.ins("movwf " + pp3);
  // Both nibbles of 51 are 3, so the strobe's swap leaves PP3 ready for the repeats.
  w.near_call(start.strobe);
  Lcd_Wait_Us(w, 5000);
  w.near_call(start.strobe);
  short_wait();
  w.near_call(start.strobe);
  short_wait();
  if (four) {
    w.ins("movlw 34");
    w.ins("movwf " + pp3);
    w.near_call(start.strobe);
  }
  // Four bits and two lines give 32 + 8 = 40.
  const uint32_t function_set = (four ? 32u : 48u) + (s.Lcd_Lines == 1 ? 0u : 8u);
  for (uint32_t command : {function_set, 12u, 6u}) {
    w.ins("movlw " + dec(command));
    w.near_call(start.command);
  }
  w.ins("bsf " + w.reg("BPF") + ",1");
  // The character that triggered the initialisation goes back into W for the write.
  w.ins("movfw " + w.reg("PP3H"));
  w.jump(start.write);
}

void Lcd_Command(RoutineWriter& w, const std::string& rs, const std::string& send,
                 uint32_t wait_us) {
  w.ins("bcf " + rs);
  // Carry stays set for W up to 3; larger commands jump, and the send's return ends them.
  w.ins("sublw 3");
  w.jump_if_no_carry(send);
  w.near_call(send);
  Lcd_Wait_Us(w, wait_us);
  w.ins("setc");
  w.ins("return");
}

void Lcd_Nibble_Strobe(RoutineWriter& w, const std::string& label, const std::string& en,
                       const std::string& dt, bool low_nibble, const Lcd_Pad& pad) {
  const std::string bpf = w.reg("BPF"), pp3 = w.reg("PP3");
  // Entering past this line with bit 0 set sends two nibbles: the jump back clears the bit, ending
  // the loop.
  w.entry(label, "bcf " + bpf + ",0");
  w.ins("bsf " + en);
  w.ins(low_nibble ? "movlw 240" : "movlw 15");
  w.ins("andwf " + dt + ",f");
  w.ins("movfw " + pp3);
  w.ins(low_nibble ? "andlw 15" : "andlw 240");
  w.ins("iorwf " + dt + ",f");
  pad();
  w.ins("bcf " + en);
  w.ins("swapf " + pp3 + ",f");
  pad();
  w.ins("btfsc " + bpf + ",0");
  w.jump(label);
}

void Lcd_Byte_Strobe(RoutineWriter& w, const std::string& label, const std::string& en,
                     const std::string& dt, const Lcd_Pad& pad) {
  w.entry(label, "bsf " + en);
  w.ins("movfw " + w.reg("PP3"));
  w.ins("movwf " + dt);
  pad();
  w.ins("bcf " + w.reg("BPF") + ",0");
  w.ins("bcf " + en);
}

}  // namespace kestra

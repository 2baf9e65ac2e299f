/*
 * Emits instruction runs for the memory writers, in pairs. Unlock_And_Write leaves the interrupt
 * state in the carry for Restore_Interrupts; between String_Out_Start and String_Out_Send the
 * caller emits the fetch of one character.
 */
#include "library/memory/memory_steps.h"

#include "front_end/operand_lookup.h"
#include "state/context.h"
#include "state/request_flags.h"
#include "library/frame/writer_18.h"

namespace kestra {

void Unlock_And_Write(RoutineWriter& w, const std::string& eecon1) {
  const std::string status = w.reg("STATUS"), eecon2 = std::to_string(Variable_Address(w.ctx, "EECON2"));
  // Code emitted between this and Restore_Interrupts must leave the carry alone, or GIE comes back
  // wrong.
  w.ins("bcf " + status + ",0");
  w.ins("btfsc INTCON,7");
  w.ins("bsf " + status + ",0");
  w.ins("bcf INTCON,7");
  w.ins("movlw 85");
  w.ins("movwf " + eecon2);
  w.ins("movlw 170");
  w.ins("movwf " + eecon2);
  w.ins("bsf " + eecon1 + ",WR");
}

void Restore_Interrupts(RoutineWriter& w) {
  w.ins("btfsc " + w.reg("STATUS") + ",0");
  w.ins("bsf INTCON,7");
}

void String_Out_Start(RoutineWriter& w, const std::string& gen4, const std::string& loop) {
  w.entry("c@strout", "movwf " + gen4);
  w.ins("clrf CSTR@CT");
  w.entry(loop, "movfw " + gen4);
}

void String_Out_Send(RoutineWriter& w, const std::string& gen4, const std::string& gen4h,
                     const std::string& loop) {
  // Tests the Z flag left by the caller's fetch, so that must end in a load that sets it.
  w.ins("skpnz");
  w.ins("goto i@nt");
  const bool timeouts = w.ctx.requests.Need_sro_t != 0;
  if (timeouts) w.ins("setc");
  w.ins("call ch@snd");
  if (timeouts) {
    w.ins("skpc");
    w.ins("goto i@nt");
  }
  w.ins("incf " + gen4 + ",f");
  w.ins("skpnz");
  w.ins("incf " + gen4h + ",f");
  // The count starts at 0 and wraps to 0 on the 256th character, which skips the jump.
  w.ins("incfsz CSTR@CT,f");
  w.jump(loop);
}

std::string address(Writer18& w, const char* name) {
  return std::to_string(Variable_Address(w.ctx, name));
}

bool has(Writer18& w, const char* name) {
  std::string n = name;
  return Find_Variable(w.ctx, false, n).has_value();
}

}  // namespace kestra

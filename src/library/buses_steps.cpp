/*
 * Emits, instruction by instruction through RoutineWriter, the assembly fragments from which the
 * serial bus routines are assembled. The emitted code remembers its progress between calls in BPF:
 * bit 4 marks the last byte, bit 5 the read phase, bit 6 a stored control byte and bit 7 a write
 * START already begun. A set carry after a send diverts control to the stop label, so nothing
 * between a send and its carry test may change the carry.
 */
#include "library/buses_steps.h"

#include "state/context.h"
#include "state/settings.h"

namespace kestra {

std::string Bus_Bit(const RoutineText& w, const char* reg, int n) {
  return w.reg(reg) + "," + std::to_string(n);
}

void Bus_Jump(RoutineWriter& w, const std::string& label) {
  w.ins((w.core.branches() ? "bra " : "goto ") + label);
}

void Bus_Call(RoutineWriter& w, const std::string& label) {
  w.ins((w.core.branches() ? "rcall " : "call ") + label);
}

void Bus_Jump_On_Carry(RoutineWriter& w, const std::string& label) {
  if (w.core.branches()) return w.ins("bc " + label);
  w.ins("btfsc " + Bus_Bit(w, "STATUS", 0));
  w.ins("goto " + label);
}

// Counts from the jump itself, so 2 passes over one single-word instruction: "$ + 2" with goto, "$
// + 4" with bra.
void Bus_Jump_Ahead(RoutineWriter& w, int words) {
  Bus_Jump(w, "$ + " + std::to_string(words * (w.core.branches() ? 2 : 1)));
}

void Bus_Clear_Carry(RoutineWriter& w) {
  w.ins(w.core.branches() ? "bcf " + Bus_Bit(w, "STATUS", 0) : "clrc");
}

void Bus_Load_W(RoutineWriter& w, const std::string& reg) {
  w.ins(w.core.branches() ? "movf " + reg + ",w" : "movfw " + reg);
}

// `test` must be a skip instruction that skips the jump once the wait is over. With the watchdog
// enabled the jump is "$ - 2", or "$ - 4" in bytes.
void Bus_Wait_Bit(RoutineWriter& w, const char* test, const std::string& operand) {
  const bool wdt = w.ctx.settings.Watchdog_Enabled != 0;
  if (wdt) w.ins("clrwdt");
  w.ins(std::string(test) + " " + operand);
  // Back over the test (and the clrwdt), in bytes on the 16-bit core.
  Bus_Jump(w, "$ - " + std::to_string((wdt ? 2 : 1) * (w.core.branches() ? 2 : 1)));
}

void Bus_Last_Byte_Entries(RoutineWriter& w, const std::string& last, const std::string& plain) {
  w.entry(last, "bsf " + Bus_Bit(w, "BPF", 4));
  Bus_Jump_Ahead(w, 2);
  w.entry(plain, "bcf " + Bus_Bit(w, "BPF", 4));
}

void Bus_Write_Entries(RoutineWriter& w, const std::string& plain, const std::string& aw,
                       const std::string& aw2, const std::string& start, const std::string& write,
                       const std::string& stop, const std::string& fin) {
  Bus_Last_Byte_Entries(w, plain + "2", plain);
  w.ins("btfsc " + Bus_Bit(w, "BPF", 6));
  Bus_Jump(w, aw);
  // On the first call W is the control byte: bit 0 is cleared (161 becomes 160) and the byte is
  // only stored, so the cleared carry reports success.
  w.ins("andlw 254");
  w.ins("movwf " + w.reg("GPR"));
  w.ins("bsf " + Bus_Bit(w, "BPF", 6));
  Bus_Clear_Carry(w);
  Bus_Jump(w, fin);
  w.entry(aw, "btfsc " + Bus_Bit(w, "BPF", 7));
  Bus_Jump(w, aw2);
  // Loading the control byte overwrites W, so the data byte waits in PP3.
  w.ins("movwf " + w.reg("PP3"));
  w.ins("bsf " + Bus_Bit(w, "BPF", 7));
  Bus_Call(w, start);
  Bus_Jump_On_Carry(w, stop);
  Bus_Load_W(w, w.reg("PP3"));
  w.entry(aw2, (w.core.branches() ? "rcall " : "call ") + write);
  Bus_Jump_On_Carry(w, stop);
  // On the last byte the jump is skipped and control falls into whatever is emitted next.
  w.ins("btfss " + Bus_Bit(w, "BPF", 4));
  Bus_Jump(w, fin);
}

void Bus_Raw_State(RoutineWriter& w, const std::string& label, bool read) {
  if (read) w.entry(label, "bcf " + Bus_Bit(w, "BPF", 4));
  // Bits 6 and 7 take the write entries straight to `aw2`; bit 5 makes the read opening skip its
  // START.
  for (int b : {5, 6, 7}) {
    const std::string line = "bsf " + Bus_Bit(w, "BPF", b);
    if (!read && b == 5) w.entry(label, line);
    else w.ins(line);
  }
  if (read) w.ins("bsf " + Bus_Bit(w, "BPF", 2));
}

void Bus_Stop_State(RoutineWriter& w) {
  for (int b : {6, 7, 5, 2}) w.ins("bcf " + Bus_Bit(w, "BPF", b));
}

void Bus_Read_Opening(RoutineWriter& w, const std::string& start, const std::string& stop,
                      const std::string& read_on) {
  w.ins("btfsc " + Bus_Bit(w, "BPF", 5));
  Bus_Jump(w, read_on);
  // Set before the call because Bus_Control_Byte adds the read bit only when bit 5 is set.
  w.ins("bsf " + Bus_Bit(w, "BPF", 5));
  Bus_Call(w, start);
  Bus_Jump_On_Carry(w, stop);
  w.entry(read_on, "bcf " + Bus_Bit(w, "BPF", 2));
}

void Bus_Control_Byte(RoutineWriter& w) {
  Bus_Load_W(w, w.reg("GPR"));
  w.ins("btfsc " + Bus_Bit(w, "BPF", 5));
  w.ins("iorlw 1");
}

void Bus_Bit_Count(RoutineWriter& w) {
  w.ins("movlw 8");
  w.ins("btfsc " + Bus_Bit(w, "GPR", 2));
  w.ins("movlw 1");
  w.ins("movwf " + w.reg("PP1H"));
}

void Bus_Zero_Count_Exit(RoutineWriter& w) {
  w.ins("movf " + w.reg("PP3") + ",f");
  w.ins("btfsc " + Bus_Bit(w, "STATUS", 2));
  w.ins("goto i@nt");
}

void Bus_Load_Pp0h_W(RoutineWriter& w, uint32_t high, uint32_t low) {
  w.ins("movlw " + std::to_string(high));
  w.ins("movwf " + w.reg("PP0H"));
  w.ins("movlw " + std::to_string(low));
}

}  // namespace kestra

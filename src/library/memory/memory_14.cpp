// The 14-bit library's data EEPROM and flash routines: ee_rd, ee_wr,
// c@read and c@write. The EEPROM routines select their banks by where the
// device keeps EEADR; the flash routines take each register's bank from its
// address. The unlock sequences run with interrupts held off: GIE is
// kept in the carry, cleared, and set again after the write has started.
#include <string>

#include "front_end/operand_lookup.h"
#include "library/memory/memory_steps.h"
#include "library/frame/writer_14.h"
#include "state/context.h"
#include "state/device.h"
#include "state/request_flags.h"
#include "state/settings.h"

namespace kestra {

namespace {

std::string address(Writer14& w, const char* name) {
  return std::to_string(Variable_Address(w.ctx, name));
}

// Bits 7 and 8 of EEADR's address: 0 (EECON1 in bank 1), 128 (all in
// bank 1) or 256 (EEADR in bank 2, EECON1 in bank 3).
uint32_t eeadr_layout(Writer14& w) { return Variable_Address(w.ctx, "EEADR") & 384u; }

// The EEPROM's banks selected for EECON1 (RP0 set, and RP1 where EEADR
// lies in bank 2) with W moved into `target`, EEADR or EEDAT, on the way;
// false for a layout the routines do not know.
bool select_eeprom(Writer14& w, const std::string& target) {
  const std::string status = w.reg("STATUS");
  switch (eeadr_layout(w)) {
    case 0:
      w.ins("movwf " + target);
      w.ins("bsf " + status + ",5");
      return true;
    case 128:
      w.ins("bsf " + status + ",5");
      w.ins("movwf " + target);
      return true;
    case 256:
      w.ins("bsf " + status + ",6");
      w.ins("movwf " + target);
      w.ins("bsf " + status + ",5");
      // Data memory, where EECON1 also reaches program memory.
      if (w.ctx.dev.Defines_Assembler_Name("EEPGD"))
        w.ins("bcf " + address(w, "EECON1") + ",EEPGD");
      return true;
    default: return false;
  }
}

}  // namespace

// W = EEPROM address; W = the byte there.
void Write_ee_rd(Writer14& w) {
  const std::string status = w.reg("STATUS"), eeadr = address(w, "EEADR"),
                    eecon1 = address(w, "EECON1"), eedat = address(w, "EEDAT");
  w.label("ee_rd");
  if (select_eeprom(w, eeadr)) {
    w.ins("bsf " + eecon1 + ",RD");
    if (eeadr_layout(w) != 128) w.ins("bcf " + status + ",5");
    w.ins("movfw " + eedat);
  }
  w.ins("goto i@nt");
}

// W = the byte, EEADR loaded; returns when the write has finished.
void Write_ee_wr(Writer14& w) {
  const std::string eecon1 = address(w, "EECON1"), eedat = address(w, "EEDAT");
  w.label("ee_wr");
  w.label("ee_wr@w");
  select_eeprom(w, eedat);
  w.ins("bsf " + eecon1 + ",WREN");
  Unlock_And_Write(w, eecon1);
  Restore_Interrupts(w);
  const bool watchdog = w.ctx.settings.Watchdog_Enabled != 0;
  if (watchdog) w.ins("clrwdt");
  w.ins("btfsc " + eecon1 + ",WR");
  w.ins(watchdog ? "goto $ - 2" : "goto $ - 1");
  w.ins("bcf " + eecon1 + ",WREN");
  w.ins("goto i@nt");
}

// A device without EEADRH reads no program memory: the flash routines
// are an exit alone there (CREAD and CWRITE refuse such a device).
bool no_flash_access(Writer14& w, const char* label) {
  std::string n = "EEADRH";
  if (Find_Variable(w.ctx, false, n)) return false;
  w.entry(label, "goto i@nt");
  return true;
}

// EEADRH:EEADR = address; W = the word's low byte, EEDATH its high bits.
// Entered in bank 0; each register's bank from its address.
void Write_c_read(Writer14& w) {
  if (no_flash_access(w, "c@read")) return;
  int bank = 0;
  w.label_next("c@read");
  const std::string eecon1 = w.banked(bank, "EECON1");
  w.ins("bsf " + eecon1 + ",EEPGD");
  w.ins("bsf " + eecon1 + ",RD");
  w.ins("nop");
  w.ins("nop");
  w.ins("movfw " + w.banked(bank, "EEDAT"));
  w.ins("goto i@nt");
}

// W = low byte, EEDATH = high bits, EEADRH:EEADR = address, which steps on.
void Write_c_write(Writer14& w) {
  if (no_flash_access(w, "c@write")) return;
  int bank = 0;
  w.label_next("c@write");
  w.ins("movwf " + w.banked(bank, "EEDAT"));
  const std::string eecon1 = w.banked(bank, "EECON1");
  w.ins("bsf " + eecon1 + ",EEPGD");
  w.ins("bsf " + eecon1 + ",WREN");
  Unlock_And_Write(w, eecon1);
  w.ins("nop");
  w.ins("nop");
  Restore_Interrupts(w);
  w.ins("bcf " + eecon1 + ",WREN");
  w.ins("incf " + w.banked(bank, "EEADR") + ",f");
  w.ins("skpnz");
  w.ins("incf " + w.banked(bank, "EEADRH") + ",f");
  w.ins("goto i@nt");
}

}  // namespace kestra

namespace kestra {

// W = low byte of a zero-ended string's program address, GEN4H its high
// byte: each word's low byte through ch@snd, at most 256.
void Write_c_strout(Writer14& w) {
  if (no_flash_access(w, "c@strout")) return;
  const std::string gen4 = w.reg("GEN4"), gen4h = w.reg("GEN4H");
  String_Out_Start(w, gen4, "c@stroutlp");
  int bank = 0;
  w.ins("movwf " + w.banked(bank, "EEADR"));
  w.select_bank(bank, 0);
  w.ins("movfw " + gen4h);
  w.ins("movwf " + w.banked(bank, "EEADRH"));
  w.select_bank(bank, 0);
  w.ins("call c@read");
  String_Out_Send(w, gen4, gen4h, "c@stroutlp");
  w.ins("goto i@nt");
}

}  // namespace kestra

// The 16-bit library's data EEPROM and flash routines: ee_rd, ee_wr,
// c@read, c@write and c@erase. The unlock sequences run with interrupts
// held off: GIE is kept in the carry, cleared, and set again after the
// write has started.
#include <string>

#include "library/memory/memory_steps.h"
#include "library/frame/writer_18.h"
#include "state/context.h"
#include "state/device.h"
#include "state/settings.h"

namespace kestra {

namespace {

void unlock_and_write(Writer18& w, const std::string& eecon1) {
  Unlock_And_Write(w, eecon1);
  Restore_Interrupts(w);
}

// Parts without data EEPROM (the J families, 18F2450/4450) have no EEPGD:
// their table reads reach program memory with EECON1 cleared.
bool selects_program_memory(Writer18& w) { return w.ctx.dev.Defines_Assembler_Name("EEPGD"); }

}  // namespace

// ee_rd: W = address (EEADRH cleared); ee_rd@w: EEADRH:EEADR loaded.
void Write_ee_rd_18(Writer18& w) {
  const std::string eecon1 = address(w, "EECON1");
  w.label("ee_rd");
  if (has(w, "EEADRH")) w.ins("clrf " + address(w, "EEADRH"));
  w.ins("movwf " + address(w, "EEADR"));
  w.entry("ee_rd@w", "clrf " + eecon1);
  w.ins("bsf " + eecon1 + ",RD");
  w.ins("movfw " + address(w, "EEDAT"));
  w.ins("goto i@nt");
}

// W = the byte; ee_wr: EEADR loaded (EEADRH cleared); ee_wr@w: both.
void Write_ee_wr_18(Writer18& w) {
  const std::string eecon1 = address(w, "EECON1");
  w.label("ee_wr");
  if (has(w, "EEADRH")) w.ins("clrf " + address(w, "EEADRH"));
  w.entry("ee_wr@w", "movwf " + address(w, "EEDAT"));
  w.ins("clrf " + eecon1);
  w.ins("bsf " + eecon1 + ",WREN");
  unlock_and_write(w, eecon1);
  if (w.ctx.settings.Watchdog_Enabled != 0) {
    w.entry("wr@lp", "clrwdt");
    w.ins("btfsc " + eecon1 + ",WR");
  } else {
    w.entry("wr@lp", "btfsc " + eecon1 + ",WR");
  }
  w.ins("bra wr@lp");
  w.ins("bcf " + eecon1 + ",WREN");
  w.ins("goto i@nt");
}

// TBLPTRH:TBLPTRL = address; W = the byte, TABLAT the next, TBLPTR on it.
void Write_c_read_18(Writer18& w) {
  w.entry("c@read", "clrf " + address(w, "TBLPTRU"));
  if (has(w, "EECON1")) {
    w.ins("clrf " + address(w, "EECON1"));
    if (selects_program_memory(w)) w.ins("bsf " + address(w, "EECON1") + ",EEPGD");
  }
  w.ins("TBLRD *+");
  w.ins("movfw " + address(w, "TABLAT"));
  w.ins("TBLRD *");
  w.ins("goto i@nt");
}

// W:GEN4H = the string's address: its characters through ch@snd up to
// the zero byte, at most 256.
void Write_c_strout_18(Writer18& w) {
  const std::string gen4 = address(w, "GEN4"), gen4h = address(w, "GEN4H");
  String_Out_Start(w, gen4, "cs@lb1");
  w.ins("movwf " + address(w, "TBLPTRL"));
  w.ins("movfw " + gen4h);
  w.ins("movwf " + address(w, "TBLPTRH"));
  w.ins("clrf " + address(w, "TBLPTRU"));
  w.ins("clrf EECON1");
  if (selects_program_memory(w)) w.ins("bsf EECON1,EEPGD");
  w.ins("tblrd *");
  w.ins("movfw " + address(w, "TABLAT"));
  String_Out_Send(w, gen4, gen4h, "cs@lb1");
  w.ins("return");
}

// W = the byte, TBLPTRH:TBLPTRL = address, which steps on.
void Write_c_write_18(Writer18& w) {
  const std::string eecon1 = address(w, "EECON1");
  if (w.ctx.settings.Watchdog_Enabled != 0) w.entry("c@write", "clrwdt");
  else w.label("c@write");
  w.ins("clrf " + address(w, "TBLPTRU"));
  w.ins("movwf " + address(w, "TABLAT"));
  w.ins("tblwt *");
  w.ins("movlw 132");
  w.ins("movwf " + eecon1);
  unlock_and_write(w, eecon1);
  w.ins("bra $ + 2");
  w.ins("bcf " + eecon1 + ",WREN");
  w.entry("cr@exit", "incf " + address(w, "TBLPTRL") + ",f");
  w.ins("skpnz");
  w.ins("incf " + address(w, "TBLPTRH") + ",f");
  w.ins("goto i@nt");
}

// c@erase: W = low address byte, TBLPTRH loaded; c@erase2: both loaded.
void Write_c_erase_18(Writer18& w) {
  const std::string eecon1 = address(w, "EECON1");
  w.entry("c@erase", "movwf " + address(w, "TBLPTRL"));
  w.entry("c@erase2", "clrf " + address(w, "TBLPTRU"));
  w.ins("movlw 148");
  w.ins("movwf " + eecon1);
  unlock_and_write(w, eecon1);
  w.ins("nop");
  w.ins("bcf " + eecon1 + ",WREN");
  w.ins("goto i@nt");
}

}  // namespace kestra

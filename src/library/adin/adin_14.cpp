// ADIN's conversion routine rd@ad of the 14-bit library.
#include <string>

#include "front_end/operand_lookup.h"
#include "library/adin/adin_steps.h"
#include "library/frame/writer_14.h"
#include "state/context.h"
#include "state/settings.h"

namespace kestra {

// W = channel; PP7 = W = the result's low byte, PP7H its high byte. The
// channel and clock bits sit where the device's A/D registers keep them:
// the clock in ANSEL (no ADCON1), channel and clock in ADCON1 too (ANSEL at
// 145), or both in ADCON0.
void Write_rd_ad(Writer14& w) {
  const auto& s = w.ctx.settings;
  auto has = [&](const char* name) {
    std::string n = name;
    return Find_Variable(w.ctx, false, n).has_value();
  };
  auto address = [&](const char* name) { return Variable_Address(w.ctx, name); };
  const std::string status = w.reg("STATUS"), pp3 = w.reg("PP3"),
                    adcon0 = std::to_string(address("ADCON0"));
  // A register of bank 1 is reached with RP0 set and its address AND 127.
  auto in_bank = [&](const char* name, const std::string& mnemonic) {
    const uint32_t a = address(name);
    if (a >= 128) w.ins("bsf " + status + ",5");
    w.ins(mnemonic + " " + std::to_string(a & 127) + (mnemonic == "movwf" ? "" : ",w"));
    if (a >= 128) w.ins("bcf " + status + ",5");
  };
  // PP3 := W * 4.
  auto times_4 = [&] {
    w.ins("movwf " + pp3);
    w.ins("bcf " + status + ",0");
    w.ins("rlf " + pp3 + ",f");
    w.ins("rlf " + pp3 + ",f");
  };
  w.text("ADIN_STIME = " + std::to_string(s.Adin_Stime));
  w.text("ADIN_TAD = " + std::to_string(s.Adin_Tad));
  w.text("ADIN_RES = " + std::to_string(s.Adin_Res));
  w.label("rd@ad");
  const uint32_t tad = s.Adin_Tad & 7;
  const bool ansel = has("ANSEL");
  if (!has("ADCON1") && ansel) {
    w.ins("andlw 3");
    times_4();
    const uint32_t a = address("ANSEL");
    if (a >= 128) w.ins("bsf " + status + ",5");
    const std::string reg = std::to_string(a & 127);
    w.ins("movf " + reg + ",w");
    w.ins("andlw 143");
    w.ins("iorlw " + std::to_string(tad << 4));
    w.ins("movwf " + reg);
    if (a >= 128) w.ins("bcf " + status + ",5");
    w.ins("movf " + adcon0 + ",w");
    w.ins("andlw 243");
    w.ins("iorwf " + pp3 + ",w");
    w.ins("iorlw 1");
  } else if (ansel && address("ANSEL") == 145) {
    w.ins("andlw 7");
    w.ins("iorlw " + std::to_string(tad << 4));
    in_bank("ADCON1", "movwf");
    w.ins("andlw 7");
    times_4();
    w.ins("movf " + adcon0 + ",w");
    w.ins("andlw 227");
    w.ins("iorwf " + pp3 + ",w");
    w.ins("iorlw 1");
  } else {
    w.ins("movwf " + pp3);
    w.ins("rlf " + pp3 + ",f");
    w.ins("rlf " + pp3 + ",f");
    w.ins("rlf " + pp3 + ",w");
    w.ins("andlw 56");
    w.ins("iorlw " + std::to_string((((s.Adin_Tad & 3) << 6) | 1) & 255));
  }
  w.ins("movwf " + adcon0);
  Adin_Sample_And_Convert(w, adcon0);
  const std::string pp7h = w.reg("PP7H");
  if (s.Adin_Res > 8) {
    in_bank("ADRESH", "movf");
    w.ins("movwf " + pp7h);
    in_bank("ADRESL", "movf");
  } else {
    // Eight bits: ADRES, or the high byte of a left-justified result.
    w.ins("clrf " + pp7h);
    in_bank(has("ADRES") ? "ADRES" : "ADRESH", "movf");
  }
  w.ins("movwf " + w.reg("PP7"));
  w.ins("goto i@nt");
}

}  // namespace kestra

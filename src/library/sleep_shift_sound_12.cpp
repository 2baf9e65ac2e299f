// SNOOZE, timed SLEEP and their sleep instruction, SHIN and SHOUT with their
// clock pulse, and SOUND, of the 12-bit library. On this core the watchdog
// ends a sleep with a reset: the start-up code sees the wake-up, restores
// OPTION and the directions and returns into the routine that slept, after
// its call of e@sleep. OPTION cannot be read back: OPTION_REG is its RAM
// copy.
#include <string>

#include "library/delay_steps.h"
#include "library/writer_12.h"
#include "state/context.h"
#include "state/device.h"
#include "state/settings.h"

namespace kestra {

// W = prescaler 0-7: one watchdog period at that rate.
void Write_sn_ze_12(Writer12& w) {
  const std::string option = w.Option_Shadow;
  w.Sleep_Code_Written = true;
  w.entry("sn@ze", "iorlw 8");
  w.ins("andlw 15");
  w.ins("xorwf " + option + ",w");
  w.ins("andlw 15");
  w.ins("xorwf " + option + ",w");
  w.ins("option");
  w.ins("call e@sleep");
  w.ins("goto i@nt");
}

// Seconds * 28444 >> 16, plus one, periods of 1:128 (nominally 2.3 s).
void Write_dl_s_12(Writer12& w) {
  const std::string pp0 = w.reg("PP0");
  w.Sleep_Code_Written = true;
  Seconds_To_Sleeps(w);
  w.ins("movfw " + w.Option_Shadow);
  w.ins("iorlw 15");
  w.ins("option");
  w.ins("call e@sleep");
  w.ins("movlw 255");
  w.ins("addwf " + pp0 + ",f");
  w.ins("btfss " + w.carry());
  w.ins("addwf " + w.reg("PP0H") + ",f");
  w.ins("btfsc " + w.carry());
  w.ins("goto $ - 9");
  w.ins("goto i@nt");
}

void Write_e_sleep_12(Writer12& w) { w.entry("e@sleep", "sleep"); }

}  // namespace kestra

namespace kestra {

namespace {

// The clock pin (PP2, PP2H) to its idle level as an output: high with GPR
// bit 2, else low.
void clock_idle(Writer12& w) {
  const std::string gpr = w.reg("GPR");
  w.ins("movfw " + w.reg("PP2"));
  w.ins("movwf " + w.reg("FSR"));
  w.ins("movfw " + w.reg("PP2H"));
  w.ins("btfsc " + gpr + ",2");
  w.ins("call b@hi");
  w.ins("btfss " + gpr + ",2");
  w.ins("call b@lo");
}

void data_pin(Writer12& w) {
  w.ins("movfw " + w.reg("GEN"));
  w.ins("movwf " + w.reg("FSR"));
}

}  // namespace

// W bits into PP0H:PP0 from the right, sampled before the clock pulse or,
// with GPR bit 1, after it; with GPR bit 0 the bits are reversed at the end.
void Write_sh_in_12(Writer12& w) {
  const std::string gpr = w.reg("GPR"), pp3 = w.reg("PP3"), pp0 = w.reg("PP0"),
                    pp0h = w.reg("PP0H");
  w.Shift_Clock_Needed = true;
  w.entry("sh@in8", "movlw 8");
  w.entry("sh@in", "movwf " + pp3);
  w.ins("movwf " + w.reg("PP3H"));
  clock_idle(w);
  data_pin(w);
  w.ins("movfw " + w.reg("GENH"));
  w.ins("call i@bi");
  w.ins("clrf " + pp0);
  w.ins("clrf " + pp0h);
  w.ins("movf " + pp3 + ",f");
  w.ins("btfsc " + w.zero());
  w.ins("goto i@nt");
  w.ins("btfsc " + gpr + ",1");
  w.ins("call s@tg");
  data_pin(w);
  w.ins("bcf " + w.carry());
  w.ins("movfw " + w.reg("GENH"));
  w.ins("andwf " + w.reg("INDF") + ",w");
  w.ins("btfss " + w.zero());
  w.ins("bsf " + w.carry());
  w.ins("rlf " + pp0 + ",f");
  w.ins("rlf " + pp0h + ",f");
  w.ins("btfss " + gpr + ",1");
  w.ins("call s@tg");
  w.ins("decfsz " + pp3 + ",f");
  w.ins("goto $ - 14");
  w.ins("movfw " + w.reg("PP3H"));
  w.ins("btfsc " + gpr + ",0");
  w.ins("goto r@bs");
  w.ins("goto i@nt");
}

// W bits of PP0H:PP0, the lowest first, or with GPR bit 0 the highest
// first (the value reversed before it goes out).
void Write_sh_ot_12(Writer12& w) {
  const std::string genh = w.reg("GENH"), pp3 = w.reg("PP3"), indf = w.reg("INDF");
  w.Shift_Clock_Needed = true;
  w.entry("sh@ot8", "movlw 8");
  w.entry("sh@ot", "movwf " + pp3);
  clock_idle(w);
  data_pin(w);
  w.ins("comf " + genh + ",w");
  w.ins("call o@bi");
  w.ins("movfw " + pp3);
  w.ins("btfsc " + w.zero());
  w.ins("goto i@nt");
  w.ins("btfsc " + w.reg("GPR") + ",0");
  w.ins("call r@bs");
  data_pin(w);
  w.ins("rrf " + w.reg("PP0H") + ",f");
  w.ins("rrf " + w.reg("PP0") + ",f");
  w.ins("movfw " + genh);
  w.ins("iorwf " + indf + ",w");
  w.ins("btfss " + w.carry());
  w.ins("xorwf " + genh + ",w");
  w.ins("movwf " + indf);
  w.ins("call s@tg");
  w.ins("decfsz " + pp3 + ",f");
  w.ins("goto $ - 11");
  w.ins("goto i@nt");
}

// The clock pin toggled and back, held longer on faster crystals.
void Write_s_tg_12(Writer12& w) {
  const std::string indf = w.reg("INDF");
  w.entry("s@tg", "movfw " + w.reg("PP2"));
  w.ins("movwf " + w.reg("FSR"));
  w.ins("movfw " + w.reg("PP2H"));
  w.ins("xorwf " + indf + ",f");
  w.ins(w.fill());
  for (uint32_t limit : {4u, 8u, 12u, 16u})
    if (w.ctx.dev.Xtal_Mhz > limit) w.ins("goto $ + 1");
  w.ins("xorwf " + indf + ",f");
  w.ins("retlw 0");
}

// W = duration in units of 240 passes, PP1 = note: 0 silence, 1-127 a tone
// of half period 128 - note passes, 128-255 noise. Every pass takes the
// same cycles; above 4 MHz a dl@us delay keeps its length.
void Write_noise_12(Writer12& w) {
  const std::string genh = w.reg("GENH"), pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"),
                    pp1 = w.reg("PP1"), pp1h = w.reg("PP1H"), pp2 = w.reg("PP2"),
                    pp2h = w.reg("PP2H"), pp3 = w.reg("PP3"), pp3h = w.reg("PP3H");
  const uint32_t xtal = w.ctx.dev.Xtal_Mhz ? w.ctx.dev.Xtal_Mhz : 4;
  w.entry("noise", "movwf " + pp1h);
  data_pin(w);
  w.ins("comf " + genh + ",w");
  w.ins("call o@bi");
  w.ins("movf " + pp1h + ",f");
  w.ins("btfsc " + w.zero());
  w.ins("goto i@nt");
  w.ins("movlw 240");
  w.ins("movwf " + pp2h);
  const uint32_t reload = w.words();
  w.ins("movfw " + pp1);
  w.ins("iorlw 128");
  w.ins("movwf " + pp2);
  const uint32_t pass = w.words();
  w.ins("decfsz " + pp2h + ",f");
  w.ins("goto $ + 6");
  w.ins("movlw 240");
  w.ins("movwf " + pp2h);
  w.ins("decfsz " + pp1h + ",f");
  w.ins("goto $ + 4");
  w.ins("goto i@nt");
  w.ins("goto $ + 1");
  w.ins("goto $ + 1");
  if (xtal > 4) {
    // rn@dm's seed lives in PP0H:PP0, which dl@us uses.
    w.ins("movfw " + pp0);
    w.ins("movwf " + pp3);
    w.ins("movfw " + pp0h);
    w.ins("movwf " + pp3h);
    w.ins("movlw " + std::to_string(50 - 224 / xtal));
    w.ins("call dl@us");
    w.ins("movfw " + pp3);
    w.ins("movwf " + pp0);
    w.ins("movfw " + pp3h);
    w.ins("movwf " + pp0h);
  } else {
    w.ins("goto $ + 1");
  }
  w.ins("call rn@dm");
  w.ins("movlw 0");
  w.ins("btfsc " + pp0 + ",0");
  w.ins("movfw " + genh);
  w.ins("btfss " + pp1 + ",7");
  w.ins("movfw " + genh);
  w.ins("movf " + pp1 + ",f");
  w.ins("btfsc " + w.zero());
  w.ins("movlw 0");
  w.ins("incfsz " + pp2 + ",f");
  w.ins("goto $ + 3");
  w.ins("xorwf " + w.reg("INDF") + ",f");
  w.ins("goto $ - " + std::to_string(w.words() - reload));
  w.ins("goto $ + 1");
  w.ins("nop");
  w.ins("goto $ - " + std::to_string(w.words() - pass));
}

}  // namespace kestra

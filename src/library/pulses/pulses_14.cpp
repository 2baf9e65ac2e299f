// Routines of the 14-bit library that time or drive one pin: COUNT, BUTTON,
// HPWM, PWM, PULSOUT, PULSIN, POT and RCIN. The pin comes as FSR = its
// port and W = its mask (a pin number's entry decodes it with c@pin
// first); Direction_Step moves FSR to the TRIS register and back. Every timed loop takes
// the same cycles on every path.
#include <string>

#include "front_end/operand_lookup.h"
#include "library/pulses/pulses_steps.h"
#include "library/frame/writer_14.h"
#include "state/context.h"
#include "state/device.h"
#include "state/settings.h"
#include "state/symbol_tables.h"

namespace kestra {

namespace {

// A pin-number entry: the number decoded, then the routine that follows.
void pin_number_entry(Writer14& w, const std::string& label) { w.entry(label, "call c@pin"); }

// The pin (mask in W) made an input; FSR back at the port.
void input_pin(Writer14& w) {
  const std::string indf = w.reg("INDF");
  w.ins(Direction_Step(w, true));
  w.ins("iorwf " + indf + ",f");
  w.ins(Direction_Step(w, false));
}

}  // namespace

void Write_c_ntn(Writer14& w) { pin_number_entry(w, "c@ntn"); }

// Rising edges during PP1:PP1H ms: N = the period times the passes in a
// millisecond, passes of 20 cycles counted up from -N (24 bits, so exactly
// N; a product past 24 bits is held at the largest count, and a period of 0
// counts nothing). A pass that sees the pin high after low adds one.
void Write_c_nt(Writer14& w) {
  const std::string genh = w.reg("GENH"), indf = w.reg("INDF"), pp0 = w.reg("PP0"),
                    pp0h = w.reg("PP0H"), pp1 = w.reg("PP1"), pp1h = w.reg("PP1H"),
                    pp2 = w.reg("PP2"), pp2h = w.reg("PP2H"), pp3 = w.reg("PP3"),
                    pp3h = w.reg("PP3H");
  const uint32_t k = w.timing.Timeout_Count;
  w.entry("c@nt", "movwf " + genh);
  input_pin(w);
  w.ins("movlw " + std::to_string(k & 255));
  w.ins("movwf " + pp3);
  w.ins("movlw " + std::to_string(k >> 8));
  w.ins("movwf " + pp3h);
  w.ins("call m@py");
  w.ins("movf " + pp0h + ",w");
  w.ins("skpz");
  w.ins("movlw 255");
  for (const auto& r : {pp2, pp2h, pp0}) w.ins("iorwf " + r + ",f");
  w.ins("clrf " + pp1);
  w.ins("clrf " + pp1h);
  w.ins("movfw " + pp2);
  w.ins("iorwf " + pp2h + ",w");
  w.ins("iorwf " + pp0 + ",w");
  w.ins("skpnz");
  w.ins("goto cnt@end");
  for (const auto& r : {pp2, pp2h, pp0}) w.ins("comf " + r + ",f");
  w.ins("incf " + pp2 + ",f");
  w.ins("skpnz");
  w.ins("incf " + pp2h + ",f");
  w.ins("skpnz");
  w.ins("incf " + pp0 + ",f");
  w.ins("movfw " + indf);
  w.ins("andwf " + genh + ",w");
  w.ins("movwf " + pp3);
  w.entry("cnt@lp", Fill_14(w));
  w.ins("movfw " + indf);
  w.ins("andwf " + genh + ",w");
  w.ins("movwf " + pp3h);
  w.ins("xorwf " + pp3 + ",w");
  w.ins("andwf " + pp3h + ",w");
  // Carry: the pin rose. No rise leaves 255, so Z clear skips too.
  w.ins("addlw 255");
  w.ins("skpnc");
  w.ins("incf " + pp1 + ",f");
  w.ins("skpnz");
  w.ins("incf " + pp1h + ",f");
  w.ins("movfw " + pp3h);
  w.ins("movwf " + pp3);
  w.ins("incf " + pp2 + ",f");
  w.ins("skpnz");
  w.ins("incf " + pp2h + ",f");
  w.ins("skpnz");
  w.ins("incfsz " + pp0 + ",f");
  w.ins("goto cnt@lp");
  w.entry("cnt@end", "movfw " + pp1);
  w.ins("goto i@nt");
}

// W = the workspace; GEN, GENH the pin; PP6 bit 0 the pressed level, PP5
// the delay, PP5H the rate, PP6H bit 0 the target. W = the new workspace,
// carry = target on a reported press, its complement otherwise.
void Write_but_n(Writer14& w) {
  const std::string fsr = w.reg("FSR"), indf = w.reg("INDF"), genh = w.reg("GENH"),
                    pp2 = w.reg("PP2");
  w.entry("but@n", "movwf " + pp2);
  w.ins("movfw " + w.reg("GEN"));
  w.ins("movwf " + fsr);
  w.ins(Direction_Step(w, true));
  w.ins("movfw " + genh);
  w.ins("iorwf " + indf + ",f");
  w.ins(Direction_Step(w, false));
  // To a new press: delay 0 or 1 reports at once, keeping 254 or 255.
  Button_Press(w, indf, 254);
  Button_Delay(w, w.ctx.settings.Button_Delay);
  w.ins("goto bt@dn");
  // Held: 255 never repeats; else count down to the next repeat.
  w.entry("bt@rp", "incf " + pp2 + ",w");
  w.ins("skpnz");
  w.ins("goto bt@up1");
  w.ins("decfsz " + pp2 + ",w");
  w.ins("goto bt@up");
  w.ins("movfw " + w.reg("PP5H"));
  w.ins("goto bt@dn");
  w.entry("bt@up1", "movlw 255");
  Button_End(w);
}

// Channel in W (1: CCP1, any other: CCP2 where the device has it), duty in
// GEN, frequency in PP1:PP1H. Timer 2's prescaler from A / frequency, the
// period count from B / prescale / frequency, held within 1 to 256 so that
// PR2 is what the timer can do; the duty is period x duty / 64 in ten bits.
void Write_h_pwm(Writer14& w) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp1 = w.reg("PP1"),
                    pp1h = w.reg("PP1H"), pp2h = w.reg("PP2H"), pp3 = w.reg("PP3"),
                    pp3h = w.reg("PP3H"), pp4h = w.reg("PP4H"), gen = w.reg("GEN");
  const uint64_t hz = uint64_t(w.ctx.dev.Xtal_Mhz) * 1000000u;
  const uint32_t a = uint32_t(hz >> 10), b = uint32_t(hz >> 2);
  std::string ccpr2l = "CCPR2L";
  const bool two = Find_Variable(w.ctx, false, ccpr2l).has_value();
  Hpwm_Prescale(w, a, b);
  Hpwm_Period(w);
  int bank = 0;
  w.ins("movwf " + w.banked(bank, "PR2"));
  w.select_bank(bank, 0);
  w.ins("movfw " + pp0);
  w.ins("movwf " + pp1);
  w.ins("movfw " + pp0h);
  w.ins("movwf " + pp1h);
  // Duty 255 multiplies by 65535: full on.
  w.ins("movfw " + gen);
  w.ins("movwf " + pp3);
  w.ins("clrf " + pp3h);
  w.ins("incfsz " + gen + ",w");
  w.ins("goto $ + 2");
  w.ins("decf " + pp3h + ",f");
  w.ins("call m@py");
  w.ins("movfw " + pp2h);
  if (two) {
    w.ins("decf " + pp4h + ",f");
    w.ins("skpz");
    w.ins("goto hpw@c2");
  }
  const auto& s = w.ctx.settings;
  Hpwm_Channel(w, "CCPR1L", "CCP1CON", s.Ccp1_Port, s.Ccp1_Bit);
  w.entry("hpw@on", "bsf " + w.address_of("T2CON") + ",TMR2ON");
  w.ins("goto i@nt");
  if (two) {
    w.label("hpw@c2");
    Hpwm_Channel(w, "CCPR2L", "CCP2CON", s.Ccp2_Port, s.Ccp2_Bit);
    w.ins("goto hpw@on");
  }
  Hpwm_Shift(w);
}

void Write_pwm_n(Writer14& w) { pin_number_entry(w, "pwm@n"); }

// PP0:PP0H cycles of 256 passes of 17 cycles, the pin high in PP1 of each
// 256 (a first-order modulator in PP1H); the pin an input afterwards.
void Write_pwm(Writer14& w) {
  const std::string indf = w.reg("INDF"), gen = w.reg("GEN");
  w.entry("p@wm", "movwf " + gen);
  w.ins("movfw " + w.reg("PP0"));
  Count_Or_Leave(w);
  w.ins("clrf " + w.reg("PP1H"));
  w.ins("clrf " + w.reg("PP2"));
  w.ins(Direction_Step(w, true));
  w.ins("comf " + gen + ",w");
  w.ins("andwf " + indf + ",f");
  w.ins(Direction_Step(w, false));
  w.ins(Fill_14(w));
  w.ins("goto $ + 1");
  Pwm_Pass(w, indf, gen);
  w.ins("goto $ - 14");
  w.ins(Direction_Step(w, true));
  w.ins("movfw " + gen);
  w.ins("iorwf " + indf + ",f");
  w.ins("goto i@nt");
}

void Write_p_outn(Writer14& w) { pin_number_entry(w, "p@outn"); }

// The pin an output, inverted for PP0:PP0H x 10 cycles, then back.
void Write_p_out(Writer14& w) {
  const std::string indf = w.reg("INDF"), gen = w.reg("GEN"),
                    pp0 = w.reg("PP0"), pp0h = w.reg("PP0H");
  w.entry("p@out", "movwf " + gen);
  w.ins(Direction_Step(w, true));
  w.ins("xorlw 255");
  w.ins("andwf " + indf + ",f");
  w.ins("movfw " + pp0);
  Count_Or_Leave(w);
  w.ins(Direction_Step(w, false));
  w.ins("movfw " + gen);
  w.ins("xorwf " + indf + ",f");
  w.ins("goto $ + 1");
  w.ins(Fill_14(w));
  w.ins("goto $ + 1");
  w.ins("incf " + pp0 + ",f");
  w.ins("skpnz");
  w.ins("incfsz " + pp0h + ",f");
  w.ins("goto $ - 6");
  w.ins("xorwf " + indf + ",f");
  w.ins("goto i@nt");
}

void Write_p_inn(Writer14& w) { pin_number_entry(w, "p@inn"); }

// Waits out a pulse under way and the idle level, then counts the pulse.
void Write_p_in(Writer14& w) {
  w.entry("p@in", "movwf " + w.reg("GEN"));
  input_pin(w);
  Level_To_Wait(w);
  Pulse_Edges(w);
  w.ins("goto fl@st");
}

void Write_potn(Writer14& w) { pin_number_entry(w, "potn"); }

// The capacitor charged high for 10 ms, then discharged in short low
// pulses; each pass in which the pin still reads high adds PP2 to PP0:PP0H.
// W = PP0H, held at 255.
void Write_pot(Writer14& w) {
  const std::string indf = w.reg("INDF"), gen = w.reg("GEN"),
                    pp0 = w.reg("PP0"), pp0h = w.reg("PP0H");
  const uint32_t xtal = w.ctx.dev.Xtal_Mhz;
  w.entry("pot", "movwf " + gen);
  w.ins("call b@hi");
  w.ins("movlw 39");
  w.ins("movwf " + pp0h);
  w.ins("movlw 16");
  w.ins("call dlus@w");
  w.ins("movfw " + gen);
  w.ins("iorwf " + indf + ",f");
  w.ins(Direction_Step(w, false));
  w.ins("xorwf " + indf + ",f");
  w.ins("clrf " + pp0);
  w.ins("clrf " + pp0h);
  w.entry("p@lp", Direction_Step(w, true));
  w.ins("movfw " + gen);
  w.ins("xorwf " + indf + ",f");
  w.ins(Fill_14(w));
  if (xtal >= 8) w.ins("goto $ + 1");
  if (xtal == 10) w.ins(Fill_14(w));
  if (xtal >= 12) w.ins("goto $ + 1");
  if (xtal >= 16) w.ins("goto $ + 1");
  if (xtal >= 20) w.ins("goto $ + 1");
  w.ins("xorwf " + indf + ",f");
  w.ins(Direction_Step(w, false));
  w.ins("andwf " + indf + ",w");
  w.jump_if_zero("$ + 7");
  Pot_Count(w, "p@lp");
  w.ins("movfw " + pp0h);
  w.ins("goto i@nt");
}

void Write_rc_inn(Writer14& w) { pin_number_entry(w, "rc@inn"); }

// Counts while the pin stays at the level in PP0 bit 0: runs into fl@st.
void Write_rc_in(Writer14& w) {
  w.entry("rc@in", "movwf " + w.reg("GEN"));
  input_pin(w);
  Level_To_Wait(w);
}

}  // namespace kestra

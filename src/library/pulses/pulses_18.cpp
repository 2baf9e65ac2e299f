// Routines of the 16-bit library that time or drive one pin: HPWM, BUTTON,
// PWM, POT, PULSIN, PULSOUT, RCIN, COUNT and their edge wait. The pin comes
// as its descriptor (GEN, GENL the port's address, GENH the mask); a pin
// number's entry makes it with p@gen first; its TRIS register is reached
// as the pin routines reach it. Every timed loop takes the same cycles on
// every path.
#include <string>

#include "front_end/operand_lookup.h"
#include "library/pulses/pulses_steps.h"
#include "library/frame/writer_18.h"
#include "state/context.h"
#include "state/device.h"
#include "state/settings.h"
#include "target/pin_direction.h"

namespace kestra {

namespace {

void pin_number_entry_18(Writer18& w, const std::string& label) { w.entry(label, "call p@gen"); }

// FSR0 := the port.
void point_at_port(Writer18& w) {
  w.ins("movff GENL," + w.reg("FSR0H"));
  w.ins("movff " + w.reg("GEN") + "," + w.reg("FSR0L"));
}

// The pin made an input, FSR0 back at the port, PP1 := 0 for a high level
// in PP0 bit 0, else the mask: fl@st flips it to the level it waits on.
void input_and_level(Writer18& w, const std::string& label) {
  w.entry(label, "movff GENL," + w.reg("FSR0H"));
  w.ins("movff " + w.reg("GEN") + "," + w.reg("FSR0L"));
  w.ins("movfw " + w.reg("GENH"));
  w.ins("call i@bi");
  w.ins("movff " + w.reg("GEN") + "," + w.reg("FSR0L"));
  Level_To_Wait(w);
}

}  // namespace

// Channel in W (1: CCP1, any other: CCP2 where the device has it), duty in
// GEN, frequency in PP1:PP1H. Timer 2's prescaler from A / frequency, the
// period count from B / prescale / frequency, held within 1 to 256 so that
// PR2 is what the timer can do; the duty is period x duty / 64 in ten bits.
void Write_h_pwm_18(Writer18& w) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp1 = w.reg("PP1"),
                    pp1h = w.reg("PP1H"), pp2h = w.reg("PP2H"),
                    pp3 = w.reg("PP3"), pp3h = w.reg("PP3H"), pp4h = w.reg("PP4H"),
                    gen = w.reg("GEN");
  const uint64_t hz = uint64_t(w.ctx.dev.Xtal_Mhz) * 1000000u;
  const uint32_t a = uint32_t(hz >> 10), b = uint32_t(hz >> 2);
  std::string ccp2con = "CCP2CON";
  const bool two = Find_Variable(w.ctx, false, ccp2con).has_value();
  Hpwm_Prescale(w, a, b);
  Hpwm_Period(w);
  int bank = 0;
  w.ins("movwf " + w.banked(bank, "PR2"));
  w.select_bank(bank, 0);
  w.ins("movff " + pp0 + "," + pp1);
  w.ins("movff " + pp0h + "," + pp1h);
  // Duty 255 multiplies by 65535: full on.
  w.ins("movfw " + gen);
  w.ins("movwf " + pp3);
  w.ins("movwf " + pp3h);
  w.ins("infsnz " + gen + ",w");
  w.ins("bra $ + 4");
  w.ins("clrf " + pp3h);
  w.ins("call m@py");
  w.ins("movfw " + pp2h);
  if (two) {
    w.ins("dcfsnz " + pp4h + ",f");
    w.ins("bra $ + 4");
    w.ins("bra hpw@sk1");
  }
  const auto& s = w.ctx.settings;
  Hpwm_Channel(w, "CCPR1L", "CCP1CON", s.Ccp1_Port, s.Ccp1_Bit);
  w.entry("hpw@on", "bsf " + w.address_of("T2CON") + ",TMR2ON");
  w.ins("goto i@nt");
  w.label("hpw@sk1");
  if (two) {
    Hpwm_Channel(w, "CCPR2L", "CCP2CON", s.Ccp2_Port, s.Ccp2_Bit);
    w.ins("bra hpw@on");
  }
  Hpwm_Shift(w);
}

// W = the workspace; the pin's descriptor; PP6 bit 0 the pressed level,
// PP5 the delay, PP5H the rate, PP6H bit 0 the target. W = the new
// workspace, carry = target on a reported press, its complement otherwise.
void Write_but_n_18(Writer18& w) {
  const std::string gen = w.reg("GEN"), genh = w.reg("GENH"), indf0 = w.reg("INDF0"),
                    fsr0l = w.reg("FSR0L"), pp2 = w.reg("PP2");
  w.entry("but@n", "movwf " + pp2);
  w.ins("movff GENL," + w.reg("FSR0H"));
  if (const auto offset = Direction_Offset(w.ctx.dev)) {
    w.ins("movlw " + std::to_string(*offset));
    w.ins("addwf " + gen + ",w");
  } else {
    w.ins("movf " + gen + ",w");
    for (const std::string& step : Direction_Step_W_18(w, "FSR0")) w.ins(step);
  }
  w.ins("movwf " + fsr0l);
  w.ins("movfw " + genh);
  w.ins("iorwf " + indf0 + ",f");
  w.ins("movff " + gen + "," + fsr0l);
  // To a new press: delay 0 reports at once and never repeats.
  Button_Press(w, indf0, 255);
  Button_Delay(w, w.ctx.settings.Button_Delay);
  w.ins("bra bt@dn");
  // Held: 255 never repeats; else count down to the next repeat.
  w.entry("bt@rp", "movlw 255");
  w.ins("cpfslt " + pp2);
  w.ins("bra bt@up");
  w.ins("decf " + pp2 + ",w");
  w.ins("bnz bt@up");
  w.ins("movfw " + w.reg("PP5H"));
  w.ins("bra bt@dn");
  Button_End(w);
}

void Write_pwm_n_18(Writer18& w) { pin_number_entry_18(w, "pwm@n"); }

// PP0:PP0H cycles of 256 passes, the pin high in PP1 of each 256 (a
// first-order modulator in PP1H); the pin an input afterwards.
void Write_pwm_18(Writer18& w) {
  const std::string genh = w.reg("GENH"), indf0 = w.reg("INDF0");
  w.entry("p@wm", "movf " + w.reg("PP0") + ",w");
  Count_Or_Leave(w);
  w.ins("clrf " + w.reg("PP1H"));
  w.ins("clrf " + w.reg("PP2"));
  point_at_port(w);
  w.ins("comf " + genh + ",w");
  w.ins("call o@bi");
  w.ins("movff " + w.reg("GEN") + "," + w.reg("FSR0L"));
  w.entry("pwmloop", "call i@nt3");
  Pwm_Pass(w, indf0, genh);
  w.ins("bra pwmloop");
  w.ins("movfw " + genh);
  w.ins("goto i@bi");
}

void Write_potn_18(Writer18& w) { pin_number_entry_18(w, "potn"); }

// The capacitor charged high for 10 ms, then discharged in short low
// pulses; each pass in which the pin still reads high adds PP2 to PP0:PP0H.
// W = PP0H, held at 255.
void Write_pot_18(Writer18& w) {
  const std::string genh = w.reg("GENH"), indf0 = w.reg("INDF0"), indf1 = w.reg("INDF1"),
                    pp0 = w.reg("PP0"), pp0h = w.reg("PP0H");
  const uint32_t xtal = w.ctx.dev.Xtal_Mhz;
  w.label("pot");
  point_at_port(w);
  w.ins("movfw " + genh);
  w.ins("call b@hi");
  w.ins("movlw 10");
  w.ins("call dl@ms");
  w.ins("movfw " + genh);
  w.ins("iorwf " + indf0 + ",f");
  w.ins("movff GENL," + w.reg("FSR1H"));
  w.ins("movff " + w.reg("GEN") + "," + w.reg("FSR1L"));
  w.ins("xorwf " + indf1 + ",f");
  w.ins("clrf " + pp0);
  w.ins("clrf " + pp0h);
  w.entry("pt@lp", "movfw " + genh);
  w.ins("xorwf " + indf0 + ",f");
  w.ins(w.fill());
  if (xtal > 7) w.ins("bra $ + 2");
  if (xtal == 10) w.ins("nop");
  if (xtal > 11) w.ins("bra $ + 2");
  if (xtal > 15) w.ins("bra $ + 2");
  if (xtal > 19) w.ins("bra $ + 2");
  if (xtal > 24) w.ins("bra $ + 2");
  for (int i = 0; i < 2 && xtal > 31; ++i) w.ins("bra $ + 2");
  for (int i = 0; i < 2 && xtal == 40; ++i) w.ins("bra $ + 2");
  w.ins("xorwf " + indf0 + ",f");
  w.ins("andwf " + indf1 + ",w");
  w.jump_if_zero("pt@ex");
  Pot_Count(w, "pt@lp");
  w.entry("pt@ex", "movfw " + pp0h);
  w.ins("goto i@nt");
}

void Write_p_inn_18(Writer18& w) { pin_number_entry_18(w, "p@inn"); }

// Waits out a pulse under way and the idle level, then counts the pulse.
void Write_p_in_18(Writer18& w) {
  input_and_level(w, "p@in");
  Pulse_Edges(w);
  w.ins("call fl@st");
  w.ins("goto i@nt");
}

void Write_p_outn_18(Writer18& w) { pin_number_entry_18(w, "p@outn"); }

// The pin an output, inverted for PP0:PP0H x 10 cycles, then back.
void Write_p_out_18(Writer18& w) {
  const std::string genh = w.reg("GENH"), indf0 = w.reg("INDF0"), pp0 = w.reg("PP0"),
                    pp0h = w.reg("PP0H");
  w.label("p@out");
  point_at_port(w);
  w.ins("comf " + genh + ",w");
  w.ins("call o@bi");
  w.ins("movf " + pp0 + ",w");
  Count_Or_Leave(w);
  w.ins("movff " + w.reg("GEN") + "," + w.reg("FSR0L"));
  w.ins("movfw " + genh);
  w.ins("xorwf " + indf0 + ",f");
  w.ins(w.fill());
  w.ins("bra $ + 2");
  w.ins("bra $ + 2");
  w.ins("incf " + pp0 + ",f");
  w.ins("skpnz");
  w.ins("incf " + pp0h + ",f");
  w.ins("bnz $ - 12");
  w.ins("xorwf " + indf0 + ",f");
  w.ins("goto i@nt");
}

void Write_rc_inn_18(Writer18& w) { pin_number_entry_18(w, "rc@inn"); }

// Counts while the pin stays at the level in PP0 bit 0.
void Write_rc_in_18(Writer18& w) {
  input_and_level(w, "rc@in");
  w.ins("call fl@st");
  w.ins("goto i@nt");
}

// FSR0 = the port, GENH = the mask, PP1 = the level last waited on.
// Counts passes of 10 cycles in PP0:PP0H until the pin leaves the other
// level: Z clear and the passes + 1 then; Z set and 0 on time-out, after
// 65535 passes, or PULSIN_MAXIMUM - 1 (one at least).
void Write_fl_st_18(Writer18& w) { Write_Edge_Wait(w, w.reg("INDF0"), w.reg("GENH")); }

}  // namespace kestra

namespace kestra {

// The pin given by number, already turned into GEN, GENL and GENH.
void Write_c_ntn_18(Writer18& w) { w.label("c@ntn"); }

// Rising edges on the pin GENL:GEN (mask GENH) during PP1H:PP1 ms: period
// times K passes of exactly 20 cycles, K passes to the millisecond. The
// pass count is one 32-bit down-counter, so every product is exact and a
// period of 0 counts nothing. Edges count down from 0 in PP1H:PP1 (negf
// leaves the carry clear on an edge) and are negated at the end.
void Write_c_nt_18(Writer18& w) {
  const std::string gen = w.reg("GEN"), genh = w.reg("GENH"), fsr0l = w.reg("FSR0L"),
                    pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp1 = w.reg("PP1"),
                    pp1h = w.reg("PP1H"), pp2 = w.reg("PP2"), pp2h = w.reg("PP2H"),
                    pp3 = w.reg("PP3"), pp3h = w.reg("PP3H"), indf0 = w.reg("INDF0");
  const uint32_t k = w.timing.Timeout_Unit;
  w.entry("c@nt", "movff GENL," + w.reg("FSR0H"));
  w.ins("movff " + gen + "," + fsr0l);
  w.ins("movfw " + genh);
  w.ins("call i@bi");
  w.ins("movff " + gen + "," + fsr0l);
  w.ins("movlw " + std::to_string(k & 255));
  w.ins("movwf " + pp3);
  w.ins("movlw " + std::to_string(k >> 8));
  w.ins("movwf " + pp3h);
  w.ins("call m@py");
  w.ins("clrf " + pp1);
  w.ins("clrf " + pp1h);
  w.ins("movfw " + indf0);
  w.ins("andwf " + genh + ",w");
  w.ins("movwf " + pp3);
  w.ins("movfw " + pp2);
  for (const auto& r : {pp2h, pp0, pp0h}) w.ins("iorwf " + r + ",w");
  w.ins("bz cnt@end");
  w.entry("cnt@lp", "movfw " + indf0);
  w.ins("andwf " + genh + ",w");
  w.ins("xorwf " + pp3 + ",f");
  w.ins("andwf " + pp3 + ",f");
  w.ins("negf " + pp3);
  w.ins("movwf " + pp3);
  w.ins("movlw 0");
  w.ins("subwfb " + pp1 + ",f");
  w.ins("subwfb " + pp1h + ",f");
  w.ins("decf " + pp2 + ",f");
  w.ins("subwfb " + pp2h + ",f");
  w.ins("subwfb " + pp0 + ",f");
  w.ins("subwfb " + pp0h + ",f");
  w.ins("movfw " + pp2);
  for (const auto& r : {pp2h, pp0, pp0h}) w.ins("iorwf " + r + ",w");
  w.ins(w.fill());
  w.ins("bnz cnt@lp");
  w.entry("cnt@end", "negf " + pp1);
  w.ins("comf " + pp1h + ",f");
  w.ins("movlw 0");
  w.ins("addwfc " + pp1h + ",f");
  w.ins("movfw " + pp1);
  w.ins("goto i@nt");
}

}  // namespace kestra

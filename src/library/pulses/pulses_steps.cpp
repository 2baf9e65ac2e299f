/*
 * Emits the instructions of pin-timing routines through the writer; nothing is timed here. Steps
 * hand values on in W, the flags and the PP registers, so the last instruction of one often
 * decides what the next sees. Hpwm_Prescale leaves the scaled dividend that Hpwm_Period divides,
 * using the shifts Hpwm_Shift writes. Level_To_Wait prepares PP1 for the routine of
 * Write_Edge_Wait, which Pulse_Edges calls twice.
 */
#include "library/pulses/pulses_steps.h"

#include "front_end/operand_lookup.h"
#include "state/context.h"
#include "state/settings.h"

namespace kestra {

void Level_To_Wait(RoutineWriter& w) {
  const std::string pp1 = w.reg("PP1");
  // clrf leaves W alone, so the mask is still there for the movwf.
  w.ins("clrf " + pp1);
  w.ins("btfss " + w.reg("PP0") + ",0");
  w.ins("movwf " + pp1);
}

void Count_Or_Leave(RoutineWriter& w) {
  w.ins("iorwf " + w.reg("PP0H") + ",w");
  w.ins("skpnz");
  w.ins("goto i@nt");
  // Negated, the count runs up to zero: 3 becomes 65533 and wraps after three increments.
  w.ins("call n@gt");
}

void Hpwm_Prescale(RoutineWriter& w, uint32_t a, uint32_t b) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp2 = w.reg("PP2");
  w.entry("h@pwm", "movwf " + w.reg("PP4H"));
  w.ins("movlw " + std::to_string(a & 255));
  w.ins("movwf " + pp0);
  w.ins("movlw " + std::to_string((a >> 8) & 255));
  w.ins("movwf " + pp0h);
  w.ins("call d@vd");
  // A quotient past 255 divides by 16 too.
  w.ins("movf " + pp0h + ",f");
  // With a zero high byte the tests below use W as d@vd left it, so it must return the quotient's
  // low byte there.
  w.ins("skpz");
  w.ins("movlw 255");
  int bank = 0;
  const std::string t2con = w.banked(bank, "T2CON");
  w.ins("bcf " + t2con + ",T2CKPS0");
  w.ins("iorlw 0");
  w.ins("skpz");
  w.ins("bsf " + t2con + ",T2CKPS0");
  w.ins("bcf " + t2con + ",T2CKPS1");
  // Carries from 4 up (3 gives 255, 4 gives 256): quotient 0 sets neither bit, 1 to 3 set T2CKPS0,
  // 4 or more set both.
  w.ins("addlw 252");
  w.ins("skpnc");
  w.ins("bsf " + t2con + ",T2CKPS1");
  // Out of bank 0, the prescaler bits are tested in a copy (PP3).
  std::string prescale = t2con;
  if (bank != 0 && bank != RoutineWriter::kNoBank) {
    w.load_w(t2con);
    w.select_bank(bank, 0);
    prescale = w.reg("PP3");
    w.ins("movwf " + prescale);
  }
  w.select_bank(bank, 0);
  w.ins("movlw " + std::to_string(b & 255));
  w.ins("movwf " + pp0);
  w.ins("movlw " + std::to_string((b >> 8) & 255));
  w.ins("movwf " + pp0h);
  w.ins("movlw " + std::to_string((b >> 16) & 255));
  w.ins("movwf " + pp2);
  w.ins("clrf " + w.reg("PP2H"));
  // Each set bit costs two shifts, so the dividend is divided by 1, 4 or 16 like the timer clock.
  w.ins("btfsc " + prescale + ",T2CKPS0");
  w.ins("call hpw@2s");
  w.ins("btfsc " + prescale + ",T2CKPS1");
  w.ins("call hpw@2s");
}

void Hpwm_Period(RoutineWriter& w) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp1 = w.reg("PP1");
  // 256 at most (a quotient past 16 bits too), 1 at least.
  w.ins("movf " + w.reg("PP1H") + ",f");
  w.jump_if_not_zero("hpw@dv");
  w.ins("movfw " + pp1);
  w.ins("subwf " + w.reg("PP2") + ",w");
  // No carry means PP2 is below PP1, so the quotient fits 16 bits. A zero divisor carries and gets
  // 256 without a division.
  w.jump_if_no_carry("hpw@dv");
  w.entry("hpw@mx", "clrf " + pp0);
  w.ins("movlw 1");
  w.ins("movwf " + pp0h);
  w.jump("hpw@pr");
  w.entry("hpw@dv", "call d@vd2");
  w.ins("movf " + pp0h + ",f");
  w.jump_if_not_zero("hpw@mx");
  w.entry("hpw@pr", "movfw " + pp0);
  w.ins("iorwf " + pp0h + ",w");
  w.ins("skpnz");
  w.ins("incf " + pp0 + ",f");
  // For 256 PP0 is 0, and 0 less 1 gives the 255 wanted.
  w.ins("decf " + pp0 + ",w");
}

void Hpwm_Channel(RoutineWriter& w, const char* ccprl, const char* ccpcon, const std::string& port,
                  uint32_t bit) {
  int bank = 0;
  w.ins("movwf " + w.banked(bank, ccprl));
  w.select_bank(bank, 0);
  w.ins("movlw 12");
  // The bit tests keep W: a PP2 of 192 gives 12 + 32 + 16 = 60.
  w.ins("btfsc " + w.reg("PP2") + ",7");
  w.ins("iorlw 32");
  w.ins("btfsc " + w.reg("PP2") + ",6");
  w.ins("iorlw 16");
  w.ins("movwf " + w.banked(bank, ccpcon));
  const uint32_t tris = w.direction_address(port);
  w.select_bank(bank, w.bank_needed(tris));
  w.ins("bcf " + std::to_string(tris) + "," + std::to_string(bit));
  const int t2 = w.bank_needed(Variable_Address(w.ctx, "T2CON"));
  w.select_bank(bank, t2 == RoutineWriter::kNoBank ? 0 : t2);
}

void Hpwm_Shift(RoutineWriter& w) {
  const std::string rotate = w.rotate_right() + " ";
  // The call shifts once, then execution falls into hpw@2l for the second shift, so the two
  // entries must stay adjacent.
  w.entry("hpw@2s", w.call_text("hpw@2l"));
  w.entry("hpw@2l", "clrc");
  // Highest byte first, as carry takes each byte's low bit down to the next.
  for (const char* r : {"PP2", "PP0H", "PP0"}) w.ins(rotate + w.reg(r) + ",f");
  w.ins("return");
}

void Button_Press(RoutineWriter& w, const std::string& indf, uint32_t first) {
  w.ins("andwf " + indf + ",w");
  w.ins("btfss " + w.reg("PP6") + ",0");
  // A clear PP6 bit 0 inverts the reading, so W is nonzero when the pin is at the level that bit
  // names.
  w.ins("xorwf " + w.reg("GENH") + ",w");
  w.jump_if_zero("bt@up");
  w.ins("movf " + w.reg("PP2") + ",f");
  w.jump_if_not_zero("bt@rp");
  w.ins("movlw " + std::to_string(first));
  w.ins("addwf " + w.reg("PP5") + ",w");
  // With `first` 255, a delay of 0 gives 255 and leaves here, while 1 carries and goes on.
  w.jump_if_no_carry("bt@dn");
}

void Button_Delay(RoutineWriter& w, uint32_t delay) {
  if (delay > 255) {
    w.ins("movlw " + std::to_string(delay >> 8));
    w.ins("movwf " + w.reg("PP1H"));
    w.ins("movlw " + std::to_string(delay & 255));
    w.ins("call dly@w");
  } else {
    w.ins("movlw " + std::to_string(delay));
    w.ins("call dl@ms");
  }
  w.ins("movfw " + w.reg("PP5"));
}

void Button_End(RoutineWriter& w) {
  const std::string pp6h = w.reg("PP6H");
  // Falls into bt@dn, where bit 0 goes to carry: a PP6H of 1 becomes 254 and clears it.
  w.entry("bt@up", "comf " + pp6h + ",f");
  w.entry("bt@dn", w.rotate_right() + " " + pp6h + ",f");
  w.ins("goto i@nt");
}

void Pwm_Pass(RoutineWriter& w, const std::string& indf, const std::string& mask) {
  w.ins("movfw " + w.reg("PP1"));
  w.ins("addwf " + w.reg("PP1H") + ",f");
  w.ins("movfw " + indf);
  w.ins("iorwf " + mask + ",w");
  // Carry is still the addition's. A PP1 of 64 carries on every fourth pass, so the pin is high
  // for 64 of 256.
  w.ins("skpc");
  w.ins("xorwf " + mask + ",w");
  w.ins("movwf " + indf);
  w.ins("incf " + w.reg("PP2") + ",f");
  w.ins("skpnz");
  w.ins("incf " + w.reg("PP0") + ",f");
  // A skipped increment leaves Z clear, so this skips too and the caller's loop jump, which must
  // come next, is taken.
  w.ins("skpnz");
  w.ins("incfsz " + w.reg("PP0H") + ",f");
}

void Pot_Count(RoutineWriter& w, const std::string& loop) {
  const std::string pp0h = w.reg("PP0H");
  w.ins("movfw " + w.reg("PP2"));
  w.ins("addwf " + w.reg("PP0") + ",f");
  w.ins("skpnc");
  w.ins("incfsz " + pp0h + ",f");
  // Skipped only when PP0H wraps to 0, which the decf turns back into 255.
  w.jump(loop);
  w.ins("decf " + pp0h + ",f");
}

void Pulse_Edges(RoutineWriter& w) {
  for (int i = 0; i < 2; ++i) {
    // fl@st flips PP1 at each call, so the first wait outlasts a pulse under way and the second
    // ends where the next begins.
    w.ins("call fl@st");
    w.ins("skpnz");
    w.ins("goto i@nt");
  }
}

void Write_Edge_Wait(RoutineWriter& w, const std::string& indf, const std::string& mask) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp1 = w.reg("PP1");
  const Pulse_Limit limit = Pulse_Limit_Of(w.ctx.settings.Pulsin_Maximum);
  // The 16-bit core counts with a branch and adds with the carry.
  const bool wide = w.core.branches();
  const std::string out = wide ? "fl@ex" : "fl@stext";
  w.entry("fl@st", "movfw " + mask);
  w.ins("xorwf " + pp1 + ",f");
  if (!limit.limited) {
    w.ins("movlw 1");
    w.ins("movwf " + pp0);
    w.ins("clrf " + pp0h);
  } else {
    // Counting up from 65536 - T wraps after T passes.
    w.ins("movlw " + std::to_string(limit.start & 255));
    w.ins("movwf " + pp0);
    w.ins("movlw " + std::to_string(limit.start >> 8));
    w.ins("movwf " + pp0h);
  }
  w.ins("movfw " + indf);
  w.ins("andwf " + mask + ",w");
  w.ins("xorwf " + pp1 + ",w");
  w.ins("skpz");
  if (limit.limited)
    w.jump(out);
  else
    w.ins("return");
  w.ins("incf " + pp0 + ",f");
  w.ins("skpnz");
  if (wide) {
    w.ins("incf " + pp0h + ",f");
    w.ins("bnz $ - 16");
  } else {
    w.ins("incfsz " + pp0h + ",f");
    w.ins("goto $ - 8");
  }
  w.ins("return");
  if (!limit.limited) return;
  // T + 1 added back: the count of passes + 1.
  w.entry(out, "movlw " + std::to_string(limit.add_back & 255));
  w.ins("addwf " + pp0 + ",f");
  w.ins("movlw " + std::to_string(limit.add_back >> 8));
  if (wide) {
    w.ins("addwfc " + pp0h + ",f");
    w.ins("bcf " + w.reg("STATUS") + ",2");
  } else {
    w.ins("skpnc");
    w.ins("addlw 1");
    w.ins("addwf " + pp0h + ",f");
    // A high byte of 0 sets Z in the addition, which would read as a time-out.
    w.ins("clrz");
  }
  w.ins("return");
}

std::string jump_ahead(int words) { return "goto $ + " + std::to_string(words); }

}  // namespace kestra

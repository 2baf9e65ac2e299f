/*
 * Emits, instruction by instruction, the assembly text of the sound loops and of the step
 * calculation behind them. The two-voice pieces go out in order: Sound2_Steps, Sound2_Loop_Start,
 * the caller's voice code, Sound2_Loop_End, with Sound_Step_Routine supplying the s2@stp they
 * call. They share the PP registers, whose roles change between pieces, so reordering moves can
 * destroy live values.
 */
#include "library/sound/sound_steps.h"

#include <algorithm>

#include "state/context.h"
#include "state/device.h"
#include "state/settings.h"

namespace kestra {

void Sound_Move(RoutineWriter& w, const std::string& from, const std::string& to,
                const std::string& label) {
  auto first = [&](const std::string& text) {
    if (label.empty())
      w.ins(text);
    else
      w.entry(label, text);
  };
  if (w.core.has(Op::Movff)) {
    first("movff " + w.reg(from) + "," + w.reg(to));
    return;
  }
  first("movf " + w.reg(from) + ",w");
  w.ins("movwf " + w.reg(to));
}

void Sound_Noise_Loop(RoutineWriter& w, const Noise_Labels& l, const std::string& fill,
                      uint32_t pass_cycles, const std::string& indf) {
  const std::string pp1 = w.reg("PP1"), pp1h = w.reg("PP1H"), pp2 = w.reg("PP2"),
                    pp2h = w.reg("PP2H"), genh = w.reg("GENH");
  // Duration 0 leaves here; decfsz would wrap it to 255 and play 256 units.
  w.ins("movf " + pp1h + ",f");
  w.ins("skpnz");
  w.ins("goto i@nt");
  w.ins("movlw 240");
  w.ins("movwf " + pp2h);
  w.entry(l.loop, "movf " + pp1 + ",w");
  // PP2 counts up to 0 from note | 128: notes 100 and 228 both start at 228 and reach the xorwf
  // after 28 passes.
  w.ins("iorlw 128");
  w.ins("movwf " + pp2);
  w.entry(l.loop1, fill);
  w.ins("movlw 240");
  w.ins("decfsz " + pp2h + ",f");
  w.jump(l.pad);
  w.ins("movwf " + pp2h);
  w.ins("decfsz " + pp1h + ",f");
  w.jump(l.run);
  w.ins("goto i@nt");
  // This detour costs the cycles that reloading PP2H and decrementing PP1H take on the other path.
  w.entry(l.pad, w.jump_text(w.relative(1)));
  w.ins("nop");
  w.label(l.run);
  w.wait_cycles(Sound_Pass(w.ctx.dev.Xtal_Mhz, pass_cycles) - pass_cycles, w.reg("PP0"));
  w.ins("call rn@dm");
  // W becomes the toggle mask: GENH or 0 by the random bit for noise, GENH for a tone, 0 for note
  // 0. It must survive until the xorwf.
  w.ins("movlw 0");
  w.ins("btfsc KVL@RND,0");
  w.ins("movf " + genh + ",w");
  w.ins("btfss " + pp1 + ",7");
  w.ins("movf " + genh + ",w");
  w.ins("movf " + pp1 + ",f");
  w.ins("skpnz");
  w.ins("movlw 0");
  w.ins("incfsz " + pp2 + ",f");
  w.jump(l.next);
  w.ins("xorwf " + indf + ",f");
  w.jump(l.loop);
  w.entry(l.next, w.jump_text(w.relative(1)));
  w.ins("nop");
  w.jump(l.loop1);
}

void Sound2_Steps(RoutineWriter& w, uint32_t samples) {
  const std::string call = w.call_text("s2@stp");
  // The duration waits in PP7 and the second frequency in PP4, since the step routine overwrites
  // PP0 and PP2.
  Sound_Move(w, "PP0", "PP7", "snd@2");
  Sound_Move(w, "PP0H", "PP7H");
  Sound_Move(w, "PP2", "PP4");
  Sound_Move(w, "PP2H", "PP4H");
  w.ins(call);
  Sound_Move(w, "PP0", "PP5");
  Sound_Move(w, "PP0H", "PP5H");
  Sound_Move(w, "PP4", "PP1");
  Sound_Move(w, "PP4H", "PP1H");
  w.ins(call);
  Sound_Move(w, "PP0", "PP2");
  Sound_Move(w, "PP0H", "PP2H");
  Sound_Move(w, "PP5", "PP1");
  Sound_Move(w, "PP5H", "PP1H");
  Sound_Move(w, "PP7", "PP0");
  Sound_Move(w, "PP7H", "PP0H");
  w.ins("movlw " + std::to_string(samples));
  w.ins("movwf " + w.reg("PP4"));
}

void Sound2_Loop_Start(RoutineWriter& w, const std::string& fill) {
  for (const char* r : {"PP5", "PP5H", "PP6", "PP6H"}) w.ins("clrf " + w.reg(r));
  w.ins("movf " + w.reg("PP0") + ",w");
  w.ins("iorwf " + w.reg("PP0H") + ",w");
  w.ins("skpnz");
  w.ins("goto i@nt");
  // The pass cycles and the padding a sample, on every path.
  w.entry("snd2@lp", fill);
}

void Sound2_Loop_End(RoutineWriter& w, const Sound2_Unit& unit, uint32_t pass_cycles) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp4 = w.reg("PP4");
  // `unit` must be built with the same pass_cycles, or this unsigned difference could wrap.
  w.wait_cycles(unit.pass - pass_cycles, w.reg("PP7"));
  // The unit's end: the reload and the count of units, a few cycles more
  // than a sample on the way back.
  w.ins("decfsz " + pp4 + ",f");
  w.jump("snd2@lp");
  w.ins("movlw " + std::to_string(unit.samples));
  w.ins("movwf " + pp4);
  // 16-bit decrement: the borrow is decided before the low byte changes, so 0x0100 becomes 0x00FF.
  w.ins("movf " + pp0 + ",w");
  w.ins("skpnz");
  w.ins("decf " + pp0h + ",f");
  w.ins("decf " + pp0 + ",f");
  w.ins("movf " + pp0 + ",w");
  w.ins("iorwf " + pp0h + ",w");
  w.ins("skpz");
  w.jump("snd2@lp");
  w.ins("goto i@nt");
}

void Sound_Step_Routine(RoutineWriter& w, const std::string& label, const Step_Factor& f) {
  // The 16-bit routines name the carry C.
  const std::string status = w.reg("STATUS"), carry = w.core.has(Op::Rlcf) ? ",C" : ",0",
                    rl = w.rotate_left() + " ", rr = w.rotate_right() + " ";
  w.entry(label, "movlw " + std::to_string(f.m & 255));
  w.ins("movwf " + w.reg("PP3"));
  w.ins("movlw " + std::to_string(f.m >> 8));
  w.ins("movwf " + w.reg("PP3H"));
  w.ins("call m@py");
  // The product's upper half is PP0H:PP0, already 16 bits down; a smaller shift brings bits back
  // from PP2H. With m = 32768 and shift 14, 440 gives 220, doubled twice to 880.
  for (int i = f.shift; i < 16; ++i) {
    w.ins("bcf " + status + carry);
    for (const char* r : {"PP2H", "PP0", "PP0H"}) w.ins(rl + w.reg(r) + ",f");
  }
  for (int i = 16; i < f.shift; ++i) {
    w.ins("bcf " + status + carry);
    w.ins(rr + w.reg("PP0H") + ",f");
    w.ins(rr + w.reg("PP0") + ",f");
  }
  w.ins("return");
}

}  // namespace kestra

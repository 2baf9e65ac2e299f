/*
 * Writes the delay steps the cores share as assembly text through RoutineWriter. Both loops count
 * down by adding 255, first to the low byte and, when that gives no carry, to the high byte.
 * Seconds_To_Sleeps has to be written before Sleep_Count_Loop, which counts down the PP0H:PP0 it
 * leaves.
 */
#include "library/delays/delays_steps.h"

#include "library/frame/library_frame.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/device.h"

namespace kestra {

void Report_Unsupported_Crystal(RoutineWriter& w) {
  w.ctx.buf.ErrorMemo.push_back("Crystal Frequency of " + std::to_string(w.ctx.dev.Xtal_Mhz) +
                                "MHz not supported by the DELAYUS and DELAYMS routines");
  w.ctx.drv.Error_Count++;
  w.stopped = true;
}

void Write_Millisecond_Delay(RoutineWriter& w, uint32_t pass_us, const std::string& loop) {
  const std::string pp1 = w.reg("PP1"), pp1h = w.reg("PP1H");
  w.entry("dl@ms", "clrf " + pp1h);
  w.entry("dly@w", "movwf " + pp1);
  // PP1H:PP1 - 1; a count that was 0 leaves.
  if (loop.empty()) w.ins("movlw 255");
  else w.entry(loop, "movlw 255");
  // A count of 256 is 1:0: the low byte becomes 255 without carry, the high byte goes from 1 to 0
  // with carry, and the pass runs.
  w.ins("addwf " + pp1 + ",f");
  w.skip_if_carry();
  w.ins("addwf " + pp1h + ",f");
  w.skip_if_carry();
  w.ins("goto i@nt");
  // One millisecond: the microseconds of dlus@w and the cycles of this loop.
  w.ins("movlw " + std::to_string(pass_us >> 8));
  w.ins("movwf " + w.reg("PP0H"));
  w.ins("movlw " + std::to_string(pass_us & 255));
  w.near_call("dlus@w");
  // The 10 reaches back to movlw 255, so a line added to the loop must change it.
  w.jump(loop.empty() ? w.relative(-10) : loop);
}

void Seconds_To_Sleeps(RoutineWriter& w) {
  w.entry("dl@s", "clrf " + w.reg("PP3H"));
  w.entry("dl@sw", "movwf " + w.reg("PP3"));
  w.ins("movlw 28");
  w.ins("movwf " + w.reg("PP1"));
  w.ins("movlw 111");
  // 111 x 256 + 28 = 28444.
  w.ins("movwf " + w.reg("PP1H"));
  w.ins("call m@py");
}

void Sleep_Count_Loop(RoutineWriter& w, const std::string& loop, bool clear_watchdog) {
  w.ins("movlw 255");
  if (clear_watchdog) w.ins("clrwdt");
  // The sleep comes before the count, so a count of 0 still sleeps once and a count of 4 sleeps
  // five times.
  if (loop.empty()) w.ins("sleep");
  else w.entry(loop, "sleep");
  w.ins("addwf " + w.reg("PP0") + ",f");
  w.skip_if_carry();
  w.ins("addwf " + w.reg("PP0H") + ",f");
  // The relative jump lands after movlw 255, since W still holds 255.
  w.jump_if_carry(loop.empty() ? w.relative(clear_watchdog ? -6 : -5) : loop);
  Write_Reset_Flags_Copy(w);
  w.ins("goto i@nt");
}

}  // namespace kestra

// Steps of the delay routines (SLEEP, DELAYMS, DELAYUS) shared by the
// cores' writers. The microsecond bodies stay with each core: their cycle
// counts are the core's own.
#pragma once

#include <cstdint>
#include <string>

#include "library/frame/routine_selection.h"

namespace kestra {

// A crystal without a microsecond form: reported, and the writer stops.
void Report_Unsupported_Crystal(RoutineWriter& w);

// dl@ms (PP1H cleared) and dly@w: PP1H:PP1 passes of `pass_us`
// microseconds through dlus@w, out through i@nt once the count was 0.
// `loop` labels the pass's first line and the jump back; empty, the jump
// back is relative.
void Write_Millisecond_Delay(RoutineWriter& w, uint32_t pass_us, const std::string& loop);

// dl@s (PP3H cleared) and dl@sw: PP3H:PP3 seconds times 28444 through
// m@py, the count of 2.304 s sleeps in PP0H:PP0.
void Seconds_To_Sleeps(RoutineWriter& w);
// The sleeps counted down in PP0H:PP0, then out through i@nt. `loop`
// labels the sleep; empty, the jump back is relative. `clear_watchdog`:
// the watchdog, which wakes the core, is cleared before each sleep.
void Sleep_Count_Loop(RoutineWriter& w, const std::string& loop, bool clear_watchdog);

}  // namespace kestra

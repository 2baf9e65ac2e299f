// CLEAR's RAM clearing loop of the 14-bit library.
#include "state/context.h"
#include "state/device.h"
#include "state/settings.h"
#include "library/frame/writer_14.h"

namespace kestra {

// FSR = first address, W = byte count (0 clears 256). The cl@rh entry sets
// IRP for banks 2 and 3; i@nt clears it again.
void Write_cl_r(Writer14& w) {
  if (w.ctx.dev.Ram_Banks > 2) w.entry("cl@rh", "bsf " + w.reg("STATUS") + ",IRP");
  if (w.ctx.dev.Ram_Banks > 2 && w.ctx.settings.Watchdog_Enabled != 0) w.ins("clrwdt");
  w.entry("cl@r", "clrf " + w.reg("INDF"));
  w.ins("incf " + w.reg("FSR") + ",F");
  w.ins("addlw 255");
  w.ins("skpz");
  w.ins("goto $ - 4");
  w.ins("goto i@nt");
}

}  // namespace kestra

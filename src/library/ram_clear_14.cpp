// CLEAR's RAM clearing loop and RANDOM's generator of the 14-bit library.
#include "state/context.h"
#include "state/device.h"
#include "state/settings.h"
#include "library/writer_14.h"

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

// One step of a 16-bit linear-feedback shift register (x^16 + x^5 + x^3 +
// x^2 + 1): the feedback V15 ^ V4 ^ V2 ^ V1 is gathered in bit 15, then the
// state shifts left with it entering bit 0. A zero state becomes 1 first.
// 23 cycles on every path, the exit's return included.
void Write_rn_dm(Writer14& w) {
  w.entry("rn@dm", "movfw KVL@RNDH");
  w.ins("iorwf KVL@RND,w");
  w.ins("skpnz");
  w.ins("incf KVL@RND,f");
  w.ins("movlw 128");
  for (int bit : {4, 2, 1}) {
    w.ins("btfsc KVL@RND," + std::to_string(bit));
    w.ins("xorwf KVL@RNDH,f");
  }
  w.ins("rlf KVL@RNDH,w");
  w.ins("rlf KVL@RND,f");
  w.ins("rlf KVL@RNDH,f");
  w.ins("movfw KVL@RND");
  w.ins("goto i@nt");
}

}  // namespace kestra

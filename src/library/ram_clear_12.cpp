// CLEAR's RAM clearing loop and RANDOM's generator of the 12-bit library.
#include "library/writer_12.h"

namespace kestra {

// W = first address: clears it and the rest of its 16-byte block (up to the
// address with bits 0 to 3 set).
void Write_cl_r_12(Writer12& w) {
  const std::string fsr = w.reg("FSR");
  w.entry("cl@r", "movwf " + fsr);
  w.ins("clrf " + w.reg("INDF"));
  w.ins("incf " + fsr + ",f");
  w.ins("btfsc " + fsr + ",4");
  w.ins("goto $ - 3");
  w.ins("goto i@nt");
}

// One step of a 16-bit linear-feedback shift register over PP0H:PP0: the
// feedback V15 ^ V4 ^ V2 ^ V1 is gathered in bit 15, then the value shifts
// left with it entering bit 0. A zero value becomes 1 first.
void Write_rn_dm_12(Writer12& w) {
  w.entry("rn@dm", "movfw PP0H");
  w.ins("iorwf PP0,w");
  w.ins("skpnz");
  w.ins("incf PP0,f");
  w.ins("movlw 128");
  for (int bit : {4, 2, 1}) {
    w.ins("btfsc PP0," + std::to_string(bit));
    w.ins("xorwf PP0H,f");
  }
  w.ins("rlf PP0H,w");
  w.ins("rlf PP0,f");
  w.ins("rlf PP0H,f");
  w.ins("goto i@nt");
}

}  // namespace kestra

// CLEAR's RAM clearing loop of the 12-bit library.
#include "library/frame/writer_12.h"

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

}  // namespace kestra

// The push half of GOSUB on the 12-bit core: the call site's number onto
// the four-entry stack in RAM (S@ST to S@ST3, S@STP the next free entry).
#include "library/frame/writer_12.h"

namespace kestra {

// W = the call site's number. A push onto a full stack is dropped, so a
// nesting too deep never writes past S@ST3.
void Write_go_sub_12(Writer12& w) {
  const std::string sp = w.Stack_Pointer, fsr = w.reg("FSR");
  w.entry("go@sub", "movwf PP4");
  w.ins("movfw " + sp);
  w.ins("xorlw " + w.Stack_Start + " + 4");
  w.ins("btfsc " + w.reg("STATUS") + ",2");
  w.ins("goto i@nt");
  w.ins("movfw " + sp);
  w.ins("incf " + sp + ",f");
  w.ins("movwf " + fsr);
  w.ins("movfw PP4");
  w.ins("movwf " + w.reg("INDF"));
  w.ins("goto i@nt");
}

}  // namespace kestra

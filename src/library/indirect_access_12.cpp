// The LOOKUPL entry reader of the 12-bit library: an entry's value is its
// two bytes, or the BYTE, WORD or BIT at the RAM address it holds.
#include "library/writer_12.h"
#include "state/context.h"
#include "state/device.h"

namespace kestra {

// PP0, PP0H = the entry's bytes, W = its code: 0 the bytes are the value;
// 1 a BYTE and 2 a WORD at the address in PP0; bit 7 set a BIT, numbered
// by bits 0-2. The value comes back in PP0H:PP0.
void Write_l_kl_12(Writer12& w) {
  const std::string status = w.reg("STATUS"), fsr = w.reg("FSR"), indf = w.reg("INDF");
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp1 = w.reg("PP1"),
                    pp1h = w.reg("PP1H"), pp4 = w.reg("PP4");
  // With more than one bank FSR goes back to bank 0 after each read.
  const bool banks = w.ctx.dev.Ram_Banks > 1;
  auto read_indirect = [&] {
    w.ins("movwf " + fsr);
    w.ins("movfw " + indf);
    if (banks) w.ins("clrf " + fsr);
  };
  w.entry("l@kl", "iorlw 0");
  w.ins("btfsc " + status + ",2");
  w.ins("goto i@nt");
  w.ins("movwf " + pp4);
  w.ins("movfw " + pp0);
  w.ins("movwf " + pp1);
  w.ins("clrf " + pp0);
  w.ins("clrf " + pp0h);
  w.ins("btfsc " + pp4 + ",7");
  w.ins(banks ? "goto $ + 13" : "goto $ + 11");
  read_indirect();
  w.ins("movwf " + pp0);
  w.ins("btfss " + pp4 + ",1");
  w.ins("goto i@nt");
  w.ins("incf " + pp1 + ",w");
  read_indirect();
  w.ins("movwf " + pp0h);
  w.ins("goto i@nt");
  w.ins("call c@bt");
  w.ins("movwf " + pp1h);
  w.ins("movfw " + pp1);
  read_indirect();
  w.ins("andwf " + pp1h + ",w");
  w.ins("btfss " + status + ",2");
  w.ins("incf " + pp0 + ",f");
  w.ins("goto i@nt");
}

}  // namespace kestra

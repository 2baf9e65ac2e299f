// Indirect access of the 12-bit library: the LOOKUPL entry reader (an
// entry's value is its two bytes, or the BYTE, WORD or BIT at the RAM
// address it holds), the bit-array address and write routines, and
// find@address, which maps an element onto the banked RAM.
#include "library/frame/writer_12.h"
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

namespace kestra {

// W = bit number, PP0 = the array's first byte: PP0 := the byte holding the
// bit, PP4 := its mask, Z set when the bit is 0.
void Write_a_bit_12(Writer12& w) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp4 = w.reg("PP4");
  w.entry("a@bit", "movwf " + pp4);
  w.ins("movwf " + pp0h);
  w.ins("rrf " + pp0h + ",f");
  w.ins("rrf " + pp0h + ",f");
  w.ins("rrf " + pp0h + ",w");
  w.ins("andlw 31");
  w.ins("addwf " + pp0 + ",w");
  w.ins("movwf " + pp0);
  w.ins("movwf " + w.reg("FSR"));
  w.ins("call c@bt");
  w.ins("movwf " + pp4);
  w.ins("andwf " + w.reg("INDF") + ",w");
  w.ins("goto i@nt");
}

// The bit a@bit found := C, its byte's other bits kept.
void Write_c2_fb_12(Writer12& w) {
  const std::string indf = w.reg("INDF"), pp4 = w.reg("PP4");
  w.entry("c2@fb", "movfw " + w.reg("PP0"));
  w.ins("movwf " + w.reg("FSR"));
  w.ins("movfw " + pp4);
  w.ins("btfss " + w.reg("STATUS") + ",0");
  w.ins("clrw");
  w.ins("xorwf " + indf + ",w");
  w.ins("andwf " + pp4 + ",w");
  w.ins("xorwf " + indf + ",f");
  w.ins("goto i@nt");
}

// W = the array's address, PP4 = the element's byte offset (find@addressw:
// its index, doubled): PP4 := FSR := the element's address. Past the top of
// a bank's 16-byte window an array goes on in the next bank's, 16 unbanked
// addresses further on. The offset is counted from the array's own bank:
// its bank bits are kept in FSR's low bits (swapped down, so that no bank
// is selected meanwhile) and added back at the end.
void Write_find_address_12(Writer12& w) {
  const std::string pp4 = w.reg("PP4"), fsr = w.reg("FSR");
  if (w.need.Need_find_addressw) {
    w.entry("find@addressw", "clrc");
    w.ins("rlf " + pp4 + ",f");
    w.entry("find@address", "addwf " + pp4 + ",f");
  } else {
    w.entry("find@address", "addwf " + pp4 + ",f");
  }
  const int banks = w.ctx.dev.Ram_Banks;
  if (banks > 1) {
    w.ins("andlw 96");
    w.ins("subwf " + pp4 + ",f");
    w.ins("movwf " + fsr);
    w.ins("swapf " + fsr + ",f");
    for (int t = 1; t < banks && t < 4; ++t) {
      w.ins("movlw " + std::to_string(32 * t));
      w.ins("subwf " + pp4 + ",w");
      w.ins("btfss " + w.reg("STATUS") + ",0");
      w.ins("goto $ + 3");
      w.ins("movlw 16");
      w.ins("addwf " + pp4 + ",f");
    }
    // FSR's unused top bits may read as 1.
    w.ins("swapf " + fsr + ",w");
    w.ins("andlw 96");
    w.ins("addwf " + pp4 + ",f");
  }
  w.ins("movfw " + pp4);
  w.ins("movwf " + fsr);
  w.ins("retlw 0");
}

}  // namespace kestra

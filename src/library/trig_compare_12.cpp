// Trig, compares, bit arrays and array addresses of the 12-bit library:
// SIN and COS through a quarter-wave table, the relation entries and their
// shared test t@st (the outcome in Z), the bit-array address and write
// routines, and find@address, which maps an element onto the banked RAM.
#include <cmath>

#include "library/compare_test_steps.h"
#include "library/writer_12.h"
#include "state/context.h"
#include "state/device.h"

namespace kestra {

// W = angle (256 to the circle): PP0 := 127 x cosine, through the sine.
void Write_cos_12(Writer12& w) {
  const std::string pp0 = w.reg("PP0");
  w.entry("cos", "movwf " + pp0);
  w.entry("cos@a", "movlw 64");
  w.ins("addwf " + pp0 + ",w");
}

// W = angle: PP0 := 127 x sine, a signed byte. The second quarter reads the
// table backwards, the second half negates.
void Write_sin_12(Writer12& w) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H");
  w.entry("sin", "movwf " + pp0);
  w.entry("sin@a", "movlw 128");
  w.ins("movwf " + pp0h);
  w.ins("movfw " + pp0);
  w.ins("andlw 127");
  w.ins("btfsc " + pp0 + ",6");
  w.ins("subwf " + pp0h + ",w");
  w.ins("call si@g");
  w.ins("clrf " + pp0h);
  w.ins("btfsc " + pp0 + ",7");
  w.ins("subwf " + pp0h + ",w");
  w.ins("movwf " + pp0);
  w.ins("retlw 0");
  // The table lies in the first 256 words, where the computed jump with
  // the page bits cleared reaches.
  w.entry("si@g", "clrf " + w.reg("STATUS"));
  w.ins("addwf " + w.reg("PCL") + ",f");
  const double pi = std::acos(-1.0);
  int i = 0;
  for (int count : {11, 10, 10, 9, 9, 8, 8}) {
    std::string line = "\tdt ";
    for (int k = 0; k < count; ++k, ++i) {
      if (k) line += ",";
      line += std::to_string(std::lround(127.0 * std::sin(i * pi / 128.0)));
    }
    w.counted(line, uint32_t(count));
  }
}

KESTRA_COMPARE_STEP_FAMILY(Writer12, _12)

// i@nt keeps the Z the test leaves.
void Write_t_st_12(Writer12& w) { Write_Compare_Test(w); }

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

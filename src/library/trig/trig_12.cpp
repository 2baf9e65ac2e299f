// SIN and COS of the 12-bit library, through a quarter-wave table.
#include <cmath>

#include "library/frame/writer_12.h"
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

}  // namespace kestra

// out@float of the 14-bit library: a FLOAT in PP7 .. PP7HHH (exponent byte
// first) printed as an optional "-", the integer part through out@dec32, a
// point and W fraction digits, each made by multiplying the fraction by ten
// (cut, never rounded). It needs nothing of the floating-point include.
#include "state/context.h"
#include "library/frame/writer_14.h"

namespace kestra {

namespace {

// Exchanges two bytes in place through W.
void exchange(Writer14& w, const std::string& a, const std::string& b) {
  w.ins("movf " + a + ",w");
  w.ins("xorwf " + b + ",w");
  w.ins("xorwf " + a + ",f");
  w.ins("xorwf " + b + ",f");
}

// Shifts the bytes by one bit through the carry, a 0 entering.
void shift(Writer14& w, const char* op, std::initializer_list<std::string> bytes) {
  w.ins("clrc");
  for (const std::string& b : bytes) w.ins(std::string(op) + " " + b + ",f");
}

}  // namespace

void Write_out_float(Writer14& w) {
  const std::string pp7 = w.reg("PP7"), pp7h = w.reg("PP7H");
  const std::string a0 = "KVL_AARG", a1 = "KVL_AARGH", a2 = "KVL_AARGHH", a3 = "KVL_AARGHHH";
  w.entry("out@float", "movwf _AEXP");
  // A sign, except on a zero: -0 prints as 0.
  w.ins("btfss " + pp7h + ",7");
  w.ins("goto of@pos");
  w.ins("movf " + pp7 + ",f");
  w.ins("skpnz");
  w.ins("goto of@pos");
  w.ins("movlw 45");
  w.ins("call ch@snd");
  w.label("of@pos");
  for (const std::string& b : {a0, a1, a2, a3}) w.ins("clrf " + b);
  w.ins("bsf " + pp7h + ",7");
  // From 2^23 up the value is an integer: the mantissa goes left by E - 150
  // into 32 bits, and from 2^32 on it stands at the largest of them.
  w.ins("movlw 150");
  w.ins("subwf " + pp7 + ",w");
  w.ins("skpnc");
  w.ins("goto of@big");
  // Below 2^23: 150 - E bits right, the fraction into KVL_AARGHHH .. KVL_AARG.
  w.ins("movlw 106");
  w.ins("addwf " + pp7 + ",f");
  shift(w, "rrf", {pp7h, "PP7HH", "PP7HHH", a3, a2, a1, a0});
  w.ins("incfsz " + pp7 + ",f");
  w.ins("goto $ - 9");
  w.ins("goto of@int");
  w.label("of@big");
  w.ins("movwf _BEXP");
  w.ins("clrf " + pp7);
  w.ins("sublw 8");
  w.ins("skpc");
  w.ins("goto of@sat");
  w.label("of@shl");
  w.ins("movf _BEXP,f");
  w.ins("skpnz");
  w.ins("goto of@int");
  shift(w, "rlf", {"PP7HHH", "PP7HH", pp7h, pp7});
  w.ins("decf _BEXP,f");
  w.ins("goto of@shl");
  w.label("of@sat");
  w.ins("movlw 255");
  for (const std::string& b : {pp7, pp7h, std::string("PP7HH"), std::string("PP7HHH")})
    w.ins("movwf " + b);
  // The integer, PP7 its top byte, into little-endian order.
  w.label("of@int");
  exchange(w, pp7, "PP7HHH");
  exchange(w, pp7h, "PP7HH");
  w.ins("clrf " + w.reg("GEN4H"));
  w.ins("call out@dec32");
  w.ins("movlw 46");
  w.ins("call ch@snd");
  // Each digit: the fraction times ten, built in PP7 (high) .. PP7HHH with
  // the digit in _BEXP: twice, four times, plus once, twice again.
  w.label("fl@out");
  w.ins("clrf _BEXP");
  w.ins("clrc");
  const std::pair<std::string, std::string> twice[] = {
      {a0, "PP7HHH"}, {a1, "PP7HH"}, {a2, pp7h}, {a3, pp7}};
  for (const auto& [from, to] : twice) {
    w.ins("rlf " + from + ",w");
    w.ins("movwf " + to);
  }
  w.ins("rlf _BEXP,f");
  shift(w, "rlf", {"PP7HHH", "PP7HH", pp7h, pp7, "_BEXP"});
  w.ins("movf " + a0 + ",w");
  w.ins("addwf PP7HHH,f");
  for (const auto& [from, to] : {std::pair{a1, std::string("PP7HH")}, std::pair{a2, pp7h},
                                 std::pair{a3, pp7}}) {
    w.ins("movf " + from + ",w");
    w.ins("skpnc");
    w.ins("incfsz " + from + ",w");
    w.ins("addwf " + to + ",f");
  }
  w.ins("skpnc");
  w.ins("incf _BEXP,f");
  shift(w, "rlf", {"PP7HHH", "PP7HH", pp7h, pp7, "_BEXP"});
  w.ins("movf _BEXP,w");
  w.ins("addlw 48");
  w.ins("call ch@snd");
  for (const auto& [to, from] : twice) {
    w.ins("movf " + from + ",w");
    w.ins("movwf " + to);
  }
  w.ins("decfsz _AEXP,f");
  w.ins("goto fl@out");
  w.ins("goto i@nt");
}

}  // namespace kestra

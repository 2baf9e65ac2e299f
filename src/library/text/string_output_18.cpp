// DEC of a FLOAT value, DEC and SDEC of 32-bit values, STR of a BYTE array
// and REP of the 16-bit library, every character sent through ch@snd.
#include <string>

#include "library/text/text_steps.h"
#include "library/frame/writer_18.h"
#include "state/context.h"
#include "state/operand.h"
#include "state/request_flags.h"

namespace kestra {

namespace {

bool carry_tests_18(const Writer18& w) { return w.need.Need_sro_t != 0; }

// A character sent; on a SEROUT time-out the routine leaves, carry clear.
void send_or_leave(Writer18& w) {
  w.ins("call ch@snd");
  if (carry_tests_18(w)) {
    w.ins("skpc");
    w.ins("goto i@nt");
  }
}

// The bytes of a 32-bit register, low first; the upper two by name.
std::string register_part(const Writer18& w, const std::string& base, int i) {
  const std::string name = Byte_Part(base, i);
  return i < 2 ? w.reg(name) : name;
}

constexpr const char* kFraction[] = {"KVL_AARG", "KVL_AARGH", "KVL_AARGHH", "KVL_AARGHHH"};

void swap(Writer18& w, const std::string& a, const std::string& b) {
  w.ins("movfw " + a);
  w.ins("xorwf " + b + ",w");
  w.ins("xorwf " + a + ",f");
  w.ins("xorwf " + b + ",f");
}

}  // namespace

// Exponent byte e: the mantissa with its leading one shifted right 150 - e
// places splits into the integer part and a 32-bit binary fraction. From
// e = 150 on (2^23 and above) it is shifted left e - 150 places instead,
// with no fraction, so every value below 2^32 prints its integer part; from
// 2^32 on the integer part stands at 4294967295.
void Write_out_float_18(Writer18& w) {
  const std::string pp7 = w.reg("PP7"), pp7h = w.reg("PP7H");
  const std::string v[4] = {pp7, pp7h, "PP7HH", "PP7HHH"};
  w.entry("out@float", "movwf _AEXP");
  // A sign, except on a zero: -0 prints as 0.
  w.ins("btfss " + pp7h + ",7");
  w.ins("bra fo@pos");
  w.ins("movf " + pp7 + ",f");
  w.ins("bz fo@pos");
  w.ins("movlw '-'");
  w.ins("call ch@snd");
  w.label("fo@pos");
  for (const char* f : kFraction) w.ins(std::string("clrf ") + f);
  w.ins("clrf _BEXP");
  w.ins("bsf " + pp7h + ",7");
  w.ins("movlw 106");
  w.ins("addwf " + pp7 + ",f");
  w.ins("bnc fo@shr");
  // e - 150 left shifts; from 2^32 on the largest 32-bit value.
  w.ins("movff " + pp7 + ",_BEXP");
  w.ins("clrf " + pp7);
  w.ins("movlw 9");
  w.ins("subwf _BEXP,w");
  w.ins("bnc fo@swp");
  for (const auto& r : v) w.ins("setf " + r);
  w.ins("clrf _BEXP");
  w.ins("bra fo@swp");
  w.entry("fo@shr", "clrc");
  for (const std::string& r : {pp7h, std::string("PP7HH"), std::string("PP7HHH")})
    w.ins("rrcf " + r + ",f");
  for (int i = 3; i >= 0; --i) w.ins(std::string("rrcf ") + kFraction[i] + ",f");
  w.ins("incfsz " + pp7 + ",f");
  w.ins("bra fo@shr");
  // PP7H:PP7HH:PP7HHH (most significant first) into PP7HHH..PP7 order.
  w.label("fo@swp");
  swap(w, pp7, "PP7HHH");
  swap(w, pp7h, "PP7HH");
  w.ins("movf _BEXP,f");
  w.ins("bz fo@int");
  w.entry("fo@shl", "clrc");
  for (const auto& r : v) w.ins("rlcf " + r + ",f");
  w.ins("decfsz _BEXP,f");
  w.ins("bra fo@shl");
  w.entry("fo@int", "clrf " + w.reg("GEN4H"));
  w.ins("call out@dec32");
  w.ins("movlw '.'");
  w.ins("call ch@snd");
  // Ten times the fraction into PP7..PP7HHH (PP7 the most significant
  // byte); what passes the binary point is the digit, in _BEXP.
  const std::string t[4] = {"PP7HHH", "PP7HH", pp7h, pp7};
  w.entry("fl@out", "clrf _BEXP");
  w.ins("clrc");
  for (int i = 0; i < 4; ++i) {
    w.ins(std::string("rlcf ") + kFraction[i] + ",w");
    w.ins("movwf " + t[i]);
  }
  w.ins("rlcf _BEXP,f");
  auto shift = [&] {
    w.ins("clrc");
    for (const auto& r : t) w.ins("rlcf " + r + ",f");
    w.ins("rlcf _BEXP,f");
  };
  shift();
  for (int i = 0; i < 4; ++i) {
    w.ins(std::string("movfw ") + kFraction[i]);
    w.ins((i == 0 ? "addwf " : "addwfc ") + t[i] + ",f");
  }
  w.ins("movlw 0");
  w.ins("addwfc _BEXP,f");
  shift();
  w.ins("movfw _BEXP");
  w.ins("addlw '0'");
  w.ins("call ch@snd");
  for (int i = 0; i < 4; ++i) w.ins("movff " + t[i] + "," + kFraction[i]);
  w.ins("decfsz _AEXP,f");
  w.ins("bra fl@out");
  w.ins("clrc");
  w.ins("goto i@nt");
}

void Write_out_sdec32_18(Writer18& w) { Number_Signed_Dword(w, "out@sdec32"); }

// Every digit divides the value by ten as often as its position; the value
// in PP7.. is left as it was.
void Write_out_dec32_18(Writer18& w) {
  const std::string bpf = w.reg("BPF"), gen4 = w.reg("GEN4"), gen4h = w.reg("GEN4H"),
                    pp2 = w.reg("PP2");
  w.entry("out@dec32", "bcf " + bpf + ",3");
  w.ins("movf " + gen4h + ",f");
  w.ins("bnz o@d32l1");
  w.ins("bsf " + bpf + ",3");
  w.ins("movlw 10");
  w.ins("movwf " + gen4h);
  w.entry("o@d32l1", "movff " + register_part(w, "PP7", 0) + "," + register_part(w, "PP0", 0));
  for (int i = 1; i < 4; ++i) w.ins("movff " + register_part(w, "PP7", i) + "," + register_part(w, "PP0", i));
  w.ins("clrf " + gen4);
  w.entry("o@d32l2", "movlw 10");
  w.ins("movwf " + pp2);
  for (int i = 1; i < 4; ++i) w.ins("clrf " + register_part(w, "PP2", i));
  w.ins("call l@div");
  w.ins("incf " + gen4 + ",f");
  w.ins("movfw " + gen4);
  w.ins("xorwf " + gen4h + ",w");
  w.ins("bnz o@d32l2");
  w.ins("movf " + pp2 + ",f");
  w.ins("skpz");
  w.ins("bcf " + bpf + ",3");
  w.ins("btfss " + bpf + ",3");
  w.ins("bra o@d32skp");
  w.ins("decf " + gen4h + ",w");
  w.ins("bz o@d32skp");
  if (carry_tests_18(w)) w.ins("setc");
  w.ins("bra o@d32l3");
  w.entry("o@d32skp", "movfw " + pp2);
  w.ins("addlw '0'");
  w.ins("call ch@snd");
  w.label("o@d32l3");
  if (carry_tests_18(w)) {
    w.ins("skpc");
    w.ins("return");
  }
  w.ins("decfsz " + gen4h + ",f");
  w.ins("bra o@d32l1");
  w.ins("goto i@nt");
}

void Write_out_sign32_18(Writer18& w) {
  if (carry_tests_18(w)) w.entry("out@sign32", "setc");
  else w.label("out@sign32");
  w.ins("btfss PP7HHH,7");
  w.ins("return");
  for (int i = 0; i < 4; ++i) w.ins("comf " + register_part(w, "PP7", i) + ",f");
  w.ins("incf " + register_part(w, "PP7", 0) + ",f");
  w.ins("movlw 0");
  for (int i = 1; i < 4; ++i) w.ins("addwfc " + register_part(w, "PP7", i) + ",f");
  w.ins("movlw '-'");
  w.ins("goto ch@snd");
}

// The address carries into its high byte, so a text may cross a 256-byte
// boundary of RAM.
void Write_sb_strout_18(Writer18& w) {
  const std::string pp2 = w.reg("PP2"), pp2h = w.reg("PP2H"), gen4 = w.reg("GEN4");
  w.entry("sb@strout", "movwf " + pp2);
  if (carry_tests_18(w)) w.entry("sb@stroutlp", "setc");
  else w.label("sb@stroutlp");
  w.ins("movf " + gen4 + ",w");
  w.ins("skpnz");
  w.ins("goto i@nt");
  w.ins("movff " + pp2 + "," + w.reg("FSR0L"));
  w.ins("movff " + pp2h + "," + w.reg("FSR0H"));
  w.ins("movfw " + w.reg("INDF0"));
  w.ins("skpnz");
  w.ins("goto i@nt");
  send_or_leave(w);
  w.ins("infsnz " + pp2 + ",f");
  w.ins("incf " + pp2h + ",f");
  w.ins("decf " + gen4 + ",f");
  w.ins("bra sb@stroutlp");
}

void Write_rep_18(Writer18& w) {
  const std::string gen4 = w.reg("GEN4"), gen4h = w.reg("GEN4H");
  w.entry("rep", "movwf " + gen4);
  if (carry_tests_18(w)) w.entry("rep@lp", "setc");
  else w.label("rep@lp");
  w.ins("movf " + gen4h + ",w");
  w.ins("bnz rp@sk1");
  w.ins("goto i@nt");
  w.entry("rp@sk1", "movfw " + gen4);
  send_or_leave(w);
  w.ins("decf " + gen4h + ",f");
  w.ins("bra rep@lp");
}

}  // namespace kestra

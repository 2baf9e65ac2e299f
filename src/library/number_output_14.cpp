// The number output formatters of the 14-bit library: DEC, HEX and BIN of
// byte, 16-bit and 32-bit values, signed or not. Every digit goes through
// send@it (or, for out@dec32, straight to ch@snd). Several entries run into
// the block written after them, so the order table keeps them together.
#include <string>

#include "state/context.h"
#include "library/number_text_steps.h"
#include "state/operand.h"
#include "library/writer_14.h"

namespace kestra {

namespace {

std::string dec(uint32_t v) { return std::to_string(v); }

// With a SEROUT time-out in the program every call that may send leaves
// at once on a clear carry.
bool carry_tests(const Writer14& w) { return w.need.Need_sro_t != 0; }

void send_call(Writer14& w, const std::string& routine) {
  w.ins("call " + routine);
  if (carry_tests(w)) {
    w.ins("skpc");
    w.ins("return");
  }
}

void common_start(Writer14& w, const std::string& label, uint32_t positions) {
  Number_Output_Start(w, label, positions);
}

std::string part(const Writer14& w, const std::string& base, int i) { return Register_Byte(w, base, i); }

// "b" entry (no count) and "c" entry (count in GEN4H): W into PP2.
void byte_entries(Writer14& w, const std::string& base, bool sign_extend) {
  w.entry(base + "b", "clrf " + w.reg("GEN4H"));
  w.entry(base + "c", "movwf " + w.reg("PP2"));
  w.ins("clrf " + w.reg("PP2H"));
  if (sign_extend) {
    w.ins("btfsc " + w.reg("PP2") + ",7");
    w.ins("decf " + w.reg("PP2H") + ",f");
  }
}

// The signed 16-bit entry; the jump stands only when the unsigned byte
// entries lie between it and its routine.
void signed_word(Writer14& w, const std::string& label, const std::string& target,
                 bool byte_block_between) {
  w.entry(label, "call out@sign");
  if (carry_tests(w)) {
    w.ins("skpc");
    w.ins("return");
  }
  if (byte_block_between) w.ins("goto " + target);
}

void signed_dword(Writer14& w, const std::string& label) {
  w.entry(label, "call out@sign32");
  if (carry_tests(w)) {
    w.ins("skpc");
    w.ins("return");
  }
}

void bin_loop(Writer14& w, const std::string& label, const std::string& loop,
              const std::string& base, int bytes, uint32_t positions) {
  common_start(w, label, positions);
  w.label(loop);
  w.ins("clrw");
  for (int i = 0; i < bytes; ++i) w.ins("rlf " + part(w, base, i) + ",f");
  w.ins("skpnc");
  w.ins("movlw 1");
  send_call(w, "send@it");
  w.ins("movf " + w.reg("GEN4") + ",f");
  w.ins("skpz");
  w.ins("goto " + loop);
  w.ins("return");
}

}  // namespace

void Write_out_sbin32(Writer14& w) { signed_dword(w, "out@sbin32"); }
void Write_out_bin32(Writer14& w) { bin_loop(w, "out@bin32", "bin32@lp", "PP7", 4, 32); }
void Write_out_sbinb(Writer14& w) { byte_entries(w, "out@sbin", true); }
void Write_out_sbin(Writer14& w) {
  signed_word(w, "out@sbin", "out@bin", w.need.Need_out_binb != 0);
}
void Write_out_binb(Writer14& w) { byte_entries(w, "out@bin", false); }
void Write_out_bin(Writer14& w) { bin_loop(w, "out@bin", "bin@lp", "PP2", 2, 16); }

void Write_out_shex32(Writer14& w) { signed_dword(w, "out@shex32"); }

void Write_out_hex32(Writer14& w) {
  common_start(w, "out@hex32", 8);
  for (int i = 3; i >= 0; --i) {
    const std::string reg = part(w, "PP7", i);
    w.ins("swapf " + reg + ",w");
    send_call(w, "h@dig");
    w.ins("movfw " + reg);
    if (i > 0) send_call(w, "h@dig");
  }
  w.ins("goto h@dig");
}

void Write_out_shexb(Writer14& w) { byte_entries(w, "out@shex", true); }
void Write_out_shex(Writer14& w) {
  signed_word(w, "out@shex", "out@hex", w.need.Need_out_hexb != 0);
}
void Write_out_hexb(Writer14& w) { byte_entries(w, "out@hex", false); }

// The last nibble runs on into h@dig, which follows.
void Write_out_hex(Writer14& w) {
  common_start(w, "out@hex", 4);
  for (const char* reg : {"PP2H", "PP2"}) {
    w.ins("swapf " + w.reg(reg) + ",w");
    send_call(w, "h@dig");
    w.ins("movfw " + w.reg(reg));
    if (std::string(reg) == "PP2H") send_call(w, "h@dig");
  }
}

// Digits 10 to 15 become the letters A to F once send@it adds '0'.
void Write_h_dig(Writer14& w) {
  w.entry("h@dig", "andlw 15");
  w.ins("addlw 246");
  w.ins("skpnc");
  w.ins("addlw 7");
  w.ins("addlw 10");
  if (w.need.Need_out_sdec || w.need.Need_out_decb || w.need.Need_OUTDEC) w.ins("goto send@it");
}

void Write_out_sdecb(Writer14& w) { byte_entries(w, "out@sdec", true); }
void Write_out_sdec(Writer14& w) {
  signed_word(w, "out@sdec", "out@dec", w.need.Need_out_decb != 0);
}
void Write_out_decb(Writer14& w) { byte_entries(w, "out@dec", false); }

// Each power of ten divides the remainder left by the one before; d@dig
// runs on into send@it, which follows.
void Write_out_dec(Writer14& w) {
  common_start(w, "out@dec", 5);
  const std::string pp1h = w.reg("PP1H");
  for (uint32_t divisor : {10000u, 1000u, 100u, 10u}) {
    if (divisor >> 8)
      w.ins("movlw " + dec(divisor >> 8)), w.ins("movwf " + pp1h);
    else
      w.ins("clrf " + pp1h);
    w.ins("movlw " + dec(divisor & 255));
    send_call(w, "d@dig");
  }
  w.ins("movfw " + w.reg("PP2"));
  w.ins("goto send@it");
  w.entry("d@dig", "movwf " + w.reg("PP1"));
  w.ins("movfw " + w.reg("PP2"));
  w.ins("movwf " + w.reg("PP0"));
  w.ins("movfw " + w.reg("PP2H"));
  w.ins("movwf " + w.reg("PP0H"));
  w.ins("call d@vd");
  w.ins("movfw " + w.reg("PP0"));
}

// A position before the last GEN4H ones, or a suppressed leading zero,
// returns without sending (carry set).
void Write_send_it(Writer14& w) {
  const std::string bpf = w.reg("BPF"), gen4 = w.reg("GEN4");
  w.entry("send@it", "movwf " + w.reg("PP0"));
  w.ins("decf " + gen4 + ",f");
  w.ins("skpnz");
  w.ins("bcf " + bpf + ",3");
  w.ins("movf " + w.reg("GEN4H") + ",w");
  w.ins("skpnz");
  w.ins("goto $ + 4");
  w.ins("subwf " + gen4 + ",w");
  w.ins("skpnc");
  w.ins("return");
  w.ins("movfw " + w.reg("PP0"));
  w.ins("skpz");
  w.ins("bcf " + bpf + ",3");
  if (carry_tests(w)) w.ins("setc");
  w.ins("btfsc " + bpf + ",3");
  w.ins("return");
  w.ins("addlw '0'");
  w.ins("goto ch@snd");
}

void Write_out_sign(Writer14& w) {
  const std::string lo = w.reg("PP2"), hi = w.reg("PP2H");
  if (carry_tests(w)) w.entry("out@sign", "setc"), w.ins("btfss " + hi + ",7");
  else w.entry("out@sign", "btfss " + hi + ",7");
  w.ins("return");
  w.ins("comf " + lo + ",f");
  w.ins("comf " + hi + ",f");
  w.ins("incf " + lo + ",f");
  w.ins("skpnz");
  w.ins("incf " + hi + ",f");
  w.ins("movlw '-'");
  w.ins("goto ch@snd");
}

void Write_out_sdec32(Writer14& w) { signed_dword(w, "out@sdec32"); }

// GEN4H is the position k still to send, highest first; the digit of
// position k is the remainder of the k-th division by ten.
void Write_out_dec32(Writer14& w) {
  const std::string bpf = w.reg("BPF"), gen4 = w.reg("GEN4"), gen4h = w.reg("GEN4H");
  w.Bpf_Used = true;
  w.entry("out@dec32", "bcf " + bpf + ",3");
  w.ins("movf " + gen4h + ",f");
  w.ins("skpz");
  w.ins("goto o@d32l1");
  w.ins("bsf " + bpf + ",3");
  w.ins("movlw 10");
  w.ins("movwf " + gen4h);
  w.label("o@d32l1");
  for (int i = 0; i < 4; ++i) {
    w.ins("movfw " + part(w, "PP7", i));
    w.ins("movwf " + part(w, "PP0", i));
  }
  w.ins("clrf " + gen4);
  w.label("o@d32l2");
  w.ins("movlw 10");
  w.ins("movwf " + w.reg("PP2"));
  for (int i = 1; i < 4; ++i) w.ins("clrf " + part(w, "PP2", i));
  w.ins("call l@div");
  w.ins("incf " + gen4 + ",f");
  w.ins("movfw " + gen4);
  w.ins("xorwf " + gen4h + ",w");
  w.ins("skpz");
  w.ins("goto o@d32l2");
  w.ins("movfw " + w.reg("PP2"));
  w.ins("skpz");
  w.ins("bcf " + bpf + ",3");
  w.ins("btfss " + bpf + ",3");
  w.ins("goto o@d32skp");
  w.ins("decfsz " + gen4h + ",w");
  w.ins("goto o@d32l3");
  w.label("o@d32skp");
  w.ins("movfw " + w.reg("PP2"));
  w.ins("addlw 48");
  send_call(w, "ch@snd");
  w.label("o@d32l3");
  w.ins("decfsz " + gen4h + ",f");
  w.ins("goto o@d32l1");
  w.ins("goto i@nt");
}

void Write_out_sign32(Writer14& w) {
  if (carry_tests(w)) w.entry("out@sign32", "setc"), w.ins("btfss PP7HHH,7");
  else w.entry("out@sign32", "btfss PP7HHH,7");
  w.ins("return");
  for (int i = 0; i < 4; ++i) w.ins("comf " + part(w, "PP7", i) + ",f");
  w.ins("incf " + part(w, "PP7", 0) + ",f");
  for (int i = 1; i < 4; ++i) {
    w.ins("skpnz");
    w.ins("incf " + part(w, "PP7", i) + ",f");
  }
  w.ins("movlw 45");
  w.ins("goto ch@snd");
}

}  // namespace kestra

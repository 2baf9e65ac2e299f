// The number output formatters of the 16-bit library: BIN, HEX and DEC of
// byte, 16-bit and 32-bit values, signed or not. Every digit goes through
// send@it to ch@snd. A byte entry and each signed entry run into the block
// written after them, so the order keeps them together.
#include <string>

#include "library/writer_18.h"
#include "state/context.h"
#include "library/number_text_steps.h"
#include "state/operand.h"
#include "state/request_flags.h"

namespace kestra {

namespace {

std::string dec(uint32_t v) { return std::to_string(v); }

// With a SEROUT time-out in the program every call that may send leaves
// at once on a clear carry.
bool carry_tests(const Writer18& w) { return w.need.Need_sro_t != 0; }

void send_call(Writer18& w, const std::string& routine) {
  w.ins("rcall " + routine);
  if (carry_tests(w)) {
    w.ins("skpc");
    w.ins("return");
  }
}

void common_start(Writer18& w, const std::string& label, uint32_t positions) {
  Number_Output_Start(w, label, positions);
}

std::string part(const Writer18& w, const std::string& base, int i) { return Register_Byte(w, base, i); }

// "b" entry (no count) and "c" entry (count in GEN4H): W into PP2, the
// signed ones sign-extended into PP2H.
void byte_entries(Writer18& w, const std::string& base, bool sign_extend) {
  w.entry(base + "b", "clrf " + w.reg("GEN4H"));
  w.entry(base + "c", "movwf " + w.reg("PP2"));
  w.ins("clrf " + w.reg("PP2H"));
  if (sign_extend) {
    w.ins("btfsc " + w.reg("PP2") + ",7");
    w.ins("setf " + w.reg("PP2H"));
  }
}

// The signed 16-bit entry; the jump stands only when the unsigned byte
// entries lie between it and its routine.
void signed_word(Writer18& w, const std::string& label, const std::string& target,
                 bool byte_block_between) {
  w.entry(label, "rcall out@sign");
  if (carry_tests(w)) {
    w.ins("skpc");
    w.ins("return");
  }
  if (byte_block_between) w.ins("bra " + target);
}

void signed_dword(Writer18& w, const std::string& label) {
  w.entry(label, "rcall out@sign32");
  if (carry_tests(w)) {
    w.ins("skpc");
    w.ins("return");
  }
}

void bin_loop(Writer18& w, const std::string& label, const std::string& loop,
              const std::string& base, int bytes, uint32_t positions) {
  common_start(w, label, positions);
  w.entry(loop, "movlw 0");
  for (int i = 0; i < bytes; ++i) w.ins("rlcf " + part(w, base, i) + ",f");
  w.ins("skpnc");
  w.ins("movlw 1");
  send_call(w, "send@it");
  w.ins("tstfsz " + w.reg("GEN4"));
  w.ins("bra " + loop);
  w.ins("return");
}

// High nibble then low nibble of each byte, most significant first; the
// last nibble is left in W for h@dig.
void hex_digits(Writer18& w, const std::string& base, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) {
    const std::string reg = part(w, base, i);
    w.ins("swapf " + reg + ",w");
    send_call(w, "h@dig");
    w.ins("movfw " + reg);
    if (i > 0) send_call(w, "h@dig");
  }
}

}  // namespace

void Write_out_sbin32_18(Writer18& w) { signed_dword(w, "out@sbin32"); }
void Write_out_bin32_18(Writer18& w) { bin_loop(w, "out@bin32", "bin32@lp", "PP7", 4, 32); }
void Write_out_sbinb_18(Writer18& w) { byte_entries(w, "out@sbin", true); }
void Write_out_sbin_18(Writer18& w) {
  signed_word(w, "out@sbin", "out@bin", w.need.Need_out_binb != 0);
}
void Write_out_binb_18(Writer18& w) { byte_entries(w, "out@bin", false); }
void Write_out_bin_18(Writer18& w) { bin_loop(w, "out@bin", "bin@lp", "PP2", 2, 16); }

void Write_out_shex32_18(Writer18& w) { signed_dword(w, "out@shex32"); }
void Write_out_hex32_18(Writer18& w) {
  common_start(w, "out@hex32", 8);
  hex_digits(w, "PP7", 4);
  w.ins("bra h@dig");
}
void Write_out_shexb_18(Writer18& w) { byte_entries(w, "out@shex", true); }
void Write_out_shex_18(Writer18& w) {
  signed_word(w, "out@shex", "out@hex", w.need.Need_out_hexb != 0);
}
void Write_out_hexb_18(Writer18& w) { byte_entries(w, "out@hex", false); }
// The last nibble runs on into h@dig, which follows.
void Write_out_hex_18(Writer18& w) {
  common_start(w, "out@hex", 4);
  hex_digits(w, "PP2", 2);
}

// Digits 10 to 15 become 17 to 22: the letters once send@it adds '0'.
void Write_h_dig_18(Writer18& w) {
  w.entry("h@dig", "andlw 15");
  w.ins("addlw 246");
  w.ins("skpnc");
  w.ins("addlw 7");
  w.ins("addlw 10");
  w.ins("bra send@it");
}

void Write_out_sdecb_18(Writer18& w) { byte_entries(w, "out@sdec", true); }
void Write_out_sdec_18(Writer18& w) {
  signed_word(w, "out@sdec", "out@dec", w.need.Need_out_decb != 0);
}
void Write_out_decb_18(Writer18& w) { byte_entries(w, "out@dec", false); }

// Each power of ten divides the remainder left by the one before; d@dig
// runs on into send@it, which follows.
void Write_out_dec_18(Writer18& w) {
  common_start(w, "out@dec", 5);
  const std::string pp1h = w.reg("PP1H");
  for (uint32_t divisor : {10000u, 1000u, 100u, 10u}) {
    if (divisor >> 8) {
      w.ins("movlw " + dec(divisor >> 8));
      w.ins("movwf " + pp1h);
    } else {
      w.ins("clrf " + pp1h);
    }
    w.ins("movlw " + dec(divisor & 255));
    send_call(w, "d@dig");
  }
  w.ins("movfw " + w.reg("PP2"));
  w.ins("bra send@it");
  w.entry("d@dig", "movwf " + w.reg("PP1"));
  w.ins("movff " + w.reg("PP2") + "," + w.reg("PP0"));
  w.ins("movff " + w.reg("PP2H") + "," + w.reg("PP0H"));
  w.ins("call d@vd");
  w.ins("movfw " + w.reg("PP0"));
}

// A position left of the last GEN4H ones, or a suppressed leading zero,
// returns without sending, the carry set.
void Write_send_it_18(Writer18& w) {
  const std::string bpf = w.reg("BPF"), gen4 = w.reg("GEN4"), pp0 = w.reg("PP0");
  w.entry("send@it", "movwf " + pp0);
  w.ins("dcfsnz " + gen4 + ",f");
  w.ins("bcf " + bpf + ",3");
  w.ins("movf " + w.reg("GEN4H") + ",w");
  w.ins("bz $ + 8");
  w.ins("subwf " + gen4 + ",w");
  w.ins("skpnc");
  w.ins("return");
  w.ins("movfw " + pp0);
  w.ins("skpz");
  w.ins("bcf " + bpf + ",3");
  if (carry_tests(w)) w.ins("setc");
  w.ins("btfsc " + bpf + ",3");
  w.ins("return");
  w.ins("addlw '0'");
  w.ins("goto ch@snd");
}

void Write_out_sign_18(Writer18& w) {
  const std::string lo = w.reg("PP2"), hi = w.reg("PP2H");
  if (carry_tests(w)) w.entry("out@sign", "setc");
  else w.label("out@sign");
  w.ins("btfss " + hi + ",7");
  w.ins("return");
  w.ins("comf " + hi + ",f");
  w.ins("comf " + lo + ",f");
  w.ins("infsnz " + lo + ",f");
  w.ins("incf " + hi + ",f");
  w.ins("movlw '-'");
  w.ins("goto ch@snd");
}

}  // namespace kestra

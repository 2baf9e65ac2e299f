// The number output formatters of the 14-bit library: DEC, HEX and BIN of
// byte, 16-bit and 32-bit values, signed or not. Every digit goes through
// send@it (or, for out@dec32, straight to ch@snd). Several entries run into
// the block written after them, so the order table keeps them together.
#include <string>

#include "state/context.h"
#include "library/text/text_steps.h"
#include "state/operand.h"
#include "library/frame/writer_14.h"

namespace kestra {

namespace {

std::string part(const Writer14& w, const std::string& base, int i) { return Register_Byte(w, base, i); }

}  // namespace

void Write_out_sbin32(Writer14& w) { Number_Signed_Dword(w, "out@sbin32"); }
void Write_out_bin32(Writer14& w) { Number_Bin_Loop(w, "out@bin32", "bin32@lp", "PP7", 4, 32); }
void Write_out_sbinb(Writer14& w) { Number_Byte_Entries(w, Number_Base::Bin, true); }
void Write_out_sbin(Writer14& w) { Number_Signed_Word(w, Number_Base::Bin); }
void Write_out_binb(Writer14& w) { Number_Byte_Entries(w, Number_Base::Bin, false); }
void Write_out_bin(Writer14& w) { Number_Bin_Loop(w, "out@bin", "bin@lp", "PP2", 2, 16); }

void Write_out_shex32(Writer14& w) { Number_Signed_Dword(w, "out@shex32"); }

void Write_out_hex32(Writer14& w) {
  Number_Output_Start(w, "out@hex32", 8);
  Number_Hex_Digits(w, "PP7", 4);
  w.ins("goto h@dig");
}

void Write_out_shexb(Writer14& w) { Number_Byte_Entries(w, Number_Base::Hex, true); }
void Write_out_shex(Writer14& w) { Number_Signed_Word(w, Number_Base::Hex); }
void Write_out_hexb(Writer14& w) { Number_Byte_Entries(w, Number_Base::Hex, false); }

// The last nibble runs on into h@dig, which follows.
void Write_out_hex(Writer14& w) {
  Number_Output_Start(w, "out@hex", 4);
  Number_Hex_Digits(w, "PP2", 2);
}

// send@it follows h@dig unless a DEC sender lies between.
void Write_h_dig(Writer14& w) {
  Number_Hex_Digit(w, w.need.Need_out_sdec || w.need.Need_out_decb || w.need.Need_OUTDEC);
}

void Write_out_sdecb(Writer14& w) { Number_Byte_Entries(w, Number_Base::Dec, true); }
void Write_out_sdec(Writer14& w) { Number_Signed_Word(w, Number_Base::Dec); }
void Write_out_decb(Writer14& w) { Number_Byte_Entries(w, Number_Base::Dec, false); }

void Write_out_dec(Writer14& w) {
  Number_Output_Start(w, "out@dec", 5);
  Number_Dec_Digits(w);
}

void Write_send_it(Writer14& w) { Number_Send_It(w); }

void Write_out_sign(Writer14& w) {
  const std::string lo = w.reg("PP2"), hi = w.reg("PP2H");
  if (Number_Carry_Tests(w)) w.entry("out@sign", "setc"), w.ins("btfss " + hi + ",7");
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

void Write_out_sdec32(Writer14& w) { Number_Signed_Dword(w, "out@sdec32"); }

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
  Number_Send_Call(w, "ch@snd");
  w.label("o@d32l3");
  w.ins("decfsz " + gen4h + ",f");
  w.ins("goto o@d32l1");
  w.ins("goto i@nt");
}

void Write_out_sign32(Writer14& w) {
  if (Number_Carry_Tests(w)) w.entry("out@sign32", "setc"), w.ins("btfss PP7HHH,7");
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

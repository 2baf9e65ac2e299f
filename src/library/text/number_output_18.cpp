// The number output formatters of the 16-bit library: BIN, HEX and DEC of
// byte, 16-bit and 32-bit values, signed or not. Every digit goes through
// send@it to ch@snd. A byte entry and each signed entry run into the block
// written after them, so the order keeps them together.
#include <string>

#include "library/frame/writer_18.h"
#include "state/context.h"
#include "library/text/text_steps.h"
#include "state/request_flags.h"

namespace kestra {

void Write_out_sbin32_18(Writer18& w) { Number_Signed_Dword(w, "out@sbin32"); }
void Write_out_bin32_18(Writer18& w) { Number_Bin_Loop(w, "out@bin32", "bin32@lp", "PP7", 4, 32); }
void Write_out_sbinb_18(Writer18& w) { Number_Byte_Entries(w, Number_Base::Bin, true); }
void Write_out_sbin_18(Writer18& w) { Number_Signed_Word(w, Number_Base::Bin); }
void Write_out_binb_18(Writer18& w) { Number_Byte_Entries(w, Number_Base::Bin, false); }
void Write_out_bin_18(Writer18& w) { Number_Bin_Loop(w, "out@bin", "bin@lp", "PP2", 2, 16); }

void Write_out_shex32_18(Writer18& w) { Number_Signed_Dword(w, "out@shex32"); }
void Write_out_hex32_18(Writer18& w) {
  Number_Output_Start(w, "out@hex32", 8);
  Number_Hex_Digits(w, "PP7", 4);
  w.ins("bra h@dig");
}
void Write_out_shexb_18(Writer18& w) { Number_Byte_Entries(w, Number_Base::Hex, true); }
void Write_out_shex_18(Writer18& w) { Number_Signed_Word(w, Number_Base::Hex); }
void Write_out_hexb_18(Writer18& w) { Number_Byte_Entries(w, Number_Base::Hex, false); }
// The last nibble runs on into h@dig, which follows.
void Write_out_hex_18(Writer18& w) {
  Number_Output_Start(w, "out@hex", 4);
  Number_Hex_Digits(w, "PP2", 2);
}

void Write_h_dig_18(Writer18& w) { Number_Hex_Digit(w, true); }

void Write_out_sdecb_18(Writer18& w) { Number_Byte_Entries(w, Number_Base::Dec, true); }
void Write_out_sdec_18(Writer18& w) { Number_Signed_Word(w, Number_Base::Dec); }
void Write_out_decb_18(Writer18& w) { Number_Byte_Entries(w, Number_Base::Dec, false); }

void Write_out_dec_18(Writer18& w) {
  Number_Output_Start(w, "out@dec", 5);
  Number_Dec_Digits(w);
}

void Write_send_it_18(Writer18& w) { Number_Send_It(w); }

void Write_out_sign_18(Writer18& w) {
  const std::string lo = w.reg("PP2"), hi = w.reg("PP2H");
  if (Number_Carry_Tests(w)) w.entry("out@sign", "setc");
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

// Routines of the 14-bit library that reach RAM through FSR: one bit of a
// variable by number (a@bit, c2@fb), the elements of arrays spread over
// several banks (find@address and the four array routines), a LOOKUPL
// entry (l@kl) and the computed jump into LREAD data (read@dat).
#include "state/context.h"
#include "state/device.h"
#include "library/frame/writer_14.h"

namespace kestra {

namespace {

// The array routines may lie above page 0 while find@address and i@nt lie
// in it: PCLATH is cleared before a call or jump into page 0 from there.
void page_0_guard(Writer14& w) {
  if (w.words() > 2047) w.ins("clrf " + w.reg("PCLATH"));
}

// Devices whose RAM reaches into bank 3 can hold an array that starts
// above 255 and runs on across a bank boundary. The call site then sets
// IRP; the routines keep that mark in bit 0 of PP3H, which find@address
// reads (only bit 7 of the start address it holds matters there).
bool arrays_above_255(const Writer14& w) { return w.ctx.dev.Ram_Banks >= 4; }

void mark_array_half(Writer14& w) {
  if (!arrays_above_255(w)) return;
  const std::string pp3h = w.reg("PP3H");
  w.ins("bcf " + pp3h + ",0");
  w.ins("btfsc " + w.reg("STATUS") + ",7");
  w.ins("bsf " + pp3h + ",0");
}

// W holds the array's address: PP3H := it, with the mark; W := it plus
// the byte's offset, the carry as bit 8; find@address points FSR there.
void find_byte(Writer14& w, const std::string& offset) {
  w.ins("movwf " + w.reg("PP3H"));
  mark_array_half(w);
  w.ins("addwf " + offset + ",w");
  page_0_guard(w);
  w.ins("call find@address");
}

void exit_common(Writer14& w) {
  page_0_guard(w);
  w.ins("goto i@nt");
}

// The next line runs when PP6H:PP6 is below `limit`.
void when_below(Writer14& w, uint32_t limit, const std::string& then) {
  w.ins("movlw " + dec(limit >> 8));
  w.ins("subwf " + w.reg("PP6H") + ",w");
  w.ins("movlw " + dec(limit & 255));
  w.ins("skpnz");
  w.ins("subwf " + w.reg("PP6") + ",w");
  w.ins("skpc");
  w.ins(then);
}

void add_gap(Writer14& w, uint32_t gap, bool carry) {
  w.ins("movlw " + dec(gap));
  w.ins("addwf " + w.reg("PP6") + ",f");
  if (!carry) return;
  w.ins("skpnc");
  w.ins("incf " + w.reg("PP6H") + ",f");
}

}  // namespace

// One bit of a variable: FSR = its address, W = the bit number. The byte
// offset is the bit number shifted right three times; the carries that the
// rotates bring into the top are masked off.
void Write_a_bit(Writer14& w) {
  const std::string pp0 = w.reg("PP0");
  w.entry("a@bit", "movwf " + w.reg("PP4"));
  w.ins("movwf " + pp0);
  w.ins("rrf " + pp0 + ",f");
  w.ins("rrf " + pp0 + ",f");
  w.ins("rrf " + pp0 + ",w");
  w.ins("andlw 31");
  w.ins("addwf " + w.reg("FSR") + ",f");
  w.ins("call c@bt");
  w.ins("movwf " + w.reg("PP4"));
  w.ins("andwf " + w.reg("INDF") + ",w");
  w.ins("goto i@nt");
}

// The located bit := carry.
void Write_c2_fb(Writer14& w) {
  const std::string indf = w.reg("INDF");
  w.entry("c2@fb", "movfw " + w.reg("PP4"));
  w.ins("skpc");
  w.ins("movlw 0");
  w.ins("xorwf " + indf + ",w");
  w.ins("andwf " + w.reg("PP4") + ",w");
  w.ins("xorwf " + indf + ",f");
  w.ins("goto i@nt");
}

// W plus carry: the address of an element counted as if the banks' RAM
// were contiguous; into FSR and IRP, adding each gap between banks that
// the address lies beyond.
void Write_find_address(Writer14& w) {
  const auto& dev = w.ctx.dev;
  const std::string status = w.reg("STATUS");
  auto start = [&](int k) { return uint32_t(dev.Bank_Start[k]); };
  auto end = [&](int k) { return uint32_t(dev.Bank_End[k]); };
  auto gap = [&](int k) { return start(k) - end(k - 1) - 1; };
  const int banks = dev.Ram_Banks;

  w.label("find@address");
  w.ins("bcf " + status + ",IRP");
  w.ins("movwf " + w.reg("PP6"));
  w.ins("clrf " + w.reg("PP6H"));
  w.ins("rlf " + w.reg("PP6H") + ",f");
  if (banks >= 4) {
    w.ins("btfsc " + w.reg("PP3H") + ",0");
    w.ins("goto fa@hi");
  }
  if (banks == 2) {
    when_below(w, end(0) + 1, "goto fa@ext");
    // An array that starts in bank 1 has no gap below it.
    w.ins("btfsc " + w.reg("PP3H") + ",7");
    w.ins("goto fa@ext");
    add_gap(w, gap(1), false);
  } else if (banks == 3 || banks >= 4) {
    when_below(w, end(0) + 1, "goto $ + 7");
    w.ins("btfsc " + w.reg("PP3H") + ",7");
    w.ins("goto $ + 5");
    add_gap(w, gap(1), true);
    if (banks == 3) {
      when_below(w, end(1) + 1, "goto fa@ext");
      w.ins("bsf " + status + ",IRP");
      add_gap(w, gap(2), false);
    } else {
      when_below(w, end(1) + 1, "goto $ + 6");
      w.ins("bsf " + status + ",IRP");
      add_gap(w, gap(2), true);
      w.label("fa@b3");
      when_below(w, end(2) + 1, "goto fa@ext");
      add_gap(w, gap(3), false);
    }
  }
  w.entry("fa@ext", "movfw " + w.reg("PP6"));
  w.ins("movwf " + w.reg("FSR"));
  w.ins("return");
  if (banks >= 4) {
    // An array that starts in bank 2: its start's low byte plus 256 is its
    // address, and only the gap below bank 3 can lie ahead.
    w.entry("fa@hi", "bsf " + status + ",IRP");
    w.ins("incf " + w.reg("PP6H") + ",f");
    w.ins("goto fa@b3");
  }
}

// put@array: W = value, GEN4 = the array's address, GEN4H = index.
void Write_put_array(Writer14& w) {
  const std::string gen4 = w.reg("GEN4"), pp3 = w.reg("PP3");
  w.entry("put@array", "movwf " + pp3);
  w.entry("put@arrayw", "movfw " + gen4);
  find_byte(w, w.reg("GEN4H"));
  w.ins("movfw " + pp3);
  w.ins("movwf " + w.reg("INDF"));
  exit_common(w);
}

// get@array: W = index (get@arrayW: PP3), GEN3H = the array's address;
// the element in W.
void Write_get_array(Writer14& w) {
  const std::string gen3h = w.reg("GEN3H"), pp3 = w.reg("PP3");
  w.entry("get@array", "movwf " + pp3);
  w.entry("get@arrayW", "movfw " + gen3h);
  find_byte(w, pp3);
  w.ins("movfw " + w.reg("INDF"));
  exit_common(w);
}

// put@warray: W = the value's low byte, PP0 its high byte, GEN4 = the
// array's address, GEN4H = element index. Each byte is located on its
// own: the two may lie in different banks.
void Write_put_warray(Writer14& w) {
  const std::string gen4 = w.reg("GEN4"), gen4h = w.reg("GEN4H"), indf = w.reg("INDF");
  w.entry("put@warray", "movwf " + w.reg("PP3"));
  w.entry("put@warrayw", "clrc");
  w.ins("rlf " + gen4h + ",f");
  w.ins("movfw " + gen4);
  find_byte(w, gen4h);
  w.ins("movfw " + w.reg("PP3"));
  w.ins("movwf " + indf);
  w.ins("movfw " + gen4);
  w.ins("incf " + gen4h + ",f");
  w.ins("addwf " + gen4h + ",w");
  page_0_guard(w);
  w.ins("call find@address");
  w.ins("movfw " + w.reg("PP0"));
  w.ins("movwf " + indf);
  exit_common(w);
}

// get@warray: W = element index (get@warrayw: PP3), GEN3H = the array's
// address; the low byte in PP0 and W, the high byte in PP0H.
void Write_get_warray(Writer14& w) {
  const std::string gen3h = w.reg("GEN3H"), pp3 = w.reg("PP3"), indf = w.reg("INDF");
  const std::string pp0 = w.reg("PP0");
  w.entry("get@warray", "movwf " + pp3);
  w.entry("get@warrayw", "clrc");
  w.ins("rlf " + pp3 + ",f");
  w.ins("movfw " + gen3h);
  find_byte(w, pp3);
  w.ins("movfw " + indf);
  w.ins("movwf " + pp0);
  w.ins("incf " + pp3 + ",w");
  w.ins("addwf " + gen3h + ",w");
  page_0_guard(w);
  w.ins("call find@address");
  w.ins("movfw " + indf);
  w.ins("movwf " + w.reg("PP0H"));
  w.ins("movfw " + pp0);
  exit_common(w);
}

// A LOOKUPL entry: W = its kind (0 constant or label, 1 BYTE, 2 WORD,
// 128 + bit number BIT), PP0:PP0H = the value or the variable's address.
// The relative jumps count on exactly these 25 words.
void Write_l_kl(Writer14& w) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp4 = w.reg("PP4");
  const std::string indf = w.reg("INDF"), fsr = w.reg("FSR");
  w.entry("l@kl", "iorlw 0");
  w.ins("skpnz");
  w.ins("goto $ + 22");
  w.ins("movwf " + pp4);
  w.ins("movfw " + pp0);
  w.ins("movwf " + fsr);
  w.ins("btfsc " + pp0h + ",0");
  w.ins("bsf " + w.reg("STATUS") + ",7");
  w.ins("clrf " + pp0h);
  w.ins("clrf " + pp0);
  w.ins("btfsc " + pp4 + ",7");
  w.ins("goto $ + 9");
  w.ins("movfw " + indf);
  w.ins("movwf " + pp0);
  w.ins("btfss " + pp4 + ",1");
  w.ins("goto i@nt");
  w.ins("incf " + fsr + ",f");
  w.ins("movfw " + indf);
  w.ins("movwf " + pp0h);
  w.ins("goto $ + 5");
  w.ins("call c@bt");
  w.ins("andwf " + indf + ",w");
  w.ins("skpz");
  w.ins("incf " + pp0 + ",f");
  w.ins("goto i@nt");
}

// LREAD: a jump to the program address in PP8:PP8H (read@datw: its high
// byte in W); the table word there returns the data in W.
void Write_read_dat(Writer14& w) {
  w.entry("read@dat", "movfw PP8H");
  w.entry("read@datw", "movwf " + w.reg("PCLATH"));
  w.ins("movfw PP8");
  w.ins("movwf " + w.reg("PCL"));
}

}  // namespace kestra

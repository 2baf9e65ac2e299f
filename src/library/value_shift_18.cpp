// REV, ABS, negation, DCD, NCD, MAX, MIN, SQR and the variable shifts of
// the 16-bit library. Byte and word entries of one routine are separate
// blocks that run into each other; what each requests is in the order.
// The counted loops count with W itself: "addlw 255" takes 1 off and
// leaves the carry set while W was at least 1.
#include <string>
#include <vector>

#include "library/writer_18.h"
#include "state/context.h"
#include "state/request_flags.h"
#include "state/settings.h"

namespace kestra {

namespace {

void watchdog(Writer18& w) {
  if (w.ctx.settings.Watchdog_Enabled != 0) w.ins("clrwdt");
}

std::vector<std::string> bytes_of(Writer18& w, const std::string& name) {
  return {w.reg(name), w.reg(name + "H"), name + "HH", name + "HHH"};
}

// Bit 0 of the value leaves by the carry into bit 0 of the result, n
// times; the carry is cleared before each pass, so that past the value's
// width zeros enter.
void reversal_loop(Writer18& w, const std::string& loop, const std::string& test,
                   const std::vector<std::string>& value, const std::vector<std::string>& result) {
  w.ins("bra " + test);
  w.entry(loop, "clrc");
  for (auto v = value.rbegin(); v != value.rend(); ++v) w.ins("rrcf " + *v + ",f");
  for (const std::string& r : result) w.ins("rlcf " + r + ",f");
  w.entry(test, "addlw 255");
  w.ins("bc " + loop);
}

// The body stands before the entry, so the count is tested first.
void word_shift(Writer18& w, const std::string& loop, const std::string& label, bool left) {
  const std::string lo = w.reg("PP0"), hi = w.reg("PP0H");
  w.entry(loop, "clrc");
  if (left) {
    w.ins("rlcf " + lo + ",f");
    w.ins("rlcf " + hi + ",f");
  } else {
    w.ins("rrcf " + hi + ",f");
    w.ins("rrcf " + lo + ",f");
  }
  w.entry(label, "addlw 255");
  w.ins("bc " + loop);
  w.ins("movfw " + lo);
  w.ins("bra i@nt");
}

// A count of 0 returns at once; each pass decrements PP4 and goes back.
void dword_shift(Writer18& w, const std::string& label, bool left) {
  const auto b = bytes_of(w, "PP2");
  const std::string pp4 = w.reg("PP4");
  w.label(label);
  watchdog(w);
  w.ins("movwf " + pp4);
  w.ins("incf " + pp4 + ",f");
  w.label(label + "l");
  w.ins("decf " + pp4 + ",f");
  w.ins("btfsc " + w.reg("STATUS") + ",Z");
  w.ins("bra i@nt");
  w.ins("bcf\t" + w.reg("STATUS") + ",C");
  for (int i = 0; i < 4; ++i)
    w.ins(std::string(left ? "rlcf" : "rrcf") + "\t" + b[left ? i : 3 - i] + ",f");
  w.ins("bra " + label + "l");
}

}  // namespace

void Write_r_bs32_18(Writer18& w) {
  const auto result = bytes_of(w, "PP0");
  w.entry("r@bs32", "clrf " + result[0]);
  for (int i = 1; i < 4; ++i) w.ins("clrf " + result[i]);
  reversal_loop(w, "rv32@lp", "rv32@f", bytes_of(w, "PP2"), result);
  w.ins("movfw " + result[0]);
  w.ins("goto i@nt");
}

// The result is built in PP1H:PP1, then copied over the value.
void Write_r_bs_18(Writer18& w) {
  const std::string p0 = w.reg("PP0"), p0h = w.reg("PP0H"), p1 = w.reg("PP1"),
                    p1h = w.reg("PP1H");
  w.entry("r@bs", "clrf " + p1);
  w.ins("clrf " + p1h);
  reversal_loop(w, "rv@lp", "rv@f", {p0, p0h}, {p1, p1h});
  w.ins("movff " + p1h + "," + p0h);
  w.ins("movfw " + p1);
  w.ins("movwf " + p0);
  w.ins("goto i@nt");
}

void Write_abs_w32_18(Writer18& w) {
  w.entry("abs@w32", "movwf " + w.reg("PP0"));
  w.entry("abs@p32", "btfsc PP0HHH,7");
  w.ins("rcall n@gt32");
  w.ins("movfw " + w.reg("PP0"));
  w.ins("goto i@nt");
}

// The byte as both bytes of a word: negative exactly when the byte is, and
// the low byte of the word's magnitude is the byte's. Runs into abs@w.
void Write_ab_s_18(Writer18& w) { w.entry("ab@s", "movwf " + w.reg("PP0H")); }

void Write_abs_w_18(Writer18& w) {
  w.entry("abs@w", "movwf " + w.reg("PP0"));
  w.entry("abs@p", "btfsc " + w.reg("PP0H") + ",7");
  w.ins("rcall n@gt");
  w.ins("movfw " + w.reg("PP0"));
  w.ins("goto i@nt");
}

void Write_n_gt32_18(Writer18& w) {
  const auto b = bytes_of(w, "PP0");
  w.entry("n@gt32", "comf " + b[0] + ",f");
  for (int i = 1; i < 4; ++i) w.ins("comf " + b[i] + ",f");
  w.ins("incf " + b[0] + ",f");
  for (int i = 1; i < 4; ++i) {
    w.ins("skpnc");
    w.ins("incf " + b[i] + ",f");
  }
  w.ins("return");
}

// Runs into i@pp0.
void Write_n_gt_18(Writer18& w) {
  w.entry("n@gt", "comf " + w.reg("PP0") + ",f");
  w.ins("comf " + w.reg("PP0H") + ",f");
}

void Write_i_pp0_18(Writer18& w) {
  w.entry("i@pp0", "incf " + w.reg("PP0") + ",f");
  w.ins("skpnz");
  w.ins("incf " + w.reg("PP0H") + ",f");
  w.ins("return");
}

// PP0H:PP0 := 1 << (W & 15): c@bt gives the mask of the low three bits,
// bit 3 picks the byte it goes to.
void Write_dc_d_18(Writer18& w) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp4 = w.reg("PP4");
  w.entry("dc@d", "movwf " + pp4);
  w.ins("call c@bt");
  w.ins("clrf " + pp0);
  w.ins("clrf " + pp0h);
  w.ins("btfss " + pp4 + ",3");
  w.ins("movwf " + pp0);
  w.ins("btfsc " + pp4 + ",3");
  w.ins("movwf " + pp0h);
  w.ins("movfw " + pp0);
  w.ins("bra i@nt");
}

void Write_nc_d_18(Writer18& w) { w.entry("nc@d", "clrf " + w.reg("PP0H")); }

// W counts down from 17 while the value rotates left; the first set bit to
// leave the top stops it with W = its number + 1; 0 gives 0.
void Write_ncd_w_18(Writer18& w) {
  const std::string pp0 = w.reg("PP0");
  w.entry("ncd@w", "movwf " + pp0);
  w.entry("ncd@p", "movlw 17");
  w.entry("nc@lp", "addlw (256 -1)");
  w.ins("rlcf " + pp0 + ",f");
  w.ins("rlcf " + w.reg("PP0H") + ",f");
  w.ins("bnc nc@lp");
  w.ins("movwf " + pp0);
  w.ins("bra i@nt");
}

void Write_max_b_18(Writer18& w) { w.entry("max@b", "clrf " + w.reg("PP0H")); }
void Write_max_w_18(Writer18& w) { w.entry("max@w", "clrf " + w.reg("PP1H")); }
void Write_min_b_18(Writer18& w) { w.entry("min@b", "clrf " + w.reg("PP0H")); }
void Write_min_w_18(Writer18& w) { w.entry("min@w", "clrf " + w.reg("PP1H")); }

// When a MIN block stands between, MAX jumps over it to the shared tail.
void Write_ma_x_18(Writer18& w) {
  w.entry("ma@x", "call t@lt");
  const auto& need = w.ctx.requests;
  if (need.Need_min_b || need.Need_min_w || need.Need_MIN) {
    w.need.Max_Min_Shared = 1;
    w.ins("bra max@min");
  }
}

void Write_mi_n_18(Writer18& w) { w.entry("mi@n", "call t@gt"); }

// The test held (Z clear): the second operand replaces the first.
void Write_max_min_18(Writer18& w) {
  w.entry("max@min", "bz mx@x");
  w.ins("movff " + w.reg("PP1H") + "," + w.reg("PP0H"));
  w.ins("movff " + w.reg("PP1") + "," + w.reg("PP0"));
  w.entry("mx@x", "movfw " + w.reg("PP0"));
  w.ins("return");
}

void Write_sq_r_18(Writer18& w) { w.entry("sq@r", "clrf " + w.reg("PP0H")); }

// Two bits of the value per pass enter the remainder PP2H:PP2; PP1H:PP1
// holds twice the root so far, and with a 1 appended it is the trial the
// remainder is compared with.
void Write_sqr_w_18(Writer18& w) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp1 = w.reg("PP1"),
                    pp1h = w.reg("PP1H"), pp2 = w.reg("PP2"), pp2h = w.reg("PP2H"),
                    pp3 = w.reg("PP3");
  w.entry("sqr@w", "movwf " + pp0);
  w.entry("sqr@p", "clrf " + pp1);
  for (const auto& r : {pp1h, pp2, pp2h}) w.ins("clrf " + r);
  watchdog(w);
  w.ins("movlw 8");
  w.ins("movwf " + pp3);
  w.entry("sq@lp", "setc");
  w.ins("rlcf " + pp1 + ",f");
  w.ins("rlcf " + pp1h + ",f");
  for (int twice = 0; twice < 2; ++twice)
    for (const auto& r : {pp0, pp0h, pp2, pp2h}) w.ins("rlcf " + r + ",f");
  w.ins("movfw " + pp1);
  w.ins("subwf " + pp2 + ",w");
  w.ins("movfw " + pp1h);
  w.ins("skpc");
  w.ins("incfsz " + pp1h + ",w");
  w.ins("subwf " + pp2h + ",w");
  w.ins("skpc");
  w.ins("bnc sq@e");
  w.ins("movwf " + pp2h);
  w.ins("movfw " + pp1);
  w.ins("subwf " + pp2 + ",f");
  w.ins("incf " + pp1 + ",f");
  w.ins("skpnz");
  w.ins("incf " + pp1h + ",f");
  w.ins("bra sq@i");
  w.entry("sq@e", "movlw 1");
  w.ins("subwf " + pp1 + ",f");
  w.ins("skpc");
  w.ins("subwf " + pp1h + ",f");
  w.entry("sq@i", "decfsz " + pp3 + ",f");
  w.ins("bra sq@lp");
  w.ins("rrcf " + pp1h + ",w");
  w.ins("rrcf " + pp1 + ",w");
  w.ins("bra i@nt");
}

// The root of PP0..PP0HHH, two value bits per pass as in sqr@w, with a
// 24-bit remainder PP4H:PP2H:PP2 and twice the root in PP3H:PP1H:PP1:
// floor(sqrt(n)) for every n. PP1H:PP1 = the root, W = PP1.
void Write_sqr_32_18(Writer18& w) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp1 = w.reg("PP1"),
                    pp1h = w.reg("PP1H"), pp2 = w.reg("PP2"), pp2h = w.reg("PP2H"),
                    pp3 = w.reg("PP3"), pp3h = w.reg("PP3H"), pp4h = w.reg("PP4H");
  const std::string trial[] = {pp1, pp1h, pp3h}, rest[] = {pp2, pp2h, pp4h};
  auto compare = [&](const char* dest) {
    for (int i = 0; i < 3; ++i) {
      w.ins("movfw " + trial[i]);
      w.ins(std::string(i == 0 ? "subwf " : "subwfb ") + rest[i] + "," + dest);
    }
  };
  w.entry("sqr@32", "movwf " + pp0);
  w.entry("sqr@32l", "clrf " + pp1);
  for (const auto& r : {pp1h, pp3h, pp2, pp2h, pp4h}) w.ins("clrf " + r);
  watchdog(w);
  w.ins("movlw 16");
  w.ins("movwf " + pp3);
  w.entry("sq32@lp", "setc");
  for (const auto& r : trial) w.ins("rlcf " + r + ",f");
  for (int twice = 0; twice < 2; ++twice) {
    w.ins("clrc");
    for (const auto& r : {pp0, pp0h, std::string("PP0HH"), std::string("PP0HHH"), pp2, pp2h, pp4h})
      w.ins("rlcf " + r + ",f");
  }
  compare("w");
  w.ins("bnc sq32@e");
  compare("f");
  w.ins("incf " + pp1 + ",f");
  w.ins("bra sq32@i");
  w.entry("sq32@e", "decf " + pp1 + ",f");
  w.entry("sq32@i", "decfsz " + pp3 + ",f");
  w.ins("bra sq32@lp");
  w.ins("rrcf " + pp3h + ",f");
  w.ins("rrcf " + pp1h + ",f");
  w.ins("rrcf " + pp1 + ",f");
  w.ins("movfw " + pp1);
  w.ins("goto i@nt");
}

void Write_ll_sll_18(Writer18& w) { dword_shift(w, "ll@sll", true); }
void Write_ll_slr_18(Writer18& w) { dword_shift(w, "ll@slr", false); }
void Write_l_sh_18(Writer18& w) { word_shift(w, "sh@lp", "l@sh", true); }
void Write_r_sh_18(Writer18& w) { word_shift(w, "sr@lp", "r@sh", false); }

}  // namespace kestra

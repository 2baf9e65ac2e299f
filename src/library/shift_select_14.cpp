// Shift, bit-reversal, MAX and MIN blocks of the 14-bit library (DIG
// stands with the value-function blocks).
// The counted loops of l@sh, r@sh, r@bs and r@bs32 count with W itself:
// "addlw 255" takes 1 off and leaves the carry set while W was at least 1,
// so the body runs exactly count times and a count of 0 changes nothing.
#include <string>
#include <vector>

#include "state/context.h"
#include "state/request_flags.h"
#include "state/settings.h"
#include "library/writer_14.h"

namespace kestra {

namespace {

// The body stands before the entry, so the count is tested first.
void write_word_shift(Writer14& w, const std::string& label, bool left) {
  const std::string lo = w.reg("PP0"), hi = w.reg("PP0H");
  w.ins("clrc");
  if (left) {
    w.ins("rlf " + lo + ",f");
    w.ins("rlf " + hi + ",f");
  } else {
    w.ins("rrf " + hi + ",f");
    w.ins("rrf " + lo + ",f");
  }
  w.entry(label, "addlw 255", '\t');
  w.ins("skpnc");
  w.ins("goto $ - 5");
  w.ins("movfw " + lo);
  w.ins("goto i@nt");
}

// The Incf before the loop makes the first Decf test the count itself.
void write_dword_shift(Writer14& w, const std::string& label, bool left) {
  const std::string bytes[] = {w.reg("PP2"), w.reg("PP2H"), "PP2HH", "PP2HHH"};
  w.label(label);
  if (w.ctx.settings.Watchdog_Enabled != 0) w.ins("clrwdt");
  w.ins("movwf " + w.reg("PP4"));
  w.ins("incf " + w.reg("PP4") + ",f");
  w.ins("decf " + w.reg("PP4") + ",f");
  w.ins("btfsc " + w.reg("STATUS") + ",Z");
  w.ins("goto i@nt");
  w.ins("clrc");
  for (int i = 0; i < 4; ++i) {
    const std::string& b = bytes[left ? i : 3 - i];
    w.ins(std::string(left ? "rlf" : "rrf") + "\t" + b + ",f");
  }
  w.ins("goto $ - 8");
}

// Bit 0 of the value leaves by the carry into bit 0 of the result, n
// times. The count test leaves the carry set: it is cleared before each
// pass, so that past the value's width zeros enter, not ones.
void reversal_loop(Writer14& w, const std::vector<std::string>& value,
                   const std::vector<std::string>& result) {
  const size_t body = 1 + value.size() + result.size();
  w.ins("goto $ + " + std::to_string(body + 1));
  w.ins("clrc");
  for (auto v = value.rbegin(); v != value.rend(); ++v) w.ins("rrf " + *v + ",f");
  for (const std::string& r : result) w.ins("rlf " + r + ",f");
  w.ins("addlw 255");
  w.ins("skpnc");
  w.ins("goto $ - " + std::to_string(body + 2));
}

}  // namespace

void Write_l_sh(Writer14& w) { write_word_shift(w, "l@sh", true); }
void Write_r_sh(Writer14& w) { write_word_shift(w, "r@sh", false); }
void Write_ll_sll(Writer14& w) { write_dword_shift(w, "ll@sll", true); }
void Write_ll_slr(Writer14& w) { write_dword_shift(w, "ll@slr", false); }

// The result is built in PP1:PP1H, then copied over the value.
void Write_r_bs(Writer14& w) {
  const std::string p0 = w.reg("PP0"), p0h = w.reg("PP0H"), p1 = w.reg("PP1"),
                    p1h = w.reg("PP1H");
  w.entry("r@bs", "clrf " + p1);
  w.ins("clrf " + p1h);
  reversal_loop(w, {p0, p0h}, {p1, p1h});
  w.ins("movfw " + p1h);
  w.ins("movwf " + p0h);
  w.ins("movfw " + p1);
  w.ins("movwf " + p0);
  w.ins("goto i@nt");
}

void Write_r_bs32(Writer14& w) {
  const std::vector<std::string> value = {w.reg("PP2"), w.reg("PP2H"), "PP2HH", "PP2HHH"};
  const std::vector<std::string> result = {w.reg("PP0"), w.reg("PP0H"), "PP0HH", "PP0HHH"};
  w.entry("r@bs32", "clrf " + result[0]);
  for (int i = 1; i < 4; ++i) w.ins("clrf " + result[i]);
  reversal_loop(w, value, result);
  w.ins("movfw " + result[0]);
  w.ins("goto i@nt");
}

void Write_max_b(Writer14& w) { w.entry("max@b", "clrf " + w.reg("PP0H")); }
void Write_max_w(Writer14& w) { w.entry("max@w", "clrf " + w.reg("PP1H")); }
void Write_min_b(Writer14& w) { w.entry("min@b", "clrf " + w.reg("PP0H")); }
void Write_min_w(Writer14& w) { w.entry("min@w", "clrf " + w.reg("PP1H")); }

// When a MIN block stands between, MAX jumps over it to the shared tail.
void Write_ma_x(Writer14& w) {
  w.entry("ma@x", "call t@lt");
  const auto& need = w.ctx.requests;
  if (need.Need_min_b || need.Need_min_w || need.Need_MIN) {
    w.need.Max_Min_Shared = 1;
    w.ins("goto max@min");
  }
}

void Write_mi_n(Writer14& w) { w.entry("mi@n", "call t@gt"); }

// The test returned 1 (Z clear): B replaces A.
void Write_max_min(Writer14& w) {
  w.entry("max@min", "skpnz");
  w.ins("goto $ + 5");
  w.ins("movfw " + w.reg("PP1H"));
  w.ins("movwf " + w.reg("PP0H"));
  w.ins("movfw " + w.reg("PP1"));
  w.ins("movwf " + w.reg("PP0"));
  w.ins("movfw " + w.reg("PP0"));
  w.ins("return");
}

}  // namespace kestra

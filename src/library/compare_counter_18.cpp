// The 16-bit library's compare tests (library/compare_test_steps.h), COUNT
// and the LCD clear and cursor sequences.
#include "library/compare_test_steps.h"
#include "library/writer_18.h"
#include "state/context.h"
#include "state/settings.h"

namespace kestra {

namespace {

void send(Writer18& w, const std::string& value) {
  w.ins("movlw " + value);
  w.ins("call ch@snd");
}

// BPFH = 128: the LCD sink of ch@snd.
void select_lcd(Writer18& w, const std::string& label) {
  w.entry(label, "clrf " + w.reg("BPFH"));
  w.ins("bsf " + w.reg("BPFH") + ",7");
}

}  // namespace

KESTRA_COMPARE_STEP_FAMILY(Writer18, _18)
KESTRA_COMPARE_STEP_WRITERS(Writer18, ne, Ne, _18)

void Write_t_st_18(Writer18& w) { Write_Compare_Test(w); }

// The pin given by number, already turned into GEN, GENL and GENH.
void Write_c_ntn_18(Writer18& w) { w.label("c@ntn"); }

// Rising edges on the pin GENL:GEN (mask GENH) during PP1H:PP1 ms: period
// times K passes of exactly 20 cycles, K passes to the millisecond. The
// pass count is one 32-bit down-counter, so every product is exact and a
// period of 0 counts nothing. Edges count down from 0 in PP1H:PP1 (negf
// leaves the carry clear on an edge) and are negated at the end.
void Write_c_nt_18(Writer18& w) {
  const std::string gen = w.reg("GEN"), genh = w.reg("GENH"), fsr0l = w.reg("FSR0L"),
                    pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp1 = w.reg("PP1"),
                    pp1h = w.reg("PP1H"), pp2 = w.reg("PP2"), pp2h = w.reg("PP2H"),
                    pp3 = w.reg("PP3"), pp3h = w.reg("PP3H"), indf0 = w.reg("INDF0");
  const uint32_t k = w.timing.Timeout_Unit;
  w.entry("c@nt", "movff GENL," + w.reg("FSR0H"));
  w.ins("movff " + gen + "," + fsr0l);
  w.ins("movfw " + genh);
  w.ins("call i@bi");
  w.ins("movff " + gen + "," + fsr0l);
  w.ins("movlw " + std::to_string(k & 255));
  w.ins("movwf " + pp3);
  w.ins("movlw " + std::to_string(k >> 8));
  w.ins("movwf " + pp3h);
  w.ins("call m@py");
  w.ins("clrf " + pp1);
  w.ins("clrf " + pp1h);
  w.ins("movfw " + indf0);
  w.ins("andwf " + genh + ",w");
  w.ins("movwf " + pp3);
  w.ins("movfw " + pp2);
  for (const auto& r : {pp2h, pp0, pp0h}) w.ins("iorwf " + r + ",w");
  w.ins("bz cnt@end");
  w.entry("cnt@lp", "movfw " + indf0);
  w.ins("andwf " + genh + ",w");
  w.ins("xorwf " + pp3 + ",f");
  w.ins("andwf " + pp3 + ",f");
  w.ins("negf " + pp3);
  w.ins("movwf " + pp3);
  w.ins("movlw 0");
  w.ins("subwfb " + pp1 + ",f");
  w.ins("subwfb " + pp1h + ",f");
  w.ins("decf " + pp2 + ",f");
  w.ins("subwfb " + pp2h + ",f");
  w.ins("subwfb " + pp0 + ",f");
  w.ins("subwfb " + pp0h + ",f");
  w.ins("movfw " + pp2);
  for (const auto& r : {pp2h, pp0, pp0h}) w.ins("iorwf " + r + ",w");
  w.ins(w.fill());
  w.ins("bnz cnt@lp");
  w.entry("cnt@end", "negf " + pp1);
  w.ins("comf " + pp1h + ",f");
  w.ins("movlw 0");
  w.ins("addwfc " + pp1h + ",f");
  w.ins("movfw " + pp1);
  w.ins("goto i@nt");
}

// 254, 1, then 30000 microseconds (117 * 256 + 48).
void Write_lcd_cls_18(Writer18& w) {
  w.entry("lcd@cls", "movlw 128");
  w.ins("movwf " + w.reg("BPFH"));
  w.entry("cls", "movlw 254");
  w.ins("call ch@snd");
  send(w, "1");
  w.ins("movlw 117");
  w.ins("movwf " + w.reg("PP0H"));
  w.ins("movlw 48");
  w.ins("goto dlus@w");
}

// GEN = line, W = column (both from 1; 0 counts as 1). Two lines: 128 +
// 64 * (line - 1) + column - 1; four lines: the line's base from a table
// of compares, line 0 taking line 1's.
void Write_lcd_cur_18(Writer18& w) {
  const std::string pp5 = w.reg("PP5"), gen = w.reg("GEN");
  select_lcd(w, "lcd@cur");
  w.entry("cursor", "movwf " + pp5);
  w.ins("movf " + pp5 + ",f");
  w.ins("skpz");
  w.ins("decf " + pp5 + ",f");
  if (w.ctx.settings.Lcd_Lines <= 2) {
    w.ins("movlw 64");
    w.ins("mulwf " + gen);
    w.ins("movfw " + w.reg("PRODL"));
    w.ins("addlw 64");
    w.ins("addwf " + pp5 + ",f");
    send(w, "254");
    w.ins("movfw " + pp5);
    w.ins("goto ch@snd");
    return;
  }
  send(w, "254");
  for (auto [line, base] : {std::pair{2, 192}, std::pair{3, 148}, std::pair{4, 212}}) {
    w.ins("movfw " + gen);
    w.ins("xorlw " + std::to_string(line));
    w.ins("movlw " + std::to_string(base));
    w.ins("bz ld@gen");
  }
  w.ins("movlw 128");
  w.entry("ld@gen", "movwf " + gen);
  w.ins("movfw " + pp5);
  w.ins("addwf " + gen + ",w");
  w.ins("goto ch@snd");
}

void Write_lcd_crs_18(Writer18& w) {
  const std::string pp5 = w.reg("PP5");
  select_lcd(w, "lcd@crs");
  w.entry("curs@", "movwf " + pp5);
  send(w, "254");
  w.ins("movfw " + pp5);
  w.ins("goto ch@snd");
}

}  // namespace kestra

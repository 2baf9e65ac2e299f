// The timing blocks of the 16-bit library: sn@ze (SNOOZE), dl@s (SLEEP),
// dl@ms (DELAYMS) and dl@us (DELAYUS). Every instruction of dl@us and of the
// dl@ms loop is part of the timing: the cycle counts are the ones the
// delay tests measure in the simulator.
#include <string>
#include <vector>

#include "library/delays/delays_steps.h"
#include "library/frame/writer_18.h"
#include "library/frame/library_frame.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/device.h"

namespace kestra {

namespace {

// The microsecond forms. Shape A: a 4-cycle pass over a complemented high
// byte; B: a longer pass that reloads the step after each high-byte step;
// C: a plain 16-bit count, one microsecond a pass; the 3.58 MHz crystal
// counts steps of ten.
enum class Shape : uint8_t { A, B, C, Code3 };

struct MicrosecondForm {
  uint32_t xtal;
  Shape shape;
  int entry_add;                     // addlw: takes 256 - entry_add off the count
  int step;                          // movlw: 256 - step microseconds a pass
  std::vector<const char*> pass;     // B: the pass filler; C: after dl@h
  std::vector<const char*> block;    // B: after dl@h; A, C: nothing
  std::vector<const char*> tail;     // before return; "fill" the filler
  int copies = 1;                    // C: passes written in a row
};

const std::vector<MicrosecondForm>& forms() {
  static const std::vector<MicrosecondForm> kForms = {
      {3, Shape::Code3, 0, 246, {}, {}, {}},
      {4, Shape::A, 232, 252, {}, {},
       {"btfsc PP0,0", "bra $ + 2", "btfss PP0,1", "bra dlus@d", "nop", "bra $ + 2",
        "dlus@d"}},
      {8, Shape::A, 244, 254, {}, {},
       {"nop", "btfsc PP0,0", "bra $ + 2", "btfsc PP0,0", "bra $ + 2"}},
      {10, Shape::B, 246, 254, {"nop"}, {},
       {"fill", "btfsc PP0,0", "bra $ + 2", "btfsc PP0,0", "bra $ + 2"}},
      {12, Shape::B, 247, 254, {"bra $ + 2"}, {"nop"},
       {"bra $ + 2", "btfss PP0,0", "bra dlus@rt", "bra $ + 2", "bra $ + 2", "dlus@rt"}},
      {16, Shape::A, 251, 255, {}, {}, {"nop"}},
      {20, Shape::B, 252, 255, {"nop"}, {}, {}},
      {24, Shape::B, 252, 255, {"bra $ + 2"}, {"bra $ + 2"}, {}},
      {25, Shape::C, 253, 255, {}, {}, {}, 4},
      {32, Shape::C, 253, 255, {}, {}, {}},
      {33, Shape::C, 253, 255, {"bra $ + 2"}, {}, {}, 4},
      {40, Shape::C, 253, 255, {"bra $ + 2"}, {}, {}},
  };
  return kForms;
}

const MicrosecondForm* form_for(uint32_t xtal) {
  for (const auto& f : forms())
    if (f.xtal == xtal) return &f;
  return nullptr;
}

// A line of a form's table: PP0 stands for its address, "fill" for the
// filler, a bare label for the label on the next line (written here with
// "return").
std::string expand(Writer18& w, std::string line) {
  if (line == "fill") return w.fill();
  const size_t at = line.find("PP0");
  if (at != std::string::npos) line.replace(at, 3, w.reg("PP0"));
  return line;
}

void write_lines(Writer18& w, const std::vector<const char*>& lines) {
  for (const char* l : lines) w.ins(expand(w, l));
}

// The tail, then return; a label in the tail stands on the return.
void write_tail(Writer18& w, const std::vector<const char*>& tail) {
  std::string label;
  for (const char* l : tail) {
    if (std::string(l).find(' ') == std::string::npos && std::string(l).find('@') != std::string::npos)
      label = l;
    else
      w.ins(expand(w, l));
  }
  if (label.empty()) w.ins("return");
  else w.entry(label, "return");
}

void shape_a(Writer18& w, const MicrosecondForm& f) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H");
  w.ins("movwf " + pp0);
  w.ins("comf " + pp0h + ",f");
  w.ins("movlw " + std::to_string(f.step));
  w.ins("skpc");
  w.ins("bra dl@h");
  w.entry("dlus@lp", "addwf " + pp0 + ",f");
  w.ins("skpnc");
  w.ins("bra dlus@lp");
  w.entry("dl@h", "addwf " + pp0 + ",f");
  w.ins(w.fill());
  w.ins("incfsz " + pp0h + ",f");
  w.ins("bra dlus@lp");
  write_tail(w, f.tail);
}

void shape_b(Writer18& w, const MicrosecondForm& f) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H");
  const bool tabbed = f.xtal == 24;  // written "\tbra\tlabel" at 24 MHz
  auto bra = [&](const std::string& label) { w.ins(tabbed ? "bra\t" + label : "bra " + label); };
  w.ins("movwf " + pp0);
  w.ins("comf " + pp0h + ",f");
  if (f.xtal == 24) w.ins("nop");
  w.ins("skpc");
  bra("dl@h");
  w.entry("dlus@lp0", "movlw " + std::to_string(f.step));
  w.entry("dlus@lp", f.pass.front());
  w.ins("addwf " + pp0 + ",f");
  w.ins("skpnc");
  bra("dlus@lp");
  w.ins("addwf " + pp0 + ",f");
  w.entry("dl@h", w.fill());
  write_lines(w, f.block);
  w.ins("incfsz " + pp0h + ",f");
  bra("dlus@lp0");
  write_tail(w, f.tail);
}

void shape_c(Writer18& w, const MicrosecondForm& f) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H");
  w.ins("movwf " + pp0);
  w.ins("movlw 255");
  if (f.xtal == 32) w.ins("nop");
  if (f.xtal == 40) w.ins("bra $ + 2");
  w.ins("bra dl@h");
  for (int copy = 1; copy <= f.copies; ++copy) {
    // The copies after the first move their padding before the count, so
    // that four microseconds take the crystal's 25 or 33 cycles.
    if (copy == 1) {
      w.entry("dlus@lp", "addwf " + pp0 + ",f");
      w.entry("dl@h", w.fill());
      write_lines(w, f.pass);
    } else {
      if (copy < 4) w.ins("nop");
      if (copy < 4 || f.xtal == 33) write_lines(w, f.pass);
      w.ins("addwf " + pp0 + ",f");
    }
    w.ins("skpc");
    w.ins("addwf " + pp0h + ",f");
    w.ins("skpc");
    w.ins("return");
  }
  w.ins("bra dlus@lp");
}

void code_3(Writer18& w) {
  const std::string pp0 = w.reg("PP0");
  w.ins("movlw 226");
  w.ins("bra dl@h");
  w.entry("dlus@lp", "movlw 246");
  w.entry("dl@h", w.fill());
  w.ins("addwf " + pp0 + ",f");
  w.ins("movlw 255");
  w.ins("skpc");
  w.ins("addwf " + w.reg("PP0H") + ",f");
  w.ins("skpnc");
  w.ins("bra dlus@lp");
  w.ins("return");
}

}  // namespace

bool Has_Microsecond_Form_18(uint32_t xtal) { return form_for(xtal) != nullptr; }

void Write_sn_ze_18(Writer18& w) {
  w.entry("sn@ze", "sleep");
  Write_Reset_Flags_Copy(w);
  w.ins("goto i@nt");
}

// Seconds x 28444 / 65536: sleeps of about 2.304 s.
void Write_dl_s_18(Writer18& w) {
  Seconds_To_Sleeps(w);
  Sleep_Count_Loop(w, "slp@lp", false);
}

// PP1H:PP1 passes of K microseconds and the 14 cycles of the loop.
void Write_dl_ms_18(Writer18& w) { Write_Millisecond_Delay(w, w.timing.Ms_Pass, "dl@lp"); }

void Write_dl_us_18(Writer18& w) {
  const MicrosecondForm* f = form_for(w.ctx.dev.Xtal_Mhz);
  if (!f) return Report_Unsupported_Crystal(w);
  w.entry("dl@us", "clrf " + w.reg("PP0H"));
  switch (f->shape) {
    case Shape::Code3:
      w.entry("dlus@w", "movwf " + w.reg("PP0"));
      code_3(w);
      return;
    case Shape::A:
    case Shape::B:
    case Shape::C:
      w.entry("dlus@w", "addlw " + std::to_string(f->entry_add));
      break;
  }
  if (f->shape == Shape::A) shape_a(w, *f);
  else if (f->shape == Shape::B) shape_b(w, *f);
  else shape_c(w, *f);
}

}  // namespace kestra

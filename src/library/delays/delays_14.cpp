// The timing blocks of the 14-bit library: sn@ze (SNOOZE), dl@s (SLEEP),
// dl@ms (DELAYMS) and dl@us (DELAYUS). Every instruction of dl@us and of the
// dl@ms loop is part of the timing: the cycle counts are the ones the
// delay tests measure in the simulator.
#include <cstdlib>
#include <array>
#include <string>
#include <vector>

#include "front_end/operand_lookup.h"
#include "library/delays/delays_steps.h"
#include "library/frame/library_frame.h"
#include "state/compile_state.h"
#include "state/library_inputs.h"
#include "state/context.h"
#include "state/device.h"
#include "state/settings.h"
#include "library/frame/writer_14.h"

namespace kestra {

namespace {

// OPTION_REG lies in bank 1; with RP0 set its address AND 127 reaches it.
std::string option_in_bank_1(uint32_t address) {
  return std::to_string(address & 127);
}

// What changes between the crystals in the microsecond body (see
// Write_dl_us): the entry allowance, the step, where W is loaded and the
// cycles that pad each part.
enum class PassFill : uint8_t { None, Fill, Jump };  // first in the pass: -, fill, goto $ + 1
enum class BlockExtra : uint8_t { None, Nop, Jump };  // after the block filler

struct MicrosecondBody {
  uint32_t xtal;
  int entry_add;            // addlw: takes 256 - entry_add off the low byte
  int step;                 // movlw: 256 - step microseconds per pass
  bool w_before_test;       // W loaded before the carry test of the entry
  bool fill_after_comf;
  PassFill pass_fill;
  BlockExtra block_extra;
  std::array<const char*, 6> tail;  // "fill" is the filler; "b0"/"b1" test PP0 bits
  bool by_name;             // PP0 and PP0H by name, ",F"
};

// The tail lines pad the low bits left in PP0:
//   4 MHz: +1 cycle for bit 0, +2 for bit 1; 8 and 10 MHz: +2 for bit 0;
//   12 MHz: +3 for bit 0.
constexpr MicrosecondBody kBodies[] = {
    {4, 232, 252, true, false, PassFill::None, BlockExtra::None,
     {"btfsc b0", "goto $ + 1", "btfss b1", "goto $ + 3", "fill", "goto $ + 1"}, false},
    {8, 244, 254, true, false, PassFill::None, BlockExtra::None,
     {"fill", "btfsc b0", "goto $ + 1", "btfsc b0", "goto $ + 1"}, false},
    {10, 246, 254, false, false, PassFill::Fill, BlockExtra::None,
     {"fill", "btfsc b0", "goto $ + 1", "btfsc b0", "goto $ + 1"}, true},
    {12, 247, 254, false, false, PassFill::Jump, BlockExtra::Nop,
     {"goto $ + 1", "btfss b0", "goto $ + 3", "goto $ + 1", "goto $ + 1"}, false},
    {16, 251, 255, true, false, PassFill::None, BlockExtra::None, {"fill"}, false},
    {20, 252, 255, false, false, PassFill::Fill, BlockExtra::None, {}, false},
    {24, 252, 255, false, true, PassFill::Jump, BlockExtra::Jump, {}, false},
};

const MicrosecondBody* body_for(uint32_t xtal) {
  for (const auto& b : kBodies)
    if (b.xtal == xtal) return &b;
  return nullptr;
}

// Lines whose relative jumps are computed from their positions.
class Block {
 public:
  int add(std::string text) {
    lines_.push_back(std::move(text));
    return int(lines_.size()) - 1;
  }
  int here() const { return int(lines_.size()); }
  // "goto $ + n" or "goto $ - n" from the line at `from` to `to`.
  void jump(int from, int to) {
    const int d = to - from;
    lines_[size_t(from)] = "goto $ " + std::string(d < 0 ? "- " : "+ ") + std::to_string(std::abs(d));
  }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

}  // namespace

std::string Fill_14(const Writer14& w) {
  return w.ctx.settings.Watchdog_Enabled != 0 ? "clrwdt" : "nop";
}

void Write_sn_ze(Writer14& w) {
  const std::string option = option_in_bank_1(129);
  w.entry("sn@ze", "bsf " + w.reg("STATUS") + ",5");
  // The rate bits become period AND 7, bit 3 gives the prescaler to the
  // watchdog; bits 4 to 7 keep their values.
  w.ins("iorlw 248");
  w.ins("andwf " + option + ",f");
  w.ins("andlw 15");
  w.ins("iorwf " + option + ",f");
  w.ins("clrwdt");
  w.ins("sleep");
  w.ins("movlw 15");
  w.ins("iorwf " + option + ",f");
  if (w.ctx.lib.Reset_Flags_Copied) {
    w.ins("bcf " + w.reg("STATUS") + ",5");
    Write_Reset_Flags_Copy(w);
  }
  w.ins("goto i@nt");
}

void Write_dl_s(Writer14& w) {
  std::string option = "OPTION_REG";
  const auto found = Find_Variable(w.ctx, false, option);
  const std::string reg = option_in_bank_1(found ? found->address : 129);
  // Watchdog periods of 2.304 s (1:128).
  Seconds_To_Sleeps(w);
  w.ins("movlw 15");
  w.ins("bsf " + w.reg("STATUS") + ",5");
  w.ins("iorwf " + reg + ",f");
  w.ins("bcf " + w.reg("STATUS") + ",5");
  Sleep_Count_Loop(w, "", true);
}

void Write_dl_ms(Writer14& w) { Write_Millisecond_Delay(w, w.timing.Ms_Delay, ""); }

// dl@us clears the high byte and runs into dlus@w, which counts PP0H:W
// microseconds: the entry add takes the allowance for the fixed lines off
// the low byte, the inner loop takes `step` microseconds per pass while
// no borrow occurs, and each end of a 256 us block steps the complemented
// high byte up to 0.
void Write_dl_us(Writer14& w) {
  const MicrosecondBody* b = body_for(w.ctx.dev.Xtal_Mhz);
  if (!b) return Report_Unsupported_Crystal(w);
  const std::string fill = Fill_14(w);
  const std::string pp0 = b->by_name ? "PP0" : w.reg("PP0");
  const std::string pp0h = b->by_name ? "PP0H" : w.reg("PP0H");
  const std::string to_file = b->by_name ? ",F" : ",f";
  const std::string step = "movlw " + std::to_string(b->step);

  Block code;
  code.add("addlw " + std::to_string(b->entry_add));
  code.add("movwf " + pp0);
  code.add("comf " + pp0h + to_file);
  if (b->fill_after_comf) code.add(fill);
  if (b->w_before_test) code.add(step);
  code.add("skpc");
  const int skip = code.add("");
  const int reload = code.here();
  if (!b->w_before_test) code.add(step);
  const int pass = code.here();
  if (b->pass_fill == PassFill::Fill) code.add(fill);
  if (b->pass_fill == PassFill::Jump) code.add("goto $ + 1");
  code.add("addwf " + pp0 + to_file);
  code.add("skpnc");
  code.jump(code.add(""), pass);
  const int block_end = code.add("addwf " + pp0 + to_file);
  const int block_fill = code.add(fill);
  if (b->block_extra == BlockExtra::Nop) code.add("nop");
  if (b->block_extra == BlockExtra::Jump) code.add("goto $ + 1");
  code.add("incfsz " + pp0h + to_file);
  code.jump(code.add(""), b->w_before_test ? pass : reload);
  // A borrow on entry skips the inner loop.
  code.jump(skip, b->w_before_test ? block_end : block_fill);
  for (const char* t : b->tail) {
    if (!t) break;
    std::string line = t;
    if (line == "fill") line = fill;
    else if (line.ends_with(" b0")) line.replace(line.size() - 2, 2, pp0 + ",0");
    else if (line.ends_with(" b1")) line.replace(line.size() - 2, 2, pp0 + ",1");
    code.add(line);
  }
  code.add("return");

  w.entry("dl@us", "clrf " + w.reg("PP0H"));
  w.entry("dlus@w", code.lines().front());
  for (size_t i = 1; i < code.lines().size(); ++i) w.ins(code.lines()[i]);
}

}  // namespace kestra

/*
 * Turns one symbolic instruction at a time into a line of assembler text and keeps the file's word
 * count in step with it. ins() and entry() look the mnemonic up in the instruction table for its
 * size on the current core and pass line and size to counted(), which advances the count; label()
 * and text() write without advancing it. The higher helpers pick a mnemonic or a short sequence by
 * what the core offers, and all of them end in ins(). Label addresses are read from the running
 * count, so lines must be written in their final order.
 */
#include "library/frame/routine_text.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace kestra {

void RoutineText::name_register(std::string_view name, uint32_t address) {
  registers_[std::string(name)] = address;
}

bool RoutineText::has_register(std::string_view name) const {
  return registers_.find(name) != registers_.end();
}

std::string RoutineText::reg(std::string_view name) const {
  auto it = registers_.find(name);
  return it == registers_.end() ? std::string(name) : std::to_string(it->second);
}

uint32_t RoutineText::instruction_words(std::string_view text) const {
  // The table reads and writes carry their pointer mode: "tblrd*+".
  const std::string_view mnemonic = text.substr(0, text.find_first_of(" \t*+-"));
  // The cut leaves the bare mnemonic: "movlw 5" gives "movlw", "tblrd*+" gives "tblrd"; text
  // without a separator is taken whole.
  const auto op = Find_Instruction(mnemonic);
  if (!op) throw std::logic_error("routine text: no instruction \"" + std::string(mnemonic) + "\"");
  return core.words(*op);
}

void RoutineText::ins(const std::string& text) {
  if (!next_label_.empty()) {
    const std::string label = std::move(next_label_);
    // A moved-from string has unspecified contents, so it is cleared explicitly; otherwise the
    // next instruction could be given a label again.
    next_label_.clear();
    return entry(label, text, next_separator_);
  }
  counted("\t" + text, instruction_words(text));
}

void RoutineText::entry(const std::string& label, const std::string& text, char separator) {
  // Recorded before counted() adds the instruction's words, so the address is that of its first
  // word.
  labels_.push_back({label, file.Library_Word_Count});
  counted(label + separator + text, instruction_words(text));
}

void RoutineText::label(const std::string& name) {
  labels_.push_back({name, file.Library_Word_Count});
  file.line(name);
}

void RoutineText::text(const std::string& line) { file.line(line); }

void RoutineText::counted(const std::string& line, uint32_t words) {
  file.Library_Word_Count += words;
  file.line(line);
}

std::string RoutineText::jump_text(const std::string& target) const {
  return (core.branches() ? "bra " : "goto ") + target;
}

std::string RoutineText::call_text(const std::string& target) const {
  return (core.branches() ? "rcall " : "call ") + target;
}

// One loop costs 3n + 1 cycles: two to load the counter, three for each pass but the last, and two
// for the last, where decfsz skips the jump. For 1000 cycles, n = 255 uses 766, then n = 77 uses
// 232, and one jump covers the last 2. Zero writes nothing.
void RoutineText::wait_cycles(uint32_t cycles, const std::string& counter) {
  while (cycles >= 10) {
    const uint32_t n = std::min<uint32_t>((cycles - 1) / 3, 255);
    ins("movlw " + std::to_string(n));
    ins("movwf " + counter);
    ins("decfsz " + counter + ",f");
    jump(relative(-1));
    cycles -= 3 * n + 1;
  }
  // A jump to the following instruction takes two cycles in one word and leaves W, the flags and
  // the counter alone.
  for (; cycles >= 2; cycles -= 2) jump(relative(1));
  if (cycles) ins("nop");
}

std::string RoutineText::relative(int words) const {
  const int units = core.byte_addressed ? 2 * words : words;
  return units < 0 ? "$ - " + std::to_string(-units) : "$ + " + std::to_string(units);
}

namespace {
// A branch where the core has it; elsewhere the skip over a goto, written
// as the bit test where the core has no skip mnemonics.
struct Flag_Jump {
  const char* branch;
  const char* skip;
  const char* bit_test;
  int bit;  // of STATUS: Z is 2, C is 0
};
void skip(RoutineText& w, const Flag_Jump& f, RoutineText::Skip_Form form) {
  if (form == RoutineText::Skip_Form::Mnemonic && w.core.has(Op::Skpz)) w.ins(f.skip);
  else w.ins(f.bit_test + (" " + w.reg("STATUS")) + "," + std::to_string(f.bit));
}
// The skip tests the opposite of the wanted condition, since it passes over the goto: a jump on
// zero uses skpnz. The form has no effect on a core that branches.
void flag_jump(RoutineText& w, const Flag_Jump& f, const std::string& target,
               RoutineText::Skip_Form form) {
  if (w.core.branches()) return w.ins(f.branch + (" " + target));
  skip(w, f, form);
  w.ins("goto " + target);
}
}  // namespace

void RoutineText::jump_if_zero(const std::string& target, Skip_Form form) {
  flag_jump(*this, {"bz", "skpnz", "btfsc", 2}, target, form);
}
void RoutineText::jump_if_not_zero(const std::string& target, Skip_Form form) {
  flag_jump(*this, {"bnz", "skpz", "btfss", 2}, target, form);
}
void RoutineText::jump_if_carry(const std::string& target, Skip_Form form) {
  flag_jump(*this, {"bc", "skpnc", "btfsc", 0}, target, form);
}
void RoutineText::jump_if_no_carry(const std::string& target, Skip_Form form) {
  flag_jump(*this, {"bnc", "skpc", "btfss", 0}, target, form);
}

void RoutineText::skip_if_carry() { skip(*this, {"", "skpc", "btfss", 0}, Skip_Form::Mnemonic); }
void RoutineText::skip_if_no_carry() {
  skip(*this, {"", "skpnc", "btfsc", 0}, Skip_Form::Mnemonic);
}

void RoutineText::load_w(const std::string& reg) {
  // The 16-bit routines spell it out.
  ins(core.branches() ? "movf " + reg + ",w" : "movfw " + reg);
}

std::string RoutineText::rotate_right() const { return core.has(Op::Rrcf) ? "rrcf" : "rrf"; }
std::string RoutineText::rotate_left() const { return core.has(Op::Rlcf) ? "rlcf" : "rlf"; }

void RoutineText::label_next(const std::string& name, char separator) {
  next_label_ = name;
  next_separator_ = separator;
}

// Without movff this is two instructions that overwrite W and change Z, so a skip placed before it
// would pass over only the first.
void RoutineText::copy(const std::string& from, const std::string& to) {
  if (core.has(Op::Movff)) return ins("movff " + from + "," + to);
  ins("movfw " + from);
  ins("movwf " + to);
}

void RoutineText::set_carry() { ins(core.has(Op::Setc) ? "setc" : "bsf " + reg("STATUS") + ",0"); }


void RoutineText::ret() { ins(core.results_in_w ? "return" : "retlw 0"); }

namespace {
// skpz / skpnz, or the bit test of Z where the core has no skip mnemonics.
void skip_on_zero(RoutineText& w, bool zero) {
  if (w.core.has(Op::Skpz)) w.ins(zero ? "skpz" : "skpnz");
  else w.ins((zero ? "btfss " : "btfsc ") + w.reg("STATUS") + ",2");
}
}  // namespace

void RoutineText::skip_if_clear(const std::string& reg) {
  if (core.has(Op::Tstfsz)) return ins("tstfsz " + reg);
  // Moving the register onto itself sets Z from its value and keeps W.
  ins("movf " + reg + ",f");
  skip_on_zero(*this, true);
}

// A register holding 1 reaches 0 and the next instruction runs; one holding 0 wraps to 255 and it
// is skipped. The decf form also changes the flags, which dcfsnz leaves alone.
void RoutineText::decrement_skip_if_not_zero(const std::string& reg) {
  if (core.has(Op::Dcfsnz)) return ins("dcfsnz " + reg + ",f");
  ins("decf " + reg + ",f");
  skip_on_zero(*this, false);
}

}  // namespace kestra

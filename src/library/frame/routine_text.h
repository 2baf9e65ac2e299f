// Routine text of the library file, shared by the three writers. Every
// instruction of a routine goes through here, and its program words on the
// writer's core come from the instruction table by its mnemonic, so the
// word count the driver checks is the count of the text written. Registers
// that the routines write as addresses are named once and looked up by name.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "target/core_target.h"
#include "library/frame/library_frame.h"

namespace kestra {

// A number as the routines write it: in decimal.
inline std::string dec(uint32_t v) { return std::to_string(v); }
// A number that reads the same in whatever radix the program's own text
// sets (a macro expands in the radix of its use): "0x800".
inline std::string Any_Radix(uint32_t v) {
  static const char* const kDigits = "0123456789ABCDEF";
  std::string digits;
  do {
    digits.insert(digits.begin(), kDigits[v % 16]);
    v /= 16;
  } while (v != 0);
  return "0x" + digits;
}
// A bit of a register or port as an operand: "PORTB,3".
inline std::string Bit_Operand(const std::string& reg, uint32_t bit) { return reg + "," + dec(bit); }

class RoutineText {
 public:
  RoutineText(LibraryFile& file, const CoreTarget& core) : file(file), core(core) {}
  LibraryFile& file;
  const CoreTarget& core;

  // A register the routines write as its decimal address (INDF, STATUS,
  // the system variables ...).
  void name_register(std::string_view name, uint32_t address);
  bool has_register(std::string_view name) const;
  // The named register's address; any other name as written, for the
  // device include or an equate to resolve.
  std::string reg(std::string_view name) const;

  // An instruction: "\t" and the text, which starts with the mnemonic.
  void ins(const std::string& text);
  // An entry label with its first instruction on the same line, after a
  // blank or the separator given.
  void entry(const std::string& label, const std::string& text, char separator = ' ');
  // A label alone on its line: no word.
  void label(const std::string& name);
  // A directive, equate or blank line: no word.
  void text(const std::string& line);
  // Program words of an instruction text on the writer's core, by its
  // mnemonic (the text up to the first blank or tab, any letter case). A
  // mnemonic the instruction table does not hold is a fault of the writer:
  // std::logic_error.
  uint32_t instruction_words(std::string_view text) const;

  // A line that places `words` words by other means: a data table, a
  // macro call, a support file counted at a fixed size.
  void counted(const std::string& line, uint32_t words);

  // The core's near jump and call: bra/rcall where the core branches,
  // goto/call elsewhere.
  std::string jump_text(const std::string& target) const;
  std::string call_text(const std::string& target) const;
  void jump(const std::string& target) { ins(jump_text(target)); }
  void near_call(const std::string& target) { ins(call_text(target)); }
  // "$ + n" / "$ - n" over n one-word instructions: bytes on a
  // byte-addressed core.
  std::string relative(int words) const;
  // Jumps on a STATUS flag: bz, bnz, bc, bnc where the core branches; the
  // skip (skpnz, skpz, skpnc, skpc) and a goto elsewhere. `Bit_Test`
  // writes the skip as the STATUS bit test (btfsc STATUS,0) even where the
  // core has the skip mnemonics.
  enum class Skip_Form : uint8_t { Mnemonic, Bit_Test };
  void jump_if_zero(const std::string& target, Skip_Form form = Skip_Form::Mnemonic);
  void jump_if_not_zero(const std::string& target, Skip_Form form = Skip_Form::Mnemonic);
  void jump_if_carry(const std::string& target, Skip_Form form = Skip_Form::Mnemonic);
  void jump_if_no_carry(const std::string& target, Skip_Form form = Skip_Form::Mnemonic);
  // Skips of the next word on the carry: skpc (when set) and skpnc (when
  // clear), or the bit test of STATUS where the core has no skip mnemonics.
  void skip_if_carry();
  void skip_if_no_carry();
  // W from a register: "movf r,w", or "movfw r" where the core has it.
  void load_w(const std::string& reg);
  // Rotates through the carry: rrcf/rlcf on the 16-bit core, rrf/rlf
  // elsewhere.
  std::string rotate_right() const;
  std::string rotate_left() const;
  // The next instruction written stands on this label's line, after the
  // separator, as entry() writes it.
  void label_next(const std::string& name, char separator = ' ');
  // A register copied to another: movff where the core has it, through W
  // (movfw, movwf) elsewhere.
  void copy(const std::string& from, const std::string& to);
  // Carry set: setc, or bsf STATUS,0 where the core has no such mnemonic.
  void set_carry();
  // A wait of exactly `cycles` cycles: counted loops of `counter` (which
  // load W) while ten or more are left, then two-cycle jumps and a nop.
  void wait_cycles(uint32_t cycles, const std::string& counter);
  // A plain return: "retlw 0" on a core whose library leaves no result in
  // W (its only return loads W).
  void ret();
  // Skips the next instruction when the register is zero: tstfsz, else
  // the register tested in place and the skip on Z.
  void skip_if_clear(const std::string& reg);
  // One off the register, the next instruction skipped unless it reached
  // zero: dcfsnz, else decf and the skip on a clear Z.
  void decrement_skip_if_not_zero(const std::string& reg);

  // Program words written since "org 0": the address of the next word.
  uint32_t words() const { return file.Library_Word_Count; }

  // Every label written, at the address the word count gave it.
  struct Label {
    std::string name;
    uint32_t address;
  };
  const std::vector<Label>& labels() const { return labels_; }

 private:
  std::map<std::string, uint32_t, std::less<>> registers_;
  std::vector<Label> labels_;
  std::string next_label_;
  char next_separator_ = ' ';
};

}  // namespace kestra

// Labels and steps of the number readers and senders behind DEC, HEX and
// BIN, shared by the cores' writers: one reader per base and width (16 or
// 32 bits).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "library/frame/routine_selection.h"
#include "library/frame/routine_text.h"
#include "state/operand.h"

namespace kestra {

enum class Number_Base : uint8_t { Bin, Hex, Dec };

struct Number_Reader {
  Number_Base base;
  int bytes;  // 2 or 4
  std::string suffix() const { return bytes == 4 ? "32" : ""; }
  std::string entry() const {
    static const char* const names[] = {"in@bin", "in@hex", "in@dec"};
    return names[int(base)] + suffix();
  }
  std::string skip_loop() const {
    static const char* const names[] = {"in@binb", "in@hexb", "in@decb"};
    return names[int(base)] + suffix();
  }
  std::string digit_loop() const {
    static const char* const names[] = {"in@bnl", "in@hxl1", "in@dcl1"};
    return names[int(base)] + suffix();
  }
  std::string finish() const { return "in@bnf" + suffix(); }
};

// Byte i of a 32-bit register, low first: the lower two as addresses, the
// upper two by name.
inline std::string Register_Byte(const RoutineText& w, const std::string& base, int i) {
  const std::string name = Byte_Part(base, i);
  return i < 2 ? w.reg(name) : name;
}

// The start of every number sender: BPF bit 3 suppresses leading zeros
// when no count was given; GEN4 counts the positions still to come.
inline void Number_Output_Start(RoutineText& w, const std::string& label, uint32_t positions) {
  const std::string bpf = w.reg("BPF");
  w.entry(label, "bcf " + bpf + ",3");
  w.ins("movf " + w.reg("GEN4H") + ",f");
  w.ins("skpnz");
  w.ins("bsf " + bpf + ",3");
  w.ins("movlw " + std::to_string(positions));
  w.ins("movwf " + w.reg("GEN4"));
}

// The value's bytes, low first; the upper two by name.
inline std::vector<std::string> Reader_Value_Bytes(const RoutineText& w, const std::string& base,
                                                   int bytes) {
  std::vector<std::string> out;
  for (int i = 0; i < bytes; ++i) out.push_back(Register_Byte(w, base, i));
  return out;
}

// ---- the senders (text_steps.cpp) ----------------------------------
// With a SEROUT time-out in the program every call that may send leaves
// at once on a clear carry.
bool Number_Carry_Tests(const RoutineWriter& w);
// A near call of a routine that may send, and the leave on a clear carry.
void Number_Send_Call(RoutineWriter& w, const std::string& routine);
// "b" entry (no count) and "c" entry (count in GEN4H) of out@<base> or,
// `signed_value`, out@s<base>: W into PP2, a signed one sign-extended into
// PP2H.
void Number_Byte_Entries(RoutineWriter& w, Number_Base base, bool signed_value);
// out@s<base>, the signed 16-bit entry; the jump to out@<base> stands only
// when the unsigned byte entries lie between it and its routine.
void Number_Signed_Word(RoutineWriter& w, Number_Base base);
void Number_Signed_Dword(RoutineWriter& w, const std::string& label);
// BIN of `bytes` bytes from `base`, a digit a bit, highest first.
void Number_Bin_Loop(RoutineWriter& w, const std::string& label, const std::string& loop,
                     const std::string& base, int bytes, uint32_t positions);
// High nibble then low nibble of each byte, most significant first; the
// last nibble is left in W for h@dig.
void Number_Hex_Digits(RoutineWriter& w, const std::string& base, int bytes);
// h@dig: digits 10 to 15 become 17 to 22, the letters once send@it adds
// '0'; the jump to send@it stands unless send@it follows.
void Number_Hex_Digit(RoutineWriter& w, bool jump_to_send);
// out@dec after its start: each power of ten divides the remainder left
// by the one before; d@dig runs on into send@it, which follows.
void Number_Dec_Digits(RoutineWriter& w);
// send@it: a position before the last GEN4H ones, or a suppressed leading
// zero, returns without sending (carry set).
void Number_Send_It(RoutineWriter& w);

}  // namespace kestra

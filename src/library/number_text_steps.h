// Labels and steps of the number readers and senders behind DEC, HEX and
// BIN, shared by the cores' writers: one reader per base and width (16 or
// 32 bits).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "library/routine_text.h"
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

}  // namespace kestra

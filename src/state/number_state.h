// What the last number literal read left behind.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kestra {

struct NumberState {
  // The last Parse_Number.
  std::string Number_Text;        // signed 32-bit decimal text of the value
  uint32_t Number_High_Byte = 0;  // value >> 8, not masked
  uint32_t Number_Low_Byte = 0;   // value & 255
  std::string Number_High_Text;
  std::string Number_Low_Text;
  // The last Parse_Float_Constant: exponent, H, HH, HHH as decimal texts.
  std::array<std::string, 4> Float_Const_Texts;
  // Literals of the current line (pass and line index) already warned as
  // cut to 32 bits: a literal is read more than once per statement.
  std::string Cut_Warning_Line;
  std::vector<std::string> Cut_Warning_Literals;
};

}  // namespace kestra

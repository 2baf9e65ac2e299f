// State of the condition compiler: its look-ahead scanner over the current
// line, the relation being read, the truth stack, and where the block
// statement that owns the condition stands in the source.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "state/operand.h"

namespace kestra {

class Compare_Registry;

// A relation compares operands of the first six kind tags (BT NM BI WD DW
// FL); relation and member names spell DWORD "D" (Compare_Tag_Text).
inline constexpr size_t kCompareTagCount = 6;

// The six relations, in the order of their prefixes CPE, CPNE, CPG, CPL,
// CPGE, CPLE.
enum class Relation : uint8_t { Equal, Not_Equal, Greater, Less, Greater_Or_Equal, Less_Or_Equal };
inline constexpr size_t kRelationCount = 6;

// One side of a relation as the operand reader left it.
struct Cond_Operand {
  std::string Name = " ";  // as written, or the temporary it was compiled into
  // Empty when the operand was refused (the reader has reported it).
  std::optional<Tag> Kind_Tag;
  // What the compare member gets: a storage name and bit, a constant's
  // decimal text (its magnitude when Negative), a floating text.
  Operand Value;
  // An integer constant below zero: a written '-' or '~', or a named
  // constant declared negative. Each operand keeps its own.
  bool Negative = false;
};

struct ConditionState {
  // Scanner: the look-ahead character (the one at Line_Pos - 1), the
  // current token and where it starts on the line.
  char Cond_Look = '\0';
  std::string Cond_Token;
  uint32_t Cond_Token_Start = 0;

  // The block statement whose condition is being compiled, for its errors.
  uint32_t Cond_Line_Number = 0;  // from 1
  std::string Cond_File_Name;

  // The relation being read: entries 1 (left) and 2 (right).
  std::array<Cond_Operand, 3> Cond_Operands;
  uint32_t Cond_Operand_Index = 1;
  uint32_t Relation_Count = 0;  // relations read so far in this condition
  bool Not_Flag = false;        // a NOT was met in this condition
  bool Jump_When_True = false;  // the UNTIL condition
  int Cond_Term_Count = 0;      // operands the prescan counted for the operand
  int32_t Saved_Temp_Depth = 0;
  uint32_t Truth_Stack_Index = 9;  // next free slot "SPP@" + index

  // Test seam: compare members come from this registry instead of the
  // default one.
  const Compare_Registry* Compare_Members = nullptr;
};

}  // namespace kestra

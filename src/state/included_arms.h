// Assembler files the program's text includes, and the files they include
// in turn: how deep they are read, and the arms of their conditionals,
// which decide whether an include line among them is read at all. A file
// behind its own guard (ifndef NAME / #define NAME / ... / endif) is read
// again only up to the guard, as the assembler reads it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/branch_state.h"

namespace kestra {

struct CompileContext;

// The deepest nest of included files the compiler reads.
inline constexpr int kMaxIncludeDepth = 16;

// The names such a file defines (#define, equ, set) or undefines, each
// with the conditionals around its last definition, in the assembler's
// order. A definition holds where every one of those is still open in the
// same arm.
class IncludedNames {
 public:
  void Clear() { names_.clear(); }
  // Notes what the line defines, at `path`.
  void Note(std::string_view line, const BranchPath& path);
  // Whether `name` (upper case) is surely defined at `path`; nullopt where
  // the names noted do not tell.
  std::optional<bool> Defined(const std::string& name, const BranchPath& path) const;
  // The text defines or undefines `name` (upper case) somewhere above.
  bool Noted(const std::string& name) const { return names_.contains(name); }

 private:
  struct Definition {
    bool defined = true;
    BranchPath path;
  };
  std::map<std::string, Definition> names_;
};

// A file's lines read ahead of the writing, in the assembler's order from
// the include line that brings it: their conditionals followed, a name
// they define taken where it surely holds, any other read by Arm_Kept
// where the include line stands.
class IncludedArms {
 public:
  explicit IncludedArms(CompileContext& ctx);
  // Follows a line; true where the assembler reads it.
  bool Follow(std::string_view line);

 private:
  ArmKept judge(const std::string& word, std::string_view operand);
  bool never() const { return never_steps_ > 0; }

  CompileContext& ctx_;
  IncludedNames names_;
  // One per conditional opened: what the assembler does with its arm, and
  // whether it lies in an arm never read (dead: all its arms are).
  struct Arm {
    ArmKept kept;
    bool dead;
  };
  BranchPath path_;
  std::vector<Arm> arms_;
  uint32_t next_conditional_ = 0;
  uint32_t never_steps_ = 0;
  bool in_macro_ = false;
};

// The names the included text written so far in its include line's place
// surely gives `name` (upper case) where the current line stands.
std::optional<bool> Included_Text_Defines(const CompileContext& ctx, const std::string& name);

// A line of such text is written: what it defines is noted.
void Note_Included_Text_Line(CompileContext& ctx, std::string_view line);

}  // namespace kestra

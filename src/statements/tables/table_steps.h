// What the lookups and computed branches share: the operand before the list
// (an index or a search value), its kinds, and the steps of a range check and
// of a computed jump into a table that follows in line.
#pragma once

#include <optional>
#include <string>

#include "state/operand.h"

namespace kestra {

struct CompileContext;

// Where a computed key is compiled: a BYTE temporary (popped again at once,
// nothing runs before its use) or, for LOOKDOWNL, the word PP1.
enum class KeyHome : uint8_t { ByteTemporary, Pp1Word };

// Which kinds a statement takes for its key; a kind outside them is refused.
struct KeyRules {
  const char* word;                // named in the floating-point refusal
  KeyHome home = KeyHome::ByteTemporary;
  bool refuse_dword_and_bit = false;  // LOOKDOWN compares bytes only
};

// The key at the scan position: a value function, an expression or an array
// element compiled into its home, or a CONSTANT, BYTE, WORD, DWORD or BIT
// operand as looked up. Empty after an error.
std::optional<Operand> Read_Table_Key(CompileContext& ctx, const KeyRules& rules);

// A WORD key above 255 (a DWORD's low word above 255) jumps to the label.
void Key_High_Byte_Test(CompileContext& ctx, const Operand& key, const std::string& label);

// A key's value below `count` goes on, any other jumps to the label: the
// byte in W (cores with Sublw) or in the register (Addwf on the 12-bit core).
void Range_Check_W(CompileContext& ctx, int count, const std::string& label);
void Range_Check_Register(CompileContext& ctx, const std::string& reg, int count,
                          const std::string& label);
// The range check of a key into W or its register, by the core.
// Leaves the key's byte in `reg` where the core tests a register: the key's
// own byte, or `work` for a BIT.
std::string Range_Check_Key(CompileContext& ctx, const Operand& key, int count,
                            const std::string& work, const std::string& label);

// Cores whose tables are reached by a computed jump (not by table reads):
// entries of `words` words each, `count` of them, must fit 255 words.
bool Check_Table_Reach(CompileContext& ctx, int count, int words);

// A call of the fetch code that returns an entry of the table in W: a
// call on the 14-bit core, a call of v@g with the page bits on the 12-bit
// core.
void Call_Fetch(CompileContext& ctx, const std::string& fetch);
// The fetch code: the label, the table's page into PCLATH or STATUS, the
// offset into W by `load_offset`, the guard keeping `words` words in one
// 256-word block, the computed jump and the table label.
void Emit_Computed_Fetch(CompileContext& ctx, const std::string& fetch, const std::string& table,
                         int words, void (*load_offset)(CompileContext&, const std::string&),
                         const std::string& offset);
// Keeps the computed jump and the `words` words after it in one 256-word
// block; on the 12-bit core, whose write of PCL clears bit 8 of the program
// counter, in the lower half of a 512-word page.
void Emit_Computed_Jump_Guard(CompileContext& ctx, int words);
// Movfw of a register, for Emit_Computed_Fetch.
void Load_Offset_Register(CompileContext& ctx, const std::string& reg);
// Load_Const_To_W of a decimal text, for Emit_Computed_Fetch.
void Load_Offset_Constant(CompileContext& ctx, const std::string& value);

// The jump to the label when the STATUS flag is set or clear.
inline constexpr int kCarry = 0, kZero = 2;
void Jump_On_Flag(CompileContext& ctx, bool set, int flag, const std::string& label);

}  // namespace kestra

// Steps the memory readers share (READ, LREAD, EREAD, CREAD): an address
// operand into a WORD, and bytes fetched one at a time into W stored into
// a destination by its kind.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "state/operand.h"

namespace kestra {

struct CompileContext;

// A single address operand into the WORD `word`: a number, a floating
// constant (truncated), a variable of any kind by its typed move, an array
// element (its "[" next) or a label's address.
void Load_Table_Address(CompileContext& ctx, const Operand& o, const std::string& word);

// The library's program-memory routines take a 16-bit address (TBLPTRU
// cleared), so on a device whose program memory runs past 65536 addresses
// the assembler refuses `word` when the last address it reaches (assembler
// text) lies past them, naming `what` ("label 'TBL'", "the DATA table")
// and the `thing` to move ("table", "string").
void Check_Reach(CompileContext& ctx, std::string_view word, std::string_view what,
                 std::string_view thing, const std::string& last);
// The same for `bytes` read or written from a label on.
void Check_Label_Reach(CompileContext& ctx, std::string_view word, const std::string& label,
                       int bytes = 1, std::string_view thing = "table");

// A program-memory address operand, for the check of what it reaches: its
// value as assembler text where constants and labels give it, else the
// labels it names (an address held in a variable is not checked).
struct ReachAddress {
  std::string value;    // assembler text; empty when a variable takes part
  std::string written;  // as the program writes it
  std::vector<std::string> labels;
};
// From a single operand.
ReachAddress Operand_Reach(const Operand& o);
// From the expression just prescanned (ahead of its compile, which may
// prescan others).
ReachAddress Expression_Reach(const CompileContext& ctx);
// The last of `bytes` addresses on from it checked (Check_Reach).
void Check_Address_Reach(CompileContext& ctx, std::string_view word, const ReachAddress& a,
                         int bytes);
// The address at the scan, when it is known now, refused at once past
// 65535: on a part whose program memory runs past the first 64K as out of
// the routines' reach (an expression there by the assembler's check), on
// any other as past the 16 bits of the address registers. False when it is;
// the scan stays put.
bool Constant_Address_Reached(CompileContext& ctx, std::string_view word);

// Fetches byte i of the destination into W (fetch(i)) and stores it, for
// each byte of the destination's kind: W and a BYTE element (whose write is
// the caller's) keep one byte in W, BIT takes bit 0. False for a kind that
// is no place to read into (a constant, a label): nothing is written.
bool Read_Bytes_Into(CompileContext& ctx, const Operand& dest,
                     const std::function<void(int)>& fetch);

// An array element (its "[" next) read into from fetched bytes: through
// PP0 (and PP0H for a WORD element), then written.
void Read_Into_Element(CompileContext& ctx, const Operand& array,
                       const std::function<void(int)>& fetch);

}  // namespace kestra

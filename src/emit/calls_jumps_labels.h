// Transfers of control, labels and label addresses. Every transfer resets
// the tracked RAM bank to 0 first, and on devices with more than one code
// page calls and jumps go through the library's page-aware macros
// ("F@Call", "F@Jump", "set@page").
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "state/messages.h"

namespace kestra {

struct CompileContext;

// The page bits (PCLATH, or the STATUS page bits on the 12-bit core) on a
// device whose plain Goto reaches only its own code page. Their page is
// known at a place of the code (an origin label): the program's start, a
// page selection. It stays known by fall-through and through labels, as
// every jump arrives with the bits of its label's page (F@Jump, set@page
// before the Goto, or a plain Goto written while they were known). A
// call, a set@page for a jump elsewhere, a write of the bits and written
// assembler leave it unknown (Forget_Code_Page). Code may run past a page
// boundary by fall-through, so where the page is known the assembler
// compares the origin's page with the page of the code at hand.
void Forget_Code_Page(CompileContext& ctx);
// The device's Goto reaches only its own page, and the bits are tracked.
bool Code_Pages_Tracked(const CompileContext& ctx);
// The words (one cycle each) of a page selection: a bcf or bsf per bit.
int Code_Page_Select_Words(const CompileContext& ctx);
// A short sequence with plain Gotos whose targets lie within it (a timed
// one: every form takes the same cycles), in the form that suits its
// place, chosen by the assembler from the addresses:
//  - plain: where the bits are known to hold the page of all its words;
//  - selected: after a page selection, where it lies in one page;
//  - straight, without jumps, and a page selection after it, where a page
//    boundary lies within (none: the selected form has no jumps).
// Each form must leave the RAM bank as it found it.
struct PagedCode {
  int plain_words;
  std::function<void()> plain;
  int selected_words;  // after the selection
  std::function<void()> selected;
  std::function<void()> straight;
};
void Emit_Paged_Code(CompileContext& ctx, const PagedCode& code);

// Advances Label_Counter and gives prefix + its new value ("Pb@lb" 2).
std::string Next_Label_Name(CompileContext& ctx, const std::string& prefix);

// The label alone on a line, then bank 0 (every path jumping here has reset).
void Place_Label(CompileContext& ctx, const std::string& label);
// Right after a skip of the program's own on a device with several code
// pages, the call or jump is one instruction, its page selected before
// the skip.
void Emit_Call(CompileContext& ctx, const std::string& label);
void Emit_Jump(CompileContext& ctx, const std::string& label);
// "F@Jump" whatever the page count, without a bank reset.
void Emit_Far_Jump(CompileContext& ctx, const std::string& label);

// A plain Goto to `target` (a label, or an address from "$"): the in-line
// JUMP and SKIP, one instruction after a skip of the program's own. On a
// device whose Goto reaches only its own page, the target's page is
// selected first (in front of a pending skip), unless the target lies in
// the code's own page and the bits are known to hold it. The line its code
// starts at in the pass-4 text.
size_t Emit_Paged_Goto(CompileContext& ctx, const std::string& target);
// The JUMP pseudo-mnemonic to the target it read: Emit_Paged_Goto. With
// `skip`, a skip
// instruction the statement writes before the Goto: on a device whose Goto
// reaches only its own page, set@page of the label goes before the skip,
// and before a skip of the program's own that stands before the statement
// (which then passes over the statement's skip instruction).
void Compile_Jump_Mnemonic(CompileContext& ctx, const std::string& label,
                           const std::string& skip = "");

// Jump to the label when bit `bit` of the register is set (when_set) or
// clear; bank-, page- and core-aware.
void Emit_Jump_If_Bit(CompileContext& ctx, bool when_set, const std::string& reg, int bit,
                      const std::string& label);

// Low byte of a label's address into a BYTE variable or a BIT (through W).
void Load_Low_Address_Byte(CompileContext& ctx, const std::string& label, const std::string& var);
void Load_Low_Address_Bit(CompileContext& ctx, const std::string& label, const std::string& var,
                          int bit);
// Address of a label into a WORD (high byte to nameH) or DWORD variable.
void Load_Address_Word(CompileContext& ctx, const std::string& label, const std::string& var);
void Load_Address_Dword(CompileContext& ctx, const std::string& label, const std::string& var);

// Fills Jump_Label_Buffers: the first n get "E@LB" + Local_Label_Counter
// (advanced after each), the rest stay "E@LB".
void Make_Jump_Labels(CompileContext& ctx, int n);

// The debug hook before a statement: stores the address of a new "db@lb"
// return label in DBG@ADDR / DBG@ADDRH, jumps to the ON DEBUG handler and
// places the return label (CURRENT_LINE, when declared, gets the line).
void Emit_Debug_Line_Marker(CompileContext& ctx, const std::string& handler);

// Keeps a computed-jump table of `count` entries from crossing a 256-address
// boundary (count is assembler text).
void Emit_Table_Page_Guard(CompileContext& ctx, const std::string& count);
// 12-bit core, before computed-jump tables: next multiple of 512 when bit 8
// of the address is set.
void Emit_Align_512(CompileContext& ctx);

// The assembly errors raised where an Org of these guards, or the program
// as a whole, reaches past program memory (gpasm itself only warns), or
// the code after an ORG of the program's own reaches its end. The driver
// reports each as the code-size error.
inline constexpr const char* kTablePastEndText = "Table moved past the end of program memory";
inline constexpr const char* kProgramPastEndText = "Program code past the end of program memory";
inline constexpr const char* kOrgPastEndText = "Code placed by ORG reaches the end of program memory";
// An Org past program memory that placed something where the device holds
// no EEPROM data, ID locations or configuration.
inline constexpr const char* kOrgOutsideMemoryText = "Code placed by ORG lies outside the device's memory";
// 12-bit GOSUB: the return stubs below the reset vector met the code.
inline constexpr const char* kGosubStubsReachText = "GOSUB return stubs reach the program code";
// The line after an ORG of the program's own: the assembler variable
// "o@rg" takes the address its code starts at (an Org of the compiler's
// sets it to -1).
inline constexpr const char* kProgramOrgStart = "o@rg = $";
// After an Org of the compiler's.
inline constexpr const char* kCompilerOrgStart = "o@rg = -1";
// After an Org that moves a table up: the assembly error when `end` (assembler
// text) lies past program memory, where gpasm would only warn.
void Emit_Table_Past_End_Check(CompileContext& ctx, const std::string& end);
// "\tOrg " and the address; code after it may leave a gap below, so the
// program's end is checked too.
void Emit_Org_Forward(CompileContext& ctx, const std::string& address);
// After an Org forward, at the program's end: its highest address, gaps left by the guards
// included, must leave the last word of program memory free (after an Org
// of the program's own, as Emit_Program_Org says).
void Emit_Program_End_Check(CompileContext& ctx);
// True when an assembler line holds an Org directive (its first or second word).
bool Is_Org_Line(std::string_view line);
// An Org the program writes (the ORG statement, in-line assembler) may put
// code anywhere: the line after the statement's line marker. From then on
// the code since the last Org, this one or the compiler's, must end below
// the last word of program memory, checked at the next Org and the
// program's end. An Org past program memory may place EEPROM data, ID
// locations and configuration, within the device's own, unless a
// statement writes code after it.
void Emit_Program_Org(CompileContext& ctx, const std::string& line);

// A statement the assembler refuses: when `condition` (assembler text)
// holds, an error directive with the message, which the driver reports at
// the statement's line (the line marker before it). The messages such a
// check may carry are listed in the .cpp.
void Emit_Statement_Check(CompileContext& ctx, const std::string& condition, Message message,
                          std::initializer_list<std::string_view> parts = {});
// Assembler text that holds where addresses `a` and `b` lie in different
// code pages.
std::string Pages_Differ(const CompileContext& ctx, const std::string& a, const std::string& b);
// After the compiler's words among the program's lines that select code
// pages (from the label `first` to `here`): where they run past a page
// boundary, the page the program's run of lines found, its first line's
// (EmitterState::Program_Run_Label), selected again, so that the
// program's own Gotos after them reach what they would without them.
// Where that label is not there to name (in a macro's body, another arm),
// a boundary among them is refused at the line (`beside` names it).
void Select_Run_Page(CompileContext& ctx, const std::string& first, const std::string& here,
                     const std::string& beside);
// The label at the first line of a run of the program's lines, and
// whether a line of the program text is one.
std::string Program_Run_Label_Name(uint32_t number);
bool Is_Program_Run_Label(std::string_view line);
// True when an error directive's text is one of those messages.
bool Is_Statement_Check(std::string_view text);
// A jump's target as the check after the jump reads it: each "$" (the
// jump's own address) as "($ - n)", n the jump's size in addresses.
std::string Target_Before_Check(std::string_view target, uint32_t size);

}  // namespace kestra

// RAM-bank tracking and switching. The emitters call Select_Ram_Bank with
// their register before writing the instruction; every transfer of control
// (label, call, jump, return) brings the selection back to bank 0. The
// bank is unknown only at the start of a 16-bit interrupt handler.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "state/emitter_state.h"

namespace kestra {

struct CompileContext;
struct DeviceState;

// The assembler variable that follows the bank the code selects, for the
// library's macros.
inline constexpr std::string_view kRamBank = "ram_bank";


// True when an access to the register needs no bank selection.
bool Is_Unbanked_Register(CompileContext& ctx, const std::string& name);

// Makes sure the bank of `name` is selected; writes the switch and the
// "ram_bank = " line only when the bank changes. A register in a bank that
// the device cannot select is reported as an error.
void Select_Ram_Bank(CompileContext& ctx, const std::string& name);
// The same for a RAM address written as a number.
void Select_Ram_Bank_Of_Address(CompileContext& ctx, uint32_t address);
// True when an access to the address needs no bank selection: every bank
// shows it, by the device's description (`Every_Bank_Reaches`). The
// emitters and the library routines' bank step both ask this.
bool Is_Unbanked_Address(const CompileContext& ctx, uint32_t address);

// The register an instruction of the program names, as a variable's name
// or a number: its address, and whether every bank reaches it (by the
// address, so STATUS and 3 alike); nullopt for anything else (an
// expression, a constant).
struct NamedRegister {
  uint32_t address = 0;
  bool unbanked = false;
  bool by_name = false;
};
std::optional<NamedRegister> Register_Named(CompileContext& ctx, const std::string& reg);

// Back to bank 0.
void Reset_Ram_Bank(CompileContext& ctx);

// Just before an instruction that writes `reg` (a name or a number): a
// write of the program counter's low byte, by any name or address that
// reaches it, is a jump, so bank 0 is selected first, as every jump does.
void Before_Register_Write(CompileContext& ctx, const std::string& reg);

// Just after an instruction of the program's own that writes `reg` (bit
// `bit` of it; nullopt: the whole byte, or a bit not known): where that
// may set the bank bits (STATUS's or FSR's bits 5 and 6, BSR), the bank is
// the program's and no longer known.
void After_Register_Write(CompileContext& ctx, const std::string& reg, std::optional<int> bit);

// Right after a label of the program, however written (BASIC, an "@"
// line, a line of an ASM or ASM- block): jumps arrive in bank 0, as every
// jump resets first, and the code above falls in with its own bank. With
// `reset` that is brought to bank 0 there; where nothing may be written
// (the program's assembler text follows, or the label asks for no bank
// reset) the bank stays known only where both ways in agree.
void Ram_Bank_After_Label(CompileContext& ctx, bool reset);

// A skip of the program's own was just written (an in-line mnemonic, an
// "@" line, an ASM block's line; SKIP, which tests no register: "")
// testing `reg` (a name or a number): a bank switch written before the
// next instruction goes in front of the skip instead, which the register
// must allow (any bank reaches it, or it lies in the bank selected);
// otherwise the switch is refused at its line. What the skip passes over
// is held to one instruction (emit/line_writer.h). `first`: the line its
// code begins at, when the skip is more than its last line (SKIP's page
// selection). `bank_selected`: the compiler selected the bank the skip runs
// in just before it, where the register must lie unless a switch for the
// skipped instruction goes in front of it (judged at that instruction).
void Note_Program_Skip(CompileContext& ctx, const std::string& reg,
                       std::optional<size_t> first = std::nullopt, bool bank_selected = false);
// While it lives, right after a skip of the program's own, the lines
// written go in front of the skip, which still guards the instruction
// written next; with no skip pending it changes nothing. A label written
// since the skip, or a page selection before SKIP (whose Goto it would
// move), stays where it is written: then it belongs to what the skip
// passes over, `cause` naming it in a refusal.
// NearPageSelection: the page of a jump to a label right past the skip's
// instruction, which goes in front past a label too (a jump to that label
// leaves its page, which the writer checks is the same).
enum class InFront : uint8_t { BankSwitch, PageSelection, NearPageSelection };
class BeforeProgramSkip {
 public:
  BeforeProgramSkip(CompileContext& ctx, InFront what);
  ~BeforeProgramSkip();
  BeforeProgramSkip(const BeforeProgramSkip&) = delete;
  BeforeProgramSkip& operator=(const BeforeProgramSkip&) = delete;
  // The lines go in front of the skip; its state as it was.
  bool moves() const { return moves_; }
  const EmitterState::ProgramSkip& skip() const { return skip_; }

 private:
  CompileContext& ctx_;
  EmitterState::ProgramSkip skip_;
  size_t first_;
  InFront what_;
  bool moves_;
};
// The skip runs with `bank` selected: true where its register lies there
// (by the addresses the RAM arrangement gives), a mirror of it lies there,
// or every bank reaches it.
bool Skip_Reaches_Register(const CompileContext& ctx, const EmitterState::ProgramSkip& skip,
                           int32_t bank);
// Before code the program writes itself (an in-line instruction, an ASM
// block): back to bank 0 from a bank the compiled code selected. From an
// unknown bank nothing is written and the bank stays unknown, so such code
// at a handler's start may save BSR first.
void Undo_Ram_Bank_Switch(CompileContext& ctx);

// Just before an interrupt handler's label: bank 0 where the library's
// entry code clears STATUS before it jumps there, and code falling into
// the label is brought back to bank 0 first; unknown where the vector
// jumps straight to the handler (16-bit core), so the handler's first
// banked access selects its bank.
void Ram_Bank_At_Interrupt_Entry(CompileContext& ctx);

// Arrays on the 12- and 14-bit cores. The element code points FSR straight
// at an array whose bytes `start` to `end` lie in one of banks 0 to 3;
// otherwise the library's find@address locates each byte.
bool Ram_Range_In_One_Bank(const DeviceState& dev, uint32_t start, uint32_t end);
// Bytes `start` to `end` all in start's bank and all showing RAM: a run
// from a bank's RAM into its window onto common RAM, which FSR reaches with
// the same bank bits. Holds an array only when its bytes lie there one
// after another.
bool Ram_Run_In_Bank_Window(const DeviceState& dev, uint32_t start, uint32_t end);
// Where find@address puts byte `offset` of an array at `start`: the
// general-purpose RAM from the start on, the gaps between banks stepped
// over, as the 14-bit routine computes it in 9 bits and IRP (with its
// limits: a start in bank 1 adds no gap below it, one above 255 only the
// gap below bank 3). The 16-bit core takes the address as it is.
uint32_t Library_Array_Byte_Address(const DeviceState& dev, uint32_t start, uint32_t offset);

// 12-bit core, just before "Movwf FSR" of an array address: that store
// selects the array's bank (FSR bits 5 and 6), so only the state moves.
void Select_Indirect_Bank(CompileContext& ctx, const std::string& name);

}  // namespace kestra

// What a core varies, in one place: its instruction set, how it selects
// RAM banks and code pages, its call, jump and branch forms, its table
// reads. The device's core number picks the target once (every compile
// loads one device); generators ask the target and never test the number.
// The library half of a core (its writer and its routines) sits above the
// emitters: Write_Library (library/library_writer.h) picks it from this
// target.
#pragma once

#include <cstdint>

#include "target/instruction_table.h"

namespace kestra {

struct CompileContext;
struct DeviceState;

// How a RAM bank is selected: FSR bits 5 and 6 (12-bit core), STATUS bits
// 5 and 6 (14-bit core), Movlb (16-bit core).
enum class BankSelect : uint8_t { FsrBits, StatusBits, Movlb };

// How a jump or call reaches another code page: the set@page macro before a
// Goto (12-bit core), PCLATH bits (14-bit core), or the long forms, which
// reach everywhere (16-bit core).
enum class PageSelect : uint8_t { SetPage, Pclath, Long };

// How a table in program memory is read at a run-time offset: a write of
// PCL after the page bits in STATUS, reached through the library's v@g
// (12-bit core); a write of PCL after PCLATH (14-bit core); table reads
// through TBLPTR (16-bit core). The first two reach 256 words from the
// computed jump.
enum class TableReach : uint8_t { StatusPage, Pclath, TableRead };

// Parts that a core's library leaves out (bits of library_lacks). What
// needs one is refused on the core, or takes a longer form through
// routines it has.
enum class LibraryPart : uint32_t {
  ChrConversion = 1u << 0,  // CHR$: numbers as characters into a BYTE array
  ValParser = 1u << 1,      // VAL: the number a BYTE array's characters spell
  LongTableRead = 1u << 2,  // LREAD
  SquareRoot32 = 1u << 3,   // SQR of a 32-bit value
  TwoToneSound = 1u << 4,   // SOUND2
  NumberInput = 1u << 5,    // HEX, DEC and BIN items of the receive statements
  StrItems = 1u << 6,       // STR items of the receive and bus statements
  // Lcd@Cls and lcd@crs: CLS and a cursor position go out as the command
  // prefix and its code through the text routine.
  LcdCommands = 1u << 7,
};

// Registers that library routines hold on a core, beyond those their
// statements declare on every core: space-separated, declared in this
// order ("": none).
struct RoutineRegisters {
  const char* array_pointer;  // a@bit and c2@fb
  const char* trig;           // SIN and COS, their result
  const char* random;         // the RANDOM generator's state, its own name first
  const char* sleep;          // SLEEP's period
  const char* keypad;         // INKEY
  const char* rsin_timeout;   // RSIN's time-out count
  const char* shift;          // SHIN and SHOUT: their second pin's, past their own
};

struct CoreTarget {
  int number;                // 12, 14 or 18: the core as device files and reports name it
  uint8_t instruction_set;   // CoreBit of the instruction table
  BankSelect bank_select;
  PageSelect page_select;
  int bank_limit;            // banks a device of the core may have
  // GOSUB keeps its return addresses on a software stack in RAM (the
  // 12-bit core's hardware stack is two deep).
  bool software_return_stack;
  // Program memory counts bytes (two a word), and table entries are two
  // bytes apart.
  bool byte_addressed;
  // A scratch byte free for short sequences: "PP4" on the 12-bit core,
  // which keeps GPR for the library; "GPR" elsewhere.
  const char* scratch;
  // Library routines leave a byte result in W (the 12-bit library's leave
  // it in their registers only: its routines end in a jump to the return
  // dispatch, which needs W).
  bool results_in_w;
  // The library has the 32-bit reversal (r@bs32).
  bool reverse32_routine;
  // TRIS and OPTION_REG are RAM shadows, written to the port by Tris and
  // Option (the 12-bit core has no such registers to write).
  bool direction_shadows;
  // Output latches (LATA ...) beside the ports.
  bool latches;
  // W is a register of the data memory (WREG), which bit instructions reach.
  bool w_register;
  TableReach table_reach;
  // The register that reads and writes through the data pointer.
  const char* indirect;
  // Indirect addresses past 255 need the IRP bit (STATUS bit 7) set.
  bool indirect_bank_bit;
  // The data pointer is two bytes (FSR0L, FSR0H) and reaches all of RAM
  // without bank bits: arrays need not lie in one bank, and an address
  // loaded for the pointer takes a high byte.
  bool pointer_reaches_all_ram;
  // DWORD and FLOAT variables, and the library routines that work on them.
  bool dword_and_float;
  // Interrupts, and high and low priorities for them.
  bool interrupts;
  bool interrupt_priorities;
  // Bits of the one configuration word that CONFIG writes (0: the core's
  // configuration is not one word).
  int config_word_bits;
  // The default configuration is written as named settings (CONFIG NAME =
  // OPTION) rather than as packed words.
  bool named_config_settings;
  // The library must stay within this many words (0: no limit): where a
  // CALL reaches, or page 0. The limit's place and the core to move to
  // name it in the error.
  uint32_t library_word_limit;
  const char* library_limit_place;
  const char* larger_core;
  // The pin timing routines (PULSIN, PULSOUT, PWM, POT, RCIN, COUNT) take a
  // port bit as its descriptor (GEN, GENL, GENH) rather than FSR and the
  // mask in W; their own pin registers are declared in this order.
  bool timing_pin_descriptor;
  const char* timing_pin_registers;
  // The library drives a graphic LCD: PIXEL and LCDREAD are refused on a
  // core without it, as the graphic statements are by the dispatcher.
  bool graphic_lcd;
  // The register of a library routine's second pin (its "H" byte the mask):
  // "GEN2", or "PP2" on the 12-bit core.
  const char* second_pin;

  // Statements and value functions
  uint32_t library_lacks;  // LibraryPart bits
  RoutineRegisters routine_registers;
  // cl@r clears from the start of a bank's general-purpose block (in W) to
  // the bank's end, rather than W bytes from FSR.
  bool clear_from_bank_start;

  bool has(Op op) const { return Core_Has(instruction_set, op); }
  // Words of an instruction on this core.
  uint32_t words(Op op) const { return Instruction_Words(op, instruction_set); }
  // Relative branches (Bra, Bz, Bnz ...): the 16-bit core.
  bool branches() const { return has(Op::Bra); }
  bool lacks(LibraryPart p) const { return (library_lacks & uint32_t(p)) != 0; }
};

// The target of a core number (12, 14 or 18; anything else: the 14-bit core).
const CoreTarget& Core_Target_Of(int core);
const CoreTarget& Core_Target(const DeviceState& dev);
const CoreTarget& Core_Target(const CompileContext& ctx);

}  // namespace kestra

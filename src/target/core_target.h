// What a core varies, in one place: its instruction set, how it selects
// RAM banks and code pages, its call, jump and branch forms, its table
// reads. The device's core number picks the target once (every compile
// loads one device); generators ask the target and never test the number.
// The library half of a core (its writer and its routines) sits above the
// emitters: Write_Library (library/frame/library_writer.h) picks it from this
// target.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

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
  AdcRead = 1u << 8,  // rd@ad: ADIN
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

// Where an interrupt's entry keeps W, STATUS and the rest: bytes of RAM
// (WSAVE ...); bytes of RAM whose WSAVE is stored before a bank is chosen,
// so that its address is taken in every bank; the core's shadow registers
// (its fast return), which need no bytes.
enum class ContextSave : uint8_t { Ram, RamInAnyBank, ShadowRegisters };

// How the library's pin routines reach a port's direction register: the
// TRIS instruction (no register to reach), a step of FSR from the port's
// address, or a step of the 16-bit data pointer.
enum class PinDirection : uint8_t { TrisInstruction, FsrStep, PointerStep };

// The software serial bit at one crystal: dlus@w's shortest delay in
// microseconds (a shorter one takes about as long), and the cycles a bit
// spends beyond the crystal's cycles for its delay: RSOUT's and RSIN's
// loops with sr@dly, SEROUT's and SERIN's with srin@d. Measured in the
// simulator.
struct SerialCrystal {
  uint32_t mhz;
  uint32_t shortest;
  double rs_cycles;
  double mode_cycles;
};

// A bit of a register, by name.
struct RegisterBit {
  const char* reg;
  int bit;
};

// The machine words of a core, as the assembler writes them
// (target/machine_code.h reads them).
enum class MachineCode : uint8_t { Words12, Words14, Words16 };
struct CoreTarget {
  int number;                // 12, 14 or 18: the core as device files and reports name it
  uint8_t instruction_set;   // CoreBit of the instruction table
  BankSelect bank_select;
  PageSelect page_select;
  int bank_limit;            // banks a device of the core may have
  // GOSUB keeps its return addresses on a software stack in RAM (the
  // 12-bit core's hardware stack is two deep).
  bool software_return_stack;
  // A Call reaches only this many words at the start of a code page (its
  // address has no bit 8); 0: the whole page.
  uint32_t call_reach;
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
  // loaded for the pointer takes a high byte. An index counts on from an
  // array's head without stepping over anything, so the RAM arrangement
  // keeps each array one run of bytes.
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

  // RAM layout, device options and the driver
  // Bytes a RAM bank spans, and the last address of the core's data space.
  uint32_t bank_size;
  uint32_t data_space_end;
  // The data memory starts with an access bank that every instruction
  // reaches without a bank (ACCESS_RAM_START to ACCESS_RAM_END), where the
  // system variables go; the RAM banks after it are whole, with no
  // registers between them.
  bool access_bank;
  // The system variables keep the order they are declared in (the library
  // addresses its registers at fixed places); elsewhere they are sorted by
  // name.
  bool system_variables_in_order;
  // A WORD, DWORD or FLOAT variable keeps its bytes in one bank: the
  // library steps through a variable with FSR, which does not skip the
  // registers between banks. (A WORD array's element steps over them.)
  bool multi_byte_in_one_bank;
  // The compiler's working registers, declared as system variables in this
  // order (after the direction shadows, on a core with them).
  std::span<const std::string_view> working_registers;
  ContextSave context_save;
  // m@py's loop counter.
  const char* multiply_counter;
  // The port of the I2C pins when nothing names one.
  const char* i2c_port;
  // The software serial bit at each crystal the core's delays serve.
  std::span<const SerialCrystal> serial_timing;
  // Crystals above 24 MHz (25, 32, 33 and 40) are supported.
  bool fast_crystals;
  // The enable bit of PORTB's pull-ups (active low).
  RegisterBit pullups;
  // ALL_DIGITAL has comparator and A/D registers (CMCON, ADCON1) to set.
  bool analogue_switches;
  // DECLARE options the core takes: OPTIMISE_BIT_TEST, ICD, PLL_REQ.
  bool optimised_bit_test;
  bool in_circuit_debug;
  bool pll;
  // SET_OSCCAL names the calibration value, which the start-up code stores
  // (the other cores take it from the end of program memory).
  bool osccal_value_in_statement;
  // The library has the routines of the larger statements (DATA and READ,
  // EEPROM, the software serial and X-10 ones, LCDWRITE, STR, CURSOR, PLOT
  // ...); the dispatcher refuses those statements without them.
  bool statement_routines;
  // A program erases its own flash memory (CERASE).
  bool flash_erase;
  // The device a program of the core compiles for when none is named.
  const char* default_device;
  // HEX addresses below this are code (above: configuration, ID, EEPROM);
  // 0: the device's program memory.
  uint32_t hex_code_end;
  // Cycles from the end of rsin@st's stop-bit wait to the first look for
  // the next start bit in RSIN with a time-out: the return, the store and
  // rsin2's reload.
  int rsin_rearm_cycles;
  PinDirection pin_direction;
  // A wake-up from sleep resets the core: the instruction after a Sleep
  // never runs, and the start-up code sees the wake-up.
  bool wakes_through_reset;
  // How the assembled words of a jump or call name its target.
  MachineCode machine_code;

  bool has(Op op) const { return Core_Has(instruction_set, op); }
  // Words of an instruction on this core.
  uint32_t words(Op op) const { return Instruction_Words(op, instruction_set); }
  // Relative branches (Bra, Bz, Bnz ...): the 16-bit core.
  bool branches() const { return has(Op::Bra); }
  bool lacks(LibraryPart p) const { return (library_lacks & uint32_t(p)) != 0; }
  // The RAM bank an address lies in.
  int32_t bank_of(uint32_t address) const;
  // The register whose bits 5 and 6 select the RAM bank (FSR, STATUS); ""
  // where Movlb selects it.
  const char* bank_bits_register() const;
};

// The target of a core number (12, 14 or 18; anything else: the 14-bit core).
const CoreTarget& Core_Target_Of(int core);
// A core number that names a target (12, 14 or 18).
bool Is_Known_Core(int core);
const CoreTarget& Core_Target(const DeviceState& dev);
const CoreTarget& Core_Target(const CompileContext& ctx);

}  // namespace kestra

// Every PIC instruction the compiler writes, once: its mnemonic as the
// program text spells it, its operand form, the cores that have it and its
// program words on the 16-bit core (one on the others). The emitters
// (instructions.h), the step layer of the members (instruction_steps.h),
// the routine text's word counts and the in-line mnemonic check all come
// from this list.
//
// A row's last column says how its emitter comes about: Gen, written from
// the row; Own, declared from the row and written by hand (a core without
// the instruction gets a short sequence, or the instruction has a rule of
// its own); Not, no emitter of this name (calls go through the page-aware
// Emit_Call).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kestra {

// The operand forms: f,d (register and destination), f (register), f,b
// (register and bit), k (literal), a jump target, two operands, none.
enum class OperandForm : uint8_t { FileDest, File, Bit, Literal, Target, Pair, None };

// The cores, as bits of a row's core set.
enum CoreBit : uint8_t { kCore12 = 1, kCore14 = 2, kCore16 = 4 };
inline constexpr uint8_t kAllCores = kCore12 | kCore14 | kCore16;
inline constexpr uint8_t kCores14_16 = kCore14 | kCore16;
inline constexpr uint8_t kCores12_14 = kCore12 | kCore14;
inline constexpr uint8_t kCore16Only = kCore16;

// X(mnemonic, form, cores, words on the 16-bit core, emitter)
// The special mnemonics (Movfw, Skpz, Clrc ...) are the assembler's own
// one-word macros; the compiler writes them on the cores listed.
#define KESTRA_INSTRUCTIONS(X)                        \
  X(Addwf, FileDest, kAllCores, 1, Gen)               \
  X(Andwf, FileDest, kAllCores, 1, Gen)               \
  X(Comf, FileDest, kAllCores, 1, Gen)                \
  X(Decf, FileDest, kAllCores, 1, Gen)                \
  X(Decfsz, FileDest, kAllCores, 1, Gen)              \
  X(Incf, FileDest, kAllCores, 1, Gen)                \
  X(Incfsz, FileDest, kAllCores, 1, Gen)              \
  X(Iorwf, FileDest, kAllCores, 1, Gen)               \
  X(Movf, FileDest, kAllCores, 1, Gen)                \
  X(Rlf, FileDest, kAllCores, 1, Gen)                 \
  X(Rrf, FileDest, kAllCores, 1, Gen)                 \
  X(Subwf, FileDest, kAllCores, 1, Gen)               \
  X(Swapf, FileDest, kAllCores, 1, Gen)               \
  X(Xorwf, FileDest, kAllCores, 1, Gen)               \
  X(Addwfc, FileDest, kCore16Only, 1, Gen)            \
  X(Subwfb, FileDest, kCore16Only, 1, Gen)            \
  X(Subfwb, FileDest, kCore16Only, 1, Gen)            \
  X(Infsnz, FileDest, kCore16Only, 1, Gen)            \
  X(Dcfsnz, FileDest, kCore16Only, 1, Gen)            \
  X(Rlcf, FileDest, kCore16Only, 1, Gen)              \
  X(Rrcf, FileDest, kCore16Only, 1, Gen)              \
  X(Rlncf, FileDest, kCore16Only, 1, Gen)             \
  X(Rrncf, FileDest, kCore16Only, 1, Gen)             \
  X(Clrf, File, kAllCores, 1, Gen)                    \
  X(Movwf, File, kAllCores, 1, Gen)                   \
  X(Movfw, File, kAllCores, 1, Gen)                   \
  X(Tstf, File, kAllCores, 1, Gen)                    \
  X(Mulwf, File, kCore16Only, 1, Gen)                 \
  X(Tstfsz, File, kCore16Only, 1, Gen)                \
  X(Cpfseq, File, kCore16Only, 1, Gen)                \
  X(Cpfsgt, File, kCore16Only, 1, Gen)                \
  X(Cpfslt, File, kCore16Only, 1, Gen)                \
  X(Negf, File, kCore16Only, 1, Gen)                  \
  X(Setf, File, kCore16Only, 1, Own)                  \
  X(Bcf, Bit, kAllCores, 1, Gen)                      \
  X(Bsf, Bit, kAllCores, 1, Gen)                      \
  X(Btfsc, Bit, kAllCores, 1, Gen)                    \
  X(Btfss, Bit, kAllCores, 1, Gen)                    \
  X(Btg, Bit, kCore16Only, 1, Gen)                    \
  X(Movlw, Literal, kAllCores, 1, Gen)                \
  X(Andlw, Literal, kAllCores, 1, Gen)                \
  X(Iorlw, Literal, kAllCores, 1, Gen)                \
  X(Xorlw, Literal, kAllCores, 1, Gen)                \
  X(Retlw, Literal, kAllCores, 1, Gen)                \
  X(Addlw, Literal, kCores14_16, 1, Gen)              \
  X(Sublw, Literal, kCores14_16, 1, Gen)              \
  X(Mullw, Literal, kCore16Only, 1, Gen)              \
  X(Movlb, Literal, kCore16Only, 1, Gen)              \
  X(Tris, Literal, kCores12_14, 1, Gen)               \
  X(Goto, Target, kAllCores, 2, Gen)                  \
  X(Call, Target, kAllCores, 2, Not)                  \
  X(Rcall, Target, kCore16Only, 1, Gen)               \
  X(Bra, Target, kCore16Only, 1, Gen)                 \
  X(Bz, Target, kCore16Only, 1, Gen)                  \
  X(Bnz, Target, kCore16Only, 1, Gen)                 \
  X(Bc, Target, kCore16Only, 1, Gen)                  \
  X(Bnc, Target, kCore16Only, 1, Gen)                 \
  X(Bn, Target, kCore16Only, 1, Gen)                  \
  X(Bnn, Target, kCore16Only, 1, Gen)                 \
  X(Bov, Target, kCore16Only, 1, Gen)                 \
  X(Bnov, Target, kCore16Only, 1, Gen)                \
  X(Bdc, Target, kCore16Only, 1, Gen)                 \
  X(Bndc, Target, kCore16Only, 1, Gen)                \
  X(Movff, Pair, kCore16Only, 2, Gen)                 \
  X(Lfsr, Pair, kCore16Only, 2, Gen)                  \
  X(Tblrd, Literal, kCore16Only, 1, Gen)              \
  X(Tblwt, Literal, kCore16Only, 1, Gen)              \
  X(Nop, None, kAllCores, 1, Gen)                     \
  X(Clrw, None, kAllCores, 1, Gen)                    \
  X(Clrwdt, None, kAllCores, 1, Own)                  \
  X(Sleep, None, kAllCores, 1, Gen)                   \
  X(Option, None, kCores12_14, 1, Gen)                \
  X(Return, None, kAllCores, 1, Own)                  \
  X(Retfie, None, kCores14_16, 1, Gen)                \
  X(Daw, None, kCore16Only, 1, Gen)                   \
  X(Reset, None, kCore16Only, 1, Gen)                 \
  X(Push, None, kCore16Only, 1, Gen)                  \
  X(Pop, None, kCore16Only, 1, Gen)                   \
  X(Clrc, None, kCores14_16, 1, Own)                  \
  X(Setc, None, kCores14_16, 1, Own)                  \
  X(Clrdc, None, kCores14_16, 1, Own)                 \
  X(Setdc, None, kCores14_16, 1, Own)                 \
  X(Clrz, None, kCores14_16, 1, Own)                  \
  X(Setz, None, kCores14_16, 1, Own)                  \
  X(Skpc, None, kCores14_16, 1, Own)                  \
  X(Skpnc, None, kCores14_16, 1, Own)                 \
  X(Skpdc, None, kCores14_16, 1, Own)                 \
  X(Skpndc, None, kCores14_16, 1, Own)                \
  X(Skpz, None, kCores14_16, 1, Own)                  \
  X(Skpnz, None, kCores14_16, 1, Own)

enum class Op : uint8_t {
#define KESTRA_INSTRUCTION_ENUM(m, form, cores, words16, emitter) m,
  KESTRA_INSTRUCTIONS(KESTRA_INSTRUCTION_ENUM)
#undef KESTRA_INSTRUCTION_ENUM
};

struct Instruction {
  std::string_view mnemonic;  // as the program text spells it: "Addwf"
  OperandForm form;
  uint8_t cores;              // CoreBit set
  uint8_t words16;            // program words on the 16-bit core
};

inline constexpr Instruction kInstructions[] = {
#define KESTRA_INSTRUCTION_ROW(m, form, cores, words16, emitter) \
  {#m, OperandForm::form, cores, words16},
    KESTRA_INSTRUCTIONS(KESTRA_INSTRUCTION_ROW)
#undef KESTRA_INSTRUCTION_ROW
};

constexpr const Instruction& Instruction_Of(Op op) { return kInstructions[size_t(op)]; }
constexpr bool Core_Has(uint8_t core_bit, Op op) { return (Instruction_Of(op).cores & core_bit) != 0; }

// The row of a mnemonic, any letter case: "movlw", "MOVLW", "Movlw".
std::optional<Op> Find_Instruction(std::string_view mnemonic);

// Program words of an instruction on a core (a CoreBit).
constexpr uint32_t Instruction_Words(Op op, uint8_t core_bit) {
  return core_bit == kCore16 ? Instruction_Of(op).words16 : 1;
}

}  // namespace kestra

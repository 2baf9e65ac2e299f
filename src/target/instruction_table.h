// Every PIC instruction the compiler writes, once: its mnemonic as the
// program text spells it, its operand form, the cores that have it, its
// program words on the 16-bit core (one on the others) and where the code
// goes after it (target/line_flow.h reads written lines with it). The emitters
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

// Where the code goes after an instruction: on to the next (Next), on past
// the next one or to it (Skip), to its target only (Jump), to its target
// or on (Branch), to its target and back (Call), back to a caller or out
// of an interrupt (Return). Data lines of a table are not code (Data).
enum class Flow : uint8_t { Next, Skip, Jump, Branch, Call, Return, Data };

// The cores, as bits of a row's core set.
enum CoreBit : uint8_t { kCore12 = 1, kCore14 = 2, kCore16 = 4 };
inline constexpr uint8_t kAllCores = kCore12 | kCore14 | kCore16;
inline constexpr uint8_t kCores14_16 = kCore14 | kCore16;
inline constexpr uint8_t kCores12_14 = kCore12 | kCore14;
inline constexpr uint8_t kCore16Only = kCore16;

// X(mnemonic, form, cores, words on the 16-bit core, emitter, flow)
// The special mnemonics (Movfw, Skpz, Clrc ...) are the assembler's own
// one-word macros; the compiler writes them on the cores listed.
#define KESTRA_INSTRUCTIONS(X)                        \
  X(Addwf, FileDest, kAllCores, 1, Gen, Next)               \
  X(Andwf, FileDest, kAllCores, 1, Gen, Next)               \
  X(Comf, FileDest, kAllCores, 1, Gen, Next)                \
  X(Decf, FileDest, kAllCores, 1, Gen, Next)                \
  X(Decfsz, FileDest, kAllCores, 1, Gen, Skip)              \
  X(Incf, FileDest, kAllCores, 1, Gen, Next)                \
  X(Incfsz, FileDest, kAllCores, 1, Gen, Skip)              \
  X(Iorwf, FileDest, kAllCores, 1, Gen, Next)               \
  X(Movf, FileDest, kAllCores, 1, Gen, Next)                \
  X(Rlf, FileDest, kAllCores, 1, Gen, Next)                 \
  X(Rrf, FileDest, kAllCores, 1, Gen, Next)                 \
  X(Subwf, FileDest, kAllCores, 1, Gen, Next)               \
  X(Swapf, FileDest, kAllCores, 1, Gen, Next)               \
  X(Xorwf, FileDest, kAllCores, 1, Gen, Next)               \
  X(Addwfc, FileDest, kCore16Only, 1, Gen, Next)            \
  X(Subwfb, FileDest, kCore16Only, 1, Gen, Next)            \
  X(Subfwb, FileDest, kCore16Only, 1, Gen, Next)            \
  X(Infsnz, FileDest, kCore16Only, 1, Gen, Skip)            \
  X(Dcfsnz, FileDest, kCore16Only, 1, Gen, Skip)            \
  X(Rlcf, FileDest, kCore16Only, 1, Gen, Next)              \
  X(Rrcf, FileDest, kCore16Only, 1, Gen, Next)              \
  X(Rlncf, FileDest, kCore16Only, 1, Gen, Next)             \
  X(Rrncf, FileDest, kCore16Only, 1, Gen, Next)             \
  X(Clrf, File, kAllCores, 1, Gen, Next)                    \
  X(Movwf, File, kAllCores, 1, Gen, Next)                   \
  X(Movfw, File, kAllCores, 1, Gen, Next)                   \
  X(Tstf, File, kAllCores, 1, Gen, Next)                    \
  X(Mulwf, File, kCore16Only, 1, Gen, Next)                 \
  X(Tstfsz, File, kCore16Only, 1, Gen, Skip)                \
  X(Cpfseq, File, kCore16Only, 1, Gen, Skip)                \
  X(Cpfsgt, File, kCore16Only, 1, Gen, Skip)                \
  X(Cpfslt, File, kCore16Only, 1, Gen, Skip)                \
  X(Negf, File, kCore16Only, 1, Gen, Next)                  \
  X(Setf, File, kCore16Only, 1, Own, Next)                  \
  X(Bcf, Bit, kAllCores, 1, Gen, Next)                      \
  X(Bsf, Bit, kAllCores, 1, Gen, Next)                      \
  X(Btfsc, Bit, kAllCores, 1, Gen, Skip)                    \
  X(Btfss, Bit, kAllCores, 1, Gen, Skip)                    \
  X(Btg, Bit, kCore16Only, 1, Gen, Next)                    \
  X(Movlw, Literal, kAllCores, 1, Gen, Next)                \
  X(Andlw, Literal, kAllCores, 1, Gen, Next)                \
  X(Iorlw, Literal, kAllCores, 1, Gen, Next)                \
  X(Xorlw, Literal, kAllCores, 1, Gen, Next)                \
  X(Retlw, Literal, kAllCores, 1, Gen, Return)                \
  X(Addlw, Literal, kCores14_16, 1, Gen, Next)              \
  X(Sublw, Literal, kCores14_16, 1, Gen, Next)              \
  X(Mullw, Literal, kCore16Only, 1, Gen, Next)              \
  X(Movlb, Literal, kCore16Only, 1, Gen, Next)              \
  X(Tris, Literal, kCores12_14, 1, Gen, Next)               \
  X(Goto, Target, kAllCores, 2, Gen, Jump)                  \
  X(Call, Target, kAllCores, 2, Not, Call)                  \
  X(Rcall, Target, kCore16Only, 1, Gen, Call)               \
  X(Bra, Target, kCore16Only, 1, Gen, Jump)                 \
  X(Bz, Target, kCore16Only, 1, Gen, Branch)                  \
  X(Bnz, Target, kCore16Only, 1, Gen, Branch)                 \
  X(Bc, Target, kCore16Only, 1, Gen, Branch)                  \
  X(Bnc, Target, kCore16Only, 1, Gen, Branch)                 \
  X(Bn, Target, kCore16Only, 1, Gen, Branch)                  \
  X(Bnn, Target, kCore16Only, 1, Gen, Branch)                 \
  X(Bov, Target, kCore16Only, 1, Gen, Branch)                 \
  X(Bnov, Target, kCore16Only, 1, Gen, Branch)                \
  X(Bdc, Target, kCore16Only, 1, Gen, Branch)                 \
  X(Bndc, Target, kCore16Only, 1, Gen, Branch)                \
  X(Movff, Pair, kCore16Only, 2, Gen, Next)                 \
  X(Lfsr, Pair, kCore16Only, 2, Gen, Next)                  \
  X(Tblrd, Literal, kCore16Only, 1, Gen, Next)              \
  X(Tblwt, Literal, kCore16Only, 1, Gen, Next)              \
  X(Nop, None, kAllCores, 1, Gen, Next)                     \
  X(Clrw, None, kAllCores, 1, Gen, Next)                    \
  X(Clrwdt, None, kAllCores, 1, Own, Next)                  \
  X(Sleep, None, kAllCores, 1, Gen, Next)                   \
  X(Option, None, kCores12_14, 1, Gen, Next)                \
  X(Return, None, kAllCores, 1, Own, Return)                  \
  X(Retfie, None, kCores14_16, 1, Gen, Return)                \
  X(Daw, None, kCore16Only, 1, Gen, Next)                   \
  X(Reset, None, kCore16Only, 1, Gen, Return)                 \
  X(Push, None, kCore16Only, 1, Gen, Next)                  \
  X(Pop, None, kCore16Only, 1, Gen, Next)                   \
  X(Clrc, None, kCores14_16, 1, Own, Next)                  \
  X(Setc, None, kCores14_16, 1, Own, Next)                  \
  X(Clrdc, None, kCores14_16, 1, Own, Next)                 \
  X(Setdc, None, kCores14_16, 1, Own, Next)                 \
  X(Clrz, None, kCores14_16, 1, Own, Next)                  \
  X(Setz, None, kCores14_16, 1, Own, Next)                  \
  X(Skpc, None, kCores14_16, 1, Own, Skip)                  \
  X(Skpnc, None, kCores14_16, 1, Own, Skip)                 \
  X(Skpdc, None, kCores14_16, 1, Own, Skip)                 \
  X(Skpndc, None, kCores14_16, 1, Own, Skip)                \
  X(Skpz, None, kCores14_16, 1, Own, Skip)                  \
  X(Skpnz, None, kCores14_16, 1, Own, Skip)

enum class Op : uint8_t {
#define KESTRA_INSTRUCTION_ENUM(m, form, cores, words16, emitter, flow) m,
  KESTRA_INSTRUCTIONS(KESTRA_INSTRUCTION_ENUM)
#undef KESTRA_INSTRUCTION_ENUM
};

struct Instruction {
  std::string_view mnemonic;  // as the program text spells it: "Addwf"
  OperandForm form;
  uint8_t cores;              // CoreBit set
  uint8_t words16;            // program words on the 16-bit core
  Flow flow;
};

inline constexpr Instruction kInstructions[] = {
#define KESTRA_INSTRUCTION_ROW(m, form, cores, words16, emitter, flow) \
  {#m, OperandForm::form, cores, words16, Flow::flow},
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

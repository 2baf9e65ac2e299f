// PIC instructions written as BASIC statements: the instructions of the
// three cores, the MPASM special mnemonics (MOVFW, SKPZ ...), the jump and
// call words JUMP, SCALL, LGOTO and LJUMP, and the loop mnemonics DJNZ to
// IJC. Each writes one line, or a short sequence where the core lacks the
// instruction.
#include <algorithm>
#include <string>
#include <string_view>

#include "emit/bank_select.h"
#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "expression/operator_dispatch.h"
#include "operators/operation_keys.h"
#include "operators/operator_unit.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/keyword_table.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/core/statements.h"
#include "statements/device/device_statements.h"

namespace kestra {

namespace {

using Ctx = CompileContext;

enum class Cores : uint8_t { All, Not12, Only16 };

enum class Form : uint8_t {
  FileDest,     // f,d: the line, f, then ",W" or ",F"
  File,         // f: the line, f and the row's suffix
  Literal,      // k: the row's emitter, or the line and k
  Bit,          // b: the line and "reg,bit"
  Fixed,        // no operand: the row's emitter, or the line
  Text,         // the rest of the statement: the line and the text
  Own,          // the row's own generator
};

struct Mnemonic {
  std::string_view word;
  Cores cores;
  Form form;
  std::string_view line = {};   // 16-bit core, or every core when `other` is empty
  std::string_view other = {};  // 12- and 14-bit cores, when they differ
  std::string_view suffix = {};
  void (*literal)(Ctx&, const std::string&) = nullptr;
  void (*fixed)(Ctx&) = nullptr;
  void (*own)(Ctx&) = nullptr;
};

bool core16(const Ctx& ctx) { return ctx.dev.Device_Core == 18; }

// A mnemonic the 12- and 14-bit cores lack, written as two instructions.
void two_part_warning(Ctx& ctx, const std::string& text) { Report_Warning(ctx, Warning_Kind::Two_Part_Mnemonic, text); }

std::string rest_of_statement(Ctx& ctx) {
  Read_Rest_Of_Statement(ctx);
  return ctx.scan.Current_Word;
}

std::string word_after(Ctx& ctx) {
  Read_Operand_Word(ctx);
  return ctx.scan.Current_Word;
}

// ---- the rows with more than one step -------------------------------------

void setf(Ctx& ctx) {
  const std::string f = Check_Mnemonic_Operand(ctx, MnemonicOperand::FileRegister).text;
  if (core16(ctx)) return Emit_Asm_Line(ctx, "\tSetf " + f);
  two_part_warning(ctx, "SETF");
  Emit_Asm_Line(ctx, "\tClrf " + f);
  Emit_Asm_Line(ctx, "\tDecf " + f + ",F");
}

void tris(Ctx& ctx) { Emit_Tris(ctx, word_after(ctx)); }

void lfsr(Ctx& ctx) {
  if (ctx.dev.Lfsr_Needed == 0)
    return Report_Error(ctx, Message::Lfsr_Mnemonic_Not_Supported_Device);
  Read_Word(ctx);
  const std::string word = ctx.scan.Current_Word;
  if (word.empty()) return Report_Error_Code(ctx, Error_Code::Value_Missing);
  const auto o = Lookup_Operand(ctx, true, word);
  const std::string pointer = o ? o->name : word;
  if (!Expect_Comma(ctx)) return;
  const std::string k = Check_Mnemonic_Operand(ctx, MnemonicOperand::Literal).text;
  Emit_Asm_Line(ctx, "\tLfsr " + pointer + "," + k);
}

// A MOVFF operand: a variable by its storage name (a one-letter name has
// its guard), anything else as written. Empty when missing.
std::string movff_operand(Ctx& ctx) {
  const std::string word = word_after(ctx);
  if (word.empty()) {
    Report_Error_Code(ctx, Error_Code::Value_Missing);
    return word;
  }
  const auto o = Lookup_Operand(ctx, true, word);
  return o && (o->kind == Kind::BYTE || o->kind == Kind::WORD) ? o->name : word;
}

void movff(Ctx& ctx) {
  const std::string source = movff_operand(ctx);
  if (source.empty() || !Expect_Comma(ctx)) return;
  const std::string dest = movff_operand(ctx);
  if (dest.empty()) return;
  if (core16(ctx)) return Emit_Asm_Line(ctx, "\tMovff " + source + "," + dest);
  two_part_warning(ctx, "MOVFF will effect WREG, and");
  Emit_Asm_Line(ctx, "\tMovfw " + source);
  Emit_Asm_Line(ctx, "\tMovwf " + dest);
}

// TBLRD and TBLWT: the non-blank characters up to the statement end.
void table_access(Ctx& ctx) {
  std::string text;
  while (!At_Line_End(ctx) && !Is_Statement_End_Char(Current_Char(ctx))) {
    if (!Is_Blank(Current_Char(ctx))) text += Current_Char(ctx);
    Step_Over(ctx);
  }
  const bool read = ctx.Statement_Word == "TBLRD";
  Emit_Asm_Line(ctx, std::string(read ? "\tTblrd " : "\tTblwt ") + text);
}

// BC ... BNDC: the 16-bit branch, or a skip over a Goto on the other cores.
void conditional_branch(Ctx& ctx) {
  struct Branch {
    std::string_view word, line, skip;
  };
  static constexpr Branch kBranches[] = {
      {"BC", "\tBc ", "\tBtfsc 3,0"},   {"BNC", "\tBnc ", "\tBtfss 3,0"},
      {"BZ", "\tBz ", "\tBtfsc 3,2"},   {"BNZ", "\tBnz ", "\tBtfss 3,2"},
      {"BDC", "\tBdc ", "\tBtfsc 3,1"}, {"BNDC", "\tBndc ", "\tBtfss 3,1"},
  };
  const std::string& m = ctx.Statement_Word;
  const auto* b = std::find_if(std::begin(kBranches), std::end(kBranches),
                               [&](const Branch& r) { return r.word == m; });
  if (core16(ctx)) return Emit_Asm_Line(ctx, std::string(b->line) + rest_of_statement(ctx));
  two_part_warning(ctx, m);
  Emit_Asm_Line(ctx, std::string(b->skip));
  Compile_Jump_Mnemonic(ctx);
}

void skip(Ctx& ctx) {
  if (core16(ctx)) Emit_Asm_Line(ctx, "\tBra $ + 4");
  else Emit_Goto(ctx, "$ + 2");
}

void scall(Ctx& ctx) { Call_Statement(ctx, CallPaging::Plain); }
void lgoto(Ctx& ctx) { Emit_Jump(ctx, word_after(ctx)); }
void ljump(Ctx& ctx) { Emit_Call(ctx, word_after(ctx)); }

// ---- the table, in the dispatcher's test order ----------------------------

constexpr Form FD = Form::FileDest, F = Form::File, K = Form::Literal, B = Form::Bit,
               X = Form::Fixed, T = Form::Text, O = Form::Own;
constexpr Cores ALL = Cores::All, N12 = Cores::Not12, C16 = Cores::Only16;

void ret(Ctx& ctx) { Emit_Asm_Line(ctx, "\tReturn"); }

// clang-format off
const Mnemonic kMnemonics[] = {
    {"ANDWF",  ALL, FD, "\tAndwf "},
    {"ANDLW",  ALL, K,  {}, {}, {}, Emit_Andlw},
    {"ADDWF",  ALL, FD, "\tAddwf "},
    {"ADDLW",  N12, K,  {}, {}, {}, Emit_Addlw},
    {"BCF",    ALL, B,  "\tBcf "},
    {"BSF",    ALL, B,  "\tBsf "},
    {"BTFSC",  ALL, B,  "\tBtfsc "},
    {"BTFSS",  ALL, B,  "\tBtfss "},
    {"CLRF",   ALL, F,  "\tClrf "},
    {"CLRW",   ALL, X,  {}, {}, {}, nullptr, Emit_Clrw},
    {"CLRWDT", ALL, X,  {}, {}, {}, nullptr, Emit_Clrwdt},
    {"COMF",   ALL, FD, "\tComf "},
    {"DECF",   ALL, FD, "\tDecf "},
    {"DECFSZ", ALL, FD, "\tDecfsz "},
    {"INCF",   ALL, FD, "\tIncf "},
    {"INCFSZ", ALL, FD, "\tIncfsz "},
    {"IORLW",  ALL, K,  {}, {}, {}, Emit_Iorlw},
    {"IORWF",  ALL, FD, "\tIorwf "},
    {"MOVLW",  ALL, K,  {}, {}, {}, Emit_Movlw},
    {"MOVF",   ALL, FD, "\tMovf "},
    {"MOVWF",  ALL, K,  "\tMovwf "},
    {"NOP",    ALL, X,  {}, {}, {}, nullptr, Emit_Nop},
    {"OPTION", ALL, X,  {}, {}, {}, nullptr, Emit_Option},
    {"RETFIE", N12, X,  {}, {}, {}, nullptr, Emit_Retfie},
    {"RET",    ALL, X,  {}, {}, {}, nullptr, ret},
    {"RETLW",  ALL, K,  {}, {}, {}, Emit_Retlw},
    {"RLF",    ALL, FD, "\tRlf "},
    {"RRF",    ALL, FD, "\tRrf "},
    {"SUBLW",  N12, K,  {}, {}, {}, Emit_Sublw},
    {"SUBWF",  ALL, FD, "\tSubwf "},
    {"SWAPF",  ALL, FD, "\tSwapf "},
    {"TRIS",   ALL, O,  {}, {}, {}, nullptr, nullptr, tris},
    {"XORLW",  ALL, K,  {}, {}, {}, Emit_Xorlw},
    {"XORWF",  ALL, FD, "\tXorwf "},
    {"SETF",   ALL, O,  {}, {}, {}, nullptr, nullptr, setf},
    {"RCALL",  C16, T,  "\tRcall "},
    {"BRA",    ALL, T,  "\tBra ", "\tGoto "},
    {"BN",     C16, T,  "\tBn "},
    {"BNN",    C16, T,  "\tBnn "},
    {"BOV",    C16, T,  "\tBov "},
    {"BNOV",   C16, T,  "\tBnov "},
    {"BTG",    C16, B,  "\tBtg "},
    {"TSTFSZ", C16, F,  "\tTstfsz "},
    {"MULLW",  C16, K,  "\tMullw "},
    {"LFSR",   C16, O,  {}, {}, {}, nullptr, nullptr, lfsr},
    {"MULWF",  C16, F,  "\tMulwf "},
    {"MOVLB",  C16, F,  "\tMovlb "},
    {"CPFSEQ", C16, F,  "\tCpfseq "},
    {"CPFSLT", C16, F,  "\tCpfslt "},
    {"CPFSGT", C16, F,  "\tCpfsgt "},
    {"INFSNZ", C16, FD, "\tInfsnz "},
    {"DCFSNZ", C16, FD, "\tDcfsnz "},
    {"RLNCF",  C16, FD, "\tRlncf "},
    {"RRNCF",  C16, FD, "\tRrncf "},
    {"RLCF",   ALL, FD, "\tRlcf ", "\tRlf "},
    {"RRCF",   ALL, FD, "\tRrcf ", "\tRrf "},
    {"ADDWFC", C16, FD, "\tAddwfc "},
    {"SUBFWB", C16, FD, "\tSubfwb "},
    {"SUBWFB", C16, FD, "\tSubwfb "},
    {"MOVFF",  ALL, O,  {}, {}, {}, nullptr, nullptr, movff},
    {"TBLRD",  C16, O,  {}, {}, {}, nullptr, nullptr, table_access},
    {"TBLWT",  C16, O,  {}, {}, {}, nullptr, nullptr, table_access},
    {"DAW",    C16, X,  "\tDaw"},
    {"RESET",  C16, X,  "\tReset"},
    {"PUSH",   C16, X,  "\tPush"},
    {"POP",    C16, X,  "\tPop"},
    {"MOVFW",  ALL, F,  "\tMovf ", {}, ",W"},
    {"TSTF",   ALL, F,  "\tMovf ", {}, ",F"},
    {"BC",     ALL, O,  {}, {}, {}, nullptr, nullptr, conditional_branch},
    {"BNC",    ALL, O,  {}, {}, {}, nullptr, nullptr, conditional_branch},
    {"BZ",     ALL, O,  {}, {}, {}, nullptr, nullptr, conditional_branch},
    {"BNZ",    ALL, O,  {}, {}, {}, nullptr, nullptr, conditional_branch},
    {"BDC",    ALL, O,  {}, {}, {}, nullptr, nullptr, conditional_branch},
    {"BNDC",   ALL, O,  {}, {}, {}, nullptr, nullptr, conditional_branch},
    {"CLRC",   ALL, X,  "\tBcf 3,0"},
    {"CLRDC",  ALL, X,  "\tBcf 3,1"},
    {"CLRZ",   ALL, X,  "\tBcf 3,2"},
    {"SETC",   ALL, X,  "\tBsf 3,0"},
    {"SETDC",  ALL, X,  "\tBsf 3,1"},
    {"SETZ",   ALL, X,  "\tBsf 3,2"},
    {"SKIP",   ALL, O,  {}, {}, {}, nullptr, nullptr, skip},
    {"SKPC",   ALL, X,  "\tBtfss 3,0"},
    {"SKPDC",  ALL, X,  "\tBtfss 3,1"},
    {"SKPZ",   ALL, X,  "\tBtfss 3,2"},
    {"SKPNC",  ALL, X,  "\tBtfsc 3,0"},
    {"SKPNDC", ALL, X,  "\tBtfsc 3,1"},
    {"SKPNZ",  ALL, X,  "\tBtfsc 3,2"},
    {"JUMP",   ALL, O,  {}, {}, {}, nullptr, nullptr, Compile_Jump_Mnemonic},
    {"SCALL",  ALL, O,  {}, {}, {}, nullptr, nullptr, scall},
    {"LGOTO",  ALL, O,  {}, {}, {}, nullptr, nullptr, lgoto},
    {"LJUMP",  ALL, O,  {}, {}, {}, nullptr, nullptr, ljump},
};
// clang-format on

const Mnemonic* find_mnemonic(std::string_view word) {
  const auto* m = std::find_if(std::begin(kMnemonics), std::end(kMnemonics),
                               [&](const Mnemonic& r) { return r.word == word; });
  return m == std::end(kMnemonics) ? nullptr : m;
}

bool refused_for_core(Ctx& ctx, const Mnemonic& m) {
  const int core = ctx.dev.Device_Core;
  if (m.cores == Cores::Only16 && core != 18) {
    Report_Error(ctx, Error_Code::Only_16_Bit, std::string(m.word));
    return true;
  }
  if (m.cores == Cores::Not12 && core == 12) {
    Report_Error(ctx, Error_Code::Not_On_12_Bit, std::string(m.word));
    return true;
  }
  return false;
}

std::string line_of(const Ctx& ctx, const Mnemonic& m) {
  return std::string(!m.other.empty() && !core16(ctx) ? m.other : m.line);
}

// The destination after an f operand: "W" or "0" gives ",W", anything else
// ",F". The end of the statement is left for the statement loop.
std::string destination(Ctx& ctx) {
  const char c = Peek_Nonblank_Char(ctx);
  if (Is_Statement_End_Char(c)) return ",F";
  Step_Over(ctx);
  return c == 'W' || c == '0' ? ",W" : ",F";
}

}  // namespace

bool Is_Inline_Mnemonic(std::string_view word) { return find_mnemonic(word) != nullptr; }

void Compile_Inline_Mnemonic(CompileContext& ctx) {
  const Mnemonic* m = find_mnemonic(ctx.Statement_Word);
  if (!m) return;
  Emit_Line_Marker(ctx);
  if (refused_for_core(ctx, *m)) return;
  // The compiled code before an in-line instruction leaves bank 0 selected,
  // as a label or an ASM block expects; the instruction itself is written
  // as given. Only the compiler's own bank switches are undone, so a skip
  // instruction is never separated from the one it skips.
  Reset_Ram_Bank(ctx);
  switch (m->form) {
    case Form::FileDest: {
      const auto f = Check_Mnemonic_Operand(ctx, MnemonicOperand::FileRegister);
      // A text in parentheses holds its destination.
      return Emit_Asm_Line(ctx, line_of(ctx, *m) + f.text + (f.as_written ? "" : destination(ctx)));
    }
    case Form::File:
      return Emit_Asm_Line(ctx, line_of(ctx, *m) +
                                    Check_Mnemonic_Operand(ctx, MnemonicOperand::FileRegister).text +
                                    std::string(m->suffix));
    case Form::Literal: {
      const std::string k = Check_Mnemonic_Operand(ctx, MnemonicOperand::Literal).text;
      return m->literal ? m->literal(ctx, k) : Emit_Asm_Line(ctx, line_of(ctx, *m) + k);
    }
    case Form::Bit:
      return Emit_Asm_Line(ctx, line_of(ctx, *m) +
                                    Check_Mnemonic_Operand(ctx, MnemonicOperand::RegisterBit).text);
    case Form::Fixed: return m->fixed ? m->fixed(ctx) : Emit_Asm_Line(ctx, line_of(ctx, *m));
    case Form::Text: return Emit_Asm_Line(ctx, line_of(ctx, *m) + rest_of_statement(ctx));
    case Form::Own: return m->own(ctx);
  }
}

// ---- loop mnemonics ---------------------------------------------------------

namespace {

enum class Count : uint8_t { Down, Up };
enum class Jump : uint8_t { NotZero, Zero, NoCarry, Carry };

struct LoopMnemonic {
  Token token;
  std::string_view word;
  Count count;
  Jump jump;
};

constexpr LoopMnemonic kLoops[] = {
    {Token::Djnz, "DJNZ", Count::Down, Jump::NotZero}, {Token::Ijnz, "IJNZ", Count::Up, Jump::NotZero},
    {Token::Djz, "DJZ", Count::Down, Jump::Zero},      {Token::Ijz, "IJZ", Count::Up, Jump::Zero},
    {Token::Djnc, "DJNC", Count::Down, Jump::NoCarry}, {Token::Ijnc, "IJNC", Count::Up, Jump::NoCarry},
    {Token::Djc, "DJC", Count::Down, Jump::Carry},     {Token::Ijc, "IJC", Count::Up, Jump::Carry},
};

// The variable counted by one in place (Incf or Decf: the zero flag).
void count_in_place(Ctx& ctx, Count count, const std::string& var) {
  const Unit& unit = count == Count::Down ? Integer_subtraction() : Integer_addition();
  Run_Member(ctx, unit, keys::BTNMBT, Operand_For(Tag::BT, var), Operand_For(Tag::NM, "1"),
             Operand_For(Tag::BT, var));
}

// By adding or subtracting 1 through W: the carry flag.
void count_with_carry(Ctx& ctx, Count count, const std::string& var) {
  Emit_Movlw(ctx, "1");
  if (count == Count::Down) Emit_Subwf_F(ctx, var);
  else Emit_Addwf_F(ctx, var);
}

// DJNZ and IJNZ with a skip instruction: only where the Goto reaches its
// label without page bits and arrives in bank 0, as every label expects.
bool skip_and_goto(Ctx& ctx, const std::string& var) {
  if (core16(ctx)) return true;
  return ctx.dev.Code_Page_Count <= 1 &&
         Ram_Bank_Of_Address(ctx.dev.Device_Core, Variable_Address(ctx, var)) == 0;
}

}  // namespace

void Compile_Loop_Mnemonic(CompileContext& ctx) {
  const Token token = Keyword_Token(ctx, ctx.Statement_Word);
  const auto* loop = std::find_if(std::begin(kLoops), std::end(kLoops),
                                  [&](const LoopMnemonic& l) { return l.token == token; });
  if (loop == std::end(kLoops)) return;
  const std::string m(loop->word);
  Emit_Line_Marker(ctx);
  Read_Operand_Word(ctx);
  const std::string word = ctx.scan.Current_Word;
  if (word.empty()) return Report_Error_Code(ctx, Error_Code::Value_Missing);
  const uint32_t errors = ctx.diag.Errors_Raised;
  const auto o = Lookup_Operand(ctx, true, word);
  if (ctx.diag.Errors_Raised != errors || !o) return;
  if (o->kind != Kind::BYTE) return Report_Error(ctx, Message::Mnemonic_Operates_Byte_Variables, {m});
  const std::string var = o->name;

  switch (loop->jump) {
    case Jump::NotZero: break;
    case Jump::Zero: count_in_place(ctx, loop->count, var); break;
    case Jump::NoCarry:
    case Jump::Carry: count_with_carry(ctx, loop->count, var); break;
  }
  if (!Expect_Comma(ctx)) return;
  Read_Word(ctx);
  const std::string label = ctx.scan.Current_Word;
  if (label.empty()) return Report_Error(ctx, Error_Code::Missing, "LABEL name");
  if (Find_Label(ctx, true, label) != 1) return;
  Report_Warning(ctx, Warning_Kind::Multi_Instruction_Macro, m);

  switch (loop->jump) {
    case Jump::Zero: return Emit_Jump_If_Bit(ctx, true, "STATUS", 2, label);
    case Jump::NoCarry: return Emit_Jump_If_Bit(ctx, false, "STATUS", 0, label);
    case Jump::Carry: return Emit_Jump_If_Bit(ctx, true, "STATUS", 0, label);
    case Jump::NotZero: break;
  }
  if (skip_and_goto(ctx, var)) {
    if (loop->count == Count::Down) Emit_Decfsz_F(ctx, var);
    else Emit_Incfsz_F(ctx, var);
    if (core16(ctx)) Emit_Asm_Line(ctx, "\tF@Jump " + label);
    else Emit_Goto(ctx, label);
    return;
  }
  count_in_place(ctx, loop->count, var);
  Emit_Jump_If_Bit(ctx, false, "STATUS", 2, label);
}

}  // namespace kestra

// PIC instructions written as BASIC statements: the instructions of the
// three cores, the MPASM special mnemonics (MOVFW, SKPZ ...), the jump and
// call words JUMP, SCALL, LGOTO and LJUMP, and the loop mnemonics DJNZ to
// IJC. Each writes one line, or a short sequence where the core lacks the
// instruction.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "emit/bank_select.h"
#include "emit/calls_jumps_labels.h"
#include "emit/code_reach.h"
#include "target/core_target.h"
#include "target/ram_layout.h"
#include "emit/instructions.h"
#include "emit/line_writer.h"
#include "emit/typed_moves.h"
#include "front_end/number_literals.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "expression/expression.h"
#include "expression/operator_dispatch.h"
#include "operators/operation_keys.h"
#include "operators/operator_unit.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/settings.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/emitter_state.h"
#include "state/keyword_table.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/core/statements.h"
#include "statements/device/device_statements.h"

namespace kestra {

namespace {

using Ctx = CompileContext;

enum class MnemonicForm : uint8_t {
  FileDest,     // f,d: the instruction, f, then ",W" or ",F"
  File,         // f: the instruction, f and the row's operand text
  FileAddress,  // f: the instruction and f's address in decimal
  Literal,      // k: the instruction and k
  Bit,          // b: the instruction and "reg,bit"
  Fixed,        // no operand read: the row's emitter, or the instruction and
                // the row's operand text
  Text,         // the rest of the statement: the instruction and the text
  StatusBit,    // no operand read: the instruction on STATUS, bit in the
                // row's operand text
  Own,          // the row's own generator
};

// A row names the instruction it writes; the instruction table says which
// cores have it, and a core without it refuses the row, unless the row
// names another instruction to write there.
struct Mnemonic {
  std::string_view word;
  MnemonicForm form;
  std::optional<Op> op = {};
  std::optional<Op> other = {};  // written where the core lacks op
  std::string_view operand = {};
  void (*fixed)(Ctx&) = nullptr;
  void (*own)(Ctx&) = nullptr;
};

bool has(const Ctx& ctx, Op op) { return Core_Target(ctx).has(op); }

// A mnemonic the 12- and 14-bit cores lack, written as two instructions;
// the warning says so where a skip stands before it.
void two_part_warning(Ctx& ctx, const std::string& text) {
  Report_Warning(ctx, Warning_Kind::Two_Part_Mnemonic, text);
  Waive_Skip_Rule(ctx);
}

std::string word_after(Ctx& ctx) {
  Read_Operand_Word(ctx);
  return ctx.scan.Current_Word;
}

// The target of a jump written here: empty after a refusal.
std::string jump_target(Ctx& ctx) {
  return Read_Jump_Target(ctx).value_or("");
}

constexpr int32_t kShortReach = 128, kLongReach = 1024;

// A 16-bit branch reaches `words` words either way of the word after it
// (BZ 128, BRA, RCALL, and BDC's Bra, which stands last in its macro, 1K):
// the assembler refuses a target beyond, in any of its forms, and the
// check names the statement. A "$" in the target is the branch's own
// address (BDC's Bra's), one word before the check.
void check_branch_reach(Ctx& ctx, const std::string& target, int32_t words) {
  const std::string distance = "((" + Target_Before_Check(target, 2) + ") - $)",
                    bytes = std::to_string(2 * words);
  const std::string reach = words == kLongReach ? "1K" : std::to_string(words);
  Emit_Statement_Check(ctx, distance + " >= " + bytes + " || " + distance + " < -" + bytes,
                       Message::Branch_Mnemonic_Too_Far, {ctx.Statement_Word, target, reach});
}

// A branch instruction and its target, which must be there, on the
// 16-bit core: BZ ... reach 128 words, BRA and RCALL 1K.
void branch_line(Ctx& ctx, const std::string& line, int32_t reach) {
  const std::string target = jump_target(ctx);
  if (target.empty()) return;
  Emit_Asm_Line(ctx, line + target);
  check_branch_reach(ctx, target, reach);
}

// STATUS, at its own address on the core, and a bit of it: "3,2", or
// "4056,2" on the 16-bit core.
std::string status_register(Ctx& ctx) { return std::to_string(Variable_Address(ctx, "STATUS")); }
std::string status_bit(Ctx& ctx, std::string_view bit) {
  return status_register(ctx) + "," + std::string(bit);
}

// The RAM access operand of the 16-bit core's register instructions, after
// their other operands and a comma: ACCESS, A or 0 gives ",0", BANKED or 1
// ",1"; none written gives none. The other cores have none: what follows
// is left to the statement's end, which refuses it.
std::string access_operand(Ctx& ctx, Op op) {
  const OperandForm form = Instruction_Of(op).form;
  const bool registers =
      form == OperandForm::FileDest || form == OperandForm::File || form == OperandForm::Bit;
  if (!Core_Target(ctx).access_bank || !registers || Peek_Nonblank_Char(ctx) != ',') return "";
  Step_Over(ctx);
  const auto banked = Read_Choice_Operand(ctx, {"ACCESS", "A"}, {"BANKED"}, [&](const std::string& a) {
    Report_Error(ctx, Message::Invalid_Access_Operand, {a});
  });
  if (!banked) return "";
  return *banked ? ",1" : ",0";
}

// The bank of a register operand selected, unless every bank reaches it
// or the bank selected shows it (a mirror of PORTB in bank 2); nothing for
// a text as written.
void select_bank_of(Ctx& ctx, const MnemonicOperandText& f) {
  if (f.reg.empty() || f.as_written) return;
  const auto r = Register_Named(ctx, f.reg);
  if (!r || r->unbanked) return;
  const int32_t bank = ctx.emit.Current_Ram_Bank;
  if (bank != kRamBankUnknown && Bank_Shows(ctx.dev, r->address, bank)) return;
  if (r->by_name) Select_Ram_Bank(ctx, f.reg);
  else Select_Ram_Bank_Of_Address(ctx, r->address);
}

// An in-line instruction reaches its register wherever it lies: its bank
// is selected (right after a skip of the program's own the switch goes in
// front of the skip). An access operand of ACCESS selects nothing.
void select_operand_bank(Ctx& ctx, const MnemonicOperandText& f, const std::string& access = "") {
  if (access != ",0") select_bank_of(ctx, f);
}

// ---- the rows with more than one step -------------------------------------

void setf(Ctx& ctx) {
  const auto f = Check_Mnemonic_Operand(ctx, MnemonicOperand::FileRegister);
  if (has(ctx, Op::Setf)) {
    const std::string access = access_operand(ctx, Op::Setf);
    select_operand_bank(ctx, f, access);
    Emit_Asm_Line(ctx, "\tSetf " + f.text + access);
  } else {
    two_part_warning(ctx, "SETF");
    select_operand_bank(ctx, f);
    Emit_Asm_Line(ctx, "\tClrf " + f.text);
    Emit_Asm_Line(ctx, "\tDecf " + f.text + ",F");
  }
  if (!f.as_written) After_Register_Write(ctx, f.reg, std::nullopt);
}

// The direction registers a program assigns instead of TRIS: each port's
// (on the 12-bit core its shadow), once for a port two names stand for.
std::string direction_registers(Ctx& ctx) {
  std::string names;
  std::vector<uint32_t> ports;
  for (const auto& [port, pins] : ctx.dev.Port_Pins) {
    const uint32_t address = Variable_Address(ctx, port);
    if (std::find(ports.begin(), ports.end(), address) != ports.end()) continue;
    ports.push_back(address);
    names += (names.empty() ? "" : ", ") + Port_Tris_Name(ctx, port);
  }
  return names;
}

// The ports TRIS reaches, by address: those its three bits name (5 to 7).
std::vector<std::pair<uint32_t, std::string>> tris_ports(Ctx& ctx) {
  std::vector<std::pair<uint32_t, std::string>> ports;
  for (const auto& [port, pins] : ctx.dev.Port_Pins) {
    const uint32_t address = Variable_Address(ctx, port);
    if (address > 7 || std::ranges::any_of(ports, [&](const auto& p) { return p.first == address; }))
      continue;
    ports.emplace_back(address, port);
  }
  return ports;
}

// TRIS port, on the cores that have the instruction; "TRIS = value" is
// not an assignment. The port is read as every register operand is, and
// must be one whose direction the instruction sets.
void tris(Ctx& ctx) {
  if (!has(ctx, Op::Tris))
    return Report_Error(ctx, Message::Tris_Not_On_16_Bit, {direction_registers(ctx)});
  if (Peek_Nonblank_Char(ctx) == '=')
    return Report_Error(ctx, Message::Tris_Cannot_Be_Assigned, {direction_registers(ctx)});
  const uint32_t errors = ctx.diag.Errors_Raised;
  const uint32_t from = ctx.scan.Line_Pos;
  const auto f = Check_Mnemonic_Operand(ctx, MnemonicOperand::Port);
  if (ctx.diag.Errors_Raised != errors) return;
  const auto r = Register_Named(ctx, f.reg);
  const auto ports = tris_ports(ctx);
  if (!r || !std::ranges::any_of(ports, [&](const auto& p) { return p.first == r->address; })) {
    std::string written, names;
    for (uint32_t i = from; i < ctx.scan.Line_Pos; ++i) written += Raw_Char_At(ctx, i);
    while (!written.empty() && Is_Blank(written.back())) written.pop_back();
    for (const auto& p : ports) names += (names.empty() ? "" : ", ") + p.second;
    return Report_Error(ctx, Message::Tris_Operand_Not_Port, {names, written});
  }
  Emit_Tris(ctx, f.text);
}

// FSR n, by number: the part has its registers.
bool has_pointer(Ctx& ctx, const std::string& n) {
  std::string low = "FSR" + n + "L";
  return n.size() == 1 && Find_Variable(ctx, false, low).has_value();
}

void lfsr(Ctx& ctx) {
  if (ctx.dev.Lfsr_Needed == 0)
    return Report_Error(ctx, Message::Lfsr_Mnemonic_Not_Supported_Device);
  std::string word;
  if (Assembler_Byte_Operator_Starts(ctx)) {
    // "HIGH 256": the assembler's byte, read whole.
    const auto v = Evaluate_Assembler_Value(ctx, AssemblerRead::Expression);
    if (ctx.scan.Line_Pos > 0) --ctx.scan.Line_Pos;
    if (!v) return;
    word = std::to_string(*v);
  } else {
    Read_Word(ctx);
    word = ctx.scan.Current_Word;
  }
  if (word.empty()) return Report_Error_Code(ctx, Error_Code::Value_Missing);
  const auto o = Lookup_Operand(ctx, true, word);
  const std::string pointer = o ? o->name : word;
  if (o && o->kind == Kind::CONSTANT && !has_pointer(ctx, pointer))
    return Report_Error(ctx, Message::Invalid_Lfsr_Pointer, {word});
  if (!Expect_Comma(ctx)) return;
  const std::string k = Check_Mnemonic_Operand(ctx, MnemonicOperand::Literal).text;
  Emit_Asm_Line(ctx, "\tLfsr " + pointer + "," + k);
}

// MOVFF source, destination: two registers read as every instruction
// reads its register. Through W, the two instructions are the compiler's
// own, each with its operand's bank selected.
void movff(Ctx& ctx) {
  const uint32_t errors = ctx.diag.Errors_Raised;
  const auto source = Check_Mnemonic_Operand(ctx, MnemonicOperand::FileRegister);
  if (ctx.diag.Errors_Raised != errors || !Expect_Comma(ctx)) return;
  const auto dest = Check_Mnemonic_Operand(ctx, MnemonicOperand::FileRegister);
  if (ctx.diag.Errors_Raised != errors) return;
  if (Movff_Writes(ctx, dest.text)) {
    Emit_Movff(ctx, source.text, dest.text);
  } else {
    two_part_warning(ctx, "MOVFF will effect WREG, and");
    select_bank_of(ctx, source);
    Emit_Asm_Line(ctx, "\tMovfw " + source.text);
    select_bank_of(ctx, dest);
    if (!dest.as_written) Before_Register_Write(ctx, dest.reg);
    Emit_Asm_Line(ctx, "\tMovwf " + dest.text);
  }
  if (!dest.as_written) After_Register_Write(ctx, dest.reg, std::nullopt);
}

// TBLRD and TBLWT: the non-blank characters up to the statement end, one
// of the pointer's four forms.
void table_access(Ctx& ctx) {
  std::string text;
  while (!At_Line_End(ctx) && !Statement_Text_Ends_At(ctx, ctx.scan.Line_Pos)) {
    if (!Is_Blank(Current_Char(ctx))) text += Current_Char(ctx);
    Step_Over(ctx);
  }
  if (text.empty()) return Report_Error_Code(ctx, Error_Code::Value_Missing);
  if (text != "*" && text != "*+" && text != "*-" && text != "+*")
    return Report_Error(ctx, Message::Invalid_Table_Pointer_Operand, {ctx.Statement_Word, text});
  const bool read = ctx.Statement_Word == "TBLRD";
  Emit_Asm_Line(ctx, std::string(read ? "\tTblrd " : "\tTblwt ") + text);
}

// BC ... BNDC: the 16-bit branch, or a skip over a Goto on the other cores.
void conditional_branch(Ctx& ctx) {
  struct Branch {
    std::string_view word;
    Op op;
    std::string_view line, skip, bit;
    int32_t reach;
  };
  // BDC and BNDC are a skip and a Bra on the 16-bit core too.
  static constexpr Branch kBranches[] = {
      {"BC", Op::Bc, "\tBc ", "\tBtfsc ", "0", kShortReach},
      {"BNC", Op::Bnc, "\tBnc ", "\tBtfss ", "0", kShortReach},
      {"BZ", Op::Bz, "\tBz ", "\tBtfsc ", "2", kShortReach},
      {"BNZ", Op::Bnz, "\tBnz ", "\tBtfss ", "2", kShortReach},
      {"BDC", Op::Bdc, "\tBdc ", "\tBtfsc ", "1", kLongReach},
      {"BNDC", Op::Bndc, "\tBndc ", "\tBtfss ", "1", kLongReach},
  };
  const std::string& m = ctx.Statement_Word;
  const auto* b = std::find_if(std::begin(kBranches), std::end(kBranches),
                               [&](const Branch& r) { return r.word == m; });
  if (has(ctx, b->op)) return branch_line(ctx, std::string(b->line), b->reach);
  const std::string target = jump_target(ctx);
  if (target.empty()) return;
  // The page selection may still go in front of a skip before it.
  Report_Warning(ctx, Warning_Kind::Two_Part_Mnemonic, m);
  Compile_Jump_Mnemonic(ctx, target, std::string(b->skip) + status_bit(ctx, b->bit));
}

// SKIP: a jump over the next instruction, which nothing may come between;
// its page selected before it where the page bits may hold another.
void skip(Ctx& ctx) {
  if (Core_Target(ctx).branches()) {
    Emit_Asm_Line(ctx, "\tBra $ + 4");
    return Note_Program_Skip(ctx, "");
  }
  const size_t first = Emit_Paged_Goto(ctx, "$ + 2");
  Note_Program_Skip(ctx, "", first);
}

// JUMP: one Goto, which may follow a skip instruction of the program's own.
void jump(Ctx& ctx) {
  const std::string target = jump_target(ctx);
  if (!target.empty()) Compile_Jump_Mnemonic(ctx, target);
}

// BRA: where the core has no Bra, the same jump as JUMP.
void bra(Ctx& ctx) {
  if (!has(ctx, Op::Bra)) return jump(ctx);
  branch_line(ctx, "\tBra ", kLongReach);
}

void scall(Ctx& ctx) { Call_Statement(ctx, CallPaging::Plain); }
void lgoto(Ctx& ctx) {
  const std::string label = jump_target(ctx);
  if (!label.empty()) Emit_Jump(ctx, label);
}
void ljump(Ctx& ctx) {
  const std::string label = jump_target(ctx);
  if (!label.empty()) Emit_Call(ctx, label);
}

// ---- the table, in the dispatcher's test order ----------------------------

constexpr MnemonicForm FD = MnemonicForm::FileDest, F = MnemonicForm::File, FA = MnemonicForm::FileAddress, K = MnemonicForm::Literal,
               B = MnemonicForm::Bit, X = MnemonicForm::Fixed, T = MnemonicForm::Text, S = MnemonicForm::StatusBit, O = MnemonicForm::Own;

// The operand of RETFIE, RETURN or RET: FAST or 1 (true) restores W,
// STATUS and BSR from the shadow registers, 0 or none (false) does not.
// Anything else, and a fast return on a core without shadow registers, is
// refused (empty).
std::optional<bool> fast_return(Ctx& ctx, const std::string& mnemonic) {
  if (At_Statement_End(ctx)) return false;
  const uint32_t from = ctx.scan.Line_Pos;
  const auto fast = Read_Choice_Operand(ctx, {}, {"FAST"}, [&](const std::string& word) {
    Report_Error(ctx, Message::Invalid_Return_Operand, {mnemonic, word});
  });
  if (!fast || Check_Statement_End(ctx)) return std::nullopt;
  if (!*fast) return false;
  if (Core_Target(ctx).context_save != ContextSave::ShadowRegisters) {
    std::string written;
    for (uint32_t i = from; i < ctx.scan.Line_Pos; ++i) written += Raw_Char_At(ctx, i);
    Report_Error(ctx, Error_Code::Only_16_Bit, mnemonic + " " + Upper_Trimmed(written));
    return std::nullopt;
  }
  return true;
}

void ret(Ctx& ctx) {
  const auto fast = fast_return(ctx, "RET");
  if (fast) Emit_Asm_Line(ctx, *fast ? "\tReturn 1" : "\tReturn");
}

// The program's own clear, where the watchdog may run; right after a skip
// of the program's own it is the instruction the skip passes over,
// watchdog or not.
// Written where a skip may pass over it (also inside the arms of a
// conditional after a skip, which are counted where they stand).
void clrwdt(Ctx& ctx) {
  const bool skipped = ctx.emit.Program_Skip.pending || ctx.emit.Skipped_Conditional.open;
  if (skipped || ctx.settings.Watchdog_Enabled != 0) Emit_Asm_Line(ctx, "\tClrwdt");
}

// RETFIE [FAST | 1 | 0]. The fast return restores W, STATUS and BSR from
// the shadow registers that the interrupt's entry loaded. A high-priority
// interrupt loads them again over a low-priority handler's, so code the
// low-priority handler reaches cannot return that way.
void retfie(Ctx& ctx) {
  const auto fast = fast_return(ctx, "RETFIE");
  if (!fast) return;
  if (!*fast) return Emit_Retfie(ctx);
  // Judged from pass 2's whole program: the k-th fast return here is the
  // k-th there.
  auto& sym = ctx.sym;
  const size_t k = sym.Fast_Return_Count++;
  if (ctx.drv.Compile_Pass == 2) sym.Fast_Return_Lines.push_back(sym.Pass2_Lines.size());
  if (ctx.drv.Compile_Pass >= 3 && k < sym.Fast_Return_Lines.size())
    for (const std::string& low : ctx.drv.Low_Interrupt_Handler_Labels)
      if (Pass2_Line_Reached_From(ctx, low, sym.Fast_Return_Lines[k]))
        return Report_Error(ctx, Message::Retfie_Fast_Low_Priority_Handler);
  Emit_Asm_Line(ctx, "\tRetfie 1");
}

// clang-format off
const Mnemonic kMnemonics[] = {
    {"ANDWF",  FD, Op::Andwf},
    {"ANDLW",  K,  Op::Andlw},
    {"ADDWF",  FD, Op::Addwf},
    {"ADDLW",  K,  Op::Addlw},
    {"BCF",    B,  Op::Bcf},
    {"BSF",    B,  Op::Bsf},
    {"BTFSC",  B,  Op::Btfsc},
    {"BTFSS",  B,  Op::Btfss},
    {"CLRF",   F,  Op::Clrf},
    {"CLRW",   X,  Op::Clrw},
    {"CLRWDT", X,  {}, {}, {}, clrwdt},
    {"COMF",   FD, Op::Comf},
    {"DECF",   FD, Op::Decf},
    {"DECFSZ", FD, Op::Decfsz},
    {"INCF",   FD, Op::Incf},
    {"INCFSZ", FD, Op::Incfsz},
    {"IORLW",  K,  Op::Iorlw},
    {"IORWF",  FD, Op::Iorwf},
    {"MOVLW",  K,  Op::Movlw},
    {"MOVF",   FD, Op::Movf},
    {"MOVWF",  FA, Op::Movwf},
    {"NOP",    X,  Op::Nop},
    {"OPTION", X,  {}, {}, {}, Emit_Option},
    {"RETFIE", O,  Op::Retfie, {}, {}, nullptr, retfie},
    {"RET",    X,  {}, {}, {}, ret},
    {"RETLW",  K,  Op::Retlw},
    {"RLF",    FD, Op::Rlcf, Op::Rlf},
    {"RRF",    FD, Op::Rrcf, Op::Rrf},
    {"SUBLW",  K,  Op::Sublw},
    {"SUBWF",  FD, Op::Subwf},
    {"SWAPF",  FD, Op::Swapf},
    {"TRIS",   O,  {}, {}, {}, nullptr, tris},
    {"XORLW",  K,  Op::Xorlw},
    {"XORWF",  FD, Op::Xorwf},
    {"SETF",   O,  {}, {}, {}, nullptr, setf},
    {"RCALL",  T,  Op::Rcall},
    {"BRA",    O,  {}, {}, {}, nullptr, bra},
    {"BN",     T,  Op::Bn},
    {"BNN",    T,  Op::Bnn},
    {"BOV",    T,  Op::Bov},
    {"BNOV",   T,  Op::Bnov},
    {"BTG",    B,  Op::Btg},
    {"TSTFSZ", F,  Op::Tstfsz},
    {"MULLW",  K,  Op::Mullw},
    {"LFSR",   O,  Op::Lfsr, {}, {}, nullptr, lfsr},
    {"MULWF",  F,  Op::Mulwf},
    {"MOVLB",  F,  Op::Movlb},
    {"CPFSEQ", F,  Op::Cpfseq},
    {"CPFSLT", F,  Op::Cpfslt},
    {"CPFSGT", F,  Op::Cpfsgt},
    {"INFSNZ", FD, Op::Infsnz},
    {"DCFSNZ", FD, Op::Dcfsnz},
    {"RLNCF",  FD, Op::Rlncf},
    {"RRNCF",  FD, Op::Rrncf},
    {"RLCF",   FD, Op::Rlcf, Op::Rlf},
    {"RRCF",   FD, Op::Rrcf, Op::Rrf},
    {"ADDWFC", FD, Op::Addwfc},
    {"SUBFWB", FD, Op::Subfwb},
    {"SUBWFB", FD, Op::Subwfb},
    {"MOVFF",  O,  {}, {}, {}, nullptr, movff},
    {"TBLRD",  O,  Op::Tblrd, {}, {}, nullptr, table_access},
    {"TBLWT",  O,  Op::Tblwt, {}, {}, nullptr, table_access},
    {"DAW",    X,  Op::Daw},
    {"RESET",  X,  Op::Reset},
    {"PUSH",   X,  Op::Push},
    {"POP",    X,  Op::Pop},
    {"MOVFW",  F,  Op::Movf, {}, ",W"},
    {"TSTF",   F,  Op::Movf, {}, ",F"},
    {"BC",     O,  {}, {}, {}, nullptr, conditional_branch},
    {"BNC",    O,  {}, {}, {}, nullptr, conditional_branch},
    {"BZ",     O,  {}, {}, {}, nullptr, conditional_branch},
    {"BNZ",    O,  {}, {}, {}, nullptr, conditional_branch},
    {"BDC",    O,  {}, {}, {}, nullptr, conditional_branch},
    {"BNDC",   O,  {}, {}, {}, nullptr, conditional_branch},
    {"CLRC",   S,  Op::Bcf, {}, "0"},
    {"CLRDC",  S,  Op::Bcf, {}, "1"},
    {"CLRZ",   S,  Op::Bcf, {}, "2"},
    {"SETC",   S,  Op::Bsf, {}, "0"},
    {"SETDC",  S,  Op::Bsf, {}, "1"},
    {"SETZ",   S,  Op::Bsf, {}, "2"},
    {"SKIP",   X,  {}, {}, {}, skip},
    {"SKPC",   S,  Op::Btfss, {}, "0"},
    {"SKPDC",  S,  Op::Btfss, {}, "1"},
    {"SKPZ",   S,  Op::Btfss, {}, "2"},
    {"SKPNC",  S,  Op::Btfsc, {}, "0"},
    {"SKPNDC", S,  Op::Btfsc, {}, "1"},
    {"SKPNZ",  S,  Op::Btfsc, {}, "2"},
    {"JUMP",   O,  {}, {}, {}, nullptr, jump},
    {"SCALL",  O,  {}, {}, {}, nullptr, scall},
    {"LGOTO",  O,  {}, {}, {}, nullptr, lgoto},
    {"LJUMP",  O,  {}, {}, {}, nullptr, ljump},
};
// clang-format on

const Mnemonic* find_mnemonic(std::string_view word) {
  const auto* m = std::find_if(std::begin(kMnemonics), std::end(kMnemonics),
                               [&](const Mnemonic& r) { return r.word == word; });
  return m == std::end(kMnemonics) ? nullptr : m;
}

// A row whose instruction the core lacks, with nothing to write instead.
bool refused_for_core(Ctx& ctx, const Mnemonic& m) {
  if (!m.op || m.other || has(ctx, *m.op)) return false;
  const uint8_t cores = Instruction_Of(*m.op).cores;
  Report_Error(ctx, cores == kCore16Only ? Error_Code::Only_16_Bit : Error_Code::Not_On_12_Bit,
               std::string(m.word));
  return true;
}

// The instruction this core writes for the row.
Op written_op(const Ctx& ctx, const Mnemonic& m) {
  return m.other && !has(ctx, *m.op) ? *m.other : *m.op;
}

// "\t", the instruction this core writes for the row, and the blank before
// its operands.
std::string line_of(const Ctx& ctx, const Mnemonic& m) {
  const Op op = written_op(ctx, m);
  const bool operands = m.form != MnemonicForm::Fixed || !m.operand.empty();
  return "\t" + std::string(Instruction_Of(op).mnemonic) + (operands ? " " : "");
}

// The destination after an f operand and its comma, read whole: W or 0
// gives ",W", F, 1 or none ",F" (0 and 1 in the literal operand's forms);
// another, or a comma with none, is refused.
std::string destination(Ctx& ctx) {
  if (Peek_Nonblank_Char(ctx) != ',') return ",F";
  Step_Over(ctx);
  const auto to_file = Read_Choice_Operand(ctx, {"W"}, {"F"}, [&](const std::string& d) {
    Report_Error(ctx, Message::Invalid_Destination, {d});
  });
  return to_file.value_or(true) ? ",F" : ",W";
}

// A register row's operands after its instruction: the register (MOVWF's
// by its address), the destination read after it or the row's operand
// text, and the access operand, also left in `access`. `writes`: the
// instruction writes the register.
std::string register_operands(Ctx& ctx, const Mnemonic& m, const MnemonicOperandText& f,
                              std::string& access, bool& writes) {
  std::string text = f.text;
  if (m.form == MnemonicForm::FileAddress && !f.reg.empty() && !f.as_written)
    text = std::to_string(Variable_Address(ctx, f.reg));
  const Op op = written_op(ctx, m);
  writes = op == Op::Clrf || op == Op::Movwf || op == Op::Bcf || op == Op::Bsf || op == Op::Btg;
  // A text in parentheses holds its destination.
  if (m.form == MnemonicForm::FileDest && !f.as_written) {
    const std::string d = destination(ctx);
    writes = d == ",F" && m.operand.empty();
    text += d;
  }
  access = access_operand(ctx, op);
  return text + std::string(m.operand) + access;
}

// The bit a bit row's operand text ends in ("STATUS,5"), where it is a
// number.
std::optional<int> written_bit(const std::string& text) {
  const size_t comma = text.rfind(',');
  if (comma == std::string::npos || comma + 1 == text.size()) return std::nullopt;
  const std::string bit = text.substr(comma + 1);
  if (!std::all_of(bit.begin(), bit.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return std::stoi(bit);
}

// The program's registers by their own banks.
bool register_row(const Mnemonic& m) {
  return m.form == MnemonicForm::FileDest || m.form == MnemonicForm::File ||
         m.form == MnemonicForm::FileAddress || m.form == MnemonicForm::Bit || m.own == setf;
}

void compile_mnemonic(Ctx& ctx, const Mnemonic* m) {
  // The compiled code before an in-line instruction without a register of
  // its own (or on one every bank reaches) leaves bank 0 selected, as a
  // label or an ASM block expects; one on a banked register selects that
  // register's bank. Only the compiler's own bank switches are undone, so
  // a handler may save BSR before anything selects a bank; right after a
  // skip of the program's own nothing is undone, and a switch the next
  // instruction needs goes in front of the skip. RETFIE returns to the
  // interrupted code in the bank the handler restored: nothing before it.
  const bool after_skip = ctx.emit.Program_Skip.pending;
  const int32_t bank_before = ctx.emit.Current_Ram_Bank;
  const bool movlb = m->op == Op::Movlb;
  if (m->own != retfie && !after_skip && (!register_row(*m) || movlb)) Undo_Ram_Bank_Switch(ctx);
  // A register the instruction writes may be PCLATH or STATUS: only the
  // rows without an operand, and those on STATUS's flags, leave the page
  // bits alone.
  if (m->form != MnemonicForm::Fixed && m->form != MnemonicForm::StatusBit) Forget_Code_Page(ctx);
  std::string line, reg;
  switch (m->form) {
    case MnemonicForm::FileDest:
    case MnemonicForm::File:
    case MnemonicForm::FileAddress:
    case MnemonicForm::Bit: {
      const auto f = Check_Mnemonic_Operand(
          ctx, m->form == MnemonicForm::Bit ? MnemonicOperand::RegisterBit : MnemonicOperand::FileRegister);
      std::string access;
      bool writes = false;
      line = line_of(ctx, *m) + register_operands(ctx, *m, f, access, writes);
      if (movlb) {
        Emit_Asm_Line(ctx, line);
        // The program's own bank.
        ctx.emit.Current_Ram_Bank = kRamBankUnknown;
        return;
      }
      const auto r = f.as_written ? std::nullopt : Register_Named(ctx, f.reg);
      if (!after_skip && (!r || r->unbanked || access == ",0")) Undo_Ram_Bank_Switch(ctx);
      select_operand_bank(ctx, f, access);
      reg = f.reg;
      Emit_Asm_Line(ctx, line);
      if (writes && !f.as_written)
        After_Register_Write(ctx, f.reg, m->form == MnemonicForm::Bit ? written_bit(f.text) : std::nullopt);
      break;
    }
    case MnemonicForm::Literal: {
      auto k = Check_Mnemonic_Operand(ctx, MnemonicOperand::Literal);
      line = line_of(ctx, *m) + k.text;
      Emit_Asm_Line(ctx, line);
      break;
    }
    case MnemonicForm::Fixed:
      if (m->fixed) return m->fixed(ctx);
      line = line_of(ctx, *m) + std::string(m->operand);
      Emit_Asm_Line(ctx, line);
      break;
    case MnemonicForm::StatusBit:
      line = line_of(ctx, *m) + status_bit(ctx, m->operand);
      reg = status_register(ctx);
      Emit_Asm_Line(ctx, line);
      break;
    case MnemonicForm::Text:
      return branch_line(ctx, line_of(ctx, *m), m->op == Op::Rcall ? kLongReach : kShortReach);
    case MnemonicForm::Own: return m->own(ctx);
  }
  // The instruction it skips is the program's next; the skip tests its
  // register in the bank selected just before it.
  if (m->op && Instruction_Of(*m->op).flow == Flow::Skip)
    Note_Program_Skip(ctx, reg, std::nullopt, bank_before != ctx.emit.Current_Ram_Bank);
}

}  // namespace

bool Is_Inline_Mnemonic(std::string_view word) { return find_mnemonic(word) != nullptr; }

void Compile_Inline_Mnemonic(CompileContext& ctx) {
  const Mnemonic* m = find_mnemonic(ctx.Statement_Word);
  if (!m) return;
  Emit_Line_Marker(ctx);
  if (refused_for_core(ctx, *m)) return;
  compile_mnemonic(ctx, m);
  // Each operand is read whole: anything after them is refused.
  Check_Statement_End(ctx);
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
  if (Core_Target(ctx).page_select == PageSelect::Long) return true;
  return ctx.dev.Code_Page_Count <= 1 &&
         Core_Target(ctx).bank_of(Variable_Address(ctx, var)) == 0;
}

}  // namespace

void Compile_Loop_Mnemonic(CompileContext& ctx) {
  const Token token = Keyword_Token(ctx, ctx.Statement_Word);
  const auto* loop = std::find_if(std::begin(kLoops), std::end(kLoops),
                                  [&](const LoopMnemonic& l) { return l.token == token; });
  if (loop == std::end(kLoops)) return;
  const std::string m(loop->word);
  Emit_Line_Marker(ctx);
  // Warned below as more than one instruction.
  Waive_Skip_Rule(ctx);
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
    if (Core_Target(ctx).page_select == PageSelect::Long) Emit_Asm_Line(ctx, "\tF@Jump " + label);
    else Emit_Goto(ctx, label);
    return;
  }
  count_in_place(ctx, loop->count, var);
  Emit_Jump_If_Bit(ctx, false, "STATUS", 2, label);
}

void Return_Statement(CompileContext& ctx) {
  const auto fast = fast_return(ctx, "RETURN");
  if (!fast) return;
  if (*fast) Emit_Fast_Return(ctx);
  else Emit_Return(ctx);
}

}  // namespace kestra

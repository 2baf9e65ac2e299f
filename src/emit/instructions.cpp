#include "emit/instructions.h"

#include "state/context.h"
#include "state/diagnostics.h"
#include "state/device.h"
#include "state/settings.h"
#include "state/symbol_tables.h"
#include "emit/bank_select.h"
#include "emit/calls_jumps_labels.h"
#include "emit/operand_lookup.h"

namespace kestra {

namespace {

using Ctx = CompileContext;
using Text = const std::string&;

void line(Ctx& ctx, Text text) { Emit_Asm_Line(ctx, text); }

// A register instruction: the register's bank is selected first.
void banked(Ctx& ctx, const char* mnemonic, Text reg, const char* tail = "") {
  Select_Ram_Bank(ctx, reg);
  line(ctx, mnemonic + reg + tail);
}

void bit_op(Ctx& ctx, const char* mnemonic, Text reg, int bit) {
  line(ctx, mnemonic + reg + "," + std::to_string(bit));
}

void banked_bit_op(Ctx& ctx, const char* mnemonic, Text reg, int bit) {
  Select_Ram_Bank(ctx, reg);
  bit_op(ctx, mnemonic, reg, bit);
}

bool core12(const Ctx& ctx) { return ctx.dev.Device_Core == 12; }
bool core18(const Ctx& ctx) { return ctx.dev.Device_Core == 18; }

// A STATUS flag macro: its special mnemonic, or the plain bit instruction on
// the 12-bit core, which has no special mnemonics.
void status_macro(Ctx& ctx, const char* mnemonic, const char* op12, int bit) {
  if (core12(ctx)) bit_op(ctx, op12, "STATUS", bit);
  else line(ctx, mnemonic);
}

}  // namespace

// Register with destination.
void Emit_Andwf_W(Ctx& ctx, Text reg) { banked(ctx, "\tAndwf ", reg, ",W"); }
void Emit_Andwf_F(Ctx& ctx, Text reg) { banked(ctx, "\tAndwf ", reg, ",F"); }
void Emit_Andwf(Ctx& ctx, Text reg, bool to_file) { to_file ? Emit_Andwf_F(ctx, reg) : Emit_Andwf_W(ctx, reg); }
void Emit_Iorwf_W(Ctx& ctx, Text reg) { banked(ctx, "\tIorwf ", reg, ",W"); }
void Emit_Iorwf_F(Ctx& ctx, Text reg) { banked(ctx, "\tIorwf ", reg, ",F"); }
void Emit_Iorwf(Ctx& ctx, Text reg, bool to_file) { to_file ? Emit_Iorwf_F(ctx, reg) : Emit_Iorwf_W(ctx, reg); }
void Emit_Xorwf_W(Ctx& ctx, Text reg) { banked(ctx, "\tXorwf ", reg, ",W"); }
void Emit_Xorwf_F(Ctx& ctx, Text reg) { banked(ctx, "\tXorwf ", reg, ",F"); }
void Emit_Xorwf(Ctx& ctx, Text reg, bool to_file) { to_file ? Emit_Xorwf_F(ctx, reg) : Emit_Xorwf_W(ctx, reg); }
void Emit_Addwf_W(Ctx& ctx, Text reg) { banked(ctx, "\tAddwf ", reg, ",W"); }
void Emit_Addwf_F(Ctx& ctx, Text reg) { banked(ctx, "\tAddwf ", reg, ",F"); }
void Emit_Addwf(Ctx& ctx, Text reg, bool to_file) { to_file ? Emit_Addwf_F(ctx, reg) : Emit_Addwf_W(ctx, reg); }
void Emit_Subwf_W(Ctx& ctx, Text reg) { banked(ctx, "\tSubwf ", reg, ",W"); }
void Emit_Subwf_F(Ctx& ctx, Text reg) { banked(ctx, "\tSubwf ", reg, ",F"); }
void Emit_Subwf(Ctx& ctx, Text reg, bool to_file) { to_file ? Emit_Subwf_F(ctx, reg) : Emit_Subwf_W(ctx, reg); }
void Emit_Comf_W(Ctx& ctx, Text reg) { banked(ctx, "\tComf ", reg, ",W"); }
void Emit_Comf_F(Ctx& ctx, Text reg) { banked(ctx, "\tComf ", reg, ",F"); }
void Emit_Comf(Ctx& ctx, Text reg, bool to_file) { to_file ? Emit_Comf_F(ctx, reg) : Emit_Comf_W(ctx, reg); }
void Emit_Swapf_W(Ctx& ctx, Text reg) { banked(ctx, "\tSwapf ", reg, ",W"); }
void Emit_Swapf_F(Ctx& ctx, Text reg) { banked(ctx, "\tSwapf ", reg, ",F"); }
void Emit_Swapf(Ctx& ctx, Text reg, bool to_file) { to_file ? Emit_Swapf_F(ctx, reg) : Emit_Swapf_W(ctx, reg); }
void Emit_Incf_W(Ctx& ctx, Text reg) { banked(ctx, "\tIncf ", reg, ",W"); }
void Emit_Incf_F(Ctx& ctx, Text reg) { banked(ctx, "\tIncf ", reg, ",F"); }
void Emit_Incf(Ctx& ctx, Text reg, bool to_file) { to_file ? Emit_Incf_F(ctx, reg) : Emit_Incf_W(ctx, reg); }
void Emit_Decf_W(Ctx& ctx, Text reg) { banked(ctx, "\tDecf ", reg, ",W"); }
void Emit_Decf_F(Ctx& ctx, Text reg) { banked(ctx, "\tDecf ", reg, ",F"); }
void Emit_Decf(Ctx& ctx, Text reg, bool to_file) { to_file ? Emit_Decf_F(ctx, reg) : Emit_Decf_W(ctx, reg); }
void Emit_Incfsz_W(Ctx& ctx, Text reg) { banked(ctx, "\tIncfsz ", reg, ",W"); }
void Emit_Incfsz_F(Ctx& ctx, Text reg) { banked(ctx, "\tIncfsz ", reg, ",F"); }
void Emit_Incfsz(Ctx& ctx, Text reg, bool to_file) { to_file ? Emit_Incfsz_F(ctx, reg) : Emit_Incfsz_W(ctx, reg); }
void Emit_Decfsz_W(Ctx& ctx, Text reg) { banked(ctx, "\tDecfsz ", reg, ",W"); }
void Emit_Decfsz_F(Ctx& ctx, Text reg) { banked(ctx, "\tDecfsz ", reg, ",F"); }
void Emit_Decfsz(Ctx& ctx, Text reg, bool to_file) { to_file ? Emit_Decfsz_F(ctx, reg) : Emit_Decfsz_W(ctx, reg); }
void Emit_Rrf_W(Ctx& ctx, Text reg) { banked(ctx, "\tRrf ", reg, ",W"); }
void Emit_Rrf_F(Ctx& ctx, Text reg) { banked(ctx, "\tRrf ", reg, ",F"); }
void Emit_Rrf(Ctx& ctx, Text reg, bool to_file) { to_file ? Emit_Rrf_F(ctx, reg) : Emit_Rrf_W(ctx, reg); }
void Emit_Rlf_W(Ctx& ctx, Text reg) { banked(ctx, "\tRlf ", reg, ",W"); }
void Emit_Rlf_F(Ctx& ctx, Text reg) { banked(ctx, "\tRlf ", reg, ",F"); }
void Emit_Rlf(Ctx& ctx, Text reg, bool to_file) { to_file ? Emit_Rlf_F(ctx, reg) : Emit_Rlf_W(ctx, reg); }
void Emit_Movfw(Ctx& ctx, Text reg) { banked(ctx, "\tMovfw ", reg); }
void Emit_Movf_F(Ctx& ctx, Text reg) { banked(ctx, "\tMovf ", reg, ",F"); }
void Emit_Test_Register(Ctx& ctx, Text reg) { Emit_Movf_F(ctx, reg); }
void Emit_Movf(Ctx& ctx, Text reg, bool to_file) { to_file ? Emit_Movf_F(ctx, reg) : Emit_Movfw(ctx, reg); }
void Emit_Addwfc_W(Ctx& ctx, Text reg) { banked(ctx, "\tAddwfc ", reg, ",W"); }
void Emit_Addwfc_F(Ctx& ctx, Text reg) { banked(ctx, "\tAddwfc ", reg, ",F"); }
void Emit_Addwfc(Ctx& ctx, Text reg, bool to_file) { to_file ? Emit_Addwfc_F(ctx, reg) : Emit_Addwfc_W(ctx, reg); }
void Emit_Infsnz_W(Ctx& ctx, Text reg) { banked(ctx, "\tInfsnz ", reg, ",W"); }
void Emit_Subwfb_W(Ctx& ctx, Text reg) { banked(ctx, "\tSubwfb ", reg, ",W"); }

// Register only.
void Emit_Clrf(Ctx& ctx, Text reg) { banked(ctx, "\tClrf ", reg); }
void Emit_Movwf(Ctx& ctx, Text reg) { banked(ctx, "\tMovwf ", reg); }
void Emit_Mulwf(Ctx& ctx, Text reg) { banked(ctx, "\tMulwf ", reg); }
void Emit_Tstfsz(Ctx& ctx, Text reg) { banked(ctx, "\tTstfsz ", reg); }
void Emit_Cpfseq(Ctx& ctx, Text reg) { banked(ctx, "\tCpfseq ", reg); }
void Emit_Cpfsgt(Ctx& ctx, Text reg) { banked(ctx, "\tCpfsgt ", reg); }
void Emit_Cpfslt(Ctx& ctx, Text reg) { banked(ctx, "\tCpfslt ", reg); }

// Bit instructions.
void Emit_Btfss(Ctx& ctx, Text reg, int bit) { banked_bit_op(ctx, "\tBtfss ", reg, bit); }
void Emit_Btfsc(Ctx& ctx, Text reg, int bit) { banked_bit_op(ctx, "\tBtfsc ", reg, bit); }
void Emit_Bsf(Ctx& ctx, Text reg, int bit) { banked_bit_op(ctx, "\tBsf ", reg, bit); }
void Emit_Bcf(Ctx& ctx, Text reg, int bit) { banked_bit_op(ctx, "\tBcf ", reg, bit); }
void Emit_Btg(Ctx& ctx, Text reg, int bit) { banked_bit_op(ctx, "\tBtg ", reg, bit); }
void Emit_Btfss_Nobank(Ctx& ctx, Text reg, int bit) { bit_op(ctx, "\tBtfss ", reg, bit); }
void Emit_Btfsc_Nobank(Ctx& ctx, Text reg, int bit) { bit_op(ctx, "\tBtfsc ", reg, bit); }
void Emit_Bsf_Nobank(Ctx& ctx, Text reg, int bit) { bit_op(ctx, "\tBsf ", reg, bit); }
void Emit_Bcf_Nobank(Ctx& ctx, Text reg, int bit) { bit_op(ctx, "\tBcf ", reg, bit); }

// Literal and target forms.
void Emit_Movlw(Ctx& ctx, Text text) { line(ctx, "\tMovlw " + text); }
void Emit_Andlw(Ctx& ctx, Text text) { line(ctx, "\tAndlw " + text); }
void Emit_Iorlw(Ctx& ctx, Text text) { line(ctx, "\tIorlw " + text); }
void Emit_Xorlw(Ctx& ctx, Text text) { line(ctx, "\tXorlw " + text); }
void Emit_Retlw(Ctx& ctx, Text text) { line(ctx, "\tRetlw " + text); }
void Emit_Addlw(Ctx& ctx, Text text) { line(ctx, "\tAddlw " + text); }
void Emit_Sublw(Ctx& ctx, Text text) { line(ctx, "\tSublw " + text); }
void Emit_Mullw(Ctx& ctx, Text text) { line(ctx, "\tMullw " + text); }
void Emit_Movlb(Ctx& ctx, Text text) { line(ctx, "\tMovlb " + text); }
void Emit_Goto(Ctx& ctx, Text label) { line(ctx, "\tGoto " + label); }
void Emit_Bra(Ctx& ctx, Text label) { line(ctx, "\tBra " + label); }
void Emit_Bz(Ctx& ctx, Text label) { line(ctx, "\tBz " + label); }
void Emit_Bnz(Ctx& ctx, Text label) { line(ctx, "\tBnz " + label); }
void Emit_Bc(Ctx& ctx, Text label) { line(ctx, "\tBc " + label); }
void Emit_Bnc(Ctx& ctx, Text label) { line(ctx, "\tBnc " + label); }
void Emit_Tris(Ctx& ctx, Text port) { line(ctx, "\tTris " + port); }
void Emit_Movff(Ctx& ctx, Text source, Text destination) { line(ctx, "\tMovff " + source + "," + destination); }
void Emit_Lfsr(Ctx& ctx, Text first, Text second) { line(ctx, "\tLfsr " + first + "," + second); }

// No operand.
void Emit_Option(Ctx& ctx) { line(ctx, "\tOption"); }
void Emit_Retfie(Ctx& ctx) { line(ctx, "\tRetfie"); }
void Emit_Nop(Ctx& ctx) { line(ctx, "\tNop"); }
void Emit_Clrw(Ctx& ctx) { line(ctx, "\tClrw"); }
void Emit_Clrwdt(Ctx& ctx) {
  if (ctx.settings.Watchdog_Enabled != 0) line(ctx, "\tClrwdt");
}

// STATUS flag macros.
void Emit_Clrc(Ctx& ctx) { status_macro(ctx, "\tClrc", "\tBcf ", 0); }
void Emit_Setc(Ctx& ctx) { status_macro(ctx, "\tSetc", "\tBsf ", 0); }
void Emit_Clrdc(Ctx& ctx) { status_macro(ctx, "\tClrdc", "\tBcf ", 1); }
void Emit_Setdc(Ctx& ctx) { status_macro(ctx, "\tSetdc", "\tBsf ", 1); }
void Emit_Clrz(Ctx& ctx) { status_macro(ctx, "\tClrz", "\tBcf ", 2); }
void Emit_Setz(Ctx& ctx) { status_macro(ctx, "\tSetz", "\tBsf ", 2); }
void Emit_Skpc(Ctx& ctx) { status_macro(ctx, "\tSkpc", "\tBtfss ", 0); }
void Emit_Skpnc(Ctx& ctx) { status_macro(ctx, "\tSkpnc", "\tBtfsc ", 0); }
void Emit_Skpdc(Ctx& ctx) { status_macro(ctx, "\tSkpdc", "\tBtfss ", 1); }
void Emit_Skpndc(Ctx& ctx) { status_macro(ctx, "\tSkpndc", "\tBtfsc ", 1); }
void Emit_Skpz(Ctx& ctx) { status_macro(ctx, "\tSkpz", "\tBtfss ", 2); }
void Emit_Skpnz(Ctx& ctx) { status_macro(ctx, "\tSkpnz", "\tBtfsc ", 2); }

// Composites.
void Emit_Setf(Ctx& ctx, Text reg) {
  Select_Ram_Bank(ctx, reg);
  if (core18(ctx)) {
    line(ctx, "\tSetf " + reg);
  } else {
    Emit_Movlw(ctx, "255");
    Emit_Movwf(ctx, reg);
  }
}

void Emit_Load_Register_Constant(Ctx& ctx, Text text, Text reg) {
  Select_Ram_Bank(ctx, reg);
  Emit_Movlw(ctx, text);
  Emit_Movwf(ctx, reg);
}

void Emit_Incf_Jump_Zero(Ctx& ctx, Text reg, Text label, bool to_file) {
  Emit_Incf(ctx, reg, to_file);
  if (core18(ctx)) Emit_Bz(ctx, label);
  else Emit_Jump_If_Bit(ctx, true, "STATUS", 2, label);
}

void Emit_Decf_Jump_Not_Zero(Ctx& ctx, Text reg, Text label, bool to_file) {
  Emit_Decf(ctx, reg, to_file);
  if (core18(ctx)) Emit_Bnz(ctx, label);
  else Emit_Jump_If_Bit(ctx, false, "STATUS", 2, label);
}

void Emit_Return(Ctx& ctx) {
  Emit_Line_Marker(ctx);
  Record_Flow_Event(ctx, FlowMark::Return);
  if (core12(ctx)) {
    // GOSUB keeps its return information on a software stack in RAM: pop
    // the entry into PP4 and jump to the return dispatch that the library's
    // GOSUB macro builds at the top of program memory.
    for (const char* name : {"PP4", "S@ST", "S@ST1", "S@ST2", "S@ST3", "S@STP"})
      Declare_System_Variable(ctx, name);
    Emit_Decf_W(ctx, "S@STP");
    Emit_Decf_F(ctx, "S@STP");
    Emit_Movwf(ctx, "FSR");
    Emit_Movfw(ctx, "INDF");
    Emit_Movwf(ctx, "PP4");
    Emit_Clrf(ctx, "FSR");
    const uint32_t size = ctx.dev.Program_Memory_Size;
    Emit_Jump(ctx, std::to_string(size - (size >> 10) - 4));
    return;
  }
  std::string debug_stack = "DEBUG_STACK";
  if (Find_Variable(ctx, 0, debug_stack)) Emit_Decf_F(ctx, "DEBUG_STACK");
  Reset_Ram_Bank(ctx);
  line(ctx, "\tReturn");
}

}  // namespace kestra

/*
 * Turns each requested instruction into assembly text for Emit_Asm_Line, with a short sequence
 * where the core lacks it. Table rows marked Gen get their bodies from the macros for their
 * operand form; rows marked Own are written by hand below them. The banked emitters select the
 * register's bank, call Before_Register_Write if they change the register, and then write the
 * line. Calls must come in program order, because bank selection and skip checks depend on what
 * was written before.
 */
#include "emit/instructions.h"

#include "state/context.h"
#include "state/diagnostics.h"
#include "state/device.h"
#include "state/settings.h"
#include "state/symbol_tables.h"
#include "emit/bank_select.h"
#include "emit/calls_jumps_labels.h"
#include "target/core_target.h"
#include "front_end/operand_lookup.h"
#include "emit/line_writer.h"

namespace kestra {

namespace {

using Ctx = CompileContext;
using Text = const std::string&;

void line(Ctx& ctx, Text text) { Emit_Asm_Line(ctx, text); }

// The register and bit instructions that write their register (those
// with a destination do when it is F).
constexpr bool writes_register(Op op) {
  // A row left out here is written without the Before_Register_Write call. Mulwf is rightly
  // absent: its product goes to PRODH and PRODL, not to its operand.
  return op == Op::Movwf || op == Op::Clrf || op == Op::Negf || op == Op::Setf || op == Op::Bcf ||
         op == Op::Bsf || op == Op::Btg;
}

// A register instruction: the register's bank is selected first.
void banked(Ctx& ctx, const char* mnemonic, Text reg, const char* tail = "", bool writes = false) {
  Select_Ram_Bank(ctx, reg);
  if (writes) Before_Register_Write(ctx, reg);
  line(ctx, mnemonic + reg + tail);
}

void bit_op(Ctx& ctx, const char* mnemonic, Text reg, int bit) {
  line(ctx, mnemonic + reg + "," + std::to_string(bit));
}

void banked_bit_op(Ctx& ctx, const char* mnemonic, Text reg, int bit, bool writes) {
  Select_Ram_Bank(ctx, reg);
  if (writes) Before_Register_Write(ctx, reg);
  bit_op(ctx, mnemonic, reg, bit);
}

// A STATUS flag macro: its special mnemonic, or the plain bit instruction
// where the core has no special mnemonics.
void status_macro(Ctx& ctx, Op op, Op bit_instruction, int bit) {
  if (Core_Target(ctx).has(op)) return line(ctx, "\t" + std::string(Instruction_Of(op).mnemonic));
  // STATUS needs no bank selection, being reachable from every bank. On a core without the macros,
  // Emit_Skpz gives "Btfss STATUS,2".
  bit_op(ctx, ("\t" + std::string(Instruction_Of(bit_instruction).mnemonic) + " ").c_str(), "STATUS",
         bit);
}

}  // namespace

// The emitters the table writes.
#define KESTRA_DEFINE_FileDest(m)                                                              \
  void Emit_##m##_W(Ctx& ctx, Text reg) { banked(ctx, "\t" #m " ", reg, ",W"); }              \
  void Emit_##m##_F(Ctx& ctx, Text reg) { banked(ctx, "\t" #m " ", reg, ",F", true); }        \
  void Emit_##m(Ctx& ctx, Text reg, bool to_file) {                                           \
    to_file ? Emit_##m##_F(ctx, reg) : Emit_##m##_W(ctx, reg);                                \
  }
#define KESTRA_DEFINE_File(m) \
  void Emit_##m(Ctx& ctx, Text reg) { banked(ctx, "\t" #m " ", reg, "", writes_register(Op::m)); }
// Bcf, Bsf and Btg count as writes, Btfsc and Btfss as reads. The _Nobank form leaves out
// Before_Register_Write as well as the bank selection.
#define KESTRA_DEFINE_Bit(m)                                                                   \
  void Emit_##m(Ctx& ctx, Text reg, int bit) {                                               \
    banked_bit_op(ctx, "\t" #m " ", reg, bit, writes_register(Op::m));                       \
  }                                                                                          \
  void Emit_##m##_Nobank(Ctx& ctx, Text reg, int bit) { bit_op(ctx, "\t" #m " ", reg, bit); }
#define KESTRA_DEFINE_Literal(m) \
  void Emit_##m(Ctx& ctx, Text text) { line(ctx, "\t" #m " " + text); }
#define KESTRA_DEFINE_Target(m) KESTRA_DEFINE_Literal(m)
// Movff holds full addresses for both registers, so no bank is selected; only its second operand
// is written.
#define KESTRA_DEFINE_Pair(m)                                   \
  void Emit_##m(Ctx& ctx, Text first, Text second) {            \
    if (Op::m == Op::Movff) Before_Register_Write(ctx, second); \
    line(ctx, "\t" #m " " + first + "," + second);              \
  }
#define KESTRA_DEFINE_None(m) \
  void Emit_##m(Ctx& ctx) { line(ctx, "\t" #m); }
#define KESTRA_DEFINE_Gen(form, m) KESTRA_DEFINE_##form(m)
// Own rows expand to nothing here, so each needs a handwritten body below or its callers fail to
// link.
#define KESTRA_DEFINE_Own(form, m)
#define KESTRA_DEFINE_Not(form, m)
#define KESTRA_DEFINE_EMITTER(m, form, cores, words16, emitter, flow) KESTRA_DEFINE_##emitter(form, m)
KESTRA_INSTRUCTIONS(KESTRA_DEFINE_EMITTER)
#undef KESTRA_DEFINE_EMITTER

// ---- own emitters ----

void Emit_Clrwdt(Ctx& ctx) {
  // Going through Emit_Compiler_Line keeps the line writer from taking the copy of the reset flags
  // again after this line.
  if (ctx.settings.Watchdog_Enabled != 0) Emit_Compiler_Line(ctx, "\tClrwdt");
}

void Emit_Clrc(Ctx& ctx) { status_macro(ctx, Op::Clrc, Op::Bcf, 0); }
void Emit_Setc(Ctx& ctx) { status_macro(ctx, Op::Setc, Op::Bsf, 0); }
void Emit_Clrdc(Ctx& ctx) { status_macro(ctx, Op::Clrdc, Op::Bcf, 1); }
void Emit_Setdc(Ctx& ctx) { status_macro(ctx, Op::Setdc, Op::Bsf, 1); }
void Emit_Clrz(Ctx& ctx) { status_macro(ctx, Op::Clrz, Op::Bcf, 2); }
void Emit_Setz(Ctx& ctx) { status_macro(ctx, Op::Setz, Op::Bsf, 2); }
// A skip on a set flag needs Btfss, and a skip on a clear one Btfsc.
void Emit_Skpc(Ctx& ctx) { status_macro(ctx, Op::Skpc, Op::Btfss, 0); }
void Emit_Skpnc(Ctx& ctx) { status_macro(ctx, Op::Skpnc, Op::Btfsc, 0); }
void Emit_Skpdc(Ctx& ctx) { status_macro(ctx, Op::Skpdc, Op::Btfss, 1); }
void Emit_Skpndc(Ctx& ctx) { status_macro(ctx, Op::Skpndc, Op::Btfsc, 1); }
void Emit_Skpz(Ctx& ctx) { status_macro(ctx, Op::Skpz, Op::Btfss, 2); }
void Emit_Skpnz(Ctx& ctx) { status_macro(ctx, Op::Skpnz, Op::Btfsc, 2); }

// Composites.
void Emit_Setf(Ctx& ctx, Text reg) {
  Select_Ram_Bank(ctx, reg);
  Before_Register_Write(ctx, reg);
  if (Core_Target(ctx).has(Op::Setf)) {
    line(ctx, "\tSetf " + reg);
  } else {
    // This path overwrites W, which Setf leaves alone, so code shared between cores can't keep a
    // value in W across the call.
    Emit_Movlw(ctx, "255");
    Emit_Movwf(ctx, reg);
  }
}

void Emit_Load_Register_Constant(Ctx& ctx, Text text, Text reg) {
  // Asking for the bank here puts any switching code ahead of the Movlw.
  Select_Ram_Bank(ctx, reg);
  Emit_Movlw(ctx, text);
  Emit_Movwf(ctx, reg);
}

void Emit_Incf_Jump_Zero(Ctx& ctx, Text reg, Text label, bool to_file) {
  // Z follows the result even when it goes to W only: 255 wraps to 0 and jumps, 7 becomes 8 and
  // falls through.
  Emit_Incf(ctx, reg, to_file);
  if (Core_Target(ctx).branches()) Emit_Bz(ctx, label);
  else Emit_Jump_If_Bit(ctx, true, "STATUS", 2, label);
}

void Emit_Decf_Jump_Not_Zero(Ctx& ctx, Text reg, Text label, bool to_file) {
  // A register at 1 reaches 0 and falls through; one at 0 wraps to 255 and jumps. With to_file
  // false the register itself is not counted down.
  Emit_Decf(ctx, reg, to_file);
  if (Core_Target(ctx).branches()) Emit_Bnz(ctx, label);
  else Emit_Jump_If_Bit(ctx, false, "STATUS", 2, label);
}

namespace {

// The return of a core with a return stack in hardware.
void hardware_return(Ctx& ctx, const char* text) {
  std::string debug_stack = "DEBUG_STACK";
  if (Find_Variable(ctx, 0, debug_stack)) {
    // The decrement makes the return more than one instruction, which a preceding skip can't pass
    // over. The cause must be named before those lines are written, as the error text quotes it.
    Name_Skip_Cause(ctx, "DEBUG_STACK");
    Emit_Decf_F(ctx, "DEBUG_STACK");
  }
  // Comes after the decrement, which may have selected the bank of DEBUG_STACK.
  Reset_Ram_Bank(ctx);
  line(ctx, text);
}

}  // namespace

void Emit_Fast_Return(Ctx& ctx) {
  Emit_Line_Marker(ctx);
  Record_Flow_Event(ctx, FlowMark::Return);
  hardware_return(ctx, "\tReturn 1");
}

void Emit_Return(Ctx& ctx) {
  Emit_Line_Marker(ctx);
  Record_Flow_Event(ctx, FlowMark::Return);
  if (Core_Target(ctx).software_return_stack) {
    Name_Skip_Cause(ctx, "the return stack in RAM");
    // GOSUB keeps its return information on a software stack in RAM: pop
    // the entry into PP4 and jump to the return dispatch that the library's
    // GOSUB macro builds at the top of program memory.
    for (const char* name : {"PP4", "S@ST", "S@ST1", "S@ST2", "S@ST3", "S@STP"})
      Declare_System_Variable(ctx, name);
    // W takes the decremented pointer first, then the pointer itself is lowered to match: from 19,
    // both end at 18, the entry to read. In the other order W would be 17.
    Emit_Decf_W(ctx, "S@STP");
    Emit_Decf_F(ctx, "S@STP");
    Emit_Movwf(ctx, "FSR");
    Emit_Movfw(ctx, "INDF");
    Emit_Movwf(ctx, "PP4");
    // On these cores the upper bits of FSR also choose the bank for direct addressing, so the
    // entry's address must not stay there.
    Emit_Clrf(ctx, "FSR");
    const uint32_t size = ctx.dev.Program_Memory_Size;
    // With 1024 words the target is 1024 - 1 - 4 = 1019; with 512 the shift gives 0 and the target
    // is 508.
    Emit_Jump(ctx, std::to_string(size - (size >> 10) - 4));
    return;
  }
  hardware_return(ctx, "\tReturn");
}

}  // namespace kestra

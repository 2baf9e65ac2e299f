/*
 * Emits short runs of instructions and declares the work registers that compare and library-test
 * generators have in common. The float declarations name both accumulators first, add a temporary
 * for the ordering compares, and then raise the request flag of the one routine concerned. The
 * truth tail ends a compare whose jumps aim at its label. The direction setters change a RAM copy
 * first and then send it through W to the port, so they overwrite W.
 */
#include "emit/shared_sequences.h"

#include "target/core_target.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "emit/emitter_reset.h"
#include "state/compile_state.h"
#include "state/device.h"
#include "state/request_flags.h"
#include "state/symbol_tables.h"
#include "emit/byte_parts.h"
#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "emit/line_writer.h"

namespace kestra {

namespace {

struct Shadow {
  const char* shadow;  // RAM copy of the direction register
  const char* port;    // operand of "Tris"
};

// The shadow for a port name, or nullptr when the device keeps none for it.
const Shadow* shadow_for(const CompileContext& ctx, const std::string& port) {
  static const Shadow a{"TRISA", "PORTA"}, b{"TRISB", "PORTB"}, c{"TRISC", "PORTC"};
  if (ctx.emit.Tris_Shadow_A && port == "PORTA") return &a;
  // GPIO shares PORTB's shadow, and its "Tris" is then written with PORTB as operand.
  if (ctx.emit.Tris_Shadow_B && (port == "PORTB" || port == "GPIO")) return &b;
  if (ctx.emit.Tris_Shadow_C && port == "PORTC") return &c;
  return nullptr;
}

}  // namespace

void Declare_PP2_Word(CompileContext& ctx) { Declare_System_Variables(ctx, {"PP2", "PP2H"}); }

void Declare_PP2_Dword(CompileContext& ctx) {
  Declare_System_Variables(ctx, {"PP2", "PP2H", "PP2HH", "PP2HHH"});
}

void Declare_Test_Registers(CompileContext& ctx) {
  Declare_System_Variable(ctx, Core_Target(ctx).scratch);
  Declare_System_Variables(ctx, {"PP0", "PP0H", "PP1", "PP1H"});
}

namespace {

// Both accumulators, each byte part from the top down as the float
// accumulator declarations order them.
void declare_float_accumulators(CompileContext& ctx) {
  Declare_System_Variables(ctx, {"_AEXP", "KVL_AARGHHH", "KVL_AARGHH", "KVL_AARGH", "KVL_AARG", "_BEXP",
                    "KVL_BARGHHH", "KVL_BARGHH", "KVL_BARGH", "KVL_BARG"});
}

}  // namespace

void Declare_Float_Equal(CompileContext& ctx) {
  declare_float_accumulators(ctx);
  ctx.requests.Need_TAEQB_32 = 1;
}

void Declare_Float_Greater_Equal(CompileContext& ctx) {
  declare_float_accumulators(ctx);
  Declare_System_Variable(ctx, "_FP_TEMPB0");
  ctx.requests.Need_TAGEB_32 = 1;
}

void Declare_Float_Greater(CompileContext& ctx) {
  declare_float_accumulators(ctx);
  Declare_System_Variable(ctx, "_FP_TEMPB0");
  ctx.requests.Need_TAGTB_32 = 1;
}

// W is cleared before the jump, so falling through skips the Movlw and keeps 0, while arriving at
// true_label loads 1.
void Emit_Truth_Tail(CompileContext& ctx, const std::string& true_label) {
  Emit_Clrw(ctx);
  if (ctx.dev.Code_Page_Count <= 1) {
    // The jump must pass exactly one instruction, the Movlw. Program addresses count bytes on the
    // core with Bra, so two 2-byte instructions make 4; elsewhere they count words, giving 2.
    if (Core_Target(ctx).branches()) Emit_Bra(ctx, "$ + 4");
    else Emit_Goto(ctx, "$ + 2");
    Emit_Asm_Line(ctx, true_label);
    Emit_Movlw(ctx, "1");
    return;
  }
  // With several code pages the jump may need page selection, so its length is not fixed and a
  // label replaces the "$" distance. The counter keeps each label unique.
  const std::string skip = "cp@lb" + std::to_string(++ctx.counters.Compare_Label_Count);
  Emit_Jump(ctx, skip);
  Emit_Asm_Line(ctx, true_label);
  Emit_Movlw(ctx, "1");
  Emit_Asm_Line(ctx, skip);
}

void Set_Port_Direction_Shadow(CompileContext& ctx, const std::string& value,
                               const std::string& port) {
  const Shadow* s = shadow_for(ctx, port);
  if (!s) return;
  if (Decimal_Text_Value(value) != 0) {
    Emit_Movlw(ctx, value);
    Emit_Movwf(ctx, s->shadow);
  } else {
    Emit_Clrf(ctx, s->shadow);
    // Tris copies W, so W must be zero too; in the other branch it still holds the value just
    // stored.
    Emit_Clrw(ctx);
  }
  Emit_Tris(ctx, s->port);
}

void Set_Pin_Direction_Shadow(CompileContext& ctx, const std::string& value,
                              const std::string& port, int bit) {
  const Shadow* s = shadow_for(ctx, port);
  if (!s) return;
  // Only the lowest bit of the value counts: "3" sets the pin's bit, "2" clears it.
  if (Decimal_Text_Value(value) & 1) Emit_Bsf(ctx, s->shadow, bit);
  else Emit_Bcf(ctx, s->shadow, bit);
  // Tris writes the whole port, so the full shadow is loaded and the other pins keep their
  // direction.
  Emit_Movfw(ctx, s->shadow);
  Emit_Tris(ctx, s->port);
}

}  // namespace kestra

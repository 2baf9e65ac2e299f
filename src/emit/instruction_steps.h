// The instruction steps shared by the step layers of the operator members
// (Member) and the compare members (Cmp): one chained call per instruction
// of the table, each writing it through its emitter.
//
//   m.Movfw(m.L).Addwf_W(m.R).Movwf(m.D);
//
// A step layer derives from InstructionSteps<itself> and adds its named
// steps; the instruction steps return the derived layer, so the chain reads
// on.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "target/core_target.h"
#include "emit/instructions.h"
#include "state/diagnostics.h"
#include "state/operand.h"
#include "emit/line_writer.h"

namespace kestra {

struct CompileContext;

// A register a step names: a name, or an Operand's own (least significant)
// byte.
struct Reg {
  std::string name;
  Reg(std::string n) : name(std::move(n)) {}
  Reg(const char* n) : name(n) {}
  Reg(const Operand& o) : name(o.name) {}
};

template <class Self>
class InstructionSteps {
 public:
  explicit InstructionSteps(CompileContext& c) : ctx(c) {}
  CompileContext& ctx;

  static std::string dec(int64_t v) { return std::to_string(v); }

  // The core's choices; has(op): the core has the instruction.
  const CoreTarget& target() const { return Core_Target(ctx); }
  bool has(Op op) const { return target().has(op); }

#define KESTRA_STEP_FileDest(m)                                       \
  Self& m##_W(const Reg& r) { Emit_##m##_W(ctx, r.name); return self(); } \
  Self& m##_F(const Reg& r) { Emit_##m##_F(ctx, r.name); return self(); }
#define KESTRA_STEP_File(m) \
  Self& m(const Reg& r) { Emit_##m(ctx, r.name); return self(); }
#define KESTRA_STEP_Bit(m)                                                                \
  Self& m(const Reg& r, int bit) { Emit_##m(ctx, r.name, bit); return self(); }            \
  Self& m(const Operand& b) { Emit_##m(ctx, b.name, b.bit); return self(); }               \
  Self& m##_Nobank(const Reg& r, int bit) { Emit_##m##_Nobank(ctx, r.name, bit); return self(); } \
  Self& m##_Nobank(const Operand& b) { Emit_##m##_Nobank(ctx, b.name, b.bit); return self(); }
#define KESTRA_STEP_Literal(m)                                           \
  Self& m(const std::string& text) { Emit_##m(ctx, text); return self(); } \
  Self& m(int64_t v) { Emit_##m(ctx, dec(v)); return self(); }
#define KESTRA_STEP_Target(m) \
  Self& m(const std::string& label) { Emit_##m(ctx, label); return self(); }
#define KESTRA_STEP_Pair(m)                                         \
  Self& m(const std::string& first, const std::string& second) {    \
    Emit_##m(ctx, first, second);                                    \
    return self();                                                   \
  }
#define KESTRA_STEP_None(m) \
  Self& m() { Emit_##m(ctx); return self(); }
#define KESTRA_STEP_Gen(form, m) KESTRA_STEP_##form(m)
#define KESTRA_STEP_Own(form, m) KESTRA_STEP_##form(m)
#define KESTRA_STEP_Not(form, m)
#define KESTRA_STEP(m, form, cores, words16, emitter, flow) KESTRA_STEP_##emitter(form, m)
  KESTRA_INSTRUCTIONS(KESTRA_STEP)
#undef KESTRA_STEP
#undef KESTRA_STEP_Gen
#undef KESTRA_STEP_Own
#undef KESTRA_STEP_Not
#undef KESTRA_STEP_FileDest
#undef KESTRA_STEP_File
#undef KESTRA_STEP_Bit
#undef KESTRA_STEP_Literal
#undef KESTRA_STEP_Target
#undef KESTRA_STEP_Pair
#undef KESTRA_STEP_None

  // "Btfsc STATUS,0" / "Btfss STATUS,0" / "Btfss STATUS,2" as written on
  // every core.
  Self& Btfsc_C() { return Btfsc_Nobank("STATUS", 0); }
  Self& Btfss_C() { return Btfss_Nobank("STATUS", 0); }
  Self& Btfss_Z() { return Btfss_Nobank("STATUS", 2); }
  // A line written as it stands, without bank selection.
  Self& line(const std::string& text) {
    Emit_Asm_Line(ctx, text);
    return self();
  }

 protected:
  Self& self() { return static_cast<Self&>(*this); }
};

}  // namespace kestra

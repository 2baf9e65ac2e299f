// Byte-part names, constant split, compare tails and 12-bit TRIS shadows.
#include "emit/byte_parts.h"

#include "emit/emitter_fixture.h"
#include "emit/shared_sequences.h"
#include "emit/emitter_reset.h"
#include "state/context.h"
#include "state/request_flags.h"
#include "state/symbol_tables.h"

namespace {
namespace KESTRA_UNITY_ID {

using emitter_test::EmitterTest;
using emitter_test::Lines;
using namespace kestra;

// Checks the small shared pieces the emitters build on: names for the bytes of a value, constants
// split in two, code that turns a jump into 0 or 1, and port directions kept in RAM. Most tests
// call one helper and read what it leaves in the emitter state or in the emitted lines. The last
// two look instead at the variables and request flags a declaration leaves behind, and at the
// state set when a pass starts.
class ByteParts : public EmitterTest {};

TEST_F(ByteParts, PartNameBuffers) {
  Part_Names_A(ctx, "TOTAL");
  EXPECT_EQ(ctx.emit.A_Part_Names, (std::array<std::string, 3>{"TOTALH", "TOTALHH", "TOTALHHH"}));
  Make_D_Part_Names(ctx, "F");
  EXPECT_EQ(ctx.emit.D_Part_Names[2], "FHHH");
  EXPECT_EQ(Make_Dest_High_Name(ctx, "D"), "DH");
  EXPECT_EQ(ctx.emit.Dest_High_Name, "DH");
  // Part 0 is the lowest byte and has no suffix.
  EXPECT_EQ(Byte_Part_Name("X", 0), "X");
}

TEST_F(ByteParts, SplitConstantKeepsTheHighPartUnmasked) {
  struct Case { const char* text; uint32_t high, low; };
  // The high part is everything above the low byte: 70000 is 273 * 256 + 112. The text is read as
  // 32 bits, so -1 gives 0xFFFFFF and 255, and 4294967296 wraps round to 0.
  for (const Case& c : {Case{"1000", 3, 232}, Case{"70000", 273, 112}, Case{"-1", 0xFFFFFF, 255},
                        Case{"4294967296", 0, 0}}) {
    Split_Constant(ctx, c.text);
    EXPECT_EQ(ctx.emit.Split_High_Byte, c.high) << c.text;
    EXPECT_EQ(ctx.emit.Split_Low_Byte, c.low) << c.text;
    EXPECT_EQ(ctx.emit.Split_High_Text, std::to_string(c.high));
    EXPECT_EQ(ctx.emit.Split_Low_Text, std::to_string(c.low));
  }
}

TEST_F(ByteParts, TruthTailOnOnePage) {
  core(14);
  Emit_Truth_Tail(ctx, "T1");
  // Falling in from above leaves 0 in W and jumps over the load; arriving at T1 loads 1. The
  // distance counts words here but bytes on the 16-bit core, hence 2 there becomes 4.
  EXPECT_EQ(take(), (Lines{"\tClrw", "\tGoto $ + 2", "T1", "\tMovlw 1"}));
  core(18, 2, 1);
  Emit_Truth_Tail(ctx, "T1");
  EXPECT_EQ(take(), (Lines{"\tClrw", "\tBra $ + 4", "T1", "\tMovlw 1"}));
}

TEST_F(ByteParts, TruthTailOnSeveralPagesJumpsOverTheTrueLoad) {
  core(14, 3, 2);
  Emit_Truth_Tail(ctx, "T1");
  Emit_Truth_Tail(ctx, "T2");
  // The distance is not counted here: the jump goes to a label placed after the load. Each tail
  // takes a new number, so two tails never share a label.
  EXPECT_EQ(take(), (Lines{"\tClrw", "\tF@Jump cp@lb2", "T1", "\tMovlw 1", "cp@lb2", "\tClrw",
                           "\tF@Jump cp@lb3", "T2", "\tMovlw 1", "cp@lb3"}));
}

TEST_F(ByteParts, PortDirectionShadows) {
  core(12, 0);
  reg("TRISB", 0x08);
  reg("TRISA", 0x09);
  // Only port B's shadow is switched on, and GPIO is handled as that port.
  ctx.emit.Tris_Shadow_B = true;
  Set_Port_Direction_Shadow(ctx, "0", "GPIO");
  EXPECT_EQ(take(), (Lines{"\tClrf TRISB", "\tClrw", "\tTris PORTB"}));
  Set_Port_Direction_Shadow(ctx, "15", "PORTB");
  EXPECT_EQ(take(), (Lines{"\tMovlw 15", "\tMovwf TRISB", "\tTris PORTB"}));
  // Tris writes the whole port from W, so a single pin is changed in the shadow first and the full
  // byte loaded from there. The value 1 sets the bit and 2 clears it.
  Set_Pin_Direction_Shadow(ctx, "1", "PORTB", 3);
  Set_Pin_Direction_Shadow(ctx, "2", "PORTB", 4);
  EXPECT_EQ(take(), (Lines{"\tBsf TRISB,3", "\tMovfw TRISB", "\tTris PORTB", "\tBcf TRISB,4",
                           "\tMovfw TRISB", "\tTris PORTB"}));
  // No shadow kept for PORTA on this device.
  Set_Port_Direction_Shadow(ctx, "1", "PORTA");
  Set_Pin_Direction_Shadow(ctx, "1", "PORTA", 0);
  EXPECT_EQ(take(), Lines{});
}

// Work registers are declared once, in order, as system variables.
TEST_F(ByteParts, WorkRegisterDeclarations) {
  // Empties the table after reading it, so each check sees only the names declared since the one
  // before.
  auto declared = [&] {
    Lines names;
    for (const auto& r : ctx.sym.Var_Records) names.push_back(r.Var_Name);
    ctx.sym.Var_Records.clear();
    return names;
  };
  ctx.drv.Compile_Pass = 2;
  core(12);
  Declare_Test_Registers(ctx);
  EXPECT_EQ(declared(), (Lines{"PP4", "PP0", "PP0H", "PP1", "PP1H"}));
  core(14);
  Declare_Test_Registers(ctx);
  Declare_PP2_Word(ctx);
  // PP2 and PP2H exist already from the word, so only the two upper bytes are added.
  Declare_PP2_Dword(ctx);
  EXPECT_EQ(declared(), (Lines{"GPR", "PP0", "PP0H", "PP1", "PP1H", "PP2", "PP2H", "PP2HH",
                               "PP2HHH"}));
  Declare_Float_Greater(ctx);
  EXPECT_EQ(declared(), (Lines{"_AEXP", "KVL_AARGHHH", "KVL_AARGHH", "KVL_AARGH", "KVL_AARG",
                               "_BEXP", "KVL_BARGHHH", "KVL_BARGHH", "KVL_BARGH", "KVL_BARG",
                               "_FP_TEMPB0"}));
  EXPECT_EQ(ctx.requests.Need_TAGTB_32, 1);
  // Asking for the greater test must not also request the equal test's routine.
  EXPECT_EQ(ctx.requests.Need_TAEQB_32, 0);
  Declare_Float_Equal(ctx);
  EXPECT_EQ(declared().size(), 10u);
  EXPECT_EQ(ctx.requests.Need_TAEQB_32, 1);
}

TEST_F(ByteParts, PassResetSetsTheShadowsFromThePortCount) {
  struct Case { int ports; bool a, b, c; };
  for (const Case& k : {Case{1, false, true, false}, Case{2, true, true, false},
                        Case{3, true, true, true}, Case{5, false, false, false}}) {
    // A new context for each port count, so no shadow left from the case before can show through.
    kestra::CompileContext fresh;
    fresh.dev.Device_Port_Count = k.ports;
    Reset_Emitter(fresh);
    EXPECT_EQ(fresh.emit.Tris_Shadow_A, k.a) << k.ports;
    EXPECT_EQ(fresh.emit.Tris_Shadow_B, k.b) << k.ports;
    EXPECT_EQ(fresh.emit.Tris_Shadow_C, k.c) << k.ports;
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

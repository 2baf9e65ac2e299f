// Exact lines of the float units where the shape is fixed: a worked member,
// the constant fold, the integer member each integer pair hands over to
// (a stand-in integer unit writes its key), and the refusals of "//".
#include <gtest/gtest.h>

#include "emit/emitter_fixture.h"
#include "expression/operator_dispatch.h"
#include "operators/arithmetic/float_units.h"
#include "operators/operation_keys.h"
#include "state/expression_state.h"
#include "state/request_flags.h"

namespace {
namespace KESTRA_UNITY_ID {

using emitter_test::EmitterTest;
using emitter_test::Lines;
using namespace kestra;
using namespace kestra::keys;

class FloatUnitText : public EmitterTest {
 protected:
  // The core is chosen and the bank range set before any register is added. The 27 names then take
  // consecutive addresses from 0x10 to 0x2A, inside the one bank described here, and the expected
  // lines in the tests hold no bank selection.
  void SetUp() override {
    core(14);
    ctx.dev.Bank_Start[0] = 0x10;
    ctx.dev.Bank_End[0] = 0x7F;
    reg("STATUS", 3);
    uint32_t a = 0x10;
    for (const char* n : {"F", "FH", "FHH", "FHHH", "W", "WH", "B", "D", "DH", "DHH", "DHHH",
                          "_SIGN", "_FP_FLAGS", "_FP_TEMP", "_FP_TEMPB1", "_AEXP",
                          "KVL_AARGHHH", "KVL_AARGHH", "KVL_AARGH", "KVL_AARG", "_AARGB4",
                          "_AARGB5", "_BEXP", "KVL_BARGHHH", "KVL_BARGHH", "KVL_BARGH",
                          "KVL_BARG"})
      reg(n, a++);
  }
  // Calls the member directly, with no source program parsed. The key's tags decide how each text
  // is turned into an operand, so the key and the three texts must agree: an NM tag needs a
  // number, the others a registered name.
  void run(OperatorMember member, const Operation_Key& key, const std::string& l,
           const std::string& r, const std::string& d) {
    member(ctx, {key, Operand_For(key.left, l), Operand_For(key.right, r),
                 Operand_For(key.result, d)});
  }
};

TEST_F(FloatUnitText, FloatMinusWordIntoByte) {
  // The WORD is converted first because the conversion leaves its result in the A registers. That
  // result moves to the B registers before F is loaded into A, so FPS@32 finds the left operand in
  // A and the right one in B. Loading F first would let the conversion overwrite it.
  run(Float_subtraction_Member, FLWDBT, "F", "W", "B");
  EXPECT_EQ(take(), (Lines{"\tMovfw W", "\tMovwf KVL_AARG", "\tMovfw WH", "\tMovwf KVL_AARGH",
                           "\tCall FLO@1632U", "\tMovfw _AEXP", "\tMovwf _BEXP",
                           "\tMovfw KVL_AARGHHH", "\tMovwf KVL_BARGHHH", "\tMovfw KVL_AARGHH",
                           "\tMovwf KVL_BARGHH", "\tMovfw KVL_AARGH", "\tMovwf KVL_BARGH",
                           "\tMovfw F", "\tMovwf _AEXP", "\tMovfw FH", "\tMovwf KVL_AARGHHH",
                           "\tMovfw FHH", "\tMovwf KVL_AARGHH", "\tMovfw FHHH",
                           "\tMovwf KVL_AARGH", "\tCall FPS@32", "\tCall INT@3232",
                           "\tMovfw KVL_AARG", "\tMovwf B"}));
  EXPECT_EQ(ctx.requests.Need_FLOAT_TO_DWORD, 1);
  EXPECT_EQ(ctx.requests.Need_FP_SUB, 1);
  EXPECT_EQ(ctx.requests.Need_WORD_TO_FLOAT, 1);
  // Subtraction has its own request; it must not pull in the addition routine as well.
  EXPECT_EQ(ctx.requests.Need_FP_ADD, 0);
}

TEST_F(FloatUnitText, FloatPlusByteLoadsTheByteIntoA) {
  run(Float_addition_Member, FLBTFL, "F", "B", "F");
  const Lines lines = take();
  // Guards the indexing below. Only the first three lines and the last are fixed, so the code
  // between them may change without failing this test.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "\tMovfw B");
  EXPECT_EQ(lines[1], "\tMovwf KVL_AARG");
  EXPECT_EQ(lines[2], "\tCall FLO@0832U");
  EXPECT_EQ(lines.back(), "\tMovwf F");
  EXPECT_EQ(ctx.requests.Need_FLOAT_TO_DWORD, 0);
}

TEST_F(FloatUnitText, TwoConstantsFoldInSinglePrecision) {
  // 2.5 * 4 = 10: exponent 130, H 32; a zero divisor folds as 1.
  run(Float_multiply_Member, NMNMFL, "2.5", "4", "F");
  EXPECT_EQ(take(), (Lines{"\tClrf FHHH", "\tClrf FHH", "\tMovlw 32", "\tMovwf FH",
                           "\tMovlw 130", "\tMovwf F"}));
  run(Float_divide_Member, NMNMFL, "7", "0", "F");
  // 7 / 1 = 7 = 1.75 * 2^2: the exponent is 127 + 2 = 129, and the fraction 0.75 * 128 gives 96 in
  // FH, with the sign bit clear.
  EXPECT_EQ(take(), (Lines{"\tClrf FHHH", "\tClrf FHH", "\tMovlw 96", "\tMovwf FH",
                           "\tMovlw 129", "\tMovwf F"}));
  EXPECT_EQ(ctx.requests.Need_FP_MULTIPLY, 0);
  EXPECT_EQ(ctx.requests.Need_FP_DIVIDE, 0);
}

// A stand-in for the integer units: the key it was called with.
void integer_stand_in(CompileContext& ctx, const OperatorCall& call) {
  ctx.buf.asmlist.push_back("; " + Key_Text(call.Key) + " into " + call.Dest.name);
}

TEST_F(FloatUnitText, IntegerPairsHandOverToTheIntegerMember) {
  OperatorRegistry registry;
  for (OperatorUnit u : {OperatorUnit::Integer_addition, OperatorUnit::Integer_subtraction,
                         OperatorUnit::Integer_multiply, OperatorUnit::Integer_divide,
                         OperatorUnit::Integer_modulus})
    registry.Register_Unit(u, integer_stand_in);
  ctx.expr.Operator_Members = &registry;
  struct Case {
    OperatorMember member;
    Operation_Key key;
    const char* integer;
    const char* conversion;
  };
  // The integer result's width picks the conversion: BT goes with FLO@0832U, WD with FLO@1632U, DW
  // with a 3232 form. Two BYTEs need a WORD sum, since 255 + 255 = 510, while a BIT divided by a
  // DWORD fits a BYTE.
  const Case cases[] = {
      {Float_addition_Member, BTBTFL, "BTBTWD", "FLO@1632U"},
      {Float_addition_Member, WDBTFL, "BTWDDW", "FLO@3232U"},  // turned round
      {Float_multiply_Member, WDWDFL, "WDWDDW", "FLO@3232U"},
      {Float_multiply_Member, BIBIFL, "BIBIBT", "FLO@0832U"},
      {Float_subtraction_Member, WDWDFL, "WDWDWD", "FLO@1632U"},
      {Float_divide_Member, BIDWFL, "BIDWBT", "FLO@0832U"},
      {Float_divide_Member, BTWDFL, "BTWDDW", "FLO@3232S"},
      {Float_modulus_Member, BTDWFL, "BTDWWD", "FLO@1632U"},
      {Float_modulus_Member, NMNMFL, "NMNMDW", "FLO@3232S"},
      {Float_modulus_Member, DWBIFL, "DWBIDW", "FLO@3232S"},
      {Float_modulus_Member, WDDWFL, "WDDWDW", "FLO@3232S"},
  };
  for (const Case& c : cases) {
    const std::string l = c.key.left == Tag::NM ? "7" : "W", r = c.key.right == Tag::NM ? "3" : "D";
    run(c.member, c.key, l, r, "F");
    const Lines lines = take();
    ASSERT_GE(lines.size(), 2u) << Key_Text(c.key);
    EXPECT_EQ(lines[0], std::string("; ") + c.integer + " into KVL_AARG") << Key_Text(c.key);
    EXPECT_EQ(lines[1], std::string("\tCall ") + c.conversion) << Key_Text(c.key);
    EXPECT_EQ(lines.back(), "\tMovwf F");
  }
  // The requests add up over all the cases, so a single one that used these float routines would
  // show here.
  EXPECT_EQ(ctx.requests.Need_FP_ADD + ctx.requests.Need_FP_MULTIPLY, 0);
}

// A BIT is refused as the left operand; as the right one it is accepted, as DWBIFL shows in the
// table above. The refusal must leave no lines behind and count exactly one error.
TEST_F(FloatUnitText, ModulusOfABitIsRefused) {
  ctx.drv.Compile_Pass = 3;
  run(Float_modulus_Member, BIWDFL, "B", "W", "F");
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(ctx.drv.Error_Count, 1u);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

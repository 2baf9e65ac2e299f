// The unary members as text where the shape is fixed, per core: the
// in-place forms, the 12-bit core's scratch byte and increment ripple in
// place of Addlw, the 16-bit core's Setf, FLOAT negation flipping the sign
// (and sparing zero). Their values are checked in gpsim by
// unary_members_sim_test.cpp; the 12- and 16-bit forms of every pair are
// assembled here through assignments.
#include <gtest/gtest.h>

#include "emit/emitter_fixture.h"
#include "expression/unary_operators.h"
#include "state/symbol_tables.h"
#include "statements/statement_text_fixture.h"

namespace {
namespace KESTRA_UNITY_ID {

using namespace kestra;
using emitter_test::EmitterTest;
using emitter_test::Lines;

// Fixture for the exact-text checks: on_core() picks the core and gives the names their registers,
// and run() hands back the lines of a single unary operation, so a test must call on_core() before
// its first run().
class UnaryText : public EmitterTest {
 protected:
  void on_core(int code) {
    core(code, code == 18 ? 0 : 3);
    // The bytes of a wide value sit side by side, lowest first, under the bare name and then H, HH
    // and HHH; DV is 0x24 to 0x27. STATUS needs its entry because the carry and zero tests name
    // it.
    for (auto [name, address] : std::initializer_list<std::pair<const char*, uint32_t>>{
             {"STATUS", 3}, {"BV", 0x20}, {"W1", 0x22}, {"W1H", 0x23}, {"DV", 0x24},
             {"DVH", 0x25}, {"DVHH", 0x26}, {"DVHHH", 0x27}, {"FV", 0x28}, {"FVH", 0x29},
             {"FVHH", 0x2A}, {"FVHHH", 0x2B}, {"GV", 0x2C}, {"GVH", 0x2D}, {"GVHH", 0x2E},
             {"GVHHH", 0x2F}, {"FLAGS", 0x30}})
      reg(name, address);
  }
  Lines run(UnaryOp op, const Operand& src, const Operand& dst) {
    // The result of this first take() is dropped on purpose, so that lines emitted by an earlier
    // operation don't end up in the list returned below.
    take();
    Unary_Operation(ctx, op, src, dst);
    return take();
  }
  const Operand byte{Kind::BYTE, "BV"}, word{Kind::WORD, "W1"}, dword{Kind::DWORD, "DV"},
      wreg{Kind::WREG, ""}, flt{Kind::FLOAT, "FV"}, flt2{Kind::FLOAT, "GV"};
  // Both bits lie in the same byte, so the bit-to-bit cases also show that only bit 5 is written
  // while bit 3 is read.
  const Operand bit3{Kind::BIT, "FLAGS", 3}, bit5{Kind::BIT, "FLAGS", 5};
};

TEST_F(UnaryText, WordNegatedInPlaceIsComplementsAndIncrements) {
  on_core(14);
  // The increment of the low byte sets the zero flag only when it wraps, and that is the carry
  // into the high byte. For 0x0100 the complements give 0xFEFF, the low byte wraps to 0, and the
  // high byte goes from 0xFE to 0xFF, giving 0xFF00.
  EXPECT_EQ(run(UnaryOp::Negate, word, word),
            (Lines{"\tComf W1H,F", "\tComf W1,F", "\tIncf W1,F", "\tBtfsc STATUS,2",
                   "\tIncf W1H,F"}));
  // Carry decides the high byte, and neither Clrf nor Movwf disturbs it. With BV = 5, 250 + 1
  // gives 251 without a carry, so W1H drops from 0 to 255 and the word is 0xFFFB. With BV = 0, 255
  // + 1 carries and W1H stays 0.
  EXPECT_EQ(run(UnaryOp::Negate, byte, word),
            (Lines{"\tComf BV,W", "\tAddlw 1", "\tClrf W1H", "\tMovwf W1", "\tBtfss STATUS,0",
                   "\tDecf W1H,F"}));
  // The upper two bytes are the sign of the result. OR-ing DV and DVH leaves W at 0 when the word
  // was zero, and then Skpz passes over the Movlw, so that same 0 is stored; otherwise 255 is.
  EXPECT_EQ(run(UnaryOp::Negate, word, dword),
            (Lines{"\tComf W1,W", "\tMovwf DV", "\tComf W1H,W", "\tMovwf DVH", "\tIncf DV,F",
                   "\tBtfsc STATUS,2", "\tIncf DVH,F", "\tMovfw DV", "\tIorwf DVH,W", "\tSkpz",
                   "\tMovlw 255", "\tMovwf DVHH", "\tMovwf DVHHH"}));
}

TEST_F(UnaryText, ComplementsOfBitsAndConstants) {
  on_core(14);
  // The zero flag carries the bit across. Clrw sets it, and Addlw 1 clears it when the source bit
  // is 0, so a clear source ends in Bsf and a set one in Bcf.
  EXPECT_EQ(run(UnaryOp::Not, bit3, bit5),
            (Lines{"\tClrw", "\tBtfss FLAGS,3", "\tAddlw 1", "\tBtfsc STATUS,2",
                   "\tBcf FLAGS,5", "\tBtfss STATUS,2", "\tBsf FLAGS,5"}));
  // A bit widens to 0 or 1 before the complement, hence 255 or 254 and not 0 or 1.
  EXPECT_EQ(run(UnaryOp::Not, bit3, byte),
            (Lines{"\tMovlw 255", "\tBtfsc FLAGS,3", "\tMovlw 254", "\tMovwf BV"}));
  // Constants are folded: ~5 as a word is 0xFFFA, stored as 255 and 250.
  EXPECT_EQ(run(UnaryOp::Not, {Kind::CONSTANT, "5"}, word),
            (Lines{"\tMovlw 255", "\tMovwf W1H", "\tMovlw 250", "\tMovwf W1"}));
  EXPECT_EQ(run(UnaryOp::Not, {Kind::CONSTANT, "5"}, wreg), (Lines{"\tMovlw 250"}));
  EXPECT_EQ(run(UnaryOp::Negate, {Kind::CONSTANT, "5"}, bit3), (Lines{"\tBsf FLAGS,3"}));
  EXPECT_EQ(run(UnaryOp::Not, wreg, wreg), (Lines{"\tXorlw 255"}));
  // Sublw takes W away from the literal, so a literal of 0 negates W in one instruction.
  EXPECT_EQ(run(UnaryOp::Negate, wreg, wreg), (Lines{"\tSublw 0"}));
}

TEST_F(UnaryText, TwelveBitCoreGoesThroughPP4AndTheZeroFlag) {
  on_core(12);
  // Pass 4 doesn't declare system names, so this earlier call has to do it. Its lines are thrown
  // away by the take() at the start of the next run().
  ctx.drv.Compile_Pass = 2;  // PP4 declared in a pass that declares
  Unary_Operation(ctx, UnaryOp::Negate, wreg, wreg);
  ctx.drv.Compile_Pass = 4;
  EXPECT_EQ(run(UnaryOp::Negate, wreg, wreg),
            (Lines{"\tMovwf PP4", "\tComf PP4,F", "\tIncf PP4,W"}));
  EXPECT_EQ(run(UnaryOp::Not, wreg, wreg), (Lines{"\tMovwf PP4", "\tComf PP4,W"}));
  EXPECT_EQ(run(UnaryOp::Negate, byte, wreg),
            (Lines{"\tComf BV,W", "\tMovwf PP4", "\tIncf PP4,W"}));
  // Incfsz replaces the carry test: it skips the Decf only if W1 wraps to 0, which happens for BV
  // = 0 alone. In that case the high byte keeps its 0, and otherwise it becomes 255.
  EXPECT_EQ(run(UnaryOp::Negate, byte, word),
            (Lines{"\tComf BV,W", "\tClrf W1H", "\tMovwf W1", "\tIncfsz W1,F", "\tDecf W1H,F"}));
  // One zero-flag test per byte is enough for the ripple. Once a byte doesn't wrap, the flag stays
  // clear, since a skipped Incf can't change it, and the higher bytes are passed over too.
  EXPECT_EQ(run(UnaryOp::Negate, dword, {Kind::DWORD, "GV"}),
            (Lines{"\tComf DV,W", "\tMovwf GV", "\tComf DVH,W", "\tMovwf GVH", "\tComf DVHH,W",
                   "\tMovwf GVHH", "\tComf DVHHH,W", "\tMovwf GVHHH", "\tIncf GV,F",
                   "\tBtfsc STATUS,2", "\tIncf GVH,F", "\tBtfsc STATUS,2", "\tIncf GVHH,F",
                   "\tBtfsc STATUS,2", "\tIncf GVHHH,F"}));
  EXPECT_EQ(run(UnaryOp::Not, bit3, bit5),
            (Lines{"\tClrw", "\tBtfss FLAGS,3", "\tXorlw 1", "\tBtfsc STATUS,2",
                   "\tBcf FLAGS,5", "\tBtfss STATUS,2", "\tBsf FLAGS,5"}));
}

TEST_F(UnaryText, SixteenBitCoreSetsTheUpperBytes) {
  on_core(18);
  // The complement of a zero-extended byte has ones in the upper bytes, and Setf writes them
  // without going through W.
  EXPECT_EQ(run(UnaryOp::Not, byte, dword),
            (Lines{"\tComf BV,W", "\tMovwf DV", "\tSetf DVH", "\tSetf DVHH", "\tSetf DVHHH"}));
  EXPECT_EQ(run(UnaryOp::Negate, dword, dword),
            (Lines{"\tComf DVHHH,F", "\tComf DVHH,F", "\tComf DVH,F", "\tComf DV,F", "\tIncf DV,F",
                   "\tBtfsc STATUS,2", "\tIncf DVH,F", "\tBtfsc STATUS,2", "\tIncf DVHH,F",
                   "\tBtfsc STATUS,2", "\tIncf DVHHH,F"}));
}

// The sign flips (a negative value becomes positive) unless the exponent
// says zero.
TEST_F(UnaryText, FloatNegationFlipsTheSign) {
  on_core(14);
  // Movfw sets the zero flag from the exponent byte and Movlw leaves it alone, so Skpz still sees
  // the exponent and passes over the sign flip when it is 0.
  EXPECT_EQ(run(UnaryOp::Negate, flt, flt),
            (Lines{"\tMovfw FV", "\tMovlw 128", "\tSkpz", "\tXorwf FVH,F"}));
  // The exponent byte is copied last so that the zero flag describes it when Skpz runs; with
  // another byte last, the flag would tell of the fraction.
  EXPECT_EQ(run(UnaryOp::Negate, flt, flt2),
            (Lines{"\tMovfw FVHHH", "\tMovwf GVHHH", "\tMovfw FVHH", "\tMovwf GVHH", "\tMovfw FVH",
                   "\tMovwf GVH", "\tMovfw FV", "\tMovwf GV", "\tMovlw 128", "\tSkpz",
                   "\tXorwf GVH,F"}));
  // On the way to an integer the sign is flipped in the KVL_AARGHHH working copy before the
  // conversion call, which leaves FV itself unchanged; the byte is then taken from KVL_AARG.
  const Lines to_byte = run(UnaryOp::Negate, flt, byte);
  ASSERT_GE(to_byte.size(), 4u);
  EXPECT_EQ(Lines(to_byte.end() - 5, to_byte.end()),
            (Lines{"\tMovlw 128", "\tXorwf KVL_AARGHHH,F", "\tCall INT@3232",
                   "\tMovfw KVL_AARG", "\tMovwf BV"}));
}

// Every pair as the assignment reaches it ("X = -Y", "X = ~Y"), assembled
// on the 12- and 16-bit cores.
using UnaryAssembled = statement_test::StatementText;

TEST_F(UnaryAssembled, EveryPairOnThe12And16BitCores) {
  const statement_test::Lines declarations = {"DIM B AS BYTE", "DIM B2 AS BYTE",
                                              "DIM W1 AS WORD", "DIM D AS DWORD",
                                              "DIM T AS BIT", "DIM T2 AS BIT"};
  statement_test::Lines statements;
  // Two signs, four destinations and five sources make 40 statements. W1 and D are in both lists,
  // so their in-place forms come out of the loops as well.
  for (const char* sign : {"-", "~"})
    for (const char* dst : {"B2", "W1", "D", "T2"})
      for (const char* src : {"B", "W1", "D", "T", "30"})
        statements.push_back(std::string(dst) + " = " + sign + src);
  // B is only ever a source in the loops, so the byte negated in place has to be added here.
  statements.push_back("B = -B");
  statements.push_back("D = -D");
  for (const auto& [device, gpasm] : {std::pair{"16F505", "16f505"}, {"18F452", "18f452"}}) {
    compile(device, declarations, statements);
    expect_assembles(gpasm);
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

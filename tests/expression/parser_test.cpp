// The operation sequences the parser hands to the dispatcher, and the
// services it calls on the way, for non-constant expressions.
#include "expression/expression_fixture.h"
#include "front_end/operand_lookup.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/device.h"
#include "state/settings.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"

namespace expression_test {
namespace {
namespace KESTRA_UNITY_ID {

using namespace kestra;

// Compiles one-line expressions through the fixture and compares the calls recorded for each with
// an expected list, so that the choice of operation, the operand types, the temporaries and the
// order are checked together. Most tests are tables of rows run through a shared loop, and the
// rest inspect the state a compile leaves behind or the errors it reports. A call's six-letter
// suffix gives the types of left operand, right operand and target: BTNMWD is a BYTE and a
// constant into a WORD. Rows of one test share a single context, so a setting, an error or a
// temporary's declaration from one row is still there for the next unless it is reset.
struct Sequence {
  const char* line;
  int kind;
  const char* target;
  int bit;
  Lines calls;
};

class ParserTest : public ExpressionTest {
 protected:
  // The loop resets nothing between rows, so an error logged by one row also shows up in the
  // checks after it; the first failing trace is the one to look at. Checks are EXPECT, so later
  // rows still run after a failure.
  void expect_sequences(const std::vector<Sequence>& cases) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.line);
      // Whole lists are compared: a missing, extra or reordered call fails the row even when the
      // arithmetic would come out the same.
      EXPECT_EQ(compile(c.line, c.kind, c.target, c.bit), c.calls);
      EXPECT_EQ(errors(), "");
    }
  }
};

// With up to three operands, variables are used directly as operands and only an intermediate
// result needs PP7. The intermediate takes its type from both operands and target: DA + _B * _C
// into a WORD multiplies into a DWORD PP7 because DA is a DWORD, and only the final addition
// narrows to WA. Precedence shows in _B << 2 + 1, where the addition comes first, and its two
// constants are still passed on as an ordinary NMNMWD operation. A W target ends the suffix in WR
// and adds no target argument.
TEST_F(ParserTest, TwoAndThreeOperands) {
  expect_sequences({
      {"_A + 5", kind::WORD, "WA", 0, {"Integer_addition_BTNMWD(_A, 5, WA)"}},
      {"_A - 5", kind::WORD, "WA", 0, {"Integer_subtraction_BTNMWD(_A, 5, WA)"}},
      {"_A + _B", kind::WREG, "WREG", 0, {"Integer_addition_BTBTWR(_A, _B)"}},
      {"_A + _B", kind::BYTE_ARRAY, "KVL@VAR3", 0, {"Integer_addition_BTBTBT(_A, _B, KVL@VAR3)"}},
      {"_A + _B", kind::WORD_ARRAY, "KVL@VAR3", 0, {"Integer_addition_BTBTWD(_A, _B, KVL@VAR3)"}},
      {"FLAG & WA", kind::BIT, "_B#VR1", 3, {"Integer_and_BIWDBI(_B#VR1, 3, WA, _B#VR1, 3)"}},
      // B + C * D: the product into PP7, then the sum into the target.
      {"_A + _B * _C", kind::WORD, "WA", 0,
       {"Integer_multiply_BTBTWD(_B, _C, PP7)", "Integer_addition_BTWDWD(_A, PP7, WA)"}},
      {"_A - _B - _C", kind::WORD, "WA", 0,
       {"Integer_subtraction_BTBTWD(_A, _B, PP7)", "Integer_subtraction_WDBTWD(PP7, _C, WA)"}},
      // A BIT target's bit goes with every operation; a temporary is never BI.
      {"_A + _B * _C", kind::BIT, "_B#VR1", 3,
       {"Integer_multiply_BTBTWD(_B, _C, PP7)", "Integer_addition_BTWDBI(_A, PP7, _B#VR1, 3)"}},
      {"_B << 2 + 1", kind::WORD, "WA", 0,
       {"Integer_addition_NMNMWD(2, 1, PP7)", "Integer_shiftleft_BTWDWD(_B, PP7, WA)"}},
      {"DA + _B * _C", kind::WORD, "WA", 0,
       {"Integer_multiply_BTBTDW(_B, _C, PP7)", "Integer_addition_DWDWWD(DA, PP7, WA)"}},
      {"FA + _B * _C", kind::FLOAT, "FB", 0,
       {"Float_multiply_BTBTFL(_B, _C, PP7)", "Float_addition_FLFLFL(FA, PP7, FB)"}},
      // A floating constant makes PP7 FLOAT, where it stands.
      {"_A * 1.5 - _B", kind::FLOAT, "FB", 0,
       {"Float_multiply_BTNMFL(_A, 1.5, PP7)", "Float_subtraction_FLBTFL(PP7, _B, FB)"}},
      {"_A + _B * HALF", kind::FLOAT, "FB", 0,
       {"Float_multiply_BTNMFL(_B, 2.5, PP7)", "Float_addition_BTFLFL(_A, PP7, FB)"}},
      {"_A * _B + 0.5", kind::FLOAT, "FB", 0,
       {"Float_multiply_BTBTFL(_A, _B, PP7)", "Float_addition_FLNMFL(PP7, 0.5, FB)"}},
      {"(_A + _B) * _C", kind::WORD, "WA", 0,
       {"Integer_addition_BTBTWD(_A, _B, PP7)", "Integer_multiply_WDBTWD(PP7, _C, WA)"}},
      // A DWORD target keeps PP7 in DWORDs, with no DWORD operand too.
      {"_A + WA + 4464", kind::DWORD, "DA", 0,
       {"Integer_addition_BTWDDW(_A, WA, PP7)", "Integer_addition_DWNMDW(PP7, 4464, DA)"}},
      {"WA - WB + _C", kind::DWORD, "DA", 0,
       {"Integer_subtraction_WDWDDW(WA, WB, PP7)", "Integer_addition_DWBTDW(PP7, _C, DA)"}},
  });
  // PP7 is declared at the width it was used last: four bytes.
  for (const char* n : {"PP7", "PP7H", "PP7HH", "PP7HHH"}) {
    // These names are checked after the whole table, so the result depends on its last row, WA -
    // WB + _C into DA, which uses PP7 as a DWORD. A row with a narrower PP7 added at the end would
    // change what is being tested.
    std::string name = n;
    EXPECT_TRUE(Find_Variable(ctx, false, name)) << n;
  }
}

TEST_F(ParserTest, OperatorsAndTheirCodes) {
  const std::pair<const char*, const char*> cases[] = {
      {"_A + _B", "Integer_addition"},     {"_A - _B", "Integer_subtraction"},
      {"_A / _B", "Integer_divide"},       {"_A // _B", "Integer_modulus"},
      {"_A * _B", "Integer_multiply"},     {"_A ** _B", "Integer_mulhigh"},
      {"_A */ _B", "Integer_mulmiddle"},   {"_A & _B", "Integer_and"},
      {"_A | _B", "Integer_or"},           {"_A ^ _B", "Integer_xor"},
      {"_A << _B", "Integer_shiftleft"},   {"_A >> _B", "Integer_shiftright"},
      {"_A MAX _B", "Integer_maximum"},    {"_A MIN _B", "Integer_minimum"},
      {"_A REV _B", "Integer_reversebits"}, {"_A DIG _B", "Integer_dig"},
      {"_A MA X _B", "Integer_maximum"},   {"_A R E V _B", "Integer_reversebits"},
  };
  for (const auto& [line, unit] : cases) {
    SCOPED_TRACE(line);
    EXPECT_EQ(compile(line, kind::BYTE, "_C"), Lines{std::string(unit) + "_BTBTBT(_A, _B, _C)"});
  }
  // The log must be empty here for a second reason: the check after the MOD line compares the
  // entire error text, so anything left from the table would spoil it.
  EXPECT_EQ(errors(), "");
  // MOD is not an operator word, since modulus is written //, so the line must give exactly one
  // syntax error.
  compile("_B MOD 3", kind::BYTE, "_C");
  EXPECT_EQ(errors(), error_line("Expression Syntax error"));
}

// From four operands on, the left operand is first moved into a temporary and each operation then
// writes back to that temporary, with only the last one writing to the target. For _A + _B * _C +
// 5, _A waits in PP7 while the product is built in PP8; the sum goes back to PP7, and adding 5
// ends in WA. Moves of PP7 onto itself are part of the expected calls, because the parser issues
// one before each further step. In the row starting with -5, the constant becomes 65536 - 5 =
// 65531 as it enters the WORD temporary.
TEST_F(ParserTest, ManyOperandsWorkInPlaceInTemporaries) {
  expect_sequences({
      {"_A + _B + _C + _D", kind::WORD, "WA", 0,
       {"Typed_Move(Byte _A, Word PP7)", "Integer_addition_WDBTWD(PP7, _B, PP7)",
        "Typed_Move(Word PP7, Word PP7)", "Integer_addition_WDBTWD(PP7, _C, PP7)",
        "Typed_Move(Word PP7, Word PP7)", "Integer_addition_WDBTWD(PP7, _D, WA)"}},
      // A pending lower-precedence operation keeps its left operand in PP7.
      {"_A + _B * _C + 5", kind::WORD, "WA", 0,
       {"Typed_Move(Byte _A, Word PP7)", "Typed_Move(Byte _B, Word PP8)",
        "Integer_multiply_WDBTWD(PP8, _C, PP8)", "Integer_addition_WDWDWD(PP7, PP8, PP7)",
        "Typed_Move(Word PP7, Word PP7)", "Integer_addition_WDNMWD(PP7, 5, WA)"}},
      // Signed constants moved into a temporary are folded at its width.
      {"-5 + _A + _B + _C", kind::WORD, "WA", 0,
       {"Typed_Move(Const 65531, Word PP7)", "Integer_addition_WDBTWD(PP7, _A, PP7)",
        "Typed_Move(Word PP7, Word PP7)", "Integer_addition_WDBTWD(PP7, _B, PP7)",
        "Typed_Move(Word PP7, Word PP7)", "Integer_addition_WDBTWD(PP7, _C, WA)"}},
      // A DWORD target works in DWORDs, a FLOAT target in FLOATs.
      {"_A * _B + _C + _D", kind::DWORD, "DA", 0,
       {"Typed_Move(Byte _A, Dword PP7)", "Integer_multiply_DWBTDW(PP7, _B, PP7)",
        "Typed_Move(Dword PP7, Dword PP7)", "Integer_addition_DWBTDW(PP7, _C, PP7)",
        "Typed_Move(Dword PP7, Dword PP7)", "Integer_addition_DWBTDW(PP7, _D, DA)"}},
      {"_A * _B + 1 + _D", kind::FLOAT, "FA", 0,
       {"Typed_Move(Byte _A, Float PP7)", "Float_multiply_FLBTFL(PP7, _B, PP7)",
        "Typed_Move(Float PP7, Float PP7)", "Float_addition_FLNMFL(PP7, 1, PP7)",
        "Typed_Move(Float PP7, Float PP7)", "Float_addition_FLBTFL(PP7, _D, FA)"}},
      // W and BIT targets work in WORDs.
      {"_A + _B + _C + _D", kind::WREG, "WREG", 0,
       {"Typed_Move(Byte _A, Word PP7)", "Integer_addition_WDBTWD(PP7, _B, PP7)",
        "Typed_Move(Word PP7, Word PP7)", "Integer_addition_WDBTWD(PP7, _C, PP7)",
        "Typed_Move(Word PP7, Word PP7)", "Integer_addition_WDBTWR(PP7, _D)"}},
  });
}

TEST_F(ParserTest, ByteMathKeepsIntermediatesInBytes) {
  // Without this setting a BYTE target's intermediates would not be kept in bytes; the last row
  // shows that the setting alone is not enough and the target must be a BYTE too.
  ctx.settings.Byte_Math = 1;
  expect_sequences({
      {"_A + _B + _C + _D", kind::BYTE, "_E", 0,
       {"Typed_Move(Byte _A, Byte PP7)", "Integer_addition_BTBTBT(PP7, _B, PP7)",
        "Typed_Move(Byte PP7, Byte PP7)", "Integer_addition_BTBTBT(PP7, _C, PP7)",
        "Typed_Move(Byte PP7, Byte PP7)", "Integer_addition_BTBTBT(PP7, _D, _E)"}},
      {"_A + _B * _C", kind::BYTE, "_E", 0,
       {"Integer_multiply_BTBTBT(_B, _C, PP7)", "Integer_addition_BTBTBT(_A, PP7, _E)"}},
      // Only for a BYTE target.
      {"_A + _B * _C", kind::WORD, "WA", 0,
       {"Integer_multiply_BTBTWD(_B, _C, PP7)", "Integer_addition_BTWDWD(_A, PP7, WA)"}},
  });
  // The last row has a WORD target, so PP7 is a WORD again despite byte math, and its high byte
  // must be declared. The check relies on that row staying last.
  std::string name = "PP7H";
  EXPECT_TRUE(Find_Variable(ctx, false, name));
}

// Each line has four operands, which takes it into the multi-part path where these limits apply. A
// floating constant is refused even for a FLOAT target, and HALF counts as one because it stands
// for 2.5, whereas the integer constant 1 in a FLOAT expression is accepted by the test of many
// operands. The LABEL row has ordinary operands and fails on the target's kind alone.
TEST_F(ParserTest, MultiPartRefusals) {
  struct Case {
    const char* line;
    int kind;
    const char* error;
  };
  const Case cases[] = {
      {"DA + _A + _B + _C", kind::WORD,
       "DWORD type variables not supported in multi-part expressions. i.e. More than 3 operands"},
      {"FA + _A + _B + _C", kind::WORD,
       "FLOAT type variables not supported in multi-part expressions. i.e. More than 3 operands"},
      {"_A * _B + 1.5 + _D", kind::FLOAT,
       "FLOAT type variables not supported in multi-part expressions. i.e. More than 3 operands"},
      {"_A + HALF + _B + _C", kind::WORD,
       "FLOAT type variables not supported in multi-part expressions. i.e. More than 3 operands"},
      {"_A + _B + _C + _D", kind::LABEL, "Unknown or Illegal Assignment variable type"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Both the text and the count are reset so that each row is judged on its own single message.
    ctx.buf.ErrorMemo.clear();
    ctx.drv.Error_Count = 0;
    compile(c.line, c.kind, "WA");
    EXPECT_EQ(errors(), error_line(c.error));
  }
}

// A signed constant is folded to the width of the operation it ends up in, not when it is read: -5
// becomes 65536 - 5 = 65531 in a WORD and 256 - 5 = 251 in a BYTE, and ~5 becomes 65535 - 5 =
// 65530. In a FLOAT operation there is no width to wrap at, so the signed value stays, and ~5 is
// -6. For -2*-3, 65534 times 65533 leaves 6 in the low 16 bits.
TEST_F(ParserTest, SignedConstantsAndFloatingConstants) {
  expect_sequences({
      // SN reaches the dispatcher, which folds it at the operation's width.
      {"_A + -5", kind::WORD, "WA", 0, {"Integer_addition_BTNMWD(_A, 65531, WA)"}},
      {"_A + -5", kind::BYTE, "_C", 0, {"Integer_addition_BTNMBT(_A, 251, _C)"}},
      {"_A + ~5", kind::WORD, "WA", 0, {"Integer_addition_BTNMWD(_A, 65530, WA)"}},
      {"_A + -0", kind::BYTE, "_C", 0, {"Integer_addition_BTNMBT(_A, 0, _C)"}},
      {"_A - 1.5", kind::FLOAT, "FA", 0, {"Float_subtraction_BTNMFL(_A, 1.5, FA)"}},
      {"_A + -1.5", kind::FLOAT, "FA", 0, {"Float_addition_BTNMFL(_A, -1.5, FA)"}},
      {"_A + 1.0E-3", kind::FLOAT, "FA", 0, {"Float_addition_BTNMFL(_A, 1.0E-3, FA)"}},
      {"_A + LIMIT", kind::WORD, "WA", 0, {"Integer_addition_BTNMWD(_A, 100, WA)"}},
      {"_A * HALF", kind::FLOAT, "FA", 0, {"Float_multiply_BTNMFL(_A, 2.5, FA)"}},
      {"_A + \"A\"", kind::BYTE, "_C", 0, {"Integer_addition_BTNMBT(_A, 65, _C)"}},
      // -2 * -3 + A: the product of the two signed constants is 6.
      {"-2*-3+_A", kind::WORD, "WA", 0,
       {"Integer_multiply_NMNMWD(65534, 65533, PP7)", "Integer_addition_WDBTWD(PP7, _A, WA)"}},
      // A negated constant beside a FLOAT keeps its sign.
      {"FA + -5", kind::FLOAT, "FB", 0, {"Float_addition_FLNMFL(FA, -5, FB)"}},
      {"FA * ~5", kind::FLOAT, "FB", 0, {"Float_multiply_FLNMFL(FA, -6, FB)"}},
  });
  // The right tag stays SN in the records; the key carries the fold.
  compile("_A + -5", kind::WORD, "WA");
  // The line is compiled again because the last table row left the records of a FLOAT multiply.
  // The operand kind and the key differ on purpose: the kind still says a sign was written, while
  // the key has NM like any plain constant.
  EXPECT_EQ(ctx.expr.Ops.Right.kind, kind::NEGATED_CONSTANT);
  // ASSERT ends the test here if no key was recorded, since the next line dereferences it.
  ASSERT_TRUE(ctx.expr.Ops.Key);
  EXPECT_EQ(Key_Text(*ctx.expr.Ops.Key), "BTNMWD");
  EXPECT_EQ(ctx.expr.Ops.Binary_Operator, op::ADD);
}

// A sign on a variable is worked out into a scratch temporary, so the variable itself keeps its
// value. Where a group's value goes depends on its place: a signed group that is the whole
// expression is computed in the target and negated there, while a signed group used as an operand
// goes through PP7 and is negated into KVL@VAR0. Signs on constants in brackets are combined at
// compile time and cost no call: -(-5) gives 5, and ~(-5) is 65535 - 65531 = 4.
TEST_F(ParserTest, SignsBeforeVariablesGroupsAndElements) {
  expect_sequences({
      {"-_A + _B", kind::BYTE, "_C", 0,
       {"Negate_BT_To_BT(_A, KVL@VAR0)", "Integer_addition_BTBTBT(KVL@VAR0, _B, _C)"}},
      {"~WA + _B", kind::WORD, "WB", 0,
       {"Not_WD_To_WD(WA, KVL@VAR0)", "Integer_addition_WDBTWD(KVL@VAR0, _B, WB)"}},
      {"_B - -DA", kind::DWORD, "DA", 0,
       {"Negate_DW_To_DW(DA, KVL@VAR0)", "Integer_subtraction_BTDWDW(_B, KVL@VAR0, DA)"}},
      {"-FA * 2", kind::FLOAT, "FB", 0,
       {"Negate_FL_To_FL(FA, KVL@VAR0)", "Float_multiply_FLNMFL(KVL@VAR0, 2, FB)"}},
      // A sign before "(" applies to the group's value.
      {"-(_A + _B)", kind::WORD, "WA", 0,
       {"Integer_addition_BTBTWD(_A, _B, WA)", "Negate_WD_To_WD(WA, WA)"}},
      {"~(_A + _B)", kind::WREG, "WREG", 0, {"Integer_addition_BTBTWR(_A, _B)", "Not_WR()"}},
      {"_C - -(_A + _B)", kind::WORD, "WA", 0,
       {"Integer_addition_BTBTWD(_A, _B, PP7)", "Negate_WD_To_WD(PP7, KVL@VAR0)",
        "Integer_subtraction_BTWDWD(_C, KVL@VAR0, WA)"}},
      {"-(_A) + _B", kind::BYTE, "_C", 0,
       {"Negate_BT_To_BT(_A, KVL@VAR0)", "Integer_addition_BTBTBT(KVL@VAR0, _B, _C)"}},
      {"-(5) + _B", kind::WORD, "WA", 0, {"Integer_addition_NMBTWD(65531, _B, WA)"}},
      {"-(-5) + _B", kind::WORD, "WA", 0, {"Integer_addition_NMBTWD(5, _B, WA)"}},
      {"~(-5) + _B", kind::WORD, "WA", 0, {"Integer_addition_NMBTWD(4, _B, WA)"}},
      // A sign before an array element applies to the element.
      {"-ARR[_B] + 1", kind::WORD, "WA", 0,
       {"Read_Byte_Array_Element(0, KVL@VAR0, 0)", "Negate_BT_To_BT(KVL@VAR0, KVL@VAR1)",
        "Integer_addition_BTNMWD(KVL@VAR1, 1, WA)"}},
      {"_A + WARR[1]", kind::WORD, "WA", 0,
       {"Read_Word_Array_Element(1, KVL@VAR0, 0)", "Integer_addition_BTWDWD(_A, KVL@VAR0, WA)"}},
  });
  struct Refusal {
    const char* line;
    const char* error;
  };
  // All rows compile into a FLOAT target, so what is refused is the sign and its operand. A
  // floating constant gets the same message as a FLOAT variable, and an alias such as LIMIT may
  // not carry a sign even though it stands for a plain number.
  for (const Refusal& r : {Refusal{"~FA * 2", "Cannot complement a FLOAT type variable"},
                           Refusal{"_A + ~1.5", "Cannot complement a FLOAT type variable"},
                           Refusal{"-FLAG + 1",
                                   "Cannot add a preceding sign to a BIT type variable"},
                           Refusal{"-LIMIT + _A", "Cannot precede an alias with a sign"}}) {
    SCOPED_TRACE(r.line);
    ctx.buf.ErrorMemo.clear();
    ctx.drv.Error_Count = 0;
    compile(r.line, kind::FLOAT, "FB");
    EXPECT_EQ(errors(), error_line(r.error));
  }
}

TEST_F(ParserTest, ArrayElementReadsIntoATemporary) {
  std::string array_name;
  uint32_t scan_at = 0;
  // Replaces the array read with a handler that notes the parser's state at the moment of the
  // call. It captures locals by reference, so it must not be called after this test body ends.
  handlers["Read_Byte_Array_Element"] = [&](CompileContext& c, const ServiceCall&) {
    array_name = c.scan.Current_Word;
    scan_at = c.scan.Line_Pos;
    // The parser carries on from wherever the service leaves the scan, so the handler has to step
    // past the index itself. In ARR[2] * _B the bracket closes at position 5, and 6 is the blank
    // before the multiply.
    c.scan.Line_Pos = 6;  // after "]"
  };
  EXPECT_EQ(compile("ARR[2] * _B", kind::WORD, "WA"),
            (Lines{"Read_Byte_Array_Element(0, KVL@VAR0, 0)",
                   "Integer_multiply_BTBTWD(KVL@VAR0, _B, WA)"}));
  EXPECT_EQ(array_name, "ARR");
  EXPECT_EQ(scan_at, 3u);  // on the "["
  // Under byte math a WORD element is read in its BYTE form.
  ctx.settings.Byte_Math = 1;
  // The service's first argument drops from 1 to 0 and the suffix starts with BT, so both the read
  // and the addition treat the element as a BYTE.
  EXPECT_EQ(compile("WARR[1] + _A", kind::BYTE, "_C"),
            (Lines{"Read_Word_Array_Element(0, KVL@VAR0, 0)",
                   "Integer_addition_BTBTBT(KVL@VAR0, _A, _C)"}));
}

// The address load is written straight to the assembly output and not through the dispatcher,
// which is why the call list holds only the addition and the four instructions are checked
// separately. The high byte is stored first, then the low byte.
TEST_F(ParserTest, LabelsLoadTheirAddressIntoAWordTemporary) {
  ctx.drv.Compile_Pass = 4;
  EXPECT_EQ(compile("LOOP + 1", kind::WORD, "WA"),
            Lines{"Integer_addition_WDNMWD(KVL@VAR0, 1, WA)"});
  EXPECT_EQ(take_asm(), (Lines{"\tMovlw high LOOP", "\tMovwf KVL@VAR0H", "\tMovlw low LOOP",
                               "\tMovwf KVL@VAR0"}));
}

// A function's result lands in a KVL@VAR temporary that the next operation reads as an ordinary
// operand. The first argument of the service follows the type of that temporary: 0 for BYTE, 1 for
// WORD, 4 for DWORD. ABS shows the target's influence, with a WORD result for a BYTE target and a
// DWORD result for a DWORD target. A sign in front of a function needs a second temporary,
// KVL@VAR1.
TEST_F(ParserTest, FunctionsCompileIntoTemporariesOfTheirWidth) {
  expect_sequences({
      {"_A + SIN _B", kind::WORD, "WA", 0,
       {"Sin_Function(0, KVL@VAR0, 0)", "Integer_addition_BTBTWD(_A, KVL@VAR0, WA)"}},
      {"RANDOM + 1", kind::WORD, "WA", 0,
       {"Random_Command(1, KVL@VAR0, 0)", "Integer_addition_WDNMWD(KVL@VAR0, 1, WA)"}},
      {"ABS _B + 1", kind::BYTE, "_C", 0,
       {"Abs_Function(1, KVL@VAR0, 0)", "Integer_addition_WDNMBT(KVL@VAR0, 1, _C)"}},
      {"ABS _B + 1", kind::DWORD, "DA", 0,
       {"Abs_Function(4, KVL@VAR0, 0)", "Integer_addition_DWNMDW(KVL@VAR0, 1, DA)"}},
      {"EREAD 3 * 2", kind::WORD, "WA", 0,
       {"Eread_Function(0, KVL@VAR0, 0)", "Integer_multiply_BTNMWD(KVL@VAR0, 2, WA)"}},
      {"-SIN _B + 1", kind::WORD, "WA", 0,
       {"Sin_Function(0, KVL@VAR0, 0)", "Negate_BT_To_BT(KVL@VAR0, KVL@VAR1)",
        "Integer_addition_BTNMWD(KVL@VAR1, 1, WA)"}},
      // A lone value function still stores its value.
      {"RANDOM", kind::WORD, "WA", 0,
       {"Random_Command(1, KVL@VAR0, 0)", "Typed_Move(Word KVL@VAR0, Word WA)"}},
      {"INKEY", kind::BYTE, "_C", 0,
       {"Inkey_Function(0, KVL@VAR0, 0)", "Typed_Move(Byte KVL@VAR0, Byte _C)"}},
      {"HRSIN", kind::FLOAT, "FA", 0,
       {"Hrsin_Function(0, KVL@VAR0, 0)", "Typed_Move(Byte KVL@VAR0, Float FA)"}},
  });
  ctx.settings.Byte_Math = 1;
  // Under byte math with a BYTE target the same function is asked for a BYTE, so the argument is 0
  // where the table above has 1, and the addition is BTNMBT.
  EXPECT_EQ(compile("RANDOM + 1", kind::BYTE, "_C"),
            (Lines{"Random_Command(0, KVL@VAR0, 0)", "Integer_addition_BTNMBT(KVL@VAR0, 1, _C)"}));
  ctx.settings.Byte_Math = 0;
}

// Compile_Argument makes the two services compile their argument as a new expression while the
// outer one is still unfinished. In the second row the outer product stays in PP7, so the inner
// product takes PP8; COS writes to KVL@VAR1, which is added to PP8 to give the SIN argument in
// KVL@VAR0, and only then is PP7 used again.
TEST_F(ParserTest, NestedFunctionsKeepTheEnclosingExpression) {
  handlers["Sin_Function"] = Compile_Argument;
  handlers["Cos_Function"] = Compile_Argument;
  expect_sequences({
      // The pending left operand survives the argument's own expression.
      {"_A + SIN (_B + _C)", kind::WORD, "WA", 0,
       {"Sin_Function(0, KVL@VAR0, 0)", "Integer_addition_BTBTBT(_B, _C, KVL@VAR0)",
        "Integer_addition_BTBTWD(_A, KVL@VAR0, WA)"}},
      // A function in a function's argument: each level gets its own saved
      // context, and the argument's temporaries start above PP7.
      {"_A * _B + SIN (_C * _D + COS (_E + 1))", kind::WORD, "WA", 0,
       {"Integer_multiply_BTBTWD(_A, _B, PP7)", "Sin_Function(0, KVL@VAR0, 0)",
        "Integer_multiply_BTBTWD(_C, _D, PP8)", "Cos_Function(0, KVL@VAR1, 0)",
        "Integer_addition_BTNMBT(_E, 1, KVL@VAR1)",
        "Integer_addition_WDBTBT(PP8, KVL@VAR1, KVL@VAR0)",
        "Integer_addition_WDBTWD(PP7, KVL@VAR0, WA)"}},
  });
  // Each saved context must have been taken back and each temporary released, or later expressions
  // would start with a wrong state.
  EXPECT_TRUE(ctx.expr.Saved_Contexts.empty());
  EXPECT_EQ(ctx.sym.Temp_Variable_Depth, 0);
}

// Two different limits share one message. In the nested line each bracket leaves a left operand
// pending, and the temporaries run from PP7 up to PP12, which makes six. The second line has only
// two operands, so there it is the very long constant that is refused.
TEST_F(ParserTest, LimitsAreReported) {
  // Seven pending temporaries would need PP13.
  compile("_A + (_B + (_C + (_D + (_E + (_A + (_B + _C))))))", kind::WORD, "WA");
  EXPECT_EQ(errors(), error_line("expression too complex"));
  ctx.buf.ErrorMemo.clear();
  ctx.drv.Error_Count = 0;
  compile("_A + 1.00000000000000000000000000000000001", kind::FLOAT, "FA");
  EXPECT_EQ(errors(), error_line("expression too complex"));
}

TEST_F(ParserTest, ScanEndsOnTheTerminatingCharacter) {
  for (const char* line : {"_A + 1 < _B", "_A + 1, 7", "_A + 1 TO 9", "_A + (1) ]"}) {
    SCOPED_TRACE(line);
    compile(line, kind::WREG, "WREG");
    // Cuts the source at the scan position, so the first character of the rest is the one that
    // ended the expression. Blanks before it have been passed: in _A + 1 < _B the position is 7,
    // on the sign itself.
    const std::string rest = std::string(line).substr(ctx.scan.Line_Pos);
    EXPECT_TRUE(rest[0] == '<' || rest[0] == ',' || rest[0] == 'T' || rest[0] == ']') << rest;
  }
  compile("_A + 1", kind::WREG, "WREG");
  // With nothing after the expression the scan ends at the length of the text, one past its last
  // character.
  EXPECT_EQ(ctx.scan.Line_Pos, 6u);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
}  // namespace expression_test

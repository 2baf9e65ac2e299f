// The dispatch table's shape and edge cells, the fold of signed constants,
// and what the dispatcher does with each kind of cell.
#include <map>

#include "expression/expression_fixture.h"
#include "emit/emitter_reset.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "state/operand.h"

namespace expression_test {
namespace {
namespace KESTRA_UNITY_ID {

using namespace kestra;

// The text must be a valid key, since the optional is dereferenced without a test; keys expected
// to fail go to Parse_Operation_Key directly.
Operation_Key key(const char* text) { return *Parse_Operation_Key(text); }

// Likewise only for codes that have a column.
size_t column(uint32_t code) { return *Operator_Column_Index(code); }

// Keys number 6 * 6 * 6 = 216, with the result tag changing fastest, then the right operand, then
// the left. Row 6 is therefore the first with a new right operand and row 36 the first with a new
// left one.
TEST(OperationKeys, RowsInTheTableOrder) {
  EXPECT_EQ(Key_Text(Key_At(0)), "BTBTWR");
  EXPECT_EQ(Key_Text(Key_At(5)), "BTBTFL");
  EXPECT_EQ(Key_Text(Key_At(6)), "BTNMWR");
  EXPECT_EQ(Key_Text(Key_At(36)), "NMBTWR");
  EXPECT_EQ(Key_Text(Key_At(215)), "FLFLFL");
  // A full round trip from index to text and back proves that no two rows share a text and that
  // each text parses.
  for (size_t i = 0; i < kOperationKeyCount; ++i)
    EXPECT_EQ(Key_Index(key(Key_Text(Key_At(i)).c_str())), i);
  // In turn: W as an operand, a constant as a result, a signed tag in a key, a missing tag, a
  // surplus character and no text.
  for (const char* bad : {"WRBTBT", "BTBTNM", "SNBTBT", "BTBT", "BTBTWDX", ""})
    EXPECT_FALSE(Parse_Operation_Key(bad)) << bad;
  // Arrays take the tag of their elements. Kinds with no tag give empty text, and the dispatcher
  // refuses a LABEL operand as an unrecognised expression.
  EXPECT_EQ(Type_Tag(kind::BYTE_ARRAY), "BT");
  EXPECT_EQ(Type_Tag(kind::WORD_ARRAY), "WD");
  EXPECT_EQ(Type_Tag(kind::WREG), "WR");
  EXPECT_EQ(Type_Tag(kind::FLOAT_CONSTANT), "");
  EXPECT_EQ(Type_Tag(kind::LABEL), "");
}

// Every one of the 216 * 16 = 3456 cells is counted, so the three totals must add up to that: 2492
// + 32 + 932. A change to one table rule shows up in the column counts even if the totals happen
// to balance.
TEST(DispatchTable, CellCounts) {
  std::map<CellKind, int> total;
  std::vector<int> members_per_column(kOperatorColumnCount),
      refusals_per_column(kOperatorColumnCount);
  for (size_t k = 0; k < kOperationKeyCount; ++k)
    for (size_t c = 0; c < kOperatorColumnCount; ++c) {
      const CellKind kind = Dispatch_Table_Cell(Key_At(k), c).Kind;
      ++total[kind];
      if (kind == CellKind::Member) ++members_per_column[c];
      if (kind == CellKind::Refusal) ++refusals_per_column[c];
    }
  EXPECT_EQ(total[CellKind::Member], 2492);
  EXPECT_EQ(total[CellKind::Dword_Multiply], 32);
  EXPECT_EQ(total[CellKind::Refusal], 932);
  // Columns in code order: + - / // * ** */ & | ^ << >> MAX MIN REV DIG.
  EXPECT_EQ(members_per_column, (std::vector<int>{216, 216, 216, 150, 216, 64, 64, 150, 150, 150,
                                                  150, 150, 150, 150, 150, 150}));
  // Only the four operators with float arithmetic, + - / and *, have no refusals.
  EXPECT_EQ(refusals_per_column,
            (std::vector<int>{0, 0, 0, 66, 0, 136, 136, 66, 66, 66, 66, 66, 66, 66, 66, 66}));
}

// Samples both sides of each boundary in the table, where the counts alone could not tell which
// cells moved. A FLOAT operand or result selects the float unit, as BTWDFL does for DIG, while
// BTWDDW stays with the integer unit.
TEST(DispatchTable, EdgeCells) {
  struct Case {
    const char* key;
    uint32_t code;
    CellKind kind;
    OperatorUnit unit;  // for member cells
  };
  using C = CellKind;
  using U = OperatorUnit;
  const Case cases[] = {
      {"FLFLFL", op::ADD, C::Member, U::Float_addition},
      {"FLFLFL", op::SUBTRACT, C::Member, U::Float_subtraction},
      {"FLFLFL", op::MULTIPLY, C::Member, U::Float_multiply},
      {"FLFLFL", op::DIVIDE, C::Member, U::Float_divide},
      {"FLFLFL", op::MODULUS, C::Refusal, U::Integer_modulus},
      {"FLFLFL", op::DIG, C::Refusal, U::Integer_dig},
      {"BTBTFL", op::MODULUS, C::Member, U::Float_modulus},
      {"BTBTFL", op::MUL_HIGH, C::Refusal, U::Integer_mulhigh},
      {"BTBTFL", op::MUL_MIDDLE, C::Refusal, U::Integer_mulmiddle},
      {"BTBTFL", op::AND, C::Member, U::Float_and},
      {"BTBTFL", op::OR, C::Member, U::Float_or},
      {"WDNMFL", op::AND, C::Member, U::Float_and},
      {"NMWDFL", op::AND, C::Member, U::Float_and},
      {"BIFLWR", op::MODULUS, C::Refusal, U::Integer_modulus},
      {"BIFLWR", op::DIVIDE, C::Member, U::Float_divide},
      {"DWBTWR", op::MUL_HIGH, C::Refusal, U::Integer_mulhigh},
      {"DWBTWR", op::MULTIPLY, C::Member, U::Integer_multiply},
      {"BTWDFL", op::DIG, C::Member, U::Float_dig},
      {"BTWDDW", op::DIG, C::Member, U::Integer_dig},
      {"BTWDFL", op::REV, C::Member, U::Float_reverse},
      {"WDWDFL", op::REV, C::Member, U::Float_reverse},
      {"BIBIDW", op::MUL_MIDDLE, C::Dword_Multiply, U::Integer_mulmiddle},
      {"WDNMDW", op::MUL_HIGH, C::Dword_Multiply, U::Integer_mulhigh},
      {"WDWDWD", op::MUL_HIGH, C::Member, U::Integer_mulhigh},
      {"DWDWDW", op::MUL_HIGH, C::Refusal, U::Integer_mulhigh},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.code));
    const DispatchCell& cell = Dispatch_Table_Cell(key(c.key), column(c.code));
    EXPECT_EQ(cell.Kind, c.kind);
    // A refusal calls no unit, so the unit given in those rows is only there to fill the field.
    if (c.kind != C::Refusal) {
      EXPECT_EQ(cell.Unit, c.unit);
    }
  }
  // These codes lie in gaps or past the end of the operator codes and must yield no column, which
  // the dispatcher turns into an internal error.
  for (uint32_t code : {12u, 13u, 14u, 19u, 100u}) EXPECT_FALSE(Operator_Column_Index(code));
}

// Registering a whole unit must fill exactly the keys that the table routes to it, no more and no
// less.
TEST(OperatorRegistry, UnitsGetTheKeysTheTableSendsThem) {
  static int calls = 0;
  // Counts through Find over all keys, so it sees what a dispatch would find and not how the
  // registry stores it.
  const auto count = [](OperatorRegistry& r, OperatorUnit u) {
    int n = 0;
    for (size_t k = 0; k < kOperationKeyCount; ++k) n += r.Find(u, Key_At(k)) != nullptr;
    return n;
  };
  OperatorRegistry r;
  const OperatorMember m = [](CompileContext&, const OperatorCall&) { ++calls; };
  // Addition splits its 216 keys into 125 = 5 * 5 * 5 without FLOAT and the other 91. The units
  // with 25 keys serve integer operands with a FLOAT result, 5 * 5. Integer_mulhigh has 64 because
  // the Dword_Multiply cells reuse its members with a WORD result and need no keys of their own.
  const std::pair<OperatorUnit, int> units[] = {
      {OperatorUnit::Integer_addition, 125}, {OperatorUnit::Float_addition, 91},
      {OperatorUnit::Integer_mulhigh, 64},   {OperatorUnit::Float_modulus, 25},
      {OperatorUnit::Float_reverse, 25},     {OperatorUnit::Float_and, 25},
  };
  for (const auto& [unit, keys] : units) {
    r.Register_Unit(unit, m);
    EXPECT_EQ(count(r, unit), keys) << Unit_Name(unit);
  }
  // One key can be registered by its text; a text that does not parse is rejected with false and
  // adds nothing, so the count stays at 1.
  EXPECT_TRUE(r.Register(OperatorUnit::Integer_dig, "BTNMWD", m));
  EXPECT_FALSE(r.Register(OperatorUnit::Integer_dig, "BTNMXX", m));
  EXPECT_EQ(count(r, OperatorUnit::Integer_dig), 1);
  EXPECT_EQ(Member_Name(OperatorUnit::Float_and, key("WDBTFL")), "Float_and_WDBTFL");
}

// SN negates the constant and NN complements it. The result is wrapped to the width of the
// operation, or stays signed text when that width is 32 bits or FLOAT is involved.
TEST(SignedConstantFold, ByPartnerAndResultWidth) {
  struct Case {
    Tag sign;
    const char* text;
    Tag partner, result;
    const char* folded;
  };
  // Negating 5 gives 256 - 5 = 251 at 8 bits and 65536 - 5 = 65531 at 16; 300 at 8 bits gives 512
  // - 300 = 212. A result in W does not narrow a WORD partner. Beside a plain constant the
  // magnitude sets the width: 255 still fits 8 bits and gives 1, 256 needs 16 and gives 65280, and
  // 65536 stays signed. A complemented constant there is left as -6.
  const Case cases[] = {
      {Tag::SN, "5", Tag::BT, Tag::BT, "251"},
      {Tag::SN, "5", Tag::BI, Tag::BI, "251"},
      {Tag::SN, "5", Tag::WD, Tag::WD, "65531"},
      {Tag::SN, "5", Tag::DW, Tag::DW, "-5"},
      {Tag::SN, "5", Tag::BT, Tag::WD, "65531"},  // the wider of partner and result
      {Tag::SN, "5", Tag::BT, Tag::DW, "-5"},
      {Tag::SN, "5", Tag::WD, Tag::WR, "65531"},
      {Tag::SN, "5", Tag::FL, Tag::BT, "-5"},  // a FLOAT partner takes the signed value
      {Tag::SN, "5", Tag::BT, Tag::FL, "-5"},
      {Tag::SN, "0", Tag::BT, Tag::BT, "0"},  // -0 is 0
      {Tag::SN, "0", Tag::NM, Tag::WD, "0"},
      {Tag::SN, "300", Tag::BT, Tag::BT, "212"},  // reduced to the width
      {Tag::NN, "5", Tag::BT, Tag::BT, "250"},
      {Tag::NN, "5", Tag::WD, Tag::WD, "65530"},
      {Tag::NN, "5", Tag::DW, Tag::DW, "-6"},
      {Tag::NN, "5", Tag::NM, Tag::BT, "-6"},
      {Tag::NN, "5", Tag::FL, Tag::FL, "-6"},
      // Beside a constant, a negated constant takes its own size.
      {Tag::SN, "5", Tag::NM, Tag::BT, "251"},
      {Tag::SN, "255", Tag::NM, Tag::BT, "1"},
      {Tag::SN, "256", Tag::NM, Tag::BT, "65280"},
      {Tag::SN, "65535", Tag::NM, Tag::BT, "1"},
      {Tag::SN, "65536", Tag::NM, Tag::BT, "-65536"},
      {Tag::SN, "5", Tag::SN, Tag::WD, "65531"},
      {Tag::SN, "2", Tag::SN, Tag::DW, "-2"},
      {Tag::SN, "-1", Tag::WD, Tag::WD, "1"},  // the text of a 32-bit value
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(Tag_Text(c.sign)) + c.text + " " + std::string(Tag_Text(c.partner)) +
                 " " + std::string(Tag_Text(c.result)));
    EXPECT_EQ(Fold_Signed_Constant(c.sign, c.text, c.partner, c.result), c.folded);
  }
}

// Tests the dispatcher without the parser, so operand kinds and operator codes that no source line
// would give can be tried too.
class DispatcherTest : public ExpressionTest {
 protected:
  // One operation straight into the records, as the parser leaves them.
  Lines dispatch(Operand left, Operand right, const std::string& result, int result_kind,
                 int result_bit, uint32_t code) {
    // Only the operation records and the log are set here. Error state carries over from one call
    // to the next unless the test resets it.
    auto& r = ctx.expr.Ops;
    r.Left = left;
    r.Right = right;
    r.Result = {Kind(result_kind), result, result_bit};
    r.Binary_Operator = code;
    log.clear();
    Dispatch_Operation(ctx);
    return log;
  }
};

// The member's name carries the key, and the argument list follows from it: bit numbers appear
// only beside BI tags, and the destination is dropped for WR.
TEST_F(DispatcherTest, MembersGetTheirArgumentsByTheKey) {
  const Operand flag{kind::BIT, "_B#VR1", 3}, a{kind::BYTE, "_A", 0},
      wa{kind::WORD, "WA", 0}, five{kind::CONSTANT, "5", 0};
  EXPECT_EQ(dispatch(a, a, "", kind::WREG, 0, op::ADD), Lines{"Integer_addition_BTBTWR(_A, _A)"});
  EXPECT_EQ(dispatch(flag, a, "_B#VR1", kind::BIT, 5, op::OR),
            Lines{"Integer_or_BIBTBI(_B#VR1, 3, _A, _B#VR1, 5)"});
  EXPECT_EQ(dispatch(wa, flag, "WB", kind::WORD, 0, op::SUBTRACT),
            Lines{"Integer_subtraction_WDBIWD(WA, _B#VR1, 3, WB)"});
  EXPECT_EQ(dispatch({kind::FLOAT, "FA", 0}, flag, "", kind::WREG, 0, op::DIVIDE),
            Lines{"Float_divide_FLBIWR(FA, _B#VR1, 3)"});
  // After folding, a signed constant counts as a plain one, so the key says NM and the member sees
  // just the finished number.
  EXPECT_EQ(dispatch(a, {kind::NEGATED_CONSTANT, "5", 0}, "WA", kind::WORD, 0, op::ADD),
            Lines{"Integer_addition_BTNMWD(_A, 65531, WA)"});
  // Both signed: each folded from its own text.
  EXPECT_EQ(dispatch({kind::NEGATED_CONSTANT, "5", 0}, {kind::COMPLEMENTED_CONSTANT, "5", 0}, "_C",
                     kind::BYTE, 0, op::ADD),
            Lines{"Integer_addition_NMNMBT(251, -6, _C)"});
  EXPECT_EQ(dispatch({kind::COMPLEMENTED_CONSTANT, "5", 0}, {kind::NEGATED_CONSTANT, "5", 0}, "_C",
                     kind::BYTE, 0, op::ADD),
            Lines{"Integer_addition_NMNMBT(-6, 251, _C)"});
  // At 16 bits -2 and -3 are 65534 and 65533, and their product modulo 65536 is again 6.
  EXPECT_EQ(dispatch({kind::NEGATED_CONSTANT, "2", 0}, {kind::NEGATED_CONSTANT, "3", 0}, "WA",
                     kind::WORD, 0, op::MULTIPLY),
            Lines{"Integer_multiply_NMNMWD(65534, 65533, WA)"});
  EXPECT_EQ(dispatch(five, a, "DA", kind::DWORD, 0, op::DIG),
            Lines{"Integer_dig_NMBTDW(5, _A, DA)"});
  EXPECT_EQ(errors(), "");
}

TEST_F(DispatcherTest, DwordMultiplyCellsClearTheUpperWordFirst) {
  // This test reads emitted assembly as well as the log, so it leaves the fixture's pass 3 for
  // pass 4.
  ctx.drv.Compile_Pass = 4;
  const Operand flag{kind::BIT, "_B#VR1", 3};
  // The WORD member is called although the destination is a DWORD. It fills only the low two
  // bytes, so the dispatcher itself must clear DAHH and DAHHH, or old contents would remain in the
  // upper word.
  EXPECT_EQ(dispatch(flag, {kind::BIT, "FLAG2", 6}, "DA", kind::DWORD, 0, op::MUL_MIDDLE),
            Lines{"Integer_mulmiddle_BIBIWD(_B#VR1, 3, FLAG2, 6, DA)"});
  EXPECT_EQ(take_asm(), (Lines{"\tClrf DAHH", "\tClrf DAHHH"}));
  // The recording member sets no part names, so this one, the high byte of the low word, comes
  // from the dispatcher.
  EXPECT_EQ(ctx.emit.B_Part_Names[0], "DAH");
  EXPECT_EQ(dispatch({kind::CONSTANT, "7", 0}, {kind::CONSTANT, "9", 0}, "DA", kind::DWORD, 0,
                     op::MUL_HIGH),
            Lines{"Integer_mulhigh_NMNMWD(7, 9, DA)"});
  EXPECT_EQ(take_asm(), (Lines{"\tClrf DAHH", "\tClrf DAHHH"}));
}

// The operands here are all integers; the FLOAT destination alone moves the operation to the float
// unit.
TEST_F(DispatcherTest, IntegerOperationsIntoFloatGoToTheFloatUnits) {
  const Operand a{kind::BYTE, "_A", 0};
  EXPECT_EQ(dispatch(a, {kind::WORD, "WA", 0}, "FA", kind::FLOAT, 0, op::REV),
            Lines{"Float_reverse_BTWDFL(_A, WA, FA)"});
  EXPECT_EQ(dispatch(a, a, "FA", kind::FLOAT, 0, op::AND), Lines{"Float_and_BTBTFL(_A, _A, FA)"});
}

TEST_F(DispatcherTest, RefusalsAndInternalErrors) {
  struct Case {
    Operand left, right;
    int result_kind;
    uint32_t code;
    const char* error;
  };
  const Operand f{kind::FLOAT, "FA", 0}, a{kind::BYTE, "_A", 0};
  // Three kinds of failure: a table cell that refuses, with a message naming the operation; an
  // operand whose kind cannot stand in a key, such as W, which is valid only as a result; and a
  // code without a column.
  const Case cases[] = {
      {f, f, kind::FLOAT, op::MUL_HIGH, "This type of expression not supported in MULTIPLY HIGH"},
      {f, a, kind::BYTE, op::MUL_MIDDLE,
       "This type of expression not supported in MULTIPLY MIDDLE"},
      {f, a, kind::WORD, op::SHIFT_LEFT,
       "This type of expression not supported in BITWISE SHIFT LEFT"},
      {a, f, kind::WORD, op::REV, "This type of expression not supported in REVERSE"},
      {{kind::WREG, "WREG", 0},
       a,
       kind::BYTE,
       op::ADD,
       "Unrecognised, or Unsupported Expression type"},
      {a,
       {kind::LABEL, "LOOP", 0},
       kind::BYTE,
       op::ADD,
       "Unrecognised, or Unsupported Expression type"},
      {a, a, kind::BYTE, 12, "Internal compiler error: unknown operator code 12"},
      {a, a, kind::BYTE, 19, "Internal compiler error: unknown operator code 19"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    ctx.buf.ErrorMemo.clear();
    ctx.drv.Error_Count = 0;
    // dispatch does not go through set_line, so the per-line flag has to be reset by hand along
    // with the recorded errors.
    ctx.diag.Line_Error_Reported = false;
    // An empty log shows that no member ran before the error was raised.
    EXPECT_EQ(dispatch(c.left, c.right, "X", c.result_kind, 0, c.code), Lines{});
    EXPECT_EQ(errors(), error_line(c.error));
  }
  // A cell whose unit has not registered the member.
  OperatorRegistry none;
  // The context now points at a local registry that has no members, so this step stays last in the
  // test: later dispatches would find nothing.
  ctx.expr.Operator_Members = &none;
  ctx.buf.ErrorMemo.clear();
  ctx.drv.Error_Count = 0;
  ctx.diag.Line_Error_Reported = false;
  dispatch(a, {kind::CONSTANT, "5", 0}, "WA", kind::WORD, 0, op::ADD);
  // The table does allow this cell, so the message names the exact member that was looked up, with
  // the constant's tag in its key.
  EXPECT_EQ(errors(), error_line("Integer_addition_BTNMWD is not supported yet"));
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
}  // namespace expression_test

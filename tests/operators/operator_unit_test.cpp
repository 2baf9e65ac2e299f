// What a unit's properties derive, against the member tables: swaps,
// narrowings, BIT widenings, folds and W forms; and a unit made of
// properties only, whose members call a routine or refuse their key.
#include <gtest/gtest.h>

#include "emit/emitter_fixture.h"
#include "operators/operator_unit.h"
#include "state/request_flags.h"

namespace {

using emitter_test::Lines;
using namespace kestra;
using namespace kestra::keys;

struct Derived {
  const Unit& (*unit)();
  Operation_Key key;
  Shape shape;
  Operation_Key target;
  Order order;
};

// Cells of the member tables of "+" and "-" that no row lists.
const Derived kDerived[] = {
    {Integer_addition, NMBTWD, Shape::Call, BTNMWD, Order::Swapped},
    {Integer_addition, WDBIBI, Shape::Call, BIWDBI, Order::Swapped},
    {Integer_addition, DWNMWD, Shape::Call, NMDWWD, Order::Swapped},
    {Integer_addition, DWBTDW, Shape::Call, BTDWDW, Order::Swapped},
    {Integer_addition, DWWDBT, Shape::Call, WDWDBT, Order::Same},  // narrowing, no swap
    {Integer_addition, BIDWWD, Shape::Call, BIWDWD, Order::Same},
    {Integer_addition, WDBIDW, Shape::Widen, WDBTDW, Order::Same},  // widening before the swap
    {Integer_addition, BIBIDW, Shape::Widen, BTBTDW, Order::Same},
    {Integer_addition, NMNMBI, Shape::Fold, {}, Order::Same},
    {Integer_addition, BIBIWD, Shape::W_Form, {}, Order::Same},
    {Integer_subtraction, DWDWWR, Shape::Call, WDWDWR, Order::Same},
    {Integer_subtraction, NMDWBI, Shape::Call, NMWDBI, Order::Same},
    {Integer_subtraction, DWBIDW, Shape::Widen, DWBTDW, Order::Same},
    {Integer_subtraction, BIWDBT, Shape::W_Form, {}, Order::Same},
    {Integer_subtraction, NMBTBI, Shape::W_Form, {}, Order::Same},
};

TEST(OperatorUnit, PropertiesDeriveTheTablesWrappers) {
  for (const Derived& d : kDerived) {
    const Row& m = d.unit().member(d.key);
    const std::string name = Member_Name(d.unit().properties().id, d.key);
    EXPECT_EQ(m.shape, d.shape) << name;
    if (d.shape != Shape::Call && d.shape != Shape::Widen) continue;
    EXPECT_EQ(Key_Text(m.target), Key_Text(d.target)) << name;
    EXPECT_EQ(m.order, d.order) << name;
  }
  // Every key of the two units has a member.
  for (const Unit* unit : {&Integer_addition(), &Integer_subtraction()})
    for (const Operation_Key& k : Integer_Unit_Keys())
      EXPECT_NE(unit->member(k).shape, Shape::None) << Member_Name(unit->properties().id, k);
}

// A unit of properties only: every DWORD key calls "l@div", two constants
// fold, a BIT divisor into W is refused.
constexpr Routine kLongDivide{"l@div", Require_LONG_DIVIDE, kind::DWORD, "PP0", "PP2", "PP0"};
uint32_t quotient(uint32_t l, uint32_t r) { return l / (r ? r : 1); }
constexpr Row kDivideRows[] = {Refused(BTBIWR)};
const Unit& long_divide() {
  static const Unit unit({.id = OperatorUnit::Integer_divide, .narrows = false,
                          .widens_bits = false, .fold = quotient,
                          .dword_routine = &kLongDivide, .refusal_text = "DIVIDE",
                          .rows = kDivideRows});
  return unit;
}

class PropertiesOnly : public emitter_test::EmitterTest {
 protected:
  void SetUp() override {
    core(14);
    uint32_t a = 0x20;
    for (const char* n : {"STATUS", "BY", "FL", "WV", "WVH", "DV", "DVH", "DVHH", "DVHHH", "PP0",
                          "PP0H", "PP0HH", "PP0HHH", "PP2", "PP2H", "PP2HH", "PP2HHH"})
      reg(n, a++);
  }
};

TEST_F(PropertiesOnly, RoutineFormAndRefusal) {
  Run_Member(ctx, long_divide(), DWBTWD, Operand_For(Tag::DW, "DV"), Operand_For(Tag::BT, "BY"),
             Operand_For(Tag::WD, "WV"));
  EXPECT_EQ(take(), (Lines{"\tMovfw DVHHH", "\tMovwf PP0HHH", "\tMovfw DVHH", "\tMovwf PP0HH",
                           "\tMovfw DVH", "\tMovwf PP0H", "\tMovfw DV", "\tMovwf PP0",
                           "\tClrf PP2HHH", "\tClrf PP2HH", "\tClrf PP2H", "\tMovfw BY",
                           "\tMovwf PP2", "\tCall l@div", "\tMovfw PP0H", "\tMovwf WVH",
                           "\tMovfw PP0", "\tMovwf WV"}));
  EXPECT_EQ(ctx.requests.Need_LONG_DIVIDE, 1);

  Run_Member(ctx, long_divide(), NMNMWD, Operand_For(Tag::NM, "700"), Operand_For(Tag::NM, "0"),
             Operand_For(Tag::WD, "WV"));
  EXPECT_EQ(take(), (Lines{"\tMovlw 2", "\tMovwf WVH", "\tMovlw 188", "\tMovwf WV"}));

  ctx.drv.Compile_Pass = 3;
  Run_Member(ctx, long_divide(), BTBIWR, Operand_For(Tag::BT, "BY"), Operand_For(Tag::BI, "FL", 3),
             Operand_For(Tag::WR, ""));
  EXPECT_TRUE(take().empty());
  ASSERT_EQ(ctx.buf.ErrorMemo.size(), 1u);
  EXPECT_NE(ctx.buf.ErrorMemo[0].find("This type of expression not supported in DIVIDE"),
            std::string::npos);
}

}  // namespace

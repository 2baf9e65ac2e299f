// What a unit's properties derive, against the member tables: swaps,
// narrowings, BIT widenings, folds and W forms; and a unit made of
// properties only, whose members call a routine or refuse their key.
#include <gtest/gtest.h>

#include <span>
#include <sstream>

#include "emit/emitter_fixture.h"
#include "operators/operator_unit.h"
#include "state/request_flags.h"

namespace {
namespace KESTRA_UNITY_ID {

using emitter_test::Lines;
using namespace kestra;
using namespace kestra::keys;

// One expected derivation: `unit` asked for `key` must give `shape` and, for Call and Widen only,
// the member `target` with `order`. Fold and W_Form rows leave `target` empty, as it is not
// compared there.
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

// In "+", NMBTWD (constant + BYTE) becomes the BYTE + constant member BTNMWD with the operands
// exchanged. The "-" rows all keep their order, because exchanging would change the result: 5 - 3
// is not 3 - 5.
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

// The member tables of "*", "**", "*/", "/" and "//", a row per operand
// pair, a cell per destination (WR BT BI WD, then DW): O own code, W the W
// form and a store, R the routine form, F a fold, E the refusal, =KEY the
// member of KEY, ~KEY the same with the operands exchanged. A DWORD divisor
// keeps its bytes: "/" and "//" divide by it in 32 bits.
struct TableRow {
  const char* operands;
  const char* cells;
};

// A product's low bytes depend only on the operands' low bytes, so WDWD into W can use the BTBT
// member: 0x0103 * 0x0205 is 0x20B0F, whose low byte 0x0F is 3 * 5. A DWORD destination takes the
// routine form, except for two constants.
const TableRow kMultiplyTable[] = {
    {"BTBT", "O O O O R"}, {"BTNM", "O O O O R"}, {"BTBI", "W W W W R"}, {"BTWD", "O O R O R"},
    {"BTDW", "=BTWDWR =BTWDBT =BTWDBI =BTWDWD R"}, {"NMBT", "~BTNMWR ~BTNMBT ~BTNMBI ~BTNMWD R"},
    {"NMNM", "F F F F O"}, {"NMBI", "W O O O R"}, {"NMWD", "~WDNMWR ~WDNMBT R ~WDNMWD R"},
    {"NMDW", "=NMWDWR =NMWDBT =NMWDBI =NMWDWD R"}, {"BIBT", "W W W W R"}, {"BINM", "W W O O R"},
    {"BIBI", "W W O W R"}, {"BIWD", "W W W O R"}, {"BIDW", "R R R R R"},
    {"WDBT", "=BTBTWR ~BTWDBT =BTBTBI ~BTWDWD R"}, {"WDNM", "=BTNMWR =BTNMBT R O R"},
    {"WDBI", "W W W O R"}, {"WDWD", "=BTBTWR =BTBTBT =BTBTBI R R"},
    {"WDDW", "=WDWDWR =WDWDBT =WDWDBI =WDWDWD R"}, {"DWBT", "=WDBTWR =WDBTBT ~WDBTBI =WDBTWD R"},
    {"DWNM", "=WDNMWR =WDNMBT =WDNMBI =WDNMWD R"}, {"DWBI", "R R R R R"},
    {"DWWD", "=WDWDWR =WDWDBT =WDWDBI =WDWDWD R"}, {"DWDW", "=WDWDWR =WDWDBT =WDWDBI =WDWDWD R"},
};
// Four cells a row: this table and the next have no DWORD operand or destination. Every pair with
// a BIT is refused, two constants fold, and the rest take the routine form.
const TableRow kMulHighTable[] = {
    {"BTBT", "R R R R"}, {"BTNM", "R R R R"}, {"BTBI", "E E E E"}, {"BTWD", "R R R R"},
    {"NMBT", "R R R R"}, {"NMNM", "F F F F"}, {"NMBI", "E E E E"}, {"NMWD", "R R R R"},
    {"BIBT", "E E E E"}, {"BINM", "E E E E"}, {"BIBI", "E E E E"}, {"BIWD", "E E E E"},
    {"WDBT", "R R R R"}, {"WDNM", "R R R R"}, {"WDBI", "E E E E"}, {"WDWD", "R R R R"},
};
// BIT operands are accepted here, unlike in the table above. Pairs without one use the routine
// form for WR, BT and BI and own code for WD, except two constants, which fold.
const TableRow kMulMiddleTable[] = {
    {"BTBT", "R R R O"}, {"BTNM", "R R R O"}, {"BTBI", "O O O O"}, {"BTWD", "R R R O"},
    {"NMBT", "R R R O"}, {"NMNM", "F F F F"}, {"NMBI", "W W O W"}, {"NMWD", "R R R O"},
    {"BIBT", "O O O O"}, {"BINM", "W W O W"}, {"BIBI", "O O O O"}, {"BIWD", "W W W W"},
    {"WDBT", "R R R O"}, {"WDNM", "R R R O"}, {"WDBI", "W W W W"}, {"WDWD", "R R R O"},
};
// Only a BIT divisor is refused, and only while neither dividend nor destination is a DWORD; a BIT
// dividend is accepted. Own code appears only for a BYTE or WORD over a constant.
const TableRow kDivideTable[] = {
    {"BTBT", "R R R R R"}, {"BTNM", "O O R O R"}, {"BTBI", "E E E E R"}, {"BTWD", "R R R R R"},
    {"BTDW", "R R R R R"}, {"NMBT", "R R R R R"}, {"NMNM", "F F F F F"}, {"NMBI", "E E E E R"},
    {"NMWD", "R R R R R"}, {"NMDW", "R R R R R"}, {"BIBT", "R R R R R"}, {"BINM", "R R R R R"},
    {"BIBI", "E E E E R"}, {"BIWD", "R R R R R"}, {"BIDW", "R R R R R"}, {"WDBT", "R R R R R"},
    {"WDNM", "O O R O R"}, {"WDBI", "E E E E R"}, {"WDWD", "R R R R R"}, {"WDDW", "R R R R R"},
    {"DWBT", "R R R R R"}, {"DWNM", "R R R R R"}, {"DWBI", "R R R R R"}, {"DWWD", "R R R R R"},
    {"DWDW", "R R R R R"},
};
// Stricter than the division: a BIT dividend is refused too, unless a DWORD takes part. WDBI into
// W is the one BIT divisor without a DWORD that has the routine form.
const TableRow kModulusTable[] = {
    {"BTBT", "R R R R R"}, {"BTNM", "O O R R R"}, {"BTBI", "E E E E R"}, {"BTWD", "R R R R R"},
    {"BTDW", "R R R R R"}, {"NMBT", "R R R R R"}, {"NMNM", "F F F F O"}, {"NMBI", "E E E E R"},
    {"NMWD", "R R R R R"}, {"NMDW", "R R R R R"}, {"BIBT", "E E E E R"}, {"BINM", "E E E E R"},
    {"BIBI", "E E E E R"}, {"BIWD", "E E E E R"}, {"BIDW", "R R R R R"}, {"WDBT", "R R R R R"},
    {"WDNM", "O O R O R"}, {"WDBI", "R E E E R"}, {"WDWD", "R R R R R"}, {"WDDW", "R R R R R"},
    {"DWBT", "R R R R R"}, {"DWNM", "R R R R R"}, {"DWBI", "R R R R R"}, {"DWWD", "R R R R R"},
    {"DWDW", "R R R R R"},
};

// Joins a row's operands with the column's destination, so the third cell of "BTNM" is checked
// against BTNMBI. A row may stop early, as the four-cell ones do, but must not have more cells
// than kDests has names, and each joined text must parse, since the result is dereferenced at
// once.
void expect_table(const Unit& unit, std::span<const TableRow> table) {
  static const char* kDests[] = {"WR", "BT", "BI", "WD", "DW"};
  for (const TableRow& row : table) {
    std::istringstream cells(row.cells);
    std::string cell;
    for (int d = 0; cells >> cell; ++d) {
      const Operation_Key key = *Parse_Operation_Key(std::string(row.operands) + kDests[d]);
      const Row& m = unit.member(key);
      const std::string name = Member_Name(unit.properties().id, key);
      switch (cell[0]) {
        case 'O': EXPECT_EQ(m.shape, Shape::Own) << name; break;
        case 'W': EXPECT_EQ(m.shape, Shape::W_Form) << name; break;
        case 'R': EXPECT_EQ(m.shape, Shape::Routine) << name; break;
        case 'F': EXPECT_EQ(m.shape, Shape::Fold) << name; break;
        case 'E': EXPECT_EQ(m.shape, Shape::Refusal) << name; break;
        // Cells with "=" or "~": the first character gives the order and the rest the target, so
        // "~BTNMWR" expects a Call of BTNMWR with Order::Swapped.
        default:
          EXPECT_EQ(m.shape, Shape::Call) << name;
          EXPECT_EQ(Key_Text(m.target), cell.substr(1)) << name;
          EXPECT_EQ(m.order, cell[0] == '~' ? Order::Swapped : Order::Same) << name;
      }
    }
  }
}

TEST(OperatorUnit, MultiplyAndDivideTables) {
  expect_table(Integer_multiply(), kMultiplyTable);
  expect_table(Integer_mulhigh(), kMulHighTable);
  expect_table(Integer_mulmiddle(), kMulMiddleTable);
  expect_table(Integer_divide(), kDivideTable);
  expect_table(Integer_modulus(), kModulusTable);
}

// A unit of properties only: every DWORD key calls "l@div", two constants
// fold, a BIT divisor into W is refused.
constexpr Routine_Call kLongDivide{"l@div", Require_LONG_DIVIDE, kind::DWORD, "PP0", "PP2", "PP0"};
// A zero divisor counts as 1, so folding never divides by zero: 700 / 0 gives 700.
uint32_t quotient(uint32_t l, uint32_t r) { return l / (r ? r : 1); }
constexpr Row kDivideRows[] = {Refused(BTBIWR)};
// Built on the first call and kept, so the reference stays valid. Narrowing and BIT widening are
// off; DWBTWD reaches the routine with all four bytes of its DWORD, though only a WORD is stored.
const Unit& long_divide() {
  static const Unit unit({.id = OperatorUnit::Integer_divide, .narrows = false,
                          .widens_bits = false, .fold = quotient,
                          .dword_routine = &kLongDivide, .refusal_text = "DIVIDE",
                          .rows = kDivideRows});
  return unit;
}

class PropertiesOnly : public emitter_test::EmitterTest {
 protected:
  // Consecutive addresses from 0x20, low byte first, so no variable overlaps another: WV is at
  // 0x23 and 0x24, DV at 0x25 to 0x28.
  void SetUp() override {
    core(14);
    uint32_t a = 0x20;
    for (const char* n : {"STATUS", "BY", "FL", "WV", "WVH", "DV", "DVH", "DVHH", "DVHHH", "PP0",
                          "PP0H", "PP0HH", "PP0HHH", "PP2", "PP2H", "PP2HH", "PP2HHH"})
      reg(n, a++);
  }
};

TEST_F(PropertiesOnly, RoutineFormAndRefusal) {
  // The DWORD fills PP0, the BYTE goes to PP2 with its three upper bytes cleared, and the low two
  // bytes of PP0 are stored after the call.
  Run_Member(ctx, long_divide(), DWBTWD, Operand_For(Tag::DW, "DV"), Operand_For(Tag::BT, "BY"),
             Operand_For(Tag::WD, "WV"));
  EXPECT_EQ(take(), (Lines{"\tMovfw DVHHH", "\tMovwf PP0HHH", "\tMovfw DVHH", "\tMovwf PP0HH",
                           "\tMovfw DVH", "\tMovwf PP0H", "\tMovfw DV", "\tMovwf PP0",
                           "\tClrf PP2HHH", "\tClrf PP2HH", "\tClrf PP2H", "\tMovfw BY",
                           "\tMovwf PP2", "\tCall l@div", "\tMovfw PP0H", "\tMovwf WVH",
                           "\tMovfw PP0", "\tMovwf WV"}));
  EXPECT_EQ(ctx.requests.Need_LONG_DIVIDE, 1);

  // Two constants call nothing: `quotient` gives 700, stored high byte first as 2 and 188 (2 * 256
  // + 188).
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

// A destination over part of an operand gets the member's result in
// "KVL@PART", copied over after. Here the temporary itself lies across the
// operands too, as the provisional addresses of the early passes can put
// it: it is still where the result is built, once.
class PartTemporary : public emitter_test::EmitterTest {
 protected:
  // DA takes 0x21 to 0x24, KVL@PART 0x22 to 0x25 and DB 0x23 to 0x26; WA takes 0x30 and 0x31, WB
  // 0x31 and 0x32. A result written straight to DB or WB could therefore destroy DAHH or WAH
  // before it is read.
  void SetUp() override {
    core(14);
    ctx.dev.Ram_Capacity = 4096;
    reg("STATUS", 3);
    uint32_t a = 0x20;
    for (const char* n : {"BY", "DA", "DAH", "DAHH", "DAHHH"}) reg(n, a++);
    // DB over DA's high word, KVL@PART over both; WB over WA's high byte.
    a = 0x23;
    for (const char* n : {"DB", "DBH", "DBHH", "DBHHH"}) reg(n, a++);
    a = 0x22;
    for (const char* n : {"KVL@PART", "KVL@PARTH", "KVL@PARTHH", "KVL@PARTHHH"}) reg(n, a++);
    a = 0x30;
    for (const char* n : {"WA", "WAH"}) reg(n, a++);
    a = 0x31;
    for (const char* n : {"WB", "WBH"}) reg(n, a++);
  }
};

TEST_F(PartTemporary, ResultBuiltApartOnce) {
  struct Case {
    const Unit& (*unit)();
    Operation_Key key;
    const char *left, *right, *dest;
    Lines copy;
  };
  // The copy must run from the high byte down. DB lies one address above KVL@PART, so storing DB
  // first would overwrite KVL@PARTH at 0x23 before it is read; from DBHHH down, each later store
  // lands on a byte already copied.
  const Case cases[] = {
      {Integer_addition, BTDWDW, "BY", "DA", "DB",
       {"\tMovfw KVL@PARTHHH", "\tMovwf DBHHH", "\tMovfw KVL@PARTHH", "\tMovwf DBHH",
        "\tMovfw KVL@PARTH", "\tMovwf DBH", "\tMovfw KVL@PART", "\tMovwf DB"}},
      {Integer_or, WDBTWD, "WA", "BY", "WB",
       {"\tMovfw KVL@PARTH", "\tMovwf WBH", "\tMovfw KVL@PART", "\tMovwf WB"}},
  };
  for (const Case& c : cases) {
    Run_Member(ctx, c.unit(), c.key, Operand_For(c.key.left, c.left),
               Operand_For(c.key.right, c.right), Operand_For(c.key.result, c.dest));
    const Lines lines = take();
    // At least one line must precede the copy, so that the subtraction cannot wrap and
    // lines[member - 1] exists.
    ASSERT_GT(lines.size(), c.copy.size()) << c.dest;
    const size_t member = lines.size() - c.copy.size();
    EXPECT_EQ(Lines(lines.begin() + member, lines.end()), c.copy) << c.dest;
    // The search also catches the destination's upper bytes, as "DB" is found in "DBH".
    for (size_t i = 0; i < member; ++i)
      EXPECT_EQ(lines[i].find(c.dest), std::string::npos) << c.dest << ": " << lines[i];
    // The temporary is still named right before the copy, so no other move comes between.
    EXPECT_NE(lines[member - 1].find("KVL@PART"), std::string::npos) << c.dest;
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

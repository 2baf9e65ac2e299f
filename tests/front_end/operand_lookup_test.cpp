// Operand lookup over a variable table filled directly, as the declarations
// would leave it.
#include <gtest/gtest.h>

#include <string>

#include "state/context.h"
#include "expression/expression.h"
#include "state/compile_state.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "expression/operator_dispatch.h"

namespace kestra {
namespace {
namespace KESTRA_UNITY_ID {

// Fixture with a small symbol table written straight into the context. The tests go through
// lookup() or call the front-end functions on ctx, then compare the result with errors(), which
// gathers what was reported.
class OperandLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ctx.drv.Compile_Pass = 3;
    ctx.dev.Ram_Capacity = 1000;
    // Addresses are handed out from 32 in the order of the var() calls: COUNT 32, _X 33, TOTAL 34.
    // The aliases below and several tests rely on these numbers, so a new variable belongs after
    // the existing ones.
    uint32_t a = 32;
    // Declares a variable and its upper parts, the suffix being added to the name and a further
    // address taken for each part.
    auto var = [&](const std::string& name, int type, std::initializer_list<std::pair<const char*, int>> parts = {}) {
      record(name, name, a++, type);
      for (const auto& [suffix, t] : parts) record(name + suffix, name + suffix, a++, t);
    };
    var("COUNT", kind::BYTE);
    // Names of one letter are stored with an underscore in front; lookups for X have to find this
    // record.
    var("_X", kind::BYTE);
    var("TOTAL", kind::WORD, {{"H", kind::BYTE}});
    // The HH part is a WORD since it names the upper half of the value as well as its third byte;
    // BYTE2 lookups turn it back into a BYTE.
    var("LONGV", kind::DWORD, {{"H", kind::BYTE}, {"HH", kind::WORD}, {"HHH", kind::BYTE}});
    var("FV", kind::FLOAT, {{"H", kind::BYTE}, {"HH", kind::WORD}, {"HHH", kind::BYTE}});
    record("_B#VR1", "_B#VR1", 60, kind::BYTE);
    // A bit variable has no storage of its own: its target is the holding byte, and its size field
    // carries the bit number, here 3.
    record("FLAG", "_B#VR1", 60, kind::BIT, 3);
    // For arrays the size field is the element count. The elements need records of their own,
    // because ARR#3 is looked up as an ordinary name.
    record("ARR", "ARR", 70, kind::BYTE_ARRAY, 10);
    for (int i = 0; i < 10; ++i) record("ARR#" + std::to_string(i), "ARR#" + std::to_string(i), 70 + i, kind::BYTE);
    record("WARR", "WARR", 90, kind::WORD_ARRAY, 4);
    record("_A", "_A", 95, kind::BYTE_ARRAY, 2);
    record("_A#0", "_A#0", 95, kind::BYTE);
    record("_A#1", "_A#1", 96, kind::BYTE);
    // A constant keeps its value as text in the target, and lookup returns that text as the
    // operand's name.
    record("LIMIT", "100", 100, kind::CONSTANT);
    // An alias repeats the target and address of its original; the address 32 must stay in step
    // with COUNT.
    record("TALLY", "COUNT", 32, kind::BYTE);  // alias of COUNT
    record("WALIAS", "TOTAL", 34, kind::WORD);  // alias of TOTAL
    record("PORTB", "PORTB", 6, kind::BYTE);
    ctx.sym.Label_Names = {"LOOP", "B"};
    // New variables start here, above the records just made, so a system name declared by a lookup
    // lands at 200.
    ctx.sym.Next_Ram_Address = 200;
  }

  // ARR as its lookup gives it: ten elements.
  const Operand arr{Kind::BYTE_ARRAY, "ARR", 10};

  // Appends one record without the checks of a real declaration, so duplicates and overlapping
  // addresses are accepted; the aliases depend on that.
  void record(const std::string& name, const std::string& target, uint32_t address, int type,
              int size = 0) {
    Var_Record r;
    r.Var_Name = name;
    r.Var_Target = target;
    r.Var_Address = address;
    r.Var_Type = Kind(type);
    r.Var_Size = uint16_t(size);
    r.Var_Kind = var_kind::USER;
    ctx.sym.Var_Records.push_back(r);
  }

  // Looks text up as the scanner would have read it; kind NONE for nothing.
  Operand lookup(const std::string& text, bool report = true) {
    ctx.scan.Current_Word = text;
    // A line normally gets a limited number of reports, so the flag is cleared to let this lookup
    // report even if one before it did.
    ctx.diag.Line_Error_Reported = false;
    return Lookup_Operand(ctx, report, text).value_or(Operand{Kind::NONE, {}});
  }

  std::string errors() {
    std::string all;
    for (const auto& l : ctx.buf.ErrorMemo) all += l + "\n";
    return all;
  }

  static std::string error_line(const std::string& text) {
    return "Error at Line [1]\tIn file []\t\t*** " + text + "! ***\n";
  }

  // Sets the scanner's fields together, since the line, its raw form, its length and the position
  // must agree. The position returns to 0, the start of the new line.
  void set_line(const std::string& text) {
    ctx.scan.Line_Text = text;
    ctx.scan.Source_Line_Raw = text;
    ctx.scan.Line_Length = uint32_t(text.size());
    ctx.scan.Line_Pos = 0;
  }

  CompileContext ctx;
};

// The bit column has two uses: the bit number for BIT operands, and the element count for arrays,
// which is why ARR expects 10.
struct Expect {
  const char* text;
  int kind;
  const char* name;
  int bit;
};

TEST_F(OperandLookupTest, KindsNamesAndBitsOfOperands) {
  // A bit number is split into a byte and a bit within it: TOTAL.12 is byte 1, bit 4, hence
  // TOTALH, and LONGV.23 is byte 2, bit 7, hence LONGVHH. Part names can be formed by adding the
  // suffix alone, so COUNT.BYTE1 gives COUNTH though the table has no such record.
  const Expect cases[] = {
      {"COUNT", kind::BYTE, "COUNT", 0},
      {"X", kind::BYTE, "_X", 0},  // one-letter guard
      {"TOTAL", kind::WORD, "TOTAL", 0},
      {"TOTALH", kind::BYTE, "TOTALH", 0},
      {"LONGV", kind::DWORD, "LONGV", 0},
      {"LONGVHH", kind::WORD, "LONGVHH", 0},
      {"FV", kind::FLOAT, "FV", 0},
      {"FVHHH", kind::BYTE, "FVHHH", 0},
      {"FLAG", kind::BIT, "_B#VR1", 3},
      {"ARR", kind::BYTE_ARRAY, "ARR", 10},
      {"ARR#3", kind::BYTE, "ARR#3", 0},
      {"A#1", kind::BYTE, "_A#1", 0},  // element of a one-letter array
      {"WARR", kind::WORD_ARRAY, "WARR", 4},
      {"LIMIT", kind::CONSTANT, "100", 0},
      {"TALLY", kind::BYTE, "COUNT", 0},
      {"LOOP", kind::LABEL, "LOOP", 0},
      {"B", kind::LABEL, "B", 0},
      {"-COUNT", kind::BYTE, "COUNT", 0},  // a sign before a name is dropped
      {"1.5", kind::FLOAT_CONSTANT, "1.5", 0},
      {"-.5", kind::FLOAT_CONSTANT, "-.5", 0},
      {"~2.25", kind::FLOAT_CONSTANT, "~2.25", 0},
      {"200", kind::CONSTANT, "200", 0},
      {"$FF", kind::CONSTANT, "255", 0},
      // Bit suffixes move into the byte that holds the bit.
      {"COUNT.0", kind::BIT, "COUNT", 0},
      {"COUNT.7", kind::BIT, "COUNT", 7},
      {"PORTB.3", kind::BIT, "PORTB", 3},
      {"TOTAL.7", kind::BIT, "TOTAL", 7},
      {"TOTAL.12", kind::BIT, "TOTALH", 4},
      {"TOTAL.15", kind::BIT, "TOTALH", 7},
      {"LONGV.8", kind::BIT, "LONGVH", 0},
      {"LONGV.23", kind::BIT, "LONGVHH", 7},
      {"LONGV.31", kind::BIT, "LONGVHHH", 7},
      {"FV.24", kind::BIT, "FVHHH", 0},
      {"X.1", kind::BIT, "_X", 1},
      {"TALLY.2", kind::BIT, "COUNT", 2},
      {"COUNT.$2", kind::BIT, "COUNT", 2},
      // Part suffixes.
      {"COUNT.WORD", kind::WORD, "COUNT", 0},
      {"COUNT.LOWBYTE", kind::BYTE, "COUNT", 0},
      {"COUNT.BYTE0", kind::BYTE, "COUNT", 0},
      {"COUNT.BYTE1", kind::BYTE, "COUNTH", 0},
      {"TOTAL.LOWBYTE", kind::BYTE, "TOTAL", 0},
      {"TOTAL.HIGHBYTE", kind::BYTE, "TOTALH", 0},
      {"TOTAL.BYTE1", kind::BYTE, "TOTALH", 0},
      {"TOTAL.LOWWORD", kind::WORD, "TOTAL", 0},
      {"LONGV.HIGHBYTE", kind::BYTE, "LONGVHHH", 0},
      {"LONGV.BYTE2", kind::BYTE, "LONGVHH", 0},
      {"LONGV.BYTE3", kind::BYTE, "LONGVHHH", 0},
      {"LONGV.WORD0", kind::WORD, "LONGV", 0},
      {"LONGV.HIGHWORD", kind::WORD, "LONGVHH", 0},
      {"LONGV.WORD1", kind::WORD, "LONGVHH", 0},
      {"FV.HIGHBYTE", kind::BYTE, "FVHHH", 0},
      {"FV.BYTE2", kind::BYTE, "FVHH", 0},
      {"X.BYTE1", kind::BYTE, "_XH", 0},
      {"WALIAS.HIGHBYTE", kind::BYTE, "TOTALH", 0},  // storage of the alias
      {"WALIAS.BYTE1", kind::BYTE, "WALIASH", 0},    // the name as written
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Operand o = lookup(c.text);
    EXPECT_EQ(o.kind, c.kind);
    EXPECT_EQ(o.name, c.name);
    EXPECT_EQ(o.bit, c.bit);
  }
  // Checked once after the loop, as the list isn't cleared between cases: a report from any of
  // them would remain.
  EXPECT_EQ(errors(), "");
}

TEST_F(OperandLookupTest, RefusedSuffixesAndBits) {
  struct Case {
    const char* text;
    const char* message;
  };
  // The bit limits follow the type: 7 for a BYTE, 15 for a WORD, 31 for a DWORD or FLOAT, each
  // tried at or beyond its first bad number. Messages use the canonical part, so WORD1 is refused
  // as HIGHWORD.
  const Case cases[] = {
      {"FLAG.LOWWORD", "Cannot extract a LOWWORD from a BIT type Variable"},
      {"COUNT.LOWWORD", "Cannot extract a LOWWORD from a BYTE type Variable"},
      {"FLAG.HIGHWORD", "Cannot extract a HIGHWORD from a BIT type Variable"},
      {"COUNT.WORD1", "Cannot extract a HIGHWORD from a BYTE type Variable"},
      {"TOTAL.HIGHWORD", "Cannot extract a HIGHWORD from a WORD type Variable"},
      {"FLAG.LOWBYTE", "Cannot extract a LOWBYTE from a BIT type Variable"},
      {"FLAG.HIGHBYTE", "Cannot extract a HIGHBYTE from a BIT type Variable"},
      {"COUNT.HIGHBYTE", "Cannot extract a HIGHBYTE from a BYTE type Variable"},
      {"COUNT.BYTE2", "Cannot extract BYTE2 from a variable type other than DWORD, or FLOAT"},
      {"TOTAL.BYTE3", "Cannot extract BYTE3 from a variable type other than DWORD, or FLOAT"},
      {"COUNT.NIBBLE", "Unrecognised Extention to variable"},
      {"FLAG.1", "Variable FLAG.1 is already a BIT type"},
      {"LIMIT.1", "Cannot assign a bit to a Constant value"},
      {"COUNT.8", "Bit value too large for variable COUNT.8"},
      {"TOTAL.16", "Bit value too large for variable TOTAL.16"},
      {"LONGV.32", "Bit value too large for variable LONGV.32"},
      {"FV.40", "Bit value too large for variable FV.40"},
      {"NOSUCH", " Variable ' NOSUCH ' not defined"},
      {"Q", " Variable ' Q ' not defined"},
      {"_MISSING", " Variable ' _MISSING ' not defined"},
      {"NOSUCH.BYTE1", " Variable ' NOSUCH ' not defined"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Without this the comparison below would also see the messages of earlier cases.
    ctx.buf.ErrorMemo.clear();
    lookup(c.text);
    EXPECT_EQ(errors(), error_line(c.message));
  }
}

TEST_F(OperandLookupTest, WithoutReportAMissingNameIsSilent) {
  lookup("NOSUCH", false);
  // Asking without a report must not declare a system name either, which the failed search below
  // confirms.
  lookup("PP3", false);
  EXPECT_EQ(errors(), "");
  std::string name = "PP3";
  EXPECT_FALSE(Find_Variable(ctx, false, name));
}

TEST_F(OperandLookupTest, SystemNamesAreDeclaredOnFirstUseBeforePassFour) {
  // Counts are compared with this start value, so the test doesn't depend on how many records
  // SetUp makes.
  const uint32_t before = ctx.sym.Var_Count();
  const Operand pp3 = lookup("PP3");
  EXPECT_EQ(pp3.kind, kind::BYTE);
  EXPECT_EQ(pp3.name, "PP3");
  EXPECT_EQ(pp3.address, 200u);
  EXPECT_EQ(ctx.sym.Var_Count(), before + 1);
  const Var_Record& r = ctx.sym.Var_Records.back();
  EXPECT_EQ(r.Var_Name, "PP3");
  EXPECT_EQ(r.Var_Kind, var_kind::SYSTEM);
  // The declaration has to move the free address on by one byte, or the next system name would
  // share address 200.
  EXPECT_EQ(ctx.sym.Next_Ram_Address, 201u);
  // A second use finds the record made by the first and adds nothing.
  lookup("PP3");
  EXPECT_EQ(ctx.sym.Var_Count(), before + 1);

  ctx.drv.Compile_Pass = 4;
  std::string name = "PP5";
  EXPECT_FALSE(Find_Variable(ctx, true, name));
  EXPECT_EQ(ctx.sym.Var_Count(), before + 1);
  EXPECT_EQ(errors(), "");  // pass 4 records no error, but the name is not declared
}

TEST_F(OperandLookupTest, FindVariableReturnsTheFoundRecord) {
  std::string name = "X";
  const auto found = Find_Variable(ctx, true, name);
  ASSERT_TRUE(found);
  // The name is passed by reference and rewritten to its stored form, which is why these calls
  // need a variable and not a literal.
  EXPECT_EQ(name, "_X");
  EXPECT_EQ(found->name, "_X");
  EXPECT_EQ(found->address, 33u);
  name = "TALLY";  // an alias: the storage it stands for, at its address
  const auto alias = Find_Variable(ctx, true, name);
  ASSERT_TRUE(alias);
  EXPECT_EQ(alias->name, "COUNT");
  EXPECT_EQ(alias->address, 32u);
  name = "NOSUCH";
  EXPECT_FALSE(Find_Variable(ctx, false, name));
}

TEST_F(OperandLookupTest, InPassOneLabelsAreNotKnown) {
  ctx.drv.Compile_Pass = 1;
  // The result is only required not to be a label, since in this pass the word goes on to the
  // variable search.
  EXPECT_NE(lookup("LOOP", false).kind, kind::LABEL);
  EXPECT_EQ(Find_Label(ctx, false, "LOOP"), -1);
  ctx.drv.Compile_Pass = 3;
  // LOOP stands first in the list and gives 1, so a result isn't a plain zero-based index; -1
  // stands for not found.
  EXPECT_EQ(Find_Label(ctx, true, "LOOP"), 1);
  EXPECT_EQ(Find_Label(ctx, true, "NOWHERE"), -1);
  EXPECT_EQ(errors(), error_line("Label 'NOWHERE' not found"));
}

TEST_F(OperandLookupTest, VariableAddressAndBanks) {
  // The first two banks cover 32 to 127 and 160 to 239, leaving a gap from 128 to 159 for the two
  // GAP variables.
  ctx.dev.Bank_Start = {32, 160, -1, -1};
  ctx.dev.Bank_End = {127, 239, 0, 0};
  record("HIGHV", "HIGHV", 170, kind::BYTE);
  record("GAPV", "GAPV", 140, kind::BYTE);
  record("GAPW", "GAPW", 150, kind::BYTE);
  EXPECT_EQ(Variable_Address(ctx, "TOTAL"), 34u);
  EXPECT_EQ(Variable_Address(ctx, "X"), 33u);
  EXPECT_EQ(Variable_Address(ctx, "TOTAL.HIGHBYTE"), 34u);  // the record of the name
  EXPECT_TRUE(Same_Ram_Bank(ctx, "COUNT", "FV"));
  EXPECT_FALSE(Same_Ram_Bank(ctx, "COUNT", "HIGHV"));
  // Sharing the gap doesn't count as sharing a bank: 140 and 150 both lie outside, and the answer
  // is still no.
  EXPECT_FALSE(Same_Ram_Bank(ctx, "GAPV", "GAPW"));  // in no bank
}

TEST_F(OperandLookupTest, DuplicateDeclarationsAndPorts) {
  EXPECT_FALSE(Check_Duplicate_Variable(ctx, "NEWONE"));
  // The check uses the stored form of the name, so X collides with _X, and the message shows _X.
  EXPECT_TRUE(Check_Duplicate_Variable(ctx, "X"));
  EXPECT_EQ(errors(), error_line("Duplicate Variable '_X' "));
  EXPECT_EQ(Port_Tris_Name(ctx, "GPIO"), "TRISB");
  EXPECT_EQ(Port_Tris_Name(ctx, "PORTA"), "TRISA");
  EXPECT_EQ(Port_Tris_Name(ctx, "PORTG"), "TRISG");
  ctx.buf.ErrorMemo.clear();
  // The duplicate was reported on this same line, so the list and the flag are both reset before
  // the port message is expected.
  ctx.diag.Line_Error_Reported = false;
  // An unknown port still returns a name, TRISB, along with the error, so the result alone doesn't
  // tell a caller that the port was wrong.
  EXPECT_EQ(Port_Tris_Name(ctx, "PORTH"), "TRISB");
  EXPECT_EQ(errors(), error_line("Unknown PORT"));
}

TEST_F(OperandLookupTest, ArrayIndexOfEachKind) {
  struct Case {
    const char* line;
    const char* name;
    int kind;
    int bit;
  };
  // A plain index comes back as its own operand, while an expression leaves its value in W and
  // comes back as WREG. That holds even for the constants in 4 + 5, whose 9 is the last valid
  // element of ARR.
  const Case cases[] = {
      {"[COUNT] = 1", "COUNT", kind::BYTE, 0},
      {"[ 5 ]", "5", kind::CONSTANT, 0},
      {"[TOTAL]", "TOTAL", kind::WORD, 0},
      {"[LONGV]", "LONGV", kind::DWORD, 0},
      {"[FV]", "FV", kind::FLOAT, 0},
      {"[FLAG]", "_B#VR1", kind::BIT, 3},
      {"[X]", "_X", kind::BYTE, 0},
      {"[LIMIT]", "100", kind::CONSTANT, 0},
      {"[COUNT + 1]", "WREG", kind::INDEX_IN_W, 0},
      {"[COUNT-1]", "WREG", kind::INDEX_IN_W, 0},
      {"[4 + 5]", "WREG", kind::INDEX_IN_W, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    set_line(c.line);
    // Stands for the word the caller was handling; parsing the index reads other words, and this
    // one has to be restored.
    ctx.scan.Current_Word = "ARR";
    const Operand index = Parse_Array_Index(ctx, 0, arr);
    EXPECT_EQ(index.name, c.name);
    EXPECT_EQ(index.kind, c.kind);
    EXPECT_EQ(index.bit, c.bit);
    // The scan stands after "]"; the caller's word is back.
    EXPECT_EQ(ctx.scan.Line_Pos, std::string(c.line).find(']') + 1);
    EXPECT_EQ(ctx.scan.Current_Word, "ARR");
  }
  EXPECT_EQ(errors(), "");

  // A silent addition, whatever operator units are linked in.
  OperatorRegistry members;
  // An addition that emits nothing is enough, as only the returned operand and the scan position
  // are checked. The context holds just a pointer to the registry, so members must live as long as
  // the calls below.
  members.Register_Unit(OperatorUnit::Integer_addition, [](CompileContext&, const OperatorCall&) {});
  ctx.expr.Operator_Members = &members;
  set_line("[COUNT + 1] = 2");
  EXPECT_EQ(Peek_Array_Index(ctx).name, "WREG");
  // Peeking gives the same operand as parsing but puts the scan back at the start, so the real
  // parse can follow and end at 11, just past the bracket.
  EXPECT_EQ(ctx.scan.Line_Pos, 0u);
  EXPECT_EQ(Parse_Array_Index(ctx, 2, arr).name, "WREG");
  EXPECT_EQ(ctx.scan.Line_Pos, 11u);
}

TEST_F(OperandLookupTest, ArrayIndexErrors) {
  struct Case {
    const char* line;
    const char* message;
    const char* name;
  };
  // An index that can't be used is replaced by PP0, so the caller gets a BYTE operand to go on
  // with; only a missing closing bracket keeps the index already read. The constant sums can be
  // checked while compiling: 5 + 5 and 100 - 90 both give 10, one past the last element, 9.
  const Case cases[] = {
      {"COUNT]", "Square opening bracket '[' missing", "PP0"},
      {"[COUNT", "Square closing bracket ']' missing", "COUNT"},
      {"[]", "Variable or Value is Missing", "PP0"},
      {"[ARR]", "ARRAY variables not supported within ARRAY variables", "PP0"},
      {"[WARR + 1]", "ARRAY variables not supported within ARRAY variables", "PP0"},
      // An expression of constants past the array's last element.
      {"[5 + 5]", "Index 10 lies outside ARRAY 'ARR' (elements 0 to 9)", "PP0"},
      {"[LIMIT - 90]", "Index 10 lies outside ARRAY 'ARR' (elements 0 to 9)", "PP0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ctx.buf.ErrorMemo.clear();
    ctx.diag.Line_Error_Reported = false;
    set_line(c.line);
    const Operand index = Parse_Array_Index(ctx, 0, arr);
    EXPECT_EQ(index.name, c.name);
    EXPECT_EQ(index.kind, kind::BYTE);
    EXPECT_EQ(errors(), error_line(c.message));
    EXPECT_EQ(ctx.scan.Line_Pos, ctx.scan.Line_Length);  // the line is abandoned
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
}  // namespace kestra

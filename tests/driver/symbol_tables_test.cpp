// The variable, label and macro tables and the compiler temporaries.
#include <gtest/gtest.h>

#include <string>

#include "state/context.h"
#include "state/compile_state.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "front_end/operand_lookup.h"

namespace kestra {
namespace {
namespace KESTRA_UNITY_ID {

// Drives the symbol tables through the functions that declare and look up names, then checks the
// stored records, the RAM counters and the exact text of the error memo. The fixture starts in
// pass 2 with ample RAM, and tests change Compile_Pass themselves because the same call acts
// differently by pass: labels and macros are collected in pass 1, and their errors are checked in
// pass 3. A declaration goes through add, which writes the record and then moves the address
// counter; record reads it back, and errors joins the memo for comparison.
class SymbolTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ctx.drv.Compile_Pass = 2;
    ctx.dev.Ram_Capacity = 10000;
  }

  // Declares like the declarers do: the record is described by an operand.
  void add(const std::string& name, int type, int vk, bool allocate = true,
           const std::string& base = "") {
    // An empty base makes the record its own target; a constant passes its value here as text
    // instead. Each record made this way is marked as listed.
    Add_Variable(ctx, allocate, name, vk, true, Operand{Kind(type), base.empty() ? name : base});
    // Add_Variable does not step past the byte it has just placed, so the caller must. In the
    // first test COUNT lands on 12 and the counter reads 13 afterwards, and that one step comes
    // from here.
    if (allocate) ctx.sym.Next_Ram_Address++;
  }

  // Returns null for a name that was not stored, which is how the refusal tests see a refusal. The
  // pointer leads into the table itself, so look the name up again after adding records.
  const Var_Record* record(const std::string& name) {
    for (const auto& r : ctx.sym.Var_Records)
      if (r.Var_Name == name) return &r;
    return nullptr;
  }

  // Ends each memo entry with a line feed, so expected texts need one after every message, the
  // last included.
  std::string errors() {
    std::string all;
    for (const auto& l : ctx.buf.ErrorMemo) all += l + "\n";
    return all;
  }

  CompileContext ctx;
};

TEST_F(SymbolTablesTest, AddVariableFillsTheRecordFromTheOperand) {
  ctx.sym.Next_Ram_Address = 12;
  add("COUNT", kind::BYTE, var_kind::USER);
  // A record that allocates nothing takes its address from Record_Address, not from the counter.
  // The counter already stands at 13 here, so FLAG at 12 shows which of the two was read.
  ctx.sym.Record_Address = 12;
  Add_Variable(ctx, false, "FLAG", var_kind::ALIAS, false, Operand{Kind::BIT, "COUNT", 3});

  ASSERT_EQ(ctx.sym.Var_Count(), 2u);
  const Var_Record& c = ctx.sym.Var_Records[0];
  EXPECT_EQ(c.Var_Name, "COUNT");
  EXPECT_EQ(c.Var_Target, "COUNT");
  EXPECT_EQ(c.Var_Address, 12u);
  EXPECT_EQ(c.Var_Type, kind::BYTE);
  EXPECT_EQ(c.Var_Kind, var_kind::USER);
  EXPECT_EQ(c.Var_Listed, 1);
  const Var_Record& f = ctx.sym.Var_Records[1];
  EXPECT_EQ(f.Var_Address, 12u);
  EXPECT_EQ(f.Var_Type, kind::BIT);
  // The operand's third value, 3, ends up in Var_Size for a BIT.
  EXPECT_EQ(f.Var_Size, 3);
  EXPECT_EQ(f.Var_Listed, 0);
  EXPECT_EQ(ctx.ram.User_Ram_Used, 1u);  // the alias takes no RAM
  EXPECT_EQ(ctx.sym.Next_Ram_Address, 13u);
}

TEST_F(SymbolTablesTest, OneLetterAndHolderNamesAreGuarded) {
  // With B also a label, the checks below can tell a variable built on that letter, which is still
  // guarded, from the label itself.
  ctx.sym.Label_Names = {"B"};
  add("A", kind::BYTE, var_kind::USER);
  add("B#VR1", kind::BYTE, var_kind::USER);
  add("AB", kind::BYTE, var_kind::USER);
  EXPECT_NE(record("_A"), nullptr);
  // The target must get the same underscore as the name, or the record would point to a symbol
  // that nothing declares.
  EXPECT_EQ(record("_A")->Var_Target, "_A");
  EXPECT_NE(record("_B#VR1"), nullptr);
  EXPECT_NE(record("AB"), nullptr);

  // A one-letter label keeps its name from pass 2 on, not in pass 1.
  std::string b = "B";
  Safe_Asm_Name(ctx, b);
  EXPECT_EQ(b, "B");
  // The label table still holds B, so the pass number alone makes the result differ from the one
  // above.
  ctx.drv.Compile_Pass = 1;
  Safe_Asm_Name(ctx, b);
  EXPECT_EQ(b, "_B");
  // The guard must be safe to repeat: a second call may not stack another underscore.
  Safe_Asm_Name(ctx, b);  // already guarded
  EXPECT_EQ(b, "_B");
}

TEST_F(SymbolTablesTest, NewVariablesSkipTheGapBetweenBanks) {
  ctx.dev.Bank_Start = {32, 160, 272, 400};
  // Pairs with Bank_Start by index, and each end belongs to its bank. The gaps are therefore 128
  // to 159, 240 to 271 and 368 to 399.
  ctx.dev.Bank_End = {127, 239, 367, 495};
  ctx.sym.Next_Ram_Address = 128;
  add("LOW1", kind::BYTE, var_kind::USER);
  EXPECT_EQ(record("LOW1")->Var_Address, 160u);

  // One past the end of the second bank, the first address that has to move on.
  ctx.sym.Next_Ram_Address = 240;
  add("LOW2", kind::BYTE, var_kind::USER);
  EXPECT_EQ(record("LOW2")->Var_Address, 272u);
  // Well inside the third gap: the move goes to the next bank's start, 400, whatever the distance.
  ctx.sym.Next_Ram_Address = 380;
  add("LOW3", kind::BYTE, var_kind::USER);
  EXPECT_EQ(record("LOW3")->Var_Address, 400u);

  // AT variables and constants keep the address they were given.
  ctx.sym.Next_Ram_Address = 140;
  // 140 lies in the first gap and would become 160 for an ordinary variable.
  add("FIXED", kind::BYTE, var_kind::AT_ADDRESS);
  EXPECT_EQ(record("FIXED")->Var_Address, 140u);
  // A constant keeps its value in the address field, so moving it out of a gap would change the
  // value: 130 would turn into 160.
  ctx.sym.Record_Address = 130;
  add("LIMIT", kind::CONSTANT, var_kind::CONSTANT, false, "130");
  EXPECT_EQ(record("LIMIT")->Var_Address, 130u);
}

TEST_F(SymbolTablesTest, RamFullFromPassThreeRefusesEveryRecord) {
  ctx.drv.Compile_Pass = 3;
  ctx.dev.Ram_Capacity = 2;
  add("ONE", kind::BYTE, var_kind::USER);
  add("TWO", kind::BYTE, var_kind::USER);
  // Filling RAM exactly is no error. The flag goes up with the next record, not with the one that
  // takes the last byte.
  EXPECT_FALSE(ctx.drv.Ram_Exhausted);
  // A constant needs no RAM, yet it is refused too once the RAM is used up.
  add("LIMIT", kind::CONSTANT, var_kind::CONSTANT, false, "5");
  EXPECT_TRUE(ctx.drv.Ram_Exhausted);
  EXPECT_EQ(record("LIMIT"), nullptr);
  EXPECT_EQ(errors(), "\t*** Too Many Variables used for this device ***\n");
}

TEST_F(SymbolTablesTest, TableLimitIsACheckedError) {
  ctx.drv.Compile_Pass = 3;
  // Records are pushed straight into the table, so no RAM is counted and only the table limit can
  // stop the next declaration.
  for (uint32_t i = 0; i < kMaxVariables; ++i) {
    Var_Record r;
    r.Var_Name = r.Var_Target = "V" + std::to_string(i);
    ctx.sym.Var_Records.push_back(r);
  }
  add("ONE_MORE", kind::BYTE, var_kind::USER);
  EXPECT_EQ(ctx.sym.Var_Count(), kMaxVariables);
  EXPECT_EQ(errors(),
            "Error at Line [1]\tIn file []\t\t*** Too many variables, constants and aliases. "
            "The compiler's table holds 5000! ***\n");

  // Flag and memo are both cleared so that the second refusal is judged on its own.
  ctx.diag.Line_Error_Reported = false;
  ctx.buf.ErrorMemo.clear();
  // This path has its own wording: no line and file in front, and no exclamation mark after the
  // number.
  Add_Variable_Entry(ctx, "PORTX", var_kind::HARDWARE);
  EXPECT_EQ(ctx.sym.Var_Count(), kMaxVariables);
  EXPECT_EQ(errors(),
            "\t*** Too many variables, constants and aliases. The compiler's table holds 5000 "
            "***\n");
}

TEST_F(SymbolTablesTest, OverlongNamesAreRefused) {
  ctx.drv.Compile_Pass = 3;
  const std::string longest(kMaxVariableNameLength, 'N');
  add(longest, kind::BYTE, var_kind::USER);
  EXPECT_NE(record(longest), nullptr);
  // One letter over the limit of 34. The count stays at 1, so the name is dropped whole and not
  // cut to fit.
  add(longest + "H", kind::BYTE, var_kind::USER);
  EXPECT_EQ(ctx.sym.Var_Count(), 1u);
  EXPECT_EQ(errors(), "Error at Line [1]\tIn file []\t\t*** Name '" + longest +
                          "H' is too long. Names can have up to 34 characters! ***\n");
}

TEST_F(SymbolTablesTest, AddVariableEntryTakesNoRam) {
  ctx.sym.Next_Ram_Address = 6;
  // Called directly and not through add, so a moved counter could only be this function's doing.
  Add_Variable_Entry(ctx, "PORTB", var_kind::HARDWARE);
  const Var_Record* r = record("PORTB");
  ASSERT_NE(r, nullptr);
  // The record takes the counter's present value, although it reserves nothing there.
  EXPECT_EQ(r->Var_Address, 6u);
  EXPECT_EQ(r->Var_Target, "PORTB");
  EXPECT_EQ(r->Var_Listed, 0);
  EXPECT_EQ(ctx.sym.Next_Ram_Address, 6u);
  EXPECT_EQ(ctx.ram.User_Ram_Used, 0u);
}

TEST_F(SymbolTablesTest, LabelsAreCollectedInPassOneWithTheirRepetitions) {
  ctx.drv.Compile_Pass = 1;
  ctx.Current_File_Name = "INC.BAS";
  ctx.Current_Line_Number = 2;
  Add_Label_Name(ctx, "LOOP");
  Add_Label_Name(ctx, "DONE");
  ctx.Current_Line_Number = 8;
  Add_Label_Name(ctx, "LOOP");
  // A repeated name keeps its first place in the table and is noted in the duplicate list instead.
  EXPECT_EQ(ctx.sym.Label_Names, (std::vector<std::string>{"LOOP", "DONE"}));
  ASSERT_EQ(ctx.sym.Duplicate_Label_Count(), 1u);
  EXPECT_EQ(ctx.sym.Duplicate_Label_Lines[0].line, 9u);
  EXPECT_EQ(ctx.sym.Duplicate_Label_Lines[0].file, "INC.BAS");

  // Later passes store nothing and find the labels.
  ctx.drv.Compile_Pass = 2;
  Add_Label_Name(ctx, "OTHER");
  EXPECT_EQ(ctx.sym.Label_Names.size(), 2u);
  // The result is the position in Label_Names, where LOOP is 0, so a caller must test for -1 and
  // not for zero.
  EXPECT_EQ(Find_Label(ctx, false, "DONE"), 1);
  ctx.drv.Compile_Pass = 1;
  // DONE is in the table, but a lookup in pass 1 fails all the same, as the table is still being
  // filled then.
  EXPECT_EQ(Find_Label(ctx, false, "DONE"), -1);
}

TEST_F(SymbolTablesTest, LabelThatIsAlsoAVariableIsAnError) {
  // The variable has to be in the table before the label is added, since the clash is reported by
  // the label's call.
  add("TOTAL", kind::BYTE, var_kind::USER);
  ctx.drv.Compile_Pass = 3;
  Add_Label_Name(ctx, "TOTAL");
  EXPECT_EQ(errors(),
            "Error at Line [1]\tIn file []\t\t*** Duplicate LABEL and VARIABLE name found "
            "'TOTAL' ! ***\n");
}

TEST_F(SymbolTablesTest, LabelTableLimitsAreReportedInPassThree) {
  ctx.drv.Compile_Pass = 1;
  for (uint32_t i = 0; i < kMaxLabels; ++i) Add_Label_Name(ctx, "L" + std::to_string(i));
  // This name and the 33-letter one below are both turned away in pass 1; the tests of pass 3 show
  // how they are reported.
  Add_Label_Name(ctx, "EXTRA");
  const std::string long_name(kMaxLabelNameLength + 1, 'L');
  Add_Label_Name(ctx, long_name);
  EXPECT_EQ(ctx.sym.Label_Names.size(), kMaxLabels);

  ctx.drv.Compile_Pass = 3;
  // A stored label passes without error even though the table is full: only names that pass 1
  // could not store are reported.
  Add_Label_Name(ctx, "L999");
  EXPECT_EQ(errors(), "");
  Add_Label_Name(ctx, "EXTRA");
  // Stands for the move to another source line, so that the first error does not hold back the
  // second.
  ctx.diag.Line_Error_Reported = false;
  // The table is full as well, but the message names the length, so the length is tested before
  // the count.
  Add_Label_Name(ctx, long_name);
  EXPECT_EQ(errors(),
            "Error at Line [1]\tIn file []\t\t*** Too many labels. The compiler's table holds "
            "1000! ***\n"
            "Error at Line [1]\tIn file []\t\t*** Label name '" +
                long_name + "' is too long. Labels can have up to 32 characters! ***\n");
}

TEST_F(SymbolTablesTest, DuplicateLabelListIsBounded) {
  ctx.drv.Compile_Pass = 1;
  Add_Label_Name(ctx, "AGAIN");
  // The first call stored the name, so all 250 of these are repetitions. The list stops growing at
  // its limit.
  for (int i = 0; i < 250; ++i) Add_Label_Name(ctx, "AGAIN");
  EXPECT_EQ(ctx.sym.Duplicate_Label_Count(), kMaxDuplicateLabels);
}

TEST_F(SymbolTablesTest, MacroTable) {
  ctx.drv.Compile_Pass = 1;
  Add_Macro_Name(ctx, "DELAYX");
  EXPECT_FALSE(Find_Macro(ctx, true, "DELAYX"));  // never in pass 1
  ctx.drv.Compile_Pass = 3;
  EXPECT_TRUE(Find_Macro(ctx, true, "DELAYX"));
  EXPECT_EQ(ctx.sym.Current_Macro_Return_Type, kind::NONE);
  // Written straight into the record to show that a successful lookup copies the type from there
  // into Current_Macro_Return_Type.
  ctx.sym.Macro_Table[0].Macro_Return_Type = kind::WORD;
  EXPECT_TRUE(Find_Macro(ctx, false, "DELAYX"));
  EXPECT_EQ(ctx.sym.Current_Macro_Return_Type, 1);
  EXPECT_FALSE(Find_Macro(ctx, false, ""));
  EXPECT_FALSE(Find_Macro(ctx, true, "NOSUCH"));
  // Failed lookups leave the type of the last macro found, so read it only after a lookup that
  // returned true.
  EXPECT_EQ(ctx.sym.Current_Macro_Return_Type, 1);
  EXPECT_EQ(errors(), "Error at Line [1]\tIn file []\t\t*** Macro 'NOSUCH' not found! ***\n");
  Add_Macro_Name(ctx, "LATE");  // not seen in pass 1: nothing stored
  EXPECT_EQ(ctx.sym.Macro_Table.size(), 1u);
}

TEST_F(SymbolTablesTest, MacroTableLimitsAreReportedInPassThree) {
  ctx.drv.Compile_Pass = 1;
  for (uint32_t i = 0; i < kMaxMacros; ++i) Add_Macro_Name(ctx, "M" + std::to_string(i));
  Add_Macro_Name(ctx, "EXTRA");
  EXPECT_EQ(ctx.sym.Macro_Table.size(), kMaxMacros);
  ctx.drv.Compile_Pass = 3;
  // M5 was stored in pass 1, so a full table does not matter to it. EXTRA was not, and gets the
  // error.
  Add_Macro_Name(ctx, "M5");
  EXPECT_EQ(errors(), "");
  Add_Macro_Name(ctx, "EXTRA");
  EXPECT_EQ(errors(),
            "Error at Line [1]\tIn file []\t\t*** Too many macros. The compiler's table holds "
            "200! ***\n");
}

TEST_F(SymbolTablesTest, MacroThatIsAlsoAVariableIsAnError) {
  ctx.drv.Compile_Pass = 1;
  Add_Macro_Name(ctx, "TOTAL");
  ctx.drv.Compile_Pass = 3;
  // The clash shows when the macro's name comes round again in pass 3 with the variable already
  // recorded. Pass 1 took the name without complaint.
  add("TOTAL", kind::BYTE, var_kind::USER);
  Add_Macro_Name(ctx, "TOTAL");
  EXPECT_EQ(errors(),
            "Error at Line [1]\tIn file []\t\t*** Duplicate MACRO and VARIABLE name found "
            "'TOTAL' ! ***\n");
}

// The number in each name is the depth at the time of the push, so nested temporaries never share
// a register.
TEST_F(SymbolTablesTest, TemporariesAreDeclaredOncePerDepth) {
  EXPECT_EQ(Push_Temp_Variable(ctx, kind::DWORD), "KVL@VAR0");
  EXPECT_EQ(Push_Temp_Variable(ctx, kind::WORD), "KVL@VAR1");
  EXPECT_EQ(Push_Temp_Variable(ctx, kind::BYTE), "KVL@VAR2");
  EXPECT_EQ(ctx.sym.Temp_Variable_Depth, 3);

  struct Expected {
    const char* name;
    int type;
  };
  // Every byte has a record of its own: four for the DWORD, two for the WORD and one for the BYTE
  // make seven. HH is typed as a word, so the upper half of a DWORD can be used as one 16-bit
  // value.
  const Expected expected[] = {{"KVL@VAR0", 4},    {"KVL@VAR0H", 0}, {"KVL@VAR0HH", 1},
                               {"KVL@VAR0HHH", 0}, {"KVL@VAR1", 1},  {"KVL@VAR1H", 0},
                               {"KVL@VAR2", 0}};
  ASSERT_EQ(ctx.sym.Var_Count(), 7u);
  for (size_t i = 0; i < 7; ++i) {
    const Var_Record& r = ctx.sym.Var_Records[i];
    EXPECT_EQ(r.Var_Name, expected[i].name);
    EXPECT_EQ(r.Var_Target, expected[i].name);
    EXPECT_EQ(r.Var_Type, expected[i].type) << r.Var_Name;
    EXPECT_EQ(r.Var_Kind, var_kind::SYSTEM);
    // Addresses run from 0 without a hole, which keeps the bytes of one temporary next to each
    // other.
    EXPECT_EQ(r.Var_Address, i) << r.Var_Name;
  }

  // Popping lowers the depth only; the records stay, so the next push can use them again.
  for (int i = 0; i < 3; ++i) Pop_Temp_Variable(ctx);
  EXPECT_EQ(Push_Temp_Variable(ctx, kind::DWORD), "KVL@VAR0");
  EXPECT_EQ(ctx.sym.Var_Count(), 7u);  // already declared in this pass
  Pop_Temp_Variable(ctx);
  EXPECT_EQ(errors(), "");
}

TEST_F(SymbolTablesTest, PopBelowDepthZeroIsAnInternalError) {
  ctx.drv.Compile_Pass = 3;
  Push_Temp_Variable(ctx, kind::BYTE);
  Pop_Temp_Variable(ctx);
  // The pop too many. The depth must stay at 0 so that later pushes still get valid names.
  Pop_Temp_Variable(ctx);
  EXPECT_EQ(ctx.sym.Temp_Variable_Depth, 0);
  EXPECT_EQ(errors(),
            "Error at Line [1]\tIn file []\t\t*** Compiler's internal STACK underflow. Please "
            "contact support@kestra.example! ***\n");
  EXPECT_EQ(Push_Temp_Variable(ctx, kind::BYTE), "KVL@VAR0");
  // A depth of -1 would show as a minus sign in a name, such as KVL@VAR-1.
  for (const auto& r : ctx.sym.Var_Records) EXPECT_EQ(r.Var_Name.find('-'), std::string::npos);
}

TEST_F(SymbolTablesTest, PassResetReturnsTemporariesToDepthZero) {
  Push_Temp_Variable(ctx, kind::BYTE);
  Push_Temp_Variable(ctx, kind::BYTE);
  // Two pushes are still open here. Without the reset the next pass would start at KVL@VAR2 and
  // its names would no longer match.
  Reset_Symbol_Pass_State(ctx);
  EXPECT_EQ(ctx.sym.Temp_Variable_Depth, 0);
  Clear_Variable_Table(ctx);
  EXPECT_EQ(ctx.sym.Var_Count(), 0u);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
}  // namespace kestra

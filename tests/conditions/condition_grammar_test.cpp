// Conditions as the program text shows them: how relations are joined
// through the truth stack, which compare mode each gets, what NOT and a bare
// operand compile to, and what every operand form hands the compare member.
#include "conditions/condition_fixture.h"

#include "conditions/condition_parser.h"
#include "front_end/scanner.h"
#include "state/compile_state.h"
#include "state/symbol_tables.h"

namespace condition_test {
namespace {
namespace KESTRA_UNITY_ID {

using kestra::CompileContext;
using kestra::ServiceCall;

const Lines kDeclarations = {
    "DEVICE 16F84",        "DIM CNT AS BYTE",     "DIM OUT1 AS BYTE",  "DIM W1 AS WORD",
    "DIM D1 AS DWORD",     "DIM FL AS FLOAT",     "DIM FLAGS AS BYTE", "DIM FLG AS FLAGS.2",
    "DIM ARR[4] AS BYTE",  "DIM WRR[4] AS WORD",  "SYMBOL LIMIT = 50", "SYMBOL MINUS5 = -5",
    "DONE:"};

// Puts one IF line behind the common declarations and returns either all of its code or just the
// logged member calls.
class Conditions : public ConditionCompile {
 protected:
  // The code of one IF line on the 16F84 (one code page: plain Goto), up to
  // its false label.
  Lines condition_code(const std::string& if_line) {
    Lines program = kDeclarations;
    program.push_back(if_line);
    compile(program);
    Lines c = code();
    if (!c.empty()) c.erase(c.begin());  // the label DONE
    return c;
  }
  // Only the lines the compare members wrote.
  Lines members_of(const std::string& if_line) {
    Lines out;
    for (const auto& l : condition_code(if_line))
      if (l.rfind("\t; ", 0) == 0) out.push_back(l.substr(3));
    // Drops the tab, semicolon and blank that log_member() puts in front.
    return out;
  }
};

TEST_F(Conditions, OneRelationJumpsByItself) {
  // IF jumps to its false label when the condition fails, so "=" asks for the Not_Equal member:
  // with CNT = 5 there is no jump and Goto DONE is reached.
  EXPECT_EQ(condition_code("IF CNT = 5 THEN DONE"),
            (Lines{"\t; Jump_If_Not_Equal_BT_NM CNT 5 bc@ll1", "\tGoto DONE", "bc@ll1"}));
  // UNTIL leaves the loop when the condition holds, so here the relation keeps its own sense and
  // the label is the exit.
  compile({"DEVICE 16F84", "DIM CNT AS BYTE", "REPEAT", "UNTIL CNT = 5"});
  EXPECT_EQ(code(), (Lines{"bc@ll1", "\t; Jump_If_Equal_BT_NM CNT 5 bc@ll2", "\tGoto bc@ll1",
                           "bc@ll2"}));
}

TEST_F(Conditions, AndBindsMoreTightlyThanOr) {
  // The first two truth values wait in SPP@9 and SPP@10 while the third stays in W. AND takes the
  // upper one first, then OR the lower. For CNT = 1 and OUT1 = 0 this gives 1 OR (0 AND 0) = 1,
  // where grouping from the left would give (1 OR 0) AND 0 = 0. The last operation sets Z, so the
  // final test needs no compare of its own.
  EXPECT_EQ(condition_code("IF CNT = 1 OR CNT = 2 AND OUT1 = 3 THEN DONE"),
            (Lines{"\t; Test_Equal_BT_NM CNT 1",
                   "\tMovwf SPP@9",
                   "\t; Test_Equal_BT_NM CNT 2",
                   "\tMovwf SPP@10",
                   "\t; Test_Equal_BT_NM OUT1 3",
                   "\tAndwf SPP@10,W",
                   "\tIorwf SPP@9,W",
                   "\tBtfsc STATUS,2",
                   "\tGoto bc@ll1",
                   "\tGoto DONE",
                   "bc@ll1"}));
}

TEST_F(Conditions, OrAndXorGroupFromTheLeft) {
  // The OR is finished and put back into SPP@9 before the third relation is evaluated. For truth
  // values 1, 0, 1 this gives (1 OR 0) XOR 1 = 0; grouping from the right would give 1.
  EXPECT_EQ(condition_code("IF CNT = 1 OR CNT = 2 XOR CNT = 3 THEN DONE"),
            (Lines{"\t; Test_Equal_BT_NM CNT 1", "\tMovwf SPP@9", "\t; Test_Equal_BT_NM CNT 2",
                   "\tIorwf SPP@9,W", "\tMovwf SPP@9", "\t; Test_Equal_BT_NM CNT 3",
                   "\tXorwf SPP@9,W", "\tBtfsc STATUS,2", "\tGoto bc@ll1", "\tGoto DONE",
                   "bc@ll1"}));
}

// NOT turns its own factor's 0 or 1 over, and the final test does not turn
// the whole condition over again.
TEST_F(Conditions, NotAppliesToItsFactor) {
  // Xorlw comes before Andwf, so it reaches only the second relation. With CNT = 1 and OUT1 = 2
  // the values are 1 and 1 XOR 1 = 0, the AND is 0, and Z leads to the false label.
  EXPECT_EQ(condition_code("IF CNT = 1 AND NOT OUT1 = 2 THEN DONE"),
            (Lines{"\t; Test_Equal_BT_NM CNT 1", "\tMovwf SPP@9", "\t; Test_Equal_BT_NM OUT1 2",
                   "\tXorlw 1", "\tAndwf SPP@9,W", "\tBtfsc STATUS,2", "\tGoto bc@ll1",
                   "\tGoto DONE", "bc@ll1"}));
  // Under NOT even a lone relation uses the Test member, because Xorlw needs the truth value in W.
  EXPECT_EQ(condition_code("IF !CNT = 1 THEN DONE"),
            (Lines{"\t; Test_Equal_BT_NM CNT 1", "\tXorlw 1", "\tBtfsc STATUS,2", "\tGoto bc@ll1",
                   "\tGoto DONE", "bc@ll1"}));
  // UNTIL jumps to its exit when the value is not zero.
  compile({"DEVICE 16F84", "DIM CNT AS BYTE", "REPEAT", "UNTIL NOT CNT = 5"});
  EXPECT_EQ(code(), (Lines{"bc@ll1", "\t; Test_Equal_BT_NM CNT 5", "\tXorlw 1", "\tBtfss STATUS,2",
                           "\tGoto bc@ll2", "\tGoto bc@ll1", "bc@ll2"}));
}

// The truth stack and NOT write the same lines on every core; the final
// test is the core's jump on the zero flag.
TEST_F(Conditions, FinalTestOnEachCore) {
  // Only the lines that differ by core; the common beginning is put in front of them below. On the
  // 16F877A set@page stands before the skip, because a skip passes over a single instruction and
  // must be followed directly by the Goto.
  const std::pair<const char*, Lines> cases[] = {
      {"12C508", {"\tBtfsc STATUS,2", "\tGoto bc@ll1", "\tGoto ENDED", "bc@ll1", "bc@ll2",
                  "\t; Test_Equal_BT_NM CNT 3", "\tXorlw 1", "\tBtfss STATUS,2", "\tGoto bc@ll3",
                  "\tGoto bc@ll2", "bc@ll3"}},
      {"16F877A", {"\tset@page bc@ll1", "\tBtfsc STATUS,2", "\tGoto bc@ll1", "\tF@Jump ENDED",
                   "bc@ll1", "bc@ll2", "\t; Test_Equal_BT_NM CNT 3", "\tXorlw 1",
                   "\tset@page bc@ll3", "\tBtfss STATUS,2", "\tGoto bc@ll3", "\tF@Jump bc@ll2",
                   "bc@ll3"}},
      {"18F452", {"\tBtfsc STATUS,2", "\tGo@to bc@ll1", "\tF@Jump ENDED", "bc@ll1", "bc@ll2",
                  "\t; Test_Equal_BT_NM CNT 3", "\tXorlw 1", "\tBtfss STATUS,2", "\tGo@to bc@ll3",
                  "\tF@Jump bc@ll2", "bc@ll3"}},
  };
  for (const auto& [device, tail] : cases) {
    // The IF takes bc@ll1 as its false label, the loop bc@ll2 for its top and bc@ll3 for its exit.
    compile({std::string("DEVICE ") + device, "DIM CNT AS BYTE", "DIM OUT1 AS BYTE", "ENDED:",
             "IF CNT = 1 AND NOT OUT1 = 2 THEN ENDED", "REPEAT : UNTIL NOT CNT = 3"});
    // code() is used directly here, so the label ENDED is still the first line.
    Lines expected = {"ENDED", "\t; Test_Equal_BT_NM CNT 1", "\tMovwf SPP@9",
                      "\t; Test_Equal_BT_NM OUT1 2", "\tXorlw 1", "\tAndwf SPP@9,W"};
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(code(), expected) << device;
  }
}

// An operand alone is compared with 0, also under NOT and inside AND.
TEST_F(Conditions, BareOperandIsNotZero) {
  // A bare CNT means CNT <> 0, and the jump to the false label takes the opposite, Equal with 0.
  EXPECT_EQ(members_of("IF CNT THEN DONE"), (Lines{"Jump_If_Equal_BT_NM CNT 0 bc@ll1"}));
  // FLG is declared as FLAGS.2, so the member receives the name FLAGS, bit 2 and the constant 0.
  EXPECT_EQ(condition_code("IF NOT FLG THEN DONE"),
            (Lines{"\t; Test_Not_Equal_BI_NM FLAGS 2 0", "\tXorlw 1", "\tBtfsc STATUS,2",
                   "\tGoto bc@ll1", "\tGoto DONE", "bc@ll1"}));
  EXPECT_EQ(members_of("IF CNT AND W1 > 3 THEN DONE"),
            (Lines{"Test_Not_Equal_BT_NM CNT 0", "Test_Greater_WD_NM W1 3"}));
}

TEST_F(Conditions, OperatorsAndTheirRelations) {
  // Each member is the opposite of the operator, since it jumps when the condition fails: "<"
  // gives Greater_Or_Equal. Blanks inside a two-character operator are accepted, and a "!" between
  // operands means not equal, while in front of a factor it is NOT.
  const std::pair<const char*, const char*> cases[] = {
      {"CNT=5", "Jump_If_Not_Equal_BT_NM"},    {"CNT==5", "Jump_If_Not_Equal_BT_NM"},
      {"CNT<>5", "Jump_If_Equal_BT_NM"},       {"CNT<>=5", "Jump_If_Equal_BT_NM"},
      {"CNT!=5", "Jump_If_Equal_BT_NM"},       {"CNT ! 5", "Jump_If_Equal_BT_NM"},
      {"CNT<5", "Jump_If_Greater_Or_Equal_BT_NM"}, {"CNT < = 5", "Jump_If_Greater_BT_NM"},
      {"CNT<=5", "Jump_If_Greater_BT_NM"},     {"CNT>5", "Jump_If_Less_Or_Equal_BT_NM"},
      {"CNT>=5", "Jump_If_Less_BT_NM"},        {"CNT > =5", "Jump_If_Less_BT_NM"},
  };
  for (const auto& [relation, member] : cases)
    EXPECT_EQ(members_of(std::string("IF ") + relation + " THEN DONE"),
              (Lines{std::string(member) + " CNT 5 bc@ll1"}))
        << relation;
  // "=<" is no operator: "<" begins a right operand that is missing.
  members_of("IF CNT =< 5 THEN DONE");
  EXPECT_EQ(report(), (Lines{error(14, "Variable or Value is Missing")}));
}

// Every operand form and what the member gets: storage names and bits,
// constants as decimal text, temporaries for what is computed.
TEST_F(Conditions, OperandForms) {
  // Arithmetic, and even parentheses around a BYTE, give a WORD temporary, so (CNT) is compared as
  // WD. When both sides are computed, the right one gets KVL@VAR1, as KVL@VAR0 still holds the
  // left. A signed constant such as -1.5 is passed as text with no temporary.
  const std::pair<const char*, const char*> cases[] = {
      {"IF FLG = 1 THEN", "Jump_If_Not_Equal_BI_NM FLAGS 2 1 bc@ll1"},
      {"IF PORTB.3 = 1 THEN", "Jump_If_Not_Equal_BI_NM PORTB 3 1 bc@ll1"},
      {"IF W1.HIGHBYTE = 1 THEN", "Jump_If_Not_Equal_BT_NM W1H 1 bc@ll1"},
      {"IF D1 > W1 THEN", "Jump_If_Less_Or_Equal_D_WD D1 W1 bc@ll1"},
      {"IF FL = 1.5 THEN", "Jump_If_Not_Equal_FL_NM FL 1.5 bc@ll1"},
      {"IF FL = -1.5 THEN", "Jump_If_Not_Equal_FL_NM FL -1.5 bc@ll1"},
      {"IF 5 < CNT THEN", "Jump_If_Greater_Or_Equal_NM_BT 5 CNT bc@ll1"},
      {"IF CNT = LIMIT THEN", "Jump_If_Not_Equal_BT_NM CNT 50 bc@ll1"},
      {"IF CNT = \"A\" THEN", "Jump_If_Not_Equal_BT_NM CNT 65 bc@ll1"},
      {"IF CNT = \"a\" THEN", "Jump_If_Not_Equal_BT_NM CNT 97 bc@ll1"},
      {"IF CNT = $1F THEN", "Jump_If_Not_Equal_BT_NM CNT 31 bc@ll1"},
      {"IF D1 = 4294967295 THEN", "Jump_If_Not_Equal_D_NM D1 4294967295 bc@ll1"},
      {"IF CNT + 1 = OUT1 THEN", "Jump_If_Not_Equal_WD_BT KVL@VAR0 OUT1 bc@ll1"},
      {"IF CNT + 1 = OUT1 - 1 THEN", "Jump_If_Not_Equal_WD_WD KVL@VAR0 KVL@VAR1 bc@ll1"},
      {"IF (CNT) = 1 THEN", "Jump_If_Not_Equal_WD_NM KVL@VAR0 1 bc@ll1"},
  };
  for (const auto& [line, member] : cases) {
    EXPECT_EQ(members_of(std::string(line) + " DONE"), (Lines{member})) << line;
    // A run without messages leaves two lines after the status line, while a refused operand
    // leaves just its error, so the size tells the two apart.
    EXPECT_EQ(report().size(), 2u) << line << "\n" << report().at(0);
  }
}

// The calls into other subsystems that operands make, by the services' log.
TEST_F(Conditions, OperandsComputedIntoTemporaries) {
  Lines calls;
  // Stands in for the services: true means the call was handled here, so the hook must also move
  // the scanner past the operand's text. Typed_Move is declined and not logged.
  services = [&calls](CompileContext& ctx, const ServiceCall& call) {
    if (call.Name == "Typed_Move") return false;
    // Calls from the other passes are left out, so each expected list holds the calls of one pass.
    if (ctx.drv.Compile_Pass == 4) calls.push_back(call.Text());
    // An element read steps over the index, a command over its word and
    // one argument.
    auto& s = ctx.scan;
    // Line_Pos counts from 1, hence the - 1. The loop stops on the closing bracket, not behind it,
    // or at the end of the line.
    if (call.Name.find("Array") != std::string::npos)
      while (s.Line_Pos < s.Line_Length && s.Line_Text[s.Line_Pos - 1] != ']') ++s.Line_Pos;
    if (call.Name == "Value_Function_Dispatch") {
      kestra::Read_Word(ctx);
      kestra::Read_Word(ctx);
    }
    return true;
  };
  struct Case {
    const char* line;
    Lines calls;
    const char* member;
  };
  // -ARR[2] is read into KVL@VAR0 and negated in place, while -CNT goes from CNT to KVL@VAR0 and
  // leaves the variable unchanged. The member's tag shows the type of each result: WD for ADIN, D
  // for VAL and BT for INKEY.
  const Case cases[] = {
      {"IF ARR[2] = WRR[3] THEN",
       {"Read_Byte_Array_Element(0, KVL@VAR0, 0)", "Read_Word_Array_Element(1, KVL@VAR1, 0)"},
       "Jump_If_Not_Equal_BT_WD KVL@VAR0 KVL@VAR1 bc@ll1"},
      {"IF -ARR[2] = 5 THEN",
       {"Read_Byte_Array_Element(0, KVL@VAR0, 0)", "Negate_BT_To_BT(KVL@VAR0, KVL@VAR0)"},
       "Jump_If_Not_Equal_BT_NM KVL@VAR0 5 bc@ll1"},
      {"IF -CNT = 5 THEN", {"Negate_BT_To_BT(CNT, KVL@VAR0)"},
       "Jump_If_Not_Equal_BT_NM KVL@VAR0 5 bc@ll1"},
      {"IF 5 = ~W1 THEN", {"Not_WD_To_WD(W1, KVL@VAR0)"},
       "Jump_If_Not_Equal_NM_WD 5 KVL@VAR0 bc@ll1"},
      {"IF ADIN 0 > 5 THEN", {"Value_Function_Dispatch(ADIN, 1, KVL@VAR0, 0)"},
       "Jump_If_Less_Or_Equal_WD_NM KVL@VAR0 5 bc@ll1"},
      {"IF CNT = VAL ARR THEN", {"Value_Function_Dispatch(VAL, 4, KVL@VAR0, 0)"},
       "Jump_If_Not_Equal_BT_D CNT KVL@VAR0 bc@ll1"},
      {"IF INKEY = 5 AND CNT + 1 = 2 THEN",
       {"Value_Function_Dispatch(INKEY, 0, KVL@VAR0, 0)"},
       "Test_Equal_BT_NM KVL@VAR0 5"},
  };
  for (const auto& c : cases) {
    // The hook adds to one list for all cases, so it is emptied before each compile.
    calls.clear();
    const Lines members = members_of(std::string(c.line) + " DONE");
    EXPECT_EQ(calls, c.calls) << c.line;
    // Stops the test when no member was logged, as members[0] would then not exist.
    ASSERT_FALSE(members.empty()) << c.line;
    EXPECT_EQ(members[0], c.member) << c.line;
    EXPECT_EQ(report().size(), 2u) << c.line << "\n" << report().at(0);
  }
  // Within a relation of the compound condition the depth starts again.
  EXPECT_EQ(members_of("IF INKEY = 5 AND CNT + 1 = 2 THEN DONE").at(1),
            "Test_Equal_WD_NM KVL@VAR0 2");
}

TEST_F(Conditions, MacroResultsInTemporaries) {
  Lines calls;
  services = [&calls](CompileContext& ctx, const ServiceCall& call) {
    if (call.Name != "Macro_Call") return false;
    if (ctx.drv.Compile_Pass == 4) calls.push_back(call.Text());
    return true;
  };
  // Built by hand because the macro has to be defined between the declarations and the IF that
  // calls it.
  Lines program = kDeclarations;
  program.insert(program.end(), {"GETIT MACRO", "ENDM", "IF GETIT = 5 THEN DONE"});
  compile(program);
  EXPECT_EQ(calls, (Lines{"Macro_Call(GETIT, 0, KVL@VAR0, 0)"}));
  Lines c = code();
  // Looks for the one line that matters and leaves the rest of the code unchecked.
  EXPECT_NE(std::find(c.begin(), c.end(), "\t; Jump_If_Not_Equal_BT_NM KVL@VAR0 5 bc@ll1"),
            c.end());
}

// A FLOAT temporary has the byte parts the FLOAT compares address.
TEST_F(Conditions, FloatTemporaryHasItsByteParts) {
  // An otherwise empty program, compiled only to get a context the temporary can be added to.
  compile({"DEVICE 16F84"});
  CompileContext& c = *ctx;
  c.sym.Temp_Variable_Depth = 3;
  EXPECT_EQ(kestra::New_Temp_Variable(c, kestra::kind::FLOAT), "KVL@VAR3");
  // The name comes from the current depth, but the depth itself stays the same, so a caller that
  // needs a second temporary has to raise it.
  EXPECT_EQ(c.sym.Temp_Variable_Depth, 3);
  for (const char* name : {"KVL@VAR3", "KVL@VAR3H", "KVL@VAR3HH", "KVL@VAR3HHH"}) {
    std::string probe = name;
    EXPECT_TRUE(kestra::Search_Variable_Table(c, probe)) << name;
  }
}

// Operands no member takes are errors the user sees, not silence.
TEST_F(Conditions, RefusedOperands) {
  // No hook is set here, so ADIN meets the device check and is refused on the 16F84, though the
  // same line passes above with the hook in place.
  const std::pair<const char*, const char*> cases[] = {
      {"IF THEN", "Variable or Value is Missing"},
      {"IF CNT = THEN", "Variable or Value is Missing"},
      {"IF CNT = DONE THEN", "DONE is an unsupported variable type/value at this position"},
      {"IF -FLG = 1 THEN", "-FLG is an unsupported variable type/value at this position"},
      {"IF CNT = DWORD THEN", "DWORD is an unsupported variable type/value at this position"},
      {"IF CNT = GOSUB THEN", "GOSUB is an unsupported variable type/value at this position"},
      {"IF REV 0 > 5 THEN", "REV is an unsupported variable type/value at this position"},
      {"IF ADIN 0 > 5 THEN", "No A/D Converter on this Device"},
      {"IF ~FL = 1 THEN", "Cannot complement a FLOAT type variable"},
      {"IF NOPE = 1 THEN", " Variable ' NOPE ' not defined"},
  };
  for (const auto& [line, message] : cases) {
    condition_code(std::string(line) + " DONE");
    // The whole report is compared, so a second error following from the first would fail the case
    // too.
    EXPECT_EQ(report(), (Lines{error(14, message)})) << line;
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
}  // namespace condition_test

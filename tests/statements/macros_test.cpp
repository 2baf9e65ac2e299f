// Program macros: the definitions and invocations written for the
// assembler, the refusals, and macros returning values on the chip.
#include <gtest/gtest.h>

#include <string>

#include "sim/sim.h"
#include "statements/sim_chips.h"
#include "statements/declaration_fixture.h"

namespace {
namespace KESTRA_UNITY_ID {

using declaration_test::Lines;

// Adds nothing to the base fixture. It gives these tests their own suite name, while compile,
// code, report and the error and warning builders are inherited.
class Macros : public declaration_test::DeclarationTest {};

// Expected text of the type table that follows every macro head. The same numbers come back in the
// invocation tests: PRM_1=8 means NUM8, PRM_2=0 means BYTE and RETURN_TYPE=1 means WORD.
const Lines kLocals = {
    "\tLocal FLOAT=5,DWORD=4,WORD=1,BYTE=0,BIT=2,BYTE_ARRAY=20,WORD_ARRAY=21",
    "\tLocal BYTE_ARRAY_PTR=22,WORD_ARRAY_PTR=23", "\tLocal LABEL=3,NUM8=8,NUM16=16,NUM32=32"};

// Builds the head and type table but not the closing line, so each caller must push "\tEndm"
// itself.
Lines definition(const std::string& head) {
  Lines out = {head};
  out.insert(out.end(), kLocals.begin(), kLocals.end());
  return out;
}

// The unused parameters get names of their own: gpasm takes no "." there.
TEST_F(Macros, DefinitionsHaveFifteenParameters) {
  ASSERT_TRUE(compile({"DEVICE 16F84", "DELAYX MACRO P1, P2", "ENDM", "NOARGS MACRO", "ENDM"}));
  // A filler name carries its position, not a running count: after P1 and P2 the first filler is
  // P@3, while NOARGS starts at P@1.
  Lines want = definition("DELAYX\tMacro P1,P2,P@3,P@4,P@5,P@6,P@7,P@8,P@9,P@10,P@11,P@12,P@13,"
                          "P@14,P@15");
  want.push_back("\tEndm");
  for (const auto& l : definition("NOARGS\tMacro P@1,P@2,P@3,P@4,P@5,P@6,P@7,P@8,P@9,P@10,P@11,"
                                  "P@12,P@13,P@14,P@15"))
    want.push_back(l);
  want.push_back("\tEndm");
  // The whole output is compared, so a missing, extra or reordered line fails, not just a wrong
  // one.
  EXPECT_EQ(code(), want);
}

TEST_F(Macros, InvocationsAreFramedByTheirTypesAndReturn) {
  ASSERT_TRUE(compile({"DEVICE 16F84", "DIM CNT AS BYTE", "DIM RESULT AS WORD",
                       "DIM FLAGS AS BYTE", "DELAYX MACRO P1, P2", "ENDM",
                       "DELAYX 5, CNT",                  // 7
                       "MACRO_PARAMS OFF", "DELAYX 5, CNT",
                       "MACRO_PARAMS ON",
                       "DELAYX -300, -1",                  // 11: 65236 NUM16, 255 NUM8
                       "DELAYX -5, 3",                     // 12: the sign is the first's only
                       "DELAYX ~0, FLAGS.2",               // 13: a BIT is two arguments
                       "DELAYX \"Ab\"",                    // 14: one per character, case kept
                       "RESULT = DELAYX 1",                // 15: into a WORD
                       "DELAYX"}));                        // 16
  // The Variable lines stand in mirror order around the call: types, then return and count, the
  // call, then return and count, then types again.
  auto frame = [](const std::string& types, const std::string& t, const std::string& call) {
    return Lines{"Variable " + types, "Variable " + t, call, "Variable " + t, "Variable " + types};
  };
  // Fills the 13 places left after two arguments, since a call always passes 15.
  const std::string dots13 = ",.,.,.,.,.,.,.,.,.,.,.,.,.";
  Lines want = definition("DELAYX\tMacro P1,P2,P@3,P@4,P@5,P@6,P@7,P@8,P@9,P@10,P@11,P@12,P@13,"
                          "P@14,P@15");
  want.push_back("\tEndm");
  auto add = [&](const Lines& l) { want.insert(want.end(), l.begin(), l.end()); };
  add(frame("PRM_1=8,PRM_2=0", "DELAYX_RETURN=0,PRM_COUNT=2", "\tDELAYX 5,CNT" + dots13));
  // With MACRO_PARAMS OFF the call stands alone, without Variable lines, but is still padded to 15
  // arguments.
  add({"\tDELAYX 5,CNT" + dots13});
  // -300 does not fit 8 bits, so it becomes 65536 - 300 = 65236 and is typed NUM16. -1 fits, so it
  // becomes 255 and stays NUM8.
  add(frame("PRM_1=16,PRM_2=8", "DELAYX_RETURN=0,PRM_COUNT=2", "\tDELAYX 65236,255" + dots13));
  add(frame("PRM_1=8,PRM_2=8", "DELAYX_RETURN=0,PRM_COUNT=2", "\tDELAYX 251,3" + dots13));
  // FLAGS.2 is passed as the variable (type 0) and its bit number (type 2), so two written
  // arguments count as three and only 12 fillers remain.
  add(frame("PRM_1=8,PRM_2=0,PRM_3=2", "DELAYX_RETURN=0,PRM_COUNT=3",
            "\tDELAYX 255,FLAGS,2,.,.,.,.,.,.,.,.,.,.,.,."));
  add(frame("PRM_1=8,PRM_2=8", "DELAYX_RETURN=0,PRM_COUNT=2", "\tDELAYX 'A','b'" + dots13));
  // An assignment puts the target in RETURN_VAR and its type in RETURN_TYPE, and sets
  // DELAYX_RETURN to 1. The call line itself does not mention RESULT.
  add(frame("PRM_1=8", "RETURN_TYPE=1,RETURN_VAR=RESULT,DELAYX_RETURN=1,PRM_COUNT=1",
            "\tDELAYX 1,.,.,.,.,.,.,.,.,.,.,.,.,.,."));
  // With no arguments there are no PRM_ types to declare, so the outer pair of lines is absent and
  // frame() cannot build this case. All 15 places are fillers.
  add({"Variable DELAYX_RETURN=0,PRM_COUNT=0", "\tDELAYX  .,.,.,.,.,.,.,.,.,.,.,.,.,.,.",
       "Variable DELAYX_RETURN=0,PRM_COUNT=0"});
  EXPECT_EQ(code(), want);
}

TEST_F(Macros, ReturnTypesAndRefusals) {
  ASSERT_FALSE(compile({
      "DEVICE 16F84",
      "DIM TOTAL AS BYTE",
      "W2 MACRO P1 \\WORD",                                            // 3
      "ODD MACRO P1 \\STRING",                                         // 4: warning
      "MANY MACRO A,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P",                    // 5
      "W2 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16",                     // 6
      "W2 \"A long text of many characters, far past the limit\"",  // 7
      "W2 1.5",                                                         // 8
      "W2 \"open",                                                      // 9
      "TOTAL MACRO",                                                    // 10
      "NONE 1",                                                         // 11: not a macro
  }));
  EXPECT_EQ(report(),
            (Lines{"ERROR", Macros::error(5, "Macro parameter limit of 15 exceeded"),
                   Macros::error(6, "Macro parameter limit of 15 exceeded"),
                   Macros::error(7, "Macro parameter limit of 15 exceeded"),
                   Macros::error(8, "Floating point constant values not supported in macros"),
                   Macros::error(9, "'MACRO' Character String End Quote Missing"),
                   Macros::error(10, "Duplicate MACRO and VARIABLE name found 'TOTAL' "),
                   Macros::error(11, " Variable ' NONE ' not defined"),
                   Macros::warning(4, "Unrecognised MACRO return type. BYTE, WORD, or DWORD "
                                      "only")}));
}

TEST_F(Macros, UnknownReturnTypeWarns) {
  // The bad return type alone must not fail the build, hence ASSERT_TRUE here.
  ASSERT_TRUE(compile({"DEVICE 16F84", "ODD MACRO P1 \\STRING", "ENDM"}));
  EXPECT_EQ(report()[1], Macros::warning(2, "Unrecognised MACRO return type. BYTE, WORD, or "
                                            "DWORD only"));
}

using sim_chips::Chip;

class MacrosRun : public ::testing::TestWithParam<Chip> {};

// Macro bodies in assembler that choose their code by the argument types
// and store their result where RETURN_VAR says: BYTE variables in several
// banks, constants with signs, an expression, a string, a WORD result and
// a statement-form macro.
TEST_P(MacrosRun, MacrosReturnValues) {
  // The chip supplies the text that follows three of the DIM lines. The variables may therefore
  // lie in different banks, and ADDB selects the bank again before each operand and before the
  // result.
  const Chip& c = GetParam();
  sim::Plan plan;
  plan.device = c.device;
  plan.cycles = 5000;
  const sim::Outcome o = sim::run_text(
      "DEVICE " + c.device + "\r\n"
      "CONFIG WDT_OFF\r\n"
      "DIM VA AS BYTE" + c.bank1 + "\r\n"
      "DIM VB AS BYTE" + c.bank2 + "\r\n"
      "DIM VR AS BYTE" + c.bank3 + "\r\n"
      "DIM VS AS BYTE\r\n"
      "DIM S2 AS BYTE\r\n"
      "DIM S3 AS BYTE\r\n"
      "DIM CH AS BYTE\r\n"
      "DIM CH2 AS BYTE\r\n"
      "DIM RW AS WORD\r\n"
      "' P1 + P2, each a BYTE variable or a constant.\r\n"
      "ADDB MACRO P1, P2 \\BYTE\r\n"
      "#IF PRM_1 == NUM8\r\n"
      "@ movlw P1\r\n"
      "#ELSE\r\n"
      "@ banksel P1\r\n"
      "@ movf P1,W\r\n"
      "#ENDIF\r\n"
      "#IF PRM_2 == NUM8\r\n"
      "ADDLW (P2)\r\n"
      "#ELSE\r\n"
      "@ banksel P2\r\n"
      "@ addwf P2,W\r\n"
      "#ENDIF\r\n"
      "@ banksel RETURN_VAR\r\n"
      "@ movwf RETURN_VAR\r\n"
      "@ banksel 0\r\n"
      "ENDM\r\n"
      "MKW MACRO P1, P2 \\WORD\r\n"
      "ASM\r\n"
      "  banksel RETURN_VAR\r\n"
      "  movlw P1\r\n"
      "  movwf RETURN_VAR\r\n"
      "  movlw P2\r\n"
      "  movwf RETURN_VAR + 1\r\n"
      "  banksel 0\r\n"
      "ENDASM\r\n"
      "ENDM\r\n"
      "STORE MACRO P1, P2\r\n"
      "@ movlw P1\r\n"
      "@ banksel P2\r\n"
      "@ movwf P2\r\n"
      "@ banksel 0\r\n"
      "ENDM\r\n"
      "SECOND MACRO P1, P2 \\BYTE\r\n"
      "@ movlw P2\r\n"
      "@ movwf RETURN_VAR\r\n"
      "ENDM\r\n"
      "VA = 20 : VB = 22\r\n"
      "VR = ADDB VA, VB\r\n"
      "VS = ADDB VA, 100\r\n"
      "S2 = ADDB 7, -1\r\n"
      "S3 = ADDB VA + VB, 1\r\n"
      "RW = MKW 3, 4\r\n"
      "CH = SECOND \"Hi\"\r\n"
      "CH2 = ADDB ~0, 0\r\n"
      "STORE 99, VB\r\n"
      "test_done:\r\n"
      "STOP\r\n",
      "macros.bas", plan);
  // Stops here if the run failed, so the values below are read only from a run that passed.
  ASSERT_TRUE(o.passed) << o.report;
  // 20 + 22 with two variables: both #IF tests take their #ELSE arm, so each operand is read from
  // its own bank.
  EXPECT_EQ(o.value("VR"), 42u);
  // 20 + 100 mixes the arms: P1 is read from memory, P2 is added as a literal.
  EXPECT_EQ(o.value("VS"), 120u);
  // The sum 262 keeps only its low byte, 262 - 256 = 6.
  EXPECT_EQ(o.value("S2"), 6u);     // 7 + 255
  // The expression gives 20 + 22 = 42 before 1 is added. VB still holds 22 here, as STORE changes
  // it only later.
  EXPECT_EQ(o.value("S3"), 43u);
  // MKW writes 3 to the low byte and 4 to the byte after it, so the WORD reads 4 * 256 + 3.
  EXPECT_EQ(o.value("RW", 2), 0x0403u);
  // "Hi" fills P1 with 'H' and P2 with 'i', and SECOND returns P2.
  EXPECT_EQ(o.value("CH"), uint64_t('i'));
  EXPECT_EQ(o.value("CH2"), 255u);
  // STORE is called as a statement, so it writes through its own argument P2 and not through
  // RETURN_VAR, replacing the earlier 22.
  EXPECT_EQ(o.value("VB"), 99u);
}

INSTANTIATE_TEST_SUITE_P(Chips, MacrosRun, ::testing::ValuesIn(sim_chips::Chips()),
                         sim_chips::ChipName());

}  // namespace KESTRA_UNITY_ID
}  // namespace

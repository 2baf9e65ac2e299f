// Variables AT another variable's name in whole compiles: what reaches past
// the bytes of the name (through chains, SYMBOL names, offsets and names AT
// addresses) is refused at its line; an alias takes no RAM, and the
// report's count leaves it out.
#include <algorithm>

#include "statements/declaration_fixture.h"

namespace declaration_test {
namespace {
namespace KESTRA_UNITY_ID {

Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::string past(const std::string& alias, const std::string& name) {
  return "Variable '" + alias + "' AT " + name + " reaches bytes that are not " + name +
         "'s. Place it within that variable";
}

class AtNameAliases : public DeclarationTest {
 protected:
  // The report's "Variables used" count.
  std::string variables_used() const {
    for (const std::string& l : report())
      if (l.find(" Variables used in the ") != std::string::npos) return l.substr(0, l.find(' '));
    return "none";
  }
};

TEST_F(AtNameAliases, ReachingPastTheNamedBytesIsRefused) {
  std::vector<Refusal> cases;
  for (const char* device : {"16F877A", "18F452", "16F505"}) {
    const Lines head = {std::string("DEVICE ") + device, "DIM QA AS BYTE", "DIM QB AS BYTE AT QA"};
    // Past a chained name, a SYMBOL name, an offset, and a name AT an address.
    cases.push_back({head + Lines{"DIM QE AS WORD AT QB"}, past("QE", "QB")});
    cases.push_back({head + Lines{"SYMBOL QS = QB", "DIM QE AS WORD AT QS"}, past("QE", "QS")});
    cases.push_back({head + Lines{"DIM QE AS BYTE AT QB + 1"}, past("QE", "QB")});
    cases.push_back({{std::string("DEVICE ") + device, "DIM QW AS WORD", "DIM QE[2] AS BYTE AT QW + 1"},
                     past("QE", "QW")});
    cases.push_back({{std::string("DEVICE ") + device, "DIM QT AS BYTE AT $50", "DIM QX AS WORD AT QT"},
                     past("QX", "QT")});
  }
  cases.push_back({{"DEVICE 16F690", "DIM QW AS WORD", "DIM QP[92] AS BYTE", "DIM QA[35] AS BYTE",
                    "DIM QX AS DWORD AT QA + 34"},
                   past("QX", "QA")});
  // Past the target, on a part whose RAM the program fills: its own
  // refusal, not the RAM message.
  cases.push_back({{"DEVICE 16F84", "DIM QF[10] AS BYTE", "DIM QA[30] AS BYTE", "DIM QG[10] AS BYTE",
                    "DIM V1 AS BYTE", "DIM V2 AS BYTE", "DIM QX[31] AS BYTE AT QA"},
                   past("QX", "QA")});
  expect_refused(cases);
}

// Aliases of arrays and of scalars beside a program that nearly fills the
// part: they compile, and the report counts the same bytes as without them.
TEST_F(AtNameAliases, AliasesTakeNoRamOfTheirOwn) {
  struct Case {
    Lines program, aliases;
  } const cases[] = {
      {{"DEVICE 16F84", "DIM QF[10] AS BYTE", "DIM QA[30] AS BYTE", "DIM QG[10] AS BYTE",
        "DIM V1 AS BYTE", "DIM V2 AS BYTE"},
       {"DIM QX[30] AS BYTE AT QA"}},
      {{"DEVICE 16F84", "DIM QF[60] AS BYTE"},
       {"DIM QX AS BYTE AT QF", "DIM QY AS BYTE AT QF + 1", "DIM QZ AS BYTE AT QX"}},
      {{"DEVICE 16F874A", "DIM QF[90] AS BYTE", "DIM QG[90] AS BYTE"},
       {"DIM QX[90] AS BYTE AT QF", "DIM QY[45] AS WORD AT QG", "DIM QZ AS WORD AT QY + 4"}},
      {{"DEVICE 18F1320", "DIM QF[200] AS BYTE", "DIM QD AS DWORD"},
       {"DIM QX[200] AS BYTE AT QF", "DIM QE AS WORD AT QD + 2", "SYMBOL QS = QE",
        "DIM QT AS BYTE AT QS + 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.aliases.front());
    ASSERT_TRUE(compile(c.program)) << testing::PrintToString(report());
    const std::string without = variables_used();
    ASSERT_TRUE(compile(c.program + c.aliases)) << testing::PrintToString(report());
    EXPECT_EQ(variables_used(), without);
  }
}

// Aliases judged on where their target stood while the program was read
// were refused; on the bytes the target finally holds they fit, and each
// lands on the byte it names.
TEST_F(AtNameAliases, AliasesAreJudgedOnTheFinalBytes) {
  struct Case {
    Lines program;
    const char* alias;
    const char* byte;
  } const cases[] = {
      {{"DEVICE 16F876A", "DIM QF[95] AS BYTE", "DIM QD AS DWORD", "DIM QX AS WORD AT QD"},
       "QX", "QD"},
      {{"DEVICE 16F690", "DIM QW AS WORD", "DIM QP[92] AS BYTE", "DIM QA[35] AS BYTE",
        "DIM QX AS WORD AT QA + 32"},
       "QX", "QA#32"},
      // The WORD lay round the bank gap while the program was read.
      {{"DEVICE 16F505", "DIM QF[23] AS BYTE", "DIM QW AS WORD", "DIM QX AS WORD AT QW",
        "QX = 1234"},
       "QXH", "QWH"},
      {{"DEVICE 18F2550", "ON_INTERRUPT GOTO ISR", "DIM QF[240] AS BYTE", "DIM QA[20] AS BYTE",
        "DIM QX AS BYTE AT QA + 12", "ISR:"},
       "QX", "QA#12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program.front());
    ASSERT_TRUE(compile(c.program)) << testing::PrintToString(report());
    EXPECT_EQ(record(c.alias)->Var_Address, record(c.byte)->Var_Address);
  }
}

// Bytes that lay in one bank while the program was read but that the
// arrangement puts round a bank gap (the division's system variables move
// the array up): the WORD is refused at its own line.
TEST_F(AtNameAliases, FinalBytesAcrossABankAreRefusedAtTheAliasLine) {
  const Refusal cases[] = {
      {{"DEVICE 16F877A", "DIM QF[100] AS BYTE", "DIM V AS BYTE", "V = V * V", "V = V / 3",
        "DIM QX AS WORD AT QF + 86"},
       "Variable 'QX' AT address 127 does not keep its bytes together in one RAM bank. Place it "
       "within one RAM bank"},
  };
  expect_refused(cases);
}

// A chain and a SYMBOL name take the address the arrangement finally gives
// the first name, on the three cores.
TEST_F(AtNameAliases, ChainsTakeTheFinalAddress) {
  for (const char* device : {"16F877A", "18F452", "16F505"}) {
    SCOPED_TRACE(device);
    ASSERT_TRUE(compile({std::string("DEVICE ") + device, "DIM QW AS WORD", "DIM QA AS BYTE",
                         "DIM QB AS BYTE AT QA", "DIM QC AS BYTE AT QB", "SYMBOL QS = QC",
                         "DIM QD AS BYTE AT QS", "DIM QE AS BYTE AT QW + 1",
                         "QA = 55", "QW = QW * QW"}))
        << testing::PrintToString(report());
    const uint32_t qa = record("QA")->Var_Address;
    for (const char* name : {"QB", "QC", "QS", "QD"}) EXPECT_EQ(record(name)->Var_Address, qa) << name;
    EXPECT_EQ(record("QE")->Var_Address, record("QWH")->Var_Address);
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
}  // namespace declaration_test

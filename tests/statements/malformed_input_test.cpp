// Malformed programs that once compiled without a word: each is now one
// error on the line that holds the fault.
#include "statements/declaration_fixture.h"
#include "support/process.h"

namespace declaration_test {
namespace {
namespace KESTRA_UNITY_ID {

const Refusal kMalformed[] = {
    // Text after a complete value.
    {{"DIM A AS BYTE", "A = 1e3"}, "Not a Valid decimal number"},
    {{"DIM A AS BYTE", "A = 12XYZ"}, "Not a Valid decimal number"},
    {{"DIM A AS BYTE", "A = $12G"}, "Not a Valid hexadecimal number"},
    {{"DIM A AS BYTE", "A = 5 6"}, "Unrecognised character ' 6 '"},
    {{"DIM A AS BYTE", "A = A + 5 XYZ"}, "Unrecognised characters ' XYZ '"},
    {{"DIM A AS BYTE", "A = A + 12XYZ"}, "Not a Valid decimal number"},
    {{"SYMBOL S1 = 5 6"}, "Unrecognised character ' 6 '"},
    {{"DIM X1 AS BYTE", "SYMBOL S1 = X1 Y1Z"}, "Unrecognised characters ' Y1Z '"},
    {{"K1 CON 5 6"}, "Unrecognised character ' 6 '"},
    {{"V1 VAR BYTE 6"}, "Unrecognised character ' 6 '"},
    // Text a statement leaves unread, before the statement after ':'.
    {{"DISABLE DEBUG NOW"}, "Unrecognised characters ' NOW '"},
    {{"DIM A AS BYTE", "ORG 300 XYZ: A = 1"}, "Unrecognised characters ' XYZ '"},
    // A statement that starts with what starts no word, label or comment.
    {{"DIM A AS BYTE", "! A = 5"}, "Character '!' cannot start a statement"},
    {{"DIM A AS BYTE", "A = 5 : : A = 6"}, "Character ':' cannot start a statement"},
    {{"DIM A AS BYTE", "START: ) A = 5"}, "Character ')' cannot start a statement"},
    {{"DIM A AS BYTE", "\x01" "A = 5"}, "Character code 1 cannot start a statement"},
    {{"DIM A AS BYTE", "\t\x1B" "A = 5"}, "Character code 27 cannot start a statement"},
    {{"DIM A AS BYTE", "\xC3\xA9" "A = 5"}, "Character code 195 cannot start a statement"},
    // Labels the assembler cannot take: its own words, the device's names.
    {{"W:"}, "'W" + kProtected},
    {{"Z:"}, "'Z" + kProtected},
    {{"F:"}, "'F" + kProtected},
    {{"C: DIM A AS BYTE"}, "'C" + kProtected},
    {{"MOVLW:"}, "'MOVLW" + kProtected},
    {{"LIST:"}, "'LIST" + kProtected},
    {{"RB5:"}, "'RB5" + kProtected},
    {{"DEVICE 18F452", "ACCESS:"}, "'ACCESS" + kProtected},
    {{"L$1:"}, "Labels cannot contain the character '$'"},
    // Move macros: the number of operands, and what each place takes.
    {{"DIM B0 AS BYTE", "NUM_BIT 1, B0"}, "NUM_BIT requires 3 operands"},
    {{"DIM B0 AS BYTE", "NUM_BYTE 1, B0, B0"}, "NUM_BYTE requires 2 operands"},
    {{"WREG_BYTE ' nothing"}, "WREG_BYTE requires 1 operand"},
    {{"BYTE_BYTE NOPE, PORTB"}, " Variable ' NOPE ' not defined"},
    {{"DIM B0 AS BYTE", "BYTE_BYTE 5, B0"},
     "5 is an unsupported variable type/value at this position"},
    {{"DIM B0 AS BYTE", "NUM_BYTE B0, B0"},
     "B0 is an unsupported variable type/value at this position"},
    {{"DIM B0 AS BYTE", "BIT_BYTE B0, 9, B0"}, "Bit number out of range! Only (0 to 7) allowed"},
    {{"DIM B0 AS BYTE", "BYTE_BYTE B0, , B0"}, "BYTE_BYTE requires 2 operands"},
    // A NUL anywhere, even where the line looks done.
    {{"DIM A AS BYTE", std::string("A = 5\0", 6)}, "NUL character in the line"},
    {{"DIM A AS BYTE", std::string("A = 5 ' \0", 9)}, "NUL character in the line"},
};

class MalformedInput : public DeclarationTest {};

TEST_F(MalformedInput, EachIsOneErrorOnItsLine) {
  expect_refused(kMalformed);
}

// What may follow a value: a comment or the next statement.
TEST_F(MalformedInput, CommentsAndStatementsStillFollowAValue) {
  compile({"DIM A AS WORD", "A = 5 ' five \xC3\xA9", "A = 6 ; six", "A = 7 : A = A + 1",
           "A = 5-3"});
  const Lines r = report();
  ASSERT_EQ(r.size(), 3u) << ::testing::PrintToString(r);
  EXPECT_EQ(r[1].rfind("\tPROGRAM COMPILED OK. ", 0), 0u) << r[1];
}

// A statement that does nothing here reads its operands all the same: what
// they name must be there, and the statement after ':' is compiled.
TEST_F(MalformedInput, StatementsThatIgnoreThemselvesStillReadTheirOperands) {
  testing_support::Write_File(dir / "ONE.INC", "DIM B3 AS BYTE\r\n");
  const Refusal refused[] = {
      {{"DEVICE 16F877A", "HA:", "ON INTERRUPT GOTO HA", "ON INTERRUPT GOTO HC"},
       "Label 'HC' not found"},
      {{"DEVICE 18F452", "HA:", "ON INTERRUPT HA", "ON_SOFT_INTERRUPT GOTO"}, "LABEL Missing"},
      {{"DEVICE 12F509", "DIM B1 AS BYTE", "ALL_DIGITAL : B1 = 1"},
       "Variable or Value is Missing"},
      // An INCLUDE's file comes after its line: a statement after ':' would
      // run first. The refusal quotes the text up to the comment.
      {{"DIM B2 AS BYTE", "INCLUDE \"ONE.INC\" : B2 = 9 ' note : B2 = 8"},
       "Unrecognised characters ' : B2 = 9  '"},
  };
  expect_refused(refused);
  compile({"DEVICE 12F509", "DIM R2 AS BYTE", "ALL_DIGITAL ON : R2 = 4", "ALL_DIGITAL = MAYBE"});
  const std::string ignored = "No analogue ports on this device. ALL_DIGITAL Command ignored";
  Lines warnings;
  for (const auto& l : report())
    if (l.rfind("Warning!", 0) == 0) warnings.push_back(l);
  EXPECT_EQ(warnings, (Lines{warning(3, ignored), warning(4, ignored)}));
  EXPECT_NE(report()[0], "ERROR");
}

// Literals of more than 32 bits load their low 32 bits, with one warning a
// literal, whatever notation and wherever they stand.
TEST_F(MalformedInput, LiteralsWiderThan32BitsWarnThatTheyAreCut) {
  compile({"DIM A AS DWORD", "A = $1FFFFFFFF", "A = A + %1" + std::string(32, '0') + " + 7",
           "A = 4294967297 : A = 4294967295", "A = $00000000FFFFFFFF",
           "SYMBOL BIG = 0X123456789", "DIM X1 AS -4294967297 : A = 0B" + std::string(33, '1')});
  auto cut = [](int line, const std::string& value) {
    return "Warning! Line [" + std::to_string(line) + "]\tIn file [PROG.bas]\t\t*** Value will "
           "be truncated to " + value + " in order to fit 32 bits! ***";
  };
  Lines warnings;
  for (const auto& l : report())
    if (l.rfind("Warning!", 0) == 0) warnings.push_back(l);
  EXPECT_EQ(warnings, (Lines{cut(2, "4294967295"), cut(3, "0"), cut(4, "1"),
                             cut(6, "591751049"), cut(7, "1"), cut(7, "4294967295")}));
  // An AT address literal of more than 32 bits is refused, also where it
  // would wrap onto an address that exists.
  const std::pair<const char*, const char*> wide_at[] = {
      {"DIM X1 AS BYTE AT 9999999999", "9999999999"},
      {"DIM X1 AS BYTE AT 4294967296", "4294967296"},
      {"DIM BA[2] AS BYTE AT $100000020 + 1", "$100000020"}};
  for (const auto& [line, literal] : wide_at) {
    compile({line});
    const std::string name = std::string(line).substr(4, 2);
    ASSERT_GE(report().size(), 2u) << line;
    EXPECT_EQ(report()[1], error(1, "Variable '" + name + "' AT address " + literal +
                                        " does not fit 32 bits"))
        << line;
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
}  // namespace declaration_test

// The bus statements' refusals and the code they write where nothing can
// run: each refusal is the one error of its program.
#include <algorithm>

#include "statements/declaration_fixture.h"

namespace declaration_test {
namespace {
namespace KESTRA_UNITY_ID {

const Lines kHead = {"DEVICE 16F877A", "DIM B AS BYTE", "DIM W AS WORD", "DIM R[4] AS BYTE"};

Lines with(const std::string& line, const std::string& device = "16F877A") {
  Lines p = kHead;
  p[0] = "DEVICE " + device;
  p.push_back(line);
  return p;
}

class BusStatements : public DeclarationTest {};

TEST_F(BusStatements, RefusalsNameTheirFault) {
  const std::string unsupported = " is an unsupported variable type/value at this position";
  const Refusal cases[] = {
      {with("OREAD PORTB.0, 1, NOPE, [B]"), "Invalid LABEL name"},
      {with("OWRITE PORTB.0, 1, NOPE, [B]"), "LABEL not found"},
      {with("B = OREAD PORTB.0, 1, NOPE"), "LABEL not found"},
      {with("OREAD PORTB.0, B, [B]"), "Must be a constant declaration for OREAD mode"},
      {with("OWRITE PORTB.0, B + 1, [B]"), "expressions not supported for OWRITE mode"},
      {with("OWRITE PORTB.0, 1, [DEC B]"), "DEC modifier not supported with OWRITE"},
      {with("BUSOUT $A0, 0, [HEX2 B]"), "HEX modifier not supported with BUSOUT"},
      {with("HBUSOUT $A0, 0, [@B]"), "ASCII modifier not supported with HBUSOUT"},
      // A count of 0 would loop 256 times, a larger one run past the array.
      {with("OREAD PORTB.0, 1, [STR R\\0]"), "STR length cannot be 0"},
      {with("BUSIN $A0, 0, [STR R\\5]"), "STR length 5 is larger than the 4 elements of R"},
      {with("OWRITE PORTB.0, 1, [STR R\\5]"), "STR length 5 is larger than the 4 elements of R"},
      // A constant names a register, which must lie in the data memory;
      // BUSIN's one of 256 and above is a pair of registers.
      {with("OREAD PORTB.0, 1, [$200]"), "Address out of range"},
      {with("SHIN PORTB.0, PORTB.1, MSBPRE, [$200]"), "Address out of range"},
      {with("BUSIN $A0, 0, [65535]"), "Address out of range"},
      {with("HBUSIN $A0, 0, [$10000]"), "Address out of range"},
      {with("BUSIN $A0, 0, [$80]", "16F505"), "Address out of range"},
      {with("OREAD PORTB.0, 1, [1.5]"), "Floating Point contant" + unsupported},
      {with("SHIN PORTB.0, PORTB.1, B, [B]"), "Must be a CONSTANT declaration for the MODE"},
      {with("SHOUT PORTB.0, PORTB.1, MSBFIRST, [B\\W]"),
       "Must be a CONSTANT declaration for the amount of shifts"},
      {with("BUSIN $A0, 0, [B + 1]"), "Expressions cannot be used in this position"},
      {with("HBUSIN $A0, 0, [B + 1]"), "Expressions not supported at this position"},
      {with("HBUSOUT $A0, 0, [B]", "16F84"), "PICmicro device does not contain an MSSP module"},
      // Slave-only modules, whose pins the descriptions name all the same.
      {with("HBUSOUT $A0, 0, [B]", "16F720"), "PIC Device only allows I2C Slave mode"},
      {with("HBUSOUT $A0, 0, [B]", "16F913"), "PIC Device only allows I2C Slave mode"},
      // The value function checks for the module as the statements do.
      {with("B = HBUSIN $A0, 0", "16F84"), "PICmicro device does not contain an MSSP module"},
      {with("OREAD PORTB.0, 1, [STR R\\2]", "16F505"), "STR modifier not supported with 12-bit core devices"},
      {with("BUSOUT STR R\\2", "16F505"), "STR modifier not supported with 12-bit core devices"},
      {with("SHIN PORTB.0, PORTB.1, MSBPRE, [STR R\\2]", "16F505"),
       "STR modifier not supported with 12-bit core devices"},
      {with("SHOUT PORTB.0, PORTB.1, MSBFIRST, [STR R\\2]", "16F505"),
       "STR modifier not supported with 12-bit core devices"},
  };
  expect_refused(cases);
}

// The lines that call a routine, in order.
Lines calls(const Lines& code) {
  Lines out;
  for (const auto& l : code)
    if (l.find("all ") != std::string::npos) out.push_back(l.substr(l.find_first_not_of(" \t")));
  return out;
}

TEST_F(BusStatements, AQuotedTextEndsAtItsClosingQuote) {
  ASSERT_TRUE(compile(with("BUSOUT $A0, 0, [\"A]B\"]")));
  const Lines c = code();
  const auto at = [&](const std::string& text) {
    return std::find_if(c.begin(), c.end(),
                        [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  // ']' inside the text is sent like any character; only 'B' ends the transfer.
  const Lines sends = calls(c);
  EXPECT_EQ(sends, (Lines{"F@Call Busout", "F@Call Busout", "F@Call Busout", "F@Call Busout",
                          "F@Call Busout2"}))
      << testing::PrintToString(c);
  EXPECT_NE(at("']'"), c.end());
}

TEST_F(BusStatements, MoreThanSixteenShiftsWarns) {
  ASSERT_TRUE(compile(with("SHIN PORTB.0, PORTB.1, MSBPRE, [W\\17]")));
  const Lines r = report();
  EXPECT_NE(std::find(r.begin(), r.end(),
                      warning(5, "Maximum amount of shifts is 16, you may need to split the variable")),
            r.end())
      << testing::PrintToString(r);
}

// The routine each byte of a frame goes through: the control byte and the
// address bytes (most significant first) through Busout, the last byte of
// the statement through the routine that stops.
TEST_F(BusStatements, FrameBytesThroughTheirRoutines) {
  const struct {
    const char* line;
    Lines calls;
  } cases[] = {
      {"BUSOUT $A0, 10, [5]", {"Busout", "Busout", "Busout2"}},
      {"BUSOUT $A0, 300, [B, B]", {"Busout", "Busout", "Busout", "Busout", "Busout2"}},
      {"BUSOUT $A0, [W]", {"Busout", "Busout", "Busout2"}},
      {"BUSOUT B", {"Busoutb"}},
      {"BUSIN $A1, 0, [B, W]", {"Busout", "Busout", "Busin", "Busin", "Busin2"}},
      {"BUSIN $A1, 0, [R[2], B]", {"Busout", "Busout", "Busin", "Busin2"}},
      {"W = BUSIN", {"businb", "bus@ack", "businb"}},
      {"HBUSIN $A1, W, [B]", {"HBusout", "HBusout", "HBusout", "HBusin2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_TRUE(compile(with(c.line)));
    Lines got;
    for (const auto& l : calls(code())) got.push_back(l.substr(l.find(' ') + 1));
    EXPECT_EQ(got, c.calls);
  }
}

// The module's pins come from the device description: RC3 and RC4 on most
// devices, those gputils' header names elsewhere. The start makes both
// inputs again after a program made PORTB outputs.
TEST_F(BusStatements, MsspPinsFromTheDeviceDescription) {
  const struct {
    const char* device;
    const char* scl;
    const char* sda;
  } cases[] = {{"16F877A", "bsf PORTC,3", "bsf PORTC,4"},
               {"18F452", "bsf TRISC,3", "bsf TRISC,4"},
               {"18F4550", "bsf TRISB,1", "bsf TRISB,0"},
               {"18F27J53", "bsf TRISB,4", "bsf TRISB,5"},
               {"18F46J50", "bsf TRISB,4", "bsf TRISB,5"},
               {"18F24J50", "bsf TRISB,4", "bsf TRISB,5"},
               {"18F26J53", "bsf TRISB,4", "bsf TRISB,5"},
               {"18LF14K22", "bsf TRISB,6", "bsf TRISB,4"},
               {"18F14K22LIN", "bsf TRISB,6", "bsf TRISB,4"},
               {"18F24K50", "bsf TRISB,1", "bsf TRISB,0"},
               {"18F25K50", "bsf TRISB,1", "bsf TRISB,0"},
               {"18F45K50", "bsf TRISB,1", "bsf TRISB,0"},
               {"18LF24K50", "bsf TRISB,1", "bsf TRISB,0"},
               {"18LF25K50", "bsf TRISB,1", "bsf TRISB,0"},
               {"18LF45K50", "bsf TRISB,1", "bsf TRISB,0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    ASSERT_TRUE(compile({"DEVICE " + std::string(c.device), "DIM B AS BYTE", "TRISB = 0",
                         "HBUSOUT $A0, 0, [B]", "HBUSIN $A0, 0, [B]"}));
    const std::string kvl = library();
    const size_t start = kvl.find("\nhbus@strt");
    ASSERT_NE(start, std::string::npos);
    const std::string block = kvl.substr(start, kvl.find("\n\n", start + 1) - start);
    EXPECT_NE(block.find(c.scl), std::string::npos) << block;
    EXPECT_NE(block.find(c.sda), std::string::npos) << block;
    // Only the bus's own two lines.
    size_t lines = 0;
    for (const char* pin : {"bsf PORT", "bsf TRIS"})
      for (size_t at = block.find(pin); at != std::string::npos; at = block.find(pin, at + 1)) ++lines;
    EXPECT_EQ(lines, 2u) << block;
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
}  // namespace declaration_test

// The library request flags, their pass reset, #ENABLE and #LOCAL.
#include <set>

#include "driver/passes.h"
#include "state/request_flags.h"
#include "statements/settings_fixture.h"
#include "library/frame/enable_directive.h"
#include "state/compile_state.h"

namespace {
namespace KESTRA_UNITY_ID {

using namespace kestra;
using settings_test::Lines;
using settings_test::SettingsTest;

// The set insertion fails on a repeated name, and the size check at the end fails if the table has
// fewer entries than kRequestFlagCount. Comparing addresses shows that the lookup returns the slot
// inside the object it was given.
TEST(RequestFlags, TableNamesEveryFlagOnce) {
  LibraryRequestFlags flags;
  std::set<std::string_view> names;
  for (const auto& e : Request_Flag_Table()) {
    EXPECT_TRUE(e.name.starts_with("Need_")) << e.name;
    EXPECT_TRUE(names.insert(e.name).second) << e.name;
    EXPECT_EQ(Find_Request_Flag(flags, e.name), &(flags.*e.flag)) << e.name;
  }
  EXPECT_EQ(names.size(), kRequestFlagCount);
  // The loop checks the lookup against the table itself, so this line ties one name to its member
  // independently of the table.
  EXPECT_EQ(Find_Request_Flag(flags, "Need_out_sdec"), &flags.Need_out_sdec);
  EXPECT_EQ(Find_Request_Flag(flags, "Need_NOTHING"), nullptr);
}

TEST(RequestFlags, PassResetKeepsTheThreeExceptions) {
  CompileContext ctx;
  // Each flag starts at 1, so a 0 after the reset can only come from the reset.
  for (const auto& e : Request_Flag_Table()) ctx.requests.*e.flag = 1;
  // Table names start with Need_, so these three are set by hand.
  ctx.requests.Hbus_Used = ctx.requests.Max_Min_Shared = ctx.requests.Usart_Used = 1;
  Reset_Pass_State(ctx);
  for (const auto& e : Request_Flag_Table()) {
    bool kept = e.name == "Need_DIV32" || e.name == "Need_dv_32w" || e.name == "Need_fr_out1";
    EXPECT_EQ(ctx.requests.*e.flag, kept ? 1 : 0) << e.name;
  }
  EXPECT_EQ(ctx.requests.Hbus_Used + ctx.requests.Max_Min_Shared + ctx.requests.Usart_Used, 0);
  // This must follow the reset: the two division flags are still 1 here, which makes the zero
  // below meaningful, while Need_fr_out1 has to survive this call too.
  Clear_Div32_Requests(ctx);
  EXPECT_EQ(ctx.requests.Need_DIV32 + ctx.requests.Need_dv_32w, 0);
  EXPECT_EQ(ctx.requests.Need_fr_out1, 1);
}

using Enable = SettingsTest;

TEST_F(Enable, NamesSetTheirFlags) {
  // The lines cover lists with and without a space after the comma, two directives joined by a
  // colon, and lower case.
  Lines report = run({"#ENABLE DELAYMS, RSOUT", "#ENABLE SHOUT : #ENABLE SHIN",
                      "#ENABLE LCD_PLOT,HBUSIN, DIV32", "#enable fin"});
  // The message is evaluated only when the check fails, so front() is not called on an empty
  // report.
  EXPECT_TRUE(report.empty()) << report.front();
  const auto& f = ctx.requests;
  EXPECT_EQ(f.Need_DELAYMS + f.Need_RSOUT + f.Need_SHOUT + f.Need_SHIN + f.Need_LCD_PLOT +
                f.Need_HBUSIN + f.Need_DIV32 + f.Need_FIN,
            8);
  EXPECT_EQ(f.Hbus_Used, 1);
  // Requesting RSOUT or HBUSIN must not request the opposite direction.
  EXPECT_EQ(f.Need_RSIN + f.Need_HBUSOUT, 0);
}

// Every name of the directive sets the flag of the same name.
TEST_F(Enable, EveryNameHasItsFlag) {
  const char* names[] = {
      "COS", "SIN", "REVERSE", "REVERSE32", "DIG", "DIG32", "NEGATE", "NEGATE32", "LEFTSHIFT",
      "RIGHTSHIFT", "LEFTSHIFT32", "RIGHTSHIFT32", "MULTIPLY", "DIVIDE", "LONG_DIVIDE",
      "LONG_MODULUS", "LONG_MULTIPLY", "FP_ADD", "FP_SUB", "FP_MULTIPLY", "FP_DIVIDE",
      "FLOAT_TO_DWORD", "BYTE_TO_FLOAT", "WORD_TO_FLOAT", "DWORD_TO_FLOAT", "DIV32", "ABS",
      "ABS32", "DCD", "NCD", "MAX", "MIN", "SQRL", "TOGGLE", "CSTR", "HPWM", "BUTTON", "RSINTO",
      "RSIN", "RSOUT", "HRSIN", "HRSOUT", "LCD_CLS", "LCD_CURSOR", "LCD_PLOT", "OUTDEC",
      "OUTBIN", "OUTHEX", "OUTDEC32", "OUTBIN32", "OUTHEX32", "PRINT", "LCD_STROBE",
      "LCD_CHECK_PAGE", "LCD_SETUP", "LCD_READBYTE", "LCD_PUTBYTE", "LCD_GETBYTE", "LCD_GETPOS",
      "LCD_PIXEL_REQ", "GLCD_CURSOR", "BUSOUT", "BUSOUTB", "BUSIN", "BUSINB", "BSTART",
      "HBUSOUT", "HBUSOUTB", "HBUSIN", "HBUSINB", "HBSTART", "HBRESTART", "ADIN", "SHOUT", "SHIN",
      "SLEEP", "SNOOZE", "DELAYMS", "DELAYUS", "RCIN", "POT", "OREAD", "OWRITE", "OWRESET1",
      "OWRESET2", "PWM", "PULSIN", "PULSOUT", "COUNTER", "KEYPAD", "RANDOM", "SOUND", "SOUND2",
      "EREAD", "EWRITE", "CREAD", "READIT", "CWRITE", "CERASE", "CONV_BIT", "LOOKUPL", "FIN"};
  for (const char* n : names) {
    // A fresh context for each name keeps earlier flags out of the count.
    CompileContext c;
    ASSERT_TRUE(Enable_Library_Routine(c, n)) << n;
    int set = 0;
    for (const auto& e : Request_Flag_Table()) set += c.requests.*e.flag;
    // The lookup result is dereferenced directly, so a name added to the list needs a Need_ entry
    // in the table.
    EXPECT_EQ(*Find_Request_Flag(c.requests, std::string("Need_") + n), 1) << n;
    // LONG_MODULUS brings the long division with it.
    EXPECT_EQ(set, std::string(n) == "LONG_MODULUS" ? 2 : 1) << n;
  }
  CompileContext c;
  // LOOKUPL is accepted above, so a mere prefix of a known name must be refused.
  EXPECT_FALSE(Enable_Library_Routine(c, "LOOKUP"));
}

TEST_F(Enable, TrigonometryDeclaresPp0HOnlyOnTheTwelveBitCore) {
  // The core has to be chosen before the directive runs, because it decides which registers are
  // declared.
  device(12);
  run({"#ENABLE COS"});
  EXPECT_TRUE(declared("PP0"));
  EXPECT_TRUE(declared("PP0H"));

  // A second fixture has its own context, so the PP0H declared above cannot show up here.
  Enable fourteen;
  fourteen.run({"#ENABLE SIN"});
  EXPECT_TRUE(fourteen.declared("PP0"));
  EXPECT_FALSE(fourteen.declared("PP0H"));
}

TEST_F(Enable, ArithmeticNamesDeclareTheirWorkRegisters) {
  run({"#ENABLE LONG_MODULUS, FP_DIVIDE, DWORD_TO_FLOAT"});
  for (const char* r : {"PP0HHH", "PP2HHH", "PP3H", "PPZHHH", "_FP_TEMPB1", "_AARGB5", "_BEXP",
                        "KVL_BARG", "KVL_AARGHHH"})
    EXPECT_TRUE(declared(r)) << r;
  // Three names give four flags, because LONG_MODULUS also sets Need_LONG_DIVIDE.
  EXPECT_EQ(ctx.requests.Need_LONG_DIVIDE + ctx.requests.Need_LONG_MODULUS +
                ctx.requests.Need_FP_DIVIDE + ctx.requests.Need_DWORD_TO_FLOAT,
            4);
}

TEST_F(Enable, Refusals) {
  struct Case {
    std::string line;
    std::string message;
    // Names are handled from left to right: FOO in front stops the line before DELAYMS, while FOO
    // behind leaves DELAYMS set.
    bool delayms;  // the name before the fault has taken effect
  } cases[] = {
      {"#ENABLE FOO, DELAYMS", "Unrecognised library subroutine name", false},
      {"#ENABLE DELAYMS, FOO", "Unrecognised library subroutine name", true},
      {"#ENABLE", "Unrecognised library subroutine name", false},
      {"#ENABLE DELAYMS RSOUT", "Comma missing, or command terminated incorrectly", true},
  };
  for (const auto& c : cases) {
    Enable t;
    // The whole report is compared, so a second message for the same line would also fail.
    EXPECT_EQ(t.run({c.line}), Lines{error(1, c.message)}) << c.line;
    EXPECT_EQ(t.ctx.requests.Need_DELAYMS, c.delayms ? 1 : 0) << c.line;
    // In the last case RSOUT follows a missing comma and must not be taken as a name.
    EXPECT_EQ(t.ctx.requests.Need_RSOUT, 0) << c.line;
  }
}

TEST_F(Enable, LocalPassesItsTextAsWritten) {
  EXPECT_EQ(run({"#LOCAL Count, Loop ; the counters", "#LOCAL"}),
            Lines{error(2, "Variable or Value is Missing")});
  // The text after the semicolon is dropped but the space before it stays, and the empty #LOCAL
  // adds no line.
  EXPECT_EQ(ctx.buf.asmlist, Lines{"\tLocal Count, Loop "});
}

// A flag is cleared by every pass reset and set again by the statement.
TEST_F(Enable, FlagsAreSetAgainInEveryPass) {
  run({"#ENABLE SOUND2"});
  EXPECT_EQ(ctx.requests.Need_SOUND2, 1);
  // Need_SOUND2 is not among the flags the reset keeps, so it must be cleared in a later pass as
  // well.
  ctx.drv.Compile_Pass = 3;
  Reset_Pass_State(ctx);
  EXPECT_EQ(ctx.requests.Need_SOUND2, 0);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

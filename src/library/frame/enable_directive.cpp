// #ENABLE and #LOCAL: directives that work on the library directly.
#include <initializer_list>
#include <iterator>

#include "state/context.h"
#include "state/source_state.h"
#include "state/diagnostics.h"
#include "front_end/scanner.h"
#include "library/frame/enable_directive.h"
#include "state/device.h"
#include "state/request_flags.h"
#include "state/symbol_tables.h"
#include "target/core_target.h"
#include "emit/line_writer.h"

namespace kestra {

namespace {

// What an #ENABLE name does beyond setting its own flag.
enum class EnableAction {
  Flag,           // Need_<name> only
  Trig,           // the core's trig registers
  LongDivide,     // Require_LONG_DIVIDE
  LongModulus,    // Require_LONG_DIVIDE, then Need_LONG_MODULUS
  LongMultiply,   // the 32-bit multiply's registers
  // The four FP_ arithmetic actions each go to a Require_ function of their own and do not call
  // set_own_flag.
  FpAdd,
  FpSub,
  FpMultiply,
  FpDivide,
  FloatToDword,   // accumulator A and its scratch
  ToFloat,        // accumulators A and B
  Hbus,           // Hbus_Used as well
  OneWire,        // for pins of any port
};

// One row of the #ENABLE table: the name as it must be written, and the case of the switch in
// Enable_Library_Routine that serves it.
struct EnableName {
  std::string_view name;
  EnableAction action;
};

// In the order of comparison. LCD_PLOT stands twice; the first one wins.
constexpr EnableName kEnableNames[] = {
    {"COS", EnableAction::Trig},
    {"SIN", EnableAction::Trig},
    {"REVERSE", EnableAction::Flag},
    {"REVERSE32", EnableAction::Flag},
    {"DIG", EnableAction::Flag},
    {"DIG32", EnableAction::Flag},
    {"NEGATE", EnableAction::Flag},
    {"NEGATE32", EnableAction::Flag},
    {"LEFTSHIFT", EnableAction::Flag},
    {"RIGHTSHIFT", EnableAction::Flag},
    {"LEFTSHIFT32", EnableAction::Flag},
    {"RIGHTSHIFT32", EnableAction::Flag},
    {"MULTIPLY", EnableAction::Flag},
    {"DIVIDE", EnableAction::Flag},
    {"LONG_DIVIDE", EnableAction::LongDivide},
    {"LONG_MODULUS", EnableAction::LongModulus},
    {"LONG_MULTIPLY", EnableAction::LongMultiply},
    {"FP_ADD", EnableAction::FpAdd},
    {"FP_SUB", EnableAction::FpSub},
    {"FP_MULTIPLY", EnableAction::FpMultiply},
    {"FP_DIVIDE", EnableAction::FpDivide},
    {"FLOAT_TO_DWORD", EnableAction::FloatToDword},
    {"BYTE_TO_FLOAT", EnableAction::ToFloat},
    {"WORD_TO_FLOAT", EnableAction::ToFloat},
    {"DWORD_TO_FLOAT", EnableAction::ToFloat},
    {"DIV32", EnableAction::Flag},
    {"ABS", EnableAction::Flag},
    {"ABS32", EnableAction::Flag},
    {"DCD", EnableAction::Flag},
    {"NCD", EnableAction::Flag},
    {"MAX", EnableAction::Flag},
    {"MIN", EnableAction::Flag},
    {"SQRL", EnableAction::Flag},
    {"TOGGLE", EnableAction::Flag},
    {"CSTR", EnableAction::Flag},
    {"HPWM", EnableAction::Flag},
    {"BUTTON", EnableAction::Flag},
    {"RSINTO", EnableAction::Flag},
    {"RSIN", EnableAction::Flag},
    {"RSOUT", EnableAction::Flag},
    {"HRSIN", EnableAction::Flag},
    {"HRSOUT", EnableAction::Flag},
    {"LCD_CLS", EnableAction::Flag},
    {"LCD_CURSOR", EnableAction::Flag},
    {"LCD_PLOT", EnableAction::Flag},
    {"OUTDEC", EnableAction::Flag},
    {"OUTBIN", EnableAction::Flag},
    {"OUTHEX", EnableAction::Flag},
    {"OUTDEC32", EnableAction::Flag},
    {"OUTBIN32", EnableAction::Flag},
    {"OUTHEX32", EnableAction::Flag},
    {"PRINT", EnableAction::Flag},
    {"LCD_STROBE", EnableAction::Flag},
    {"LCD_CHECK_PAGE", EnableAction::Flag},
    {"LCD_SETUP", EnableAction::Flag},
    {"LCD_READBYTE", EnableAction::Flag},
    {"LCD_PUTBYTE", EnableAction::Flag},
    {"LCD_GETBYTE", EnableAction::Flag},
    {"LCD_GETPOS", EnableAction::Flag},
    {"LCD_PIXEL_REQ", EnableAction::Flag},
    {"LCD_PLOT", EnableAction::Flag},
    {"GLCD_CURSOR", EnableAction::Flag},
    {"BUSOUT", EnableAction::Flag},
    {"BUSOUTB", EnableAction::Flag},
    {"BUSIN", EnableAction::Flag},
    {"BUSINB", EnableAction::Flag},
    {"BSTART", EnableAction::Flag},
    {"HBUSOUT", EnableAction::Hbus},
    {"HBUSOUTB", EnableAction::Hbus},
    {"HBUSIN", EnableAction::Hbus},
    {"HBUSINB", EnableAction::Hbus},
    {"HBSTART", EnableAction::Hbus},
    {"HBRESTART", EnableAction::Hbus},
    {"ADIN", EnableAction::Flag},
    {"SHOUT", EnableAction::Flag},
    {"SHIN", EnableAction::Flag},
    {"SLEEP", EnableAction::Flag},
    {"SNOOZE", EnableAction::Flag},
    {"DELAYMS", EnableAction::Flag},
    {"DELAYUS", EnableAction::Flag},
    {"RCIN", EnableAction::Flag},
    {"POT", EnableAction::Flag},
    {"OREAD", EnableAction::OneWire},
    {"OWRITE", EnableAction::OneWire},
    {"OWRESET1", EnableAction::Flag},
    {"OWRESET2", EnableAction::Flag},
    {"PWM", EnableAction::Flag},
    {"PULSIN", EnableAction::Flag},
    {"PULSOUT", EnableAction::Flag},
    {"COUNTER", EnableAction::Flag},
    {"KEYPAD", EnableAction::Flag},
    {"RANDOM", EnableAction::Flag},
    {"SOUND", EnableAction::Flag},
    {"SOUND2", EnableAction::Flag},
    {"EREAD", EnableAction::Flag},
    {"EWRITE", EnableAction::Flag},
    {"CREAD", EnableAction::Flag},
    {"READIT", EnableAction::Flag},
    {"CWRITE", EnableAction::Flag},
    {"CERASE", EnableAction::Flag},
    {"CONV_BIT", EnableAction::Flag},
    {"LOOKUPL", EnableAction::Flag},
    {"FIN", EnableAction::Flag},
};
// A row added or removed must change this count too, or the file does not compile.
static_assert(std::size(kEnableNames) == 103);

}  // namespace

// Looks the name up by a linear, case-sensitive search, then runs the row's action. The request is
// left in ctx.requests and, for some actions, in declared registers or system variables; no
// library code is written here.
bool Enable_Library_Routine(CompileContext& ctx, std::string_view name) {
  const EnableName* found = nullptr;
  for (const auto& e : kEnableNames)
    if (e.name == name) {
      found = &e;
      break;
    }
  // An unknown name leaves before anything is set or declared, so the caller can report it with
  // the requests unchanged.
  if (!found) return false;
  auto& f = ctx.requests;
  // Derives the flag from the name itself, so a plain routine needs only a table row: SHIN sets
  // Need_SHIN. When the lookup gives null nothing is set, and the name still counts as recognised.
  auto set_own_flag = [&] {
    std::string full = "Need_" + std::string(name);
    if (uint8_t* flag = Find_Request_Flag(f, full)) *flag = 1;
  };
  // There is no default, and each EnableAction has its case. A new action needs one here too,
  // since without it the name would be accepted and nothing requested.
  switch (found->action) {
    case EnableAction::Flag:
      set_own_flag();
      break;
    case EnableAction::Trig:
      // COS and SIN share this register list, which comes from the target core and not from a
      // fixed list as in the float conversions below.
      Declare_Register_List(ctx, Core_Target(ctx).routine_registers.trig);
      set_own_flag();
      break;
    case EnableAction::LongDivide:
      Require_LONG_DIVIDE(ctx);
      break;
    case EnableAction::LongModulus:
      Require_LONG_DIVIDE(ctx);
      // Set directly and on top of the division, so LONG_MODULUS asks for both, while LONG_DIVIDE
      // leaves this flag alone.
      f.Need_LONG_MODULUS = 1;
      break;
    case EnableAction::LongMultiply:
      Require_LONG_MULTIPLY(ctx);
      break;
    case EnableAction::FpAdd:
      Require_FP_ADD(ctx);
      break;
    case EnableAction::FpSub:
      Require_FP_SUB(ctx);
      break;
    case EnableAction::FpMultiply:
      Require_FP_MULTIPLY(ctx);
      break;
    case EnableAction::FpDivide:
      Require_FP_DIVIDE(ctx);
      break;
    case EnableAction::FloatToDword:
      // The conversion from float declares no KVL_BARG bytes and no _FP_TEMP, but it does need
      // _AARGB4, which the conversions to float leave out.
      Declare_System_Variables(ctx, {"_SIGN", "_FP_FLAGS", "_AEXP", "KVL_AARGHHH", "KVL_AARGHH", "KVL_AARGH",
                        "KVL_AARG", "_AARGB4"});
      set_own_flag();
      break;
    case EnableAction::ToFloat:
      // One list serves BYTE_TO_FLOAT, WORD_TO_FLOAT and DWORD_TO_FLOAT; only the flag set after
      // it tells the three apart.
      Declare_System_Variables(ctx, {"_SIGN", "_FP_FLAGS", "_FP_TEMP", "_AEXP", "KVL_AARGHHH", "KVL_AARGHH",
                        "KVL_AARGH", "KVL_AARG", "KVL_BARGHHH", "KVL_BARGHH", "KVL_BARGH",
                        "KVL_BARG"});
      set_own_flag();
      break;
    case EnableAction::Hbus:
      set_own_flag();
      // Shared by the six HBUS and HB names, next to the flag each of them sets for itself.
      f.Hbus_Used = 1;
      break;
    case EnableAction::OneWire:
      set_own_flag();
      // The directive names no pin, so nullopt stands for a pin of any port. OWRESET1 and OWRESET2
      // are plain flags and do not come through here.
      Note_One_Wire_Pin(f, std::nullopt);
      break;
  }
  return true;
}


// Takes one name per turn and acts on it at once, before the separator after it is checked. In
// "SIN, FOO" SIN is therefore already requested when FOO is reported.
void Enable_Directive(CompileContext& ctx) {
  auto& scan = ctx.scan;
  for (;;) {
    Read_Word(ctx);
    if (!Enable_Library_Routine(ctx, scan.Current_Word)) {
      // The first unknown name ends the directive, and the names after it are not read.
      Report_Error(ctx, Message::Unrecognised_Library_Subroutine_Name);
      return;
    }
    char separator = Peek_Nonblank_Char(ctx);
    // Taken before the comma is stepped over, so that the position can be put back if no name
    // follows.
    uint32_t at = scan.Line_Pos;
    // Without a comma the list is over. The end of the statement is a normal finish; another
    // character is reported as a missing comma, though the name before it stays requested.
    if (separator != ',') {
      // On the separator, for the statement loop.
      if (!At_Statement_End(ctx)) Report_Error(ctx, Error_Code::Comma_Missing, "");
      return;
    }
    Step_Over(ctx);
    // Tells "SIN, COS" from "SIN,": in the first the loop goes round and reads COS, in the second
    // nothing follows the comma, so the scan goes back to it and the directive ends without an
    // error of its own.
    if (At_Line_End(ctx)) {
      scan.Line_Pos = at;  // on the separator, for the statement loop
      return;
    }
  }
}

void Local_Directive(CompileContext& ctx) {
  Read_Rest_Of_Statement(ctx);
  // A #LOCAL with no text is reported and no assembly line is written.
  if (ctx.scan.Current_Word.empty()) {
    Report_Error(ctx, Error_Code::Value_Missing, "");
    return;
  }
  // The text goes out unchecked, so mistakes in it are left to the assembler. The leading tab
  // keeps Local out of the first column, where PIC assemblers expect a label.
  Emit_Asm_Line(ctx, "\tLocal " + ctx.scan.Current_Word);
}

}  // namespace kestra

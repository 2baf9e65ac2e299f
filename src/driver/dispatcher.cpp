#include "driver/dispatcher.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "conditions/conditions.h"
#include "state/context.h"
#include "state/compile_state.h"
#include "state/device.h"
#include "state/settings.h"
#include "state/source_state.h"
#include "statements/device/device_statements.h"
#include "state/keyword_table.h"
#include "driver/include_expansion.h"
#include "library/enable_directive.h"
#include "state/symbol_tables.h"
#include "state/request_flags.h"
#include "emit/calls_jumps_labels.h"
#include "state/diagnostics.h"
#include "emit/instructions.h"
#include "emit/operand_lookup.h"
#include "emit/bank_select.h"
#include "emit/scanner.h"
#include "emit/typed_moves.h"
#include "statements/core/settings.h"
#include "statements/core/statements.h"
#include "statements/hardware_io/hardware_io.h"
#include "statements/text_io/text_io.h"
#include "statements/tables/tables.h"

namespace kestra {

namespace {

using Ctx = CompileContext;
using enum Token;


// ---------------------------------------------------------------------------
// How a row recognises its word.

enum class By {
  Name,         // the word itself
  Token,        // the word's keyword token (every alias of the token matches)
  TokenRange,   // a token in [token, last]
  NotName,      // any word but this one
  Macro,        // a macro name
  SettingsKey,  // a DECLARE key used as a statement word
  Mnemonic,     // an in-line PIC mnemonic or JUMP, SCALL, LGOTO, LJUMP
  MoveMacro,    // NUM_WREG ... DWORD_BIT
  Any,
};

struct Match {
  By by;
  std::string_view word{};
  Token token = Token::None, last = Token::None;
};

constexpr Match name(std::string_view w) { return {By::Name, w}; }
constexpr Match token(Token t) { return {By::Token, {}, t, t}; }
constexpr Match tokens(Token first, Token last) { return {By::TokenRange, {}, first, last}; }
constexpr Match any_but(std::string_view w) { return {By::NotName, w}; }
constexpr Match by(By b) { return {b}; }

// Hooks written before the generator runs. Debug12: the debug hook alone on
// the 12-bit core, both hooks on the others.
enum class Hooks { None, Debug, Both, Debug12 };

// A refusal tested before the hooks.
enum class Refuse { Never, On12, Below18, NoUsb };
struct Refusal {
  Refuse when = Refuse::Never;
  int code = 0;
  const char* text = "";
};
constexpr Refusal on12(const char* text) { return {Refuse::On12, 11, text}; }

using Action = void (*)(Ctx&);

struct Row {
  Match match;
  Hooks hooks;
  Action action;
  Refusal refusal = {};
  bool goes_on = false;  // act, then keep testing the rows after this one
};

// ---------------------------------------------------------------------------
// Word lists of the rows that match by name.


template <typename List, typename T>
bool contains(const List& list, const T& value) {
  return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

bool is_12bit(const Ctx& ctx) { return ctx.dev.Device_Core == 12; }

// ---------------------------------------------------------------------------
// Statements the dispatcher compiles itself.

// ON INTERRUPT / ON DEBUG.
void on_statement(Ctx& ctx) {
  Peek_Word(ctx);
  const std::string& w = ctx.scan.Current_Word;
  if (w.empty()) return Report_Error_Code(ctx, 15);
  if (w == "INTERRUPT") {
    Read_Word(ctx);
    return On_Basic_Interrupt_Statement(ctx);
  }
  if (w == "DEBUG") {
    Read_Word(ctx);
    return On_Debug_Statement(ctx);
  }
  Report_Error(ctx, 17, "INTERRUPT or DEBUG command");
}

// ENABLE and DISABLE [DEBUG | INTERRUPT | INTERRUPTS].
void enable_statement(Ctx& ctx, bool enable) {
  auto& d = ctx.dispatch;
  Emit_Line_Marker(ctx);
  Peek_Word(ctx);
  const std::string& w = ctx.scan.Current_Word;
  if (w == "DEBUG") {
    d.Debug_Enabled = enable;
    return;
  }
  if (!d.Basic_Interrupt_Declared) return;
  if (w.empty() || w == "INTERRUPT" || w == "INTERRUPTS") {
    d.Interrupts_Enabled = enable;
    if (is_12bit(ctx)) {
      Report_Error(ctx, 11, "Interrupts");
      d.Interrupts_Enabled = false;
    }
    return;
  }
  Report_Error(ctx, 1, enable ? "Unknown ENABLE request" : "Unknown DISABLE request");
}

// RESUME: the return from a BASIC interrupt handler.
void resume_statement(Ctx& ctx) {
  if (!ctx.dispatch.Basic_Interrupt_Declared) return;
  if (is_12bit(ctx)) {
    Report_Error(ctx, 11, "Interrupts");
    ctx.dispatch.Interrupts_Enabled = false;
    return;
  }
  Emit_Line_Marker(ctx);
  Reset_Ram_Bank(ctx);
  Emit_Retfie(ctx);
}

// The end label of the DATA table goes before the first statement
// after it that is not DATA, once per pass.
void place_data_end(Ctx& ctx) {
  auto& d = ctx.dispatch;
  if (!d.Data_Table_Present || d.Data_End_Placed) return;
  d.Data_End_Placed = true;
  Place_Label(ctx, d.Data_End_Label);
}

void endm_statement(Ctx& ctx) {
  Emit_Asm_Line(ctx, "\tEndm");
  ctx.diag.Source_Markers_On = true;  // a macro definition switched them off
}

void asm_statement(Ctx& ctx) {
  Asm_Block_Statement(ctx);
  ctx.Statement_Word = "NULL";  // keeps the line loop from taking it for a block end
}

// Steps over an optional "=" after a settings word used as a statement.
void skip_equals(Ctx& ctx) {
  if (Peek_Nonblank_Char(ctx) == '=') Step_Over(ctx);
}

// PORTB_PULLUPS ON|OFF: the weak pull-ups of port B.
void portb_pullups_statement(Ctx& ctx) {
  skip_equals(ctx);
  Emit_Line_Marker(ctx);
  Read_Word(ctx);
  const std::string w = ctx.scan.Current_Word;
  if (w.empty()) return Report_Error_Code(ctx, 15);
  bool on = w == "ON" || w == "TRUE" || w == "1";
  bool off = w == "OFF" || w == "FALSE" || w == "0";
  if (!on && !off) return;
  switch (ctx.dev.Device_Core) {
    case 12:
      if (ctx.dev.Device_Port_Count != 1)
        return Report_Warning(ctx, 1,
                              "No internal pullup resistors on this device. Command will be "
                              "ignored");
      Debug_Hook(ctx);
      // OPTION bit 6 is active low: 0 turns the pull-ups on.
      Load_Const_To_Bit(ctx, on ? "0" : "1", "OPTION_REG", 6);
      break;
    case 18:
      Statement_Hooks(ctx);
      on ? Emit_Bcf(ctx, "INTCON2", 7) : Emit_Bsf(ctx, "INTCON2", 7);
      break;
    default:
      Statement_Hooks(ctx);
      on ? Emit_Bcf(ctx, "OPTION_REG", 7) : Emit_Bsf(ctx, "OPTION_REG", 7);
      break;
  }
}

// ALL_DIGITAL ON|OFF: comparators or A/D inputs off (CMCON, else ADCON1).
void all_digital_statement(Ctx& ctx) {
  static const char* const kNoAnalogue =
      "No analogue ports on this device. ALL_DIGITAL Command ignored";
  if (is_12bit(ctx)) return Report_Warning(ctx, 1, kNoAnalogue);
  skip_equals(ctx);
  Emit_Line_Marker(ctx);
  Read_Word(ctx);
  const std::string w = ctx.scan.Current_Word;
  if (w.empty()) return Report_Error_Code(ctx, 15);
  std::string reg;
  std::string cmcon = "CMCON", adcon1 = "ADCON1";
  if (Find_Variable(ctx, false, cmcon))
    reg = "CMCON";
  else if (Find_Variable(ctx, false, adcon1))
    reg = "ADCON1";
  else
    return Report_Warning(ctx, 1, kNoAnalogue);
  Load_Const_To_Byte(ctx, Parse_Switch_Value(ctx, w) ? "7" : "0", reg);
}

// EXIT_DEBUG: back to the return label the last debug hook stored.
void exit_debug_statement(Ctx& ctx) {
  switch (ctx.dev.Device_Core) {
    case 12:
      return Report_Error(ctx, 11, "EXIT_DEBUG");
    case 18:
      return Report_Error(ctx, 1, "EXIT_DEBUG not supported with 16-bit devices");
    default: {
      std::string addr = "DBG@ADDR";
      if (!Find_Variable(ctx, false, addr))
        return Report_Warning(ctx, 1, "ON DEBUG GOTO has not been initialised");
      Emit_Line_Marker(ctx);
      Move_Byte_To_Byte(ctx, "DBG@ADDRH", "PCLATH");
      Move_Byte_To_Byte(ctx, "DBG@ADDR", "PCL");
    }
  }
}

// Software and MSSP bus start, restart, stop and acknowledge.
struct BusControl {
  Token token;
  bool mssp;   // the MSSP words check the module first
  bool hooks;  // BSTART and HBSTART only
  std::array<uint8_t LibraryRequestFlags::*, 3> flags;
  const char* routine;
};

using Flags = LibraryRequestFlags;

constexpr BusControl kBusControls[] = {
    {Bstart, false, true, {&Flags::Need_BSTART, &Flags::Need_BUSOUT}, "bus@strt"},  // BSTART
    {Brestart, false, false, {&Flags::Need_BSTART, &Flags::Need_BUSOUT}, "bus@strt"},  // BRESTART
    {Bstop, false, false, {&Flags::Need_BUSOUT}, "bus@stp"},  // BSTOP
    {Busack, false, false, {&Flags::Need_BUSOUT}, "bus@ack"},  // BUSACK
    {Hbstart, true, true, {&Flags::Need_HBUSOUT, &Flags::Hbus_Used}, "Hbus@strt"},  // HBSTART
    {Hbrestart, true, false, {&Flags::Need_HBRESTART, &Flags::Need_HBUSOUT, &Flags::Hbus_Used}, "Hbus@restrt"},  // HBRESTART
    {Hbstop, true, false, {&Flags::Need_HBUSOUT, &Flags::Hbus_Used}, "Hbus@stp"},  // HBSTOP
    {Hbusack, true, false, {&Flags::Need_HBUSOUT, &Flags::Hbus_Used}, "Hbus@ack"},  // HBUSACK
};

void bus_control_statement(Ctx& ctx) {
  Token t = Keyword_Token(ctx, ctx.Statement_Word);
  for (const BusControl& b : kBusControls) {
    if (b.token != t) continue;
    if (b.mssp && ctx.dev.Mssp_Type == 0) return Report_Error_Code(ctx, 25);
    if (b.mssp && ctx.dev.Mssp_Type == 1)
      return Report_Error(ctx, 1, "PIC Device only allows I2C Slave mode");
    for (auto flag : b.flags)
      if (flag) ctx.requests.*flag = 1;
    if (b.hooks) Statement_Hooks(ctx);
    Emit_Line_Marker(ctx);
    return Emit_Call(ctx, b.routine);
  }
}

// END: an endless sleep loop.
void end_statement(Ctx& ctx) {
  Emit_Line_Marker(ctx);
  Place_New_Label(ctx);
  Statement_Hooks(ctx);
  Emit_Clrwdt(ctx);
  Emit_Asm_Line(ctx, "\tSleep");
  Emit_Jump(ctx, ctx.dispatch.New_Label_Name);
}

// STOP: an endless loop without sleep (the hooks come after the Clrwdt).
void stop_statement(Ctx& ctx) {
  Emit_Line_Marker(ctx);
  Place_New_Label(ctx);
  Emit_Clrwdt(ctx);
  Statement_Hooks(ctx);
  Emit_Jump(ctx, ctx.dispatch.New_Label_Name);
}

// LET name = ...: the assignment of the name that follows.
void let_statement(Ctx& ctx) {
  Emit_Line_Marker(ctx);
  Read_Word(ctx);
  ctx.Statement_Word = ctx.scan.Current_Word;
  Peek_Nonblank_Char(ctx);
  Statement_Hooks(ctx);
  Assignment_Statement(ctx);
}

void usbinit_statement(Ctx& ctx) {
  if (ctx.dev.Onboard_Usb != 1) return Report_Error_Code(ctx, 24);
  if (!ctx.settings.Usb_Descriptor_Declared())
    return Report_Error(ctx, 0, "USB DECRIPTOR FILE has not been specified");
  if (!ctx.settings.Usb_Class_Declared())
    Report_Warning(ctx, 0, "Defaulting to HIDCLASS.ASM for USB CLASS File");
  Debug_Hook(ctx);
  Emit_Line_Marker(ctx);
  Compile_Usbinit(ctx);
}

// A value command in its statement form: it names its destination itself.
template <void (*Command)(Ctx&, int, int, std::string&, int)>
void statement_form(Ctx& ctx) {
  std::string destination = "NONE";
  Command(ctx, 0, 0, destination, 0);
}

template <void (*Block)(Ctx&, uint32_t, const std::string&)>
void block_statement(Ctx& ctx) {
  Block(ctx, ctx.Current_Line_Number + 1, ctx.Current_File_Name);
}

template <int Code, const char* Text>
void refuse(Ctx& ctx) {
  Report_Error(ctx, Code, Text);
}

void nothing(Ctx&) {}

// Error texts of the words that are refused outright.
constexpr char kI2cwrite[] = "I2CWRITE command not supported. Use BUSOUT instead";
constexpr char kI2cread[] = "I2CREAD command not supported. Use BUSIN instead";
constexpr char kWritecode[] = "WRITECODE not supported. Use CWRITE instead";
constexpr char kReadcode[] = "READCODE not supported. Use CREAD instead";
constexpr char kErasecode[] = "ERASECODE not supported. Use CERASE instead";
constexpr char kEeprom[] = "EEPROM command not supported. Use EDATA instead";
constexpr char kWrite[] = "WRITE command not supported. Use EWRITE instead";
constexpr char kPokecode[] = "POKECODE command not supported";
constexpr char kPeekcode[] = "PEEKCODE command not supported";

// ---------------------------------------------------------------------------
// The dispatch order. The first row whose word matches decides; rows marked
// goes_on act and let the testing continue. Token rows match every word that
// carries the token, so SIN acts as REPEAT, COS as UNTIL and DE as RESUME.

// clang-format off
const Row kRows[] = {
    {name("ON_SOFT_INTERRUPT"), Hooks::None, On_Basic_Interrupt_Statement},
    {name("ON"),           Hooks::None, on_statement},
    {name("ENABLE"),       Hooks::None, [](Ctx& c) { enable_statement(c, true); }},
    {name("DISABLE"),      Hooks::None, [](Ctx& c) { enable_statement(c, false); }},
    {token(Resume),           Hooks::None, resume_statement},                     // RESUME, DE
    {any_but("DATA"),      Hooks::None, place_data_end, {}, true},
    {token(Else),            Hooks::None, nothing},                              // ELSE
    {token(Endif),            Hooks::None, nothing},                              // ENDIF
    {token(Wend),            Hooks::None, nothing},                              // WEND
    {token(Until),            Hooks::Both, nothing},                              // UNTIL, COS
    {name("ENDM"),         Hooks::None, endm_statement},
    {name("EXITM"),        Hooks::None, [](Ctx& c) { Emit_Asm_Line(c, "\tExitm"); }},
    {by(By::Macro),        Hooks::Both, [](Ctx& c) { Macro_Call(c, MacroForm::Statement, c.Statement_Word, 0, "X", 0); }},
    {name("FILE_REF"),     Hooks::None, File_Ref_Marker},
    {name("'"),            Hooks::None, Empty_Statement},
    {name("SET_DEFAULTS"), Hooks::None, Set_Defaults_Statement},
    {name("DECLARE"),      Hooks::None, [](Ctx& c) { Declare_Statement(c, DeclareForm::AfterDeclare); }},
    {by(By::SettingsKey),  Hooks::None, [](Ctx& c) { Declare_Statement(c, DeclareForm::KeyAsStatement); }},
    {token(Lookup),            Hooks::Both, statement_form<Lookup_Command>},
    {token(Lookupl),            Hooks::Both, statement_form<Lookupl_Command>},
    {token(Lookdown),            Hooks::Both, statement_form<Lookdown_Command>},
    {token(Lookdownl),            Hooks::Both, statement_form<Lookdownl_Command>},
    {token(Adin),             Hooks::Both, statement_form<Adin_Command>},         // ADIN, ADCIN
    {token(Pulsin),            Hooks::Both, statement_form<Pulsin_Command>},
    {token(Pot),            Hooks::Both, statement_form<Pot_Command>},
    {token(Rcin),            Hooks::Both, statement_form<Rcin_Command>},         // RCIN, RCTIME
    {token(Counter),            Hooks::Both, statement_form<Counter_Command>},      // COUNTER, COUNT
    {token(Dec),            Hooks::Both, Dec_Statement},                        // DEC, DECREMENT
    {name("ASM"),          Hooks::Both, asm_statement},
    {name("ASM-"),         Hooks::Both, asm_statement},
    {token(Button),           Hooks::Debug12, [](Ctx& c) { is_12bit(c) ? Button_Statement_12(c) : Button_Statement(c); }},
    {token(PortbPullups),           Hooks::None, portb_pullups_statement},              // hooks in the branch
    {token(AllDigital),           Hooks::None, all_digital_statement},
    {name("EXIT_DEBUG"),   Hooks::None, exit_debug_statement},
    {token(Rol),           Hooks::Both, [](Ctx& c) { Rotate_Statement(c, Rotation::Left); }},  // ROL
    {token(Ror),           Hooks::Both, [](Ctx& c) { Rotate_Statement(c, Rotation::Right); }},  // ROR
    {token(Bstart),           Hooks::None, bus_control_statement},                // BSTART
    {token(Brestart),           Hooks::None, bus_control_statement},                // BRESTART
    {token(Bstop),           Hooks::None, bus_control_statement},                // BSTOP
    {token(Busack),           Hooks::None, bus_control_statement},                // BUSACK
    {token(Hbstart),           Hooks::None, bus_control_statement},                // HBSTART
    {token(Hbrestart),           Hooks::None, bus_control_statement},                // HBRESTART
    {token(Hbstop),           Hooks::None, bus_control_statement},                // HBSTOP
    {token(Hbusack),           Hooks::None, bus_control_statement},                // HBUSACK
    {token(Busout),             Hooks::Both, Busout_Statement},
    {token(Hbusout),           Hooks::Both, Hbusout_Statement},
    {token(I2cwrite),           Hooks::None, refuse<1, kI2cwrite>},
    {token(Busin),             Hooks::Both, Busin_Statement},
    {token(Hbusin),           Hooks::Both, Hbusin_Statement},
    {token(I2cread),           Hooks::None, refuse<1, kI2cread>},
    {token(Branch),             Hooks::Both, Branch_Statement},
    {token(Branchl),             Hooks::Both, Branchl_Statement},
    {token(Config),            Hooks::None, Config_Statement},
    {token(Loadbit),           Hooks::Both, Loadbit_Statement},
    {token(Setbit),           Hooks::Both, Setbit_Statement},
    {token(Clearbit),           Hooks::Both, Clearbit_Statement},
    {token(Cls),             Hooks::Both, Cls_Statement},
    {token(Cursor),            Hooks::Both, Cursor_Statement, on12("CURSOR command")},
    {token(Clear),            Hooks::Both, Clear_Statement},
    {token(Call),             Hooks::Both, [](Ctx& c) { Call_Statement(c, CallPaging::PageAware); }},
    {token(Context),            Hooks::None, Context_Statement, on12("CONTEXT")},
    {name("WRITECODE"),    Hooks::None, refuse<1, kWritecode>},
    {name("READCODE"),     Hooks::None, refuse<1, kReadcode>},
    {name("ERASECODE"),    Hooks::None, refuse<1, kErasecode>},
    {token(Cwrite),            Hooks::Both, Cwrite_Statement, on12("CWRITE")},
    {token(Cerase),           Hooks::Both, Cerase_Statement, {Refuse::Below18, 1, "CERASE only supported with 18 series devices"}},
    {token(Data),            Hooks::Both, Data_Statement, on12("DATA")},
    {token(Ldata),           Hooks::Both, Ldata_Statement, on12("LDATA")},
    {token(Cdata),             Hooks::None, [](Ctx& c) { c.dev.Device_Core == 18 ? Cdata_Statement_16(c) : Cdata_Statement_14(c); }, on12("CDATA")},
    {token(Edata),            Hooks::None, Edata_Statement, on12("EDATA")},
    {name("EEPROM"),       Hooks::None, refuse<1, kEeprom>},
    {token(Dim),            Hooks::None, [](Ctx& c) { if (c.drv.Compile_Pass < 4) Dim_Statement(c); }},
    {token(Symbol),            Hooks::None, Symbol_Statement},
    {token(Define),            Hooks::None, Define_Directive},
    {token(Dtmfout),           Hooks::Both, Dtmfout_Statement, on12("DTMFOUT")},
    {token(Freqout),           Hooks::Both, Freqout_Statement, on12("FREQOUT")},
    {token(Delayms),            Hooks::Both, Delayms_Statement},                    // DELAYMS, PAUSE
    {token(Delayus),            Hooks::Both, Delayus_Statement},                    // DELAYUS, PAUSEUS
    {name("WRITE"),        Hooks::None, refuse<1, kWrite>},
    {token(Ewrite),            Hooks::Both, Ewrite_Statement, on12("EWRITE")},
    {token(End),            Hooks::None, end_statement},                        // hooks inside
    {token(For),            Hooks::Both, For_Statement},
    {token(Goto),            Hooks::Both, Goto_Statement},
    {token(Gosub),            Hooks::Both, Gosub_Statement},
    {token(High),            Hooks::Both, High_Statement},
    {name("HSEROUT"),      Hooks::Both, Hserout_Statement},
    {token(Hrsout),           Hooks::Both, Hrsout_Statement},
    {name("HSERIN"),       Hooks::Both, Hserin_Statement},
    {token(Hrsin),           Hooks::Both, Hrsin_Statement},
    {token(Include),            Hooks::None, Include_Statement},
    {token(Input),            Hooks::Both, Input_Statement},
    {token(Inc),            Hooks::Both, Inc_Statement},                        // INC, INCREMENT
    {token(If),            Hooks::Both, block_statement<If_Statement>},
    {token(Lcdwrite),            Hooks::Both, Lcdwrite_Statement, on12("LCDWRITE")},
    {token(Low),            Hooks::Both, Low_Statement},
    {token(Let),            Hooks::None, let_statement},                        // hooks inside
    {name("MACRO_PARAMS"), Hooks::None, Macro_Params_Directive},
    {token(Next),            Hooks::Both, nothing},                              // NEXT: FOR compiles it
    {token(Org),            Hooks::Debug, Org_Statement},
    {token(Output),            Hooks::Both, Output_Statement},
    {token(Oread),           Hooks::Both, Oread_Statement},                      // OREAD, OWIN
    {token(Owrite),           Hooks::Both, Owrite_Statement},                     // OWRITE, OWOUT
    {token(Plot),            Hooks::Both, [](Ctx& c) { Plot_Statement(c, PlotMode::Plot); }, on12("PLOT")},
    {token(Print),            Hooks::Debug12, [](Ctx& c) { is_12bit(c) ? Print_Statement_12(c) : Print_Statement(c); }},
    {token(Hpwm),            Hooks::Both, Hpwm_Statement},
    {token(Pwm),            Hooks::Both, Pwm_Statement},
    {token(Pulsout),            Hooks::Both, Pulsout_Statement},
    {token(Poke),            Hooks::Both, Poke_Statement},
    {name("POKECODE"),     Hooks::None, refuse<1, kPokecode>},
    {name("PEEKCODE"),     Hooks::None, refuse<1, kPeekcode>},
    {token(Return),            Hooks::Both, Emit_Return},
    {token(Remarks),            Hooks::None, Remarks_Directive},
    {token(Read),            Hooks::Both, Read_Statement, on12("READ")},
    {token(Seed),           Hooks::Both, Seed_Statement},
    {token(Random),            Hooks::Both, statement_form<Random_Command>},
    {token(Restore),            Hooks::Both, Restore_Statement, on12("RESTORE")},
    {token(Rem),            Hooks::None, Empty_Statement},                      // REM
    {token(Rsout),            Hooks::Debug12, [](Ctx& c) { is_12bit(c) ? Rsout_Statement_12(c) : Rsout_Statement(c); }},
    {token(Rsin),            Hooks::Debug12, [](Ctx& c) { is_12bit(c) ? Rsin_Statement_12(c) : Rsin_Statement(c); }},
    {token(Servo),            Hooks::Both, Servo_Statement},
    {token(SetOsccal),            Hooks::Debug, Set_Osccal_Statement},
    {token(Sleep),            Hooks::Both, Sleep_Statement},
    {token(Snooze),            Hooks::Both, Snooze_Statement},                     // SNOOZE, NAP
    {token(Sound),            Hooks::Both, Sound_Statement},
    {token(Sound2),           Hooks::Both, Sound2_Statement},
    {token(Set),            Hooks::Both, Set_Statement},
    {token(Shin),            Hooks::Both, Shin_Statement},                       // SHIN, SHIFTIN
    {token(Shout),            Hooks::Both, Shout_Statement},                      // SHOUT, SHIFTOUT
    {token(Str),           Hooks::Both, Str_Statement, on12("STR command")},
    {token(Swap),            Hooks::Both, Swap_Statement},
    {token(Serin),            Hooks::Both, Serin_Statement, on12("SERIN")},       // SERIN, SERIN2
    {token(Serout),            Hooks::Both, Serout_Statement, on12("SEROUT")},     // SEROUT, SEROUT2
    {token(Stop),            Hooks::None, stop_statement},                       // hooks inside
    {token(Toggle),            Hooks::Both, Toggle_Statement},
    {token(Unplot),            Hooks::Both, [](Ctx& c) { Plot_Statement(c, PlotMode::Unplot); }, on12("UNPLOT")},
    {token(Usbin),           Hooks::Debug, Usbin_Statement, {Refuse::NoUsb, 24}},
    {token(Usbout),           Hooks::Debug, Usbout_Statement, {Refuse::NoUsb, 24}},
    {token(Usbinit),           Hooks::None, usbinit_statement},                    // debug hook inside
    {token(Xin),           Hooks::Both, Xin_Statement, on12("XIN")},
    {token(Xout),           Hooks::Both, Xout_Statement, on12("XOUT")},
    {token(While),            Hooks::Both, block_statement<While_Statement>},
    {token(Repeat),            Hooks::Debug, block_statement<Repeat_Statement>},   // REPEAT, SIN
    {token(SAsm),            Hooks::Both, Asm_Line_Statement},                   // S_ASM: an "@" line
    {name("#ENABLE"),      Hooks::None, Enable_Directive},
    {name("#LOCAL"),       Hooks::None, Local_Directive},
    {name("#ERROR"),       Hooks::None, Error_Directive},
    {name("#INCLUDE"),     Hooks::None, Asm_Include_Directive},
    {name("#IF"),          Hooks::None, Asm_If_Directive},
    {name("#ELSE"),        Hooks::None, Asm_Else_Directive},
    {name("#ENDIF"),       Hooks::None, Asm_Endif_Directive},
    {name("#DEFINE"),      Hooks::None, Asm_Define_Directive},
    {name("#UNDEFINE"),    Hooks::None, Asm_Undefine_Directive},
    {name("#IFDEF"),       Hooks::None, Asm_Ifdef_Directive},
    {name("#IFNDEF"),      Hooks::None, Asm_Ifndef_Directive},
    {name("#WHILE"),       Hooks::None, Asm_While_Directive},
    {name("#ENDW"),        Hooks::None, Asm_Endw_Directive},
    {by(By::Mnemonic),     Hooks::None, Compile_Inline_Mnemonic},
    {by(By::Any),          Hooks::Both, nothing, {}, true},                    // the hooks of the rest
    {by(By::MoveMacro),    Hooks::None, Compile_Move_Macro},
    {tokens(Djnz, Ijc),     Hooks::None, Compile_Loop_Mnemonic},                // DJNZ .. IJC
    {by(By::Any),          Hooks::None, Assignment_Statement},
};
// clang-format on

bool matches(Ctx& ctx, const Match& m, const std::string& word, Token tok) {
  switch (m.by) {
    case By::Name: return word == m.word;
    case By::Token: return tok == m.token;
    case By::TokenRange: return tok >= m.token && tok <= m.last;
    case By::NotName: return word != m.word;
    case By::Macro: return Find_Macro(ctx, 0, word);
    case By::SettingsKey: return Is_Settings_Statement_Word(word);
    case By::Mnemonic: return Is_Inline_Mnemonic(word);
    case By::MoveMacro: return Is_Move_Macro(word);
    case By::Any: return true;
  }
  return false;
}

bool refused(Ctx& ctx, const Refusal& r) {
  bool applies = false;
  switch (r.when) {
    case Refuse::Never: return false;
    case Refuse::On12: applies = is_12bit(ctx); break;
    case Refuse::Below18: applies = ctx.dev.Device_Core != 18; break;
    case Refuse::NoUsb: applies = ctx.dev.Onboard_Usb != 1; break;
  }
  if (applies) Report_Error(ctx, r.code, r.text);
  return applies;
}

void emit_hooks(Ctx& ctx, Hooks hooks) {
  switch (hooks) {
    case Hooks::None: break;
    case Hooks::Debug: Debug_Hook(ctx); break;
    case Hooks::Both: Statement_Hooks(ctx); break;
    case Hooks::Debug12: is_12bit(ctx) ? Debug_Hook(ctx) : Statement_Hooks(ctx); break;
  }
}

}  // namespace

void Reset_Dispatch_State(CompileContext& ctx) {
  DispatchState fresh;
  fresh.Debug_Enabled = ctx.dispatch.Debug_Enabled;
  fresh.Debug_Handler_Label = std::move(ctx.dispatch.Debug_Handler_Label);
  fresh.Interrupt_Check_Label = std::move(ctx.dispatch.Interrupt_Check_Label);
  ctx.dispatch = std::move(fresh);
}

void Debug_Hook(CompileContext& ctx) {
  if (ctx.dispatch.Debug_Enabled) Emit_Debug_Line_Marker(ctx, ctx.dispatch.Debug_Handler_Label);
}

void Statement_Hooks(CompileContext& ctx) {
  Debug_Hook(ctx);
  if (ctx.dispatch.Interrupts_Enabled) Emit_Call(ctx, ctx.dispatch.Interrupt_Check_Label);
}

void Dispatch_Statement(CompileContext& ctx) {
  const std::string word = ctx.Statement_Word;
  if (word.empty()) return;

  // Every pass: the device and the hardware interrupt handlers.
  if (word == "ON_INTERRUPT") return On_Interrupt_Statement(ctx);
  if (word == "ON_LOW_INTERRUPT") return On_Low_Interrupt_Statement(ctx);
  if (word == "DEVICE") return Device_Statement(ctx);

  int pass = ctx.drv.Compile_Pass;
  if (pass == 1) ctx.dispatch.Interrupts_Enabled = false;
  if (pass <= 3) ctx.dispatch.Debug_Enabled = false;
  if (pass == 1) return;  // labels and macro names are all pass 1 collects

  Token tok = Keyword_Token(ctx, word);
  for (const Row& row : kRows) {
    if (!matches(ctx, row.match, word, tok)) continue;
    if (refused(ctx, row.refusal)) return;
    emit_hooks(ctx, row.hooks);
    row.action(ctx);
    if (!row.goes_on) return;
  }
}

}  // namespace kestra

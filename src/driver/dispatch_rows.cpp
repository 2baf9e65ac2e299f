// The dispatch order: every statement word, the generator it reaches and
// what comes before it. The first row whose word matches decides; rows with
// kGoOn act and let the testing continue. Token rows match every word that
// carries the token, so SIN acts as REPEAT, COS as UNTIL and DE as RESUME.
#include "driver/dispatch_rows.h"

#include <cstdint>
#include <string>

#include "conditions/conditions.h"
#include "driver/include_expansion.h"
#include "emit/instructions.h"
#include "library/frame/enable_directive.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/core/settings_statements.h"
#include "statements/core/statements.h"
#include "statements/device/device_statements.h"
#include "statements/hardware_io/hardware_io.h"
#include "statements/tables/tables.h"
#include "statements/text_io/text_io.h"
#include "target/instruction_table.h"

namespace kestra::dispatch {

namespace {

using Ctx = CompileContext;
using enum Token;

// Word tests of the rows that match more than one word.
bool macro_name(Ctx& ctx, const std::string& word, Token) { return Find_Macro(ctx, false, word); }
// Lets a settings key stand as a statement without DECLARE in front; both rows reach
// Declare_Statement and differ only in the mode passed. The macro row is tested earlier, so a
// macro with the name of a key wins. The command rows come later, so a key spelled like a command
// would be taken as the setting.
bool settings_key(Ctx&, const std::string& word, Token) {
  return Is_Settings_Statement_Word(word);
}
// Goes by the token alone, which lets one row serve the whole group of bus words. Its row writes
// no hooks, unlike those of BUSIN and BUSOUT.
bool bus_control(Ctx&, const std::string&, Token t) { return Is_Bus_Control_Word(t); }
// Tested after the named statements, so a word that is both, such as CALL, GOTO or SLEEP, is
// compiled as the statement and does not get this far. The row also stands before the one that
// writes the hooks for the rest, so an inline instruction goes out without any hook in front of
// it.
bool mnemonic(Ctx&, const std::string& word, Token) { return Is_Inline_Mnemonic(word); }
// Its row follows the go-on row that writes both hooks, so they are already out when this test
// runs. Moved above that row, a move macro would lose them.
bool move_macro(Ctx&, const std::string& word, Token) { return Is_Move_Macro(word); }
// A comment line is no statement: the DATA table goes on across it.
bool ends_data_table(Ctx&, const std::string& word, Token t) {
  // True for nearly every statement, whether or not a table is open, so Place_Data_End_Label is
  // called each time the row is reached. Its row goes on, and the same word then finds its own
  // statement. In the sequence DATA, REM, DATA, HIGH the first three are passed by and HIGH
  // triggers the call. Words decided by an earlier row, such as ON, ENABLE or RESUME, do not
  // trigger it.
  return word != "DATA" && word != "'" && t != Rem;
}

// A generator called with its mode.
template <auto Statement, auto Mode>
void with(Ctx& ctx) {
  // The mode is a template argument because a Generator is a bare function pointer that takes only
  // the context and has no room for a second value. Each pair of statement and mode becomes a
  // function of its own: ROL and ROR share Rotate_Statement but store two different pointers in
  // their rows.
  Statement(ctx, Mode);
}

// A value command in its statement form: it names its destination itself.
template <void (*Command)(Ctx&, bool, Operand&)>
void statement_form(Ctx& ctx) {
  // Made anew on each call, because the command takes it by non-const reference and may change it.
  // A shared object could carry one statement's change into the next. It is dropped on return;
  // nothing here reads it back.
  Operand destination{Kind::BYTE, "NONE"};
  Command(ctx, false, destination);
}

// A block statement compiles its body inside itself: one level more of
// the line loop's recursion, refused at the statement's line past the limit.
template <void (*Block)(Ctx&)>
void nested_block(Ctx& ctx) {
  // A named local, so that the level lasts until Block has returned; an unnamed temporary would be
  // gone before the body is compiled. The one counter, Block_Depth, serves FOR, IF, WHILE and
  // REPEAT alike, so mixed blocks add up: an IF inside a FOR inside a WHILE stands at the third
  // level, not at the first of its kind.
  const Nesting_Level level(ctx, ctx.line.Block_Depth, kMaxBlockNesting,
                            Error_Code::Blocks_Nested_Too_Deep);
  // A refused level leaves the body uncompiled by this block, which is what stops the recursion.
  // The row still counts as matched, so the word is not tried as an assignment afterwards. Its
  // hooks have been written by then, since they come before the action.
  if (level.entered()) Block(ctx);
}

// IF, WHILE and REPEAT name the statement's line and file in their errors.
template <void (*Block)(Ctx&, uint32_t, const std::string&)>
void at_its_line(Ctx& ctx) {
  Block(ctx, ctx.Current_Line_Number + 1, ctx.Current_File_Name);
}

// Fits blocks that take a line and a file into the one-argument form a row can store.
// For_Statement takes only the context, so its row uses nested_block directly.
template <void (*Block)(Ctx&, uint32_t, const std::string&)>
void block_statement(Ctx& ctx) {
  nested_block<at_its_line<Block>>(ctx);
}

// clang-format off
const Row kEveryPassRows[] = {
    {name("ON_INTERRUPT"),      Hooks::None, On_Interrupt_Statement},
    {name("ON_LOW_INTERRUPT"),  Hooks::None, On_Low_Interrupt_Statement},
    {name("DEVICE"),            Hooks::None, Device_Statement},
};

// The order carries meaning. The macro test stands before most keywords, so a macro named HIGH
// replaces that statement, while ON, ENABLE and ELSE are decided before it. Rows with an empty
// action and no refusal, such as ELSE and NEXT, accept the word and compile at most the hooks. DIM
// and SYMBOL are passed over after pass 3. The closing any() row takes whatever is left as an
// assignment, so a search through this table always ends in a match; a row added after it would
// never be reached.
const Row kStatementRows[] = {
    {name("ON_SOFT_INTERRUPT"), Hooks::None, On_Basic_Interrupt_Statement},
    {name("ON"),                Hooks::None, On_Statement},
    {name("ENABLE"),            Hooks::None, Enable_Statement},
    {name("DISABLE"),           Hooks::None, Disable_Statement},
    {token(Resume),             Hooks::None, Resume_Statement},             // RESUME, DE
    {test(ends_data_table),     Hooks::None, Place_Data_End_Label, {}, kGoOn},
    {token(Else),               Hooks::None, {}},
    {token(Endif),              Hooks::None, {}},
    {token(Wend),               Hooks::None, {}},
    {token(Until),              Hooks::Both, {}},                           // UNTIL, COS
    {name("ENDM"),              Hooks::None, Endm_Statement},
    {name("EXITM"),             Hooks::None, Exitm_Statement},
    {test(macro_name),          Hooks::Both, Macro_Statement},
    {name("FILE_REF"),          Hooks::None, File_Ref_Marker},
    {name("'"),                 Hooks::None, Empty_Statement},
    {name("SET_DEFAULTS"),      Hooks::None, Set_Defaults_Statement},
    {name("DECLARE"),           Hooks::None, with<Declare_Statement, DeclareForm::AfterDeclare>},
    {test(settings_key),        Hooks::None, with<Declare_Statement, DeclareForm::KeyAsStatement>},
    {token(Lookup),             Hooks::Both, statement_form<Lookup_Command>},
    {token(Lookupl),            Hooks::Both, statement_form<Lookupl_Command>},
    {token(Lookdown),           Hooks::Both, statement_form<Lookdown_Command>},
    {token(Lookdownl),          Hooks::Both, statement_form<Lookdownl_Command>},
    {token(Adin),               Hooks::Both, statement_form<Adin_Command>},     // ADIN, ADCIN
    {token(Pulsin),             Hooks::Both, statement_form<Pulsin_Command>},
    {token(Pot),                Hooks::Both, statement_form<Pot_Command>},
    {token(Rcin),               Hooks::Both, statement_form<Rcin_Command>},     // RCIN, RCTIME
    {token(Counter),            Hooks::Both, statement_form<Counter_Command>},  // COUNTER, COUNT
    {token(Dec),                Hooks::Both, Dec_Statement},                // DEC, DECREMENT
    {name("ASM"),               Hooks::Both, Asm_Statement},
    {name("ASM-"),              Hooks::Both, Asm_Statement},
    {token(Button),             Hooks::BothWhereInterrupts, own_on(kCore12, Button_Statement_12, Button_Statement)},
    {token(PortbPullups),       Hooks::None, Portb_Pullups_Statement},      // hooks by core
    {token(AllDigital),         Hooks::None, All_Digital_Statement},
    {name("EXIT_DEBUG"),        Hooks::None, Exit_Debug_Statement},
    {token(Rol),                Hooks::Both, with<Rotate_Statement, Rotation::Left>},
    {token(Ror),                Hooks::Both, with<Rotate_Statement, Rotation::Right>},
    {test(bus_control),         Hooks::None, Bus_Control_Statement},        // BSTART .. HBUSACK
    {token(Busout),             Hooks::Both, Busout_Statement},
    {token(Hbusout),            Hooks::Both, Hbusout_Statement},
    {token(I2cwrite),           Hooks::None, {}, unsupported(Message::I2cwrite_Not_Supported_Use_Busout)},
    {token(Busin),              Hooks::Both, Busin_Statement},
    {token(Hbusin),             Hooks::Both, Hbusin_Statement},
    {token(I2cread),            Hooks::None, {}, unsupported(Message::I2cread_Not_Supported_Use_Busin)},
    {token(Branch),             Hooks::Both, Branch_Statement},
    {token(Branchl),            Hooks::Both, Branchl_Statement},
    {token(Config),             Hooks::None, Config_Statement},
    {token(Loadbit),            Hooks::Both, Loadbit_Statement},
    {token(Setbit),             Hooks::Both, Setbit_Statement},
    {token(Clearbit),           Hooks::Both, Clearbit_Statement},
    {token(Cls),                Hooks::Both, Cls_Statement},
    {token(Cursor),             Hooks::Both, Cursor_Statement, needs_routines("CURSOR command")},
    {token(Clear),              Hooks::Both, Clear_Statement},
    {token(Call),               Hooks::Both, with<Call_Statement, CallPaging::PageAware>},
    {token(Context),            Hooks::None, Context_Statement, needs_routines("CONTEXT")},
    {name("WRITECODE"),         Hooks::None, {}, unsupported(Message::Writecode_Not_Supported_Use_Cwrite)},
    {name("READCODE"),          Hooks::None, {}, unsupported(Message::Readcode_Not_Supported_Use_Cread)},
    {name("ERASECODE"),         Hooks::None, {}, unsupported(Message::Erasecode_Not_Supported_Use_Cerase)},
    {token(Cwrite),             Hooks::Both, Cwrite_Statement, needs_routines("CWRITE")},
    {token(Cerase),             Hooks::Both, Cerase_Statement, refused(Refuse::NoFlashErase, Message::Cerase_Only_18_Series)},
    {token(Data),               Hooks::None, Data_Statement, needs_routines("DATA")},
    {token(Ldata),              Hooks::None, Ldata_Statement, needs_routines("LDATA")},
    {token(Cdata),              Hooks::None, own_on(kCore16, Cdata_Statement_16, Cdata_Statement_14), needs_routines("CDATA")},
    {token(Edata),              Hooks::None, Edata_Statement, needs_routines("EDATA")},
    {name("EEPROM"),            Hooks::None, {}, unsupported(Message::Eeprom_Not_Supported_Use_Edata)},
    {token(Dim),                Hooks::None, until_pass(3, Dim_Statement)},
    {token(Symbol),             Hooks::None, until_pass(3, Symbol_Statement)},
    {token(Define),             Hooks::None, Asm_Define_Directive},    // DEFINE, as #DEFINE
    {token(Dtmfout),            Hooks::Both, Dtmfout_Statement, needs_routines("DTMFOUT")},
    {token(Freqout),            Hooks::Both, Freqout_Statement, needs_routines("FREQOUT")},
    {token(Delayms),            Hooks::Both, Delayms_Statement},            // DELAYMS, PAUSE
    {token(Delayus),            Hooks::Both, Delayus_Statement},            // DELAYUS, PAUSEUS
    {name("WRITE"),             Hooks::None, {}, unsupported(Message::Write_Not_Supported_Use_Ewrite)},
    {token(Ewrite),             Hooks::Both, Ewrite_Statement, needs_routines("EWRITE")},
    {token(End),                Hooks::None, End_Statement},                // hooks inside
    {token(For),                Hooks::Both, nested_block<For_Statement>},
    {token(Goto),               Hooks::Both, Goto_Statement},
    {token(Gosub),              Hooks::Both, Gosub_Statement},
    {token(High),               Hooks::Both, High_Statement},
    {name("HSEROUT"),           Hooks::Both, Hserout_Statement},
    {token(Hrsout),             Hooks::Both, Hrsout_Statement},
    {name("HSERIN"),            Hooks::Both, Hserin_Statement},
    {token(Hrsin),              Hooks::Both, Hrsin_Statement},
    {token(Include),            Hooks::None, Include_Statement},
    {token(Input),              Hooks::Both, Input_Statement},
    {token(Inc),                Hooks::Both, Inc_Statement},                // INC, INCREMENT
    {token(If),                 Hooks::Both, block_statement<If_Statement>},
    {token(Lcdwrite),           Hooks::Both, Lcdwrite_Statement, needs_routines("LCDWRITE")},
    {token(Low),                Hooks::Both, Low_Statement},
    {token(Let),                Hooks::None, Let_Statement},                // hooks inside
    {name("MACRO_PARAMS"),      Hooks::None, Macro_Params_Directive},
    {token(Next),               Hooks::Both, {}},                           // FOR compiles the loop end
    {token(Org),                Hooks::Debug, Org_Statement},
    {token(Output),             Hooks::Both, Output_Statement},
    {token(Oread),              Hooks::Both, Oread_Statement},              // OREAD, OWIN
    {token(Owrite),             Hooks::Both, Owrite_Statement},             // OWRITE, OWOUT
    {token(Plot),               Hooks::Both, with<Plot_Statement, PlotMode::Plot>, needs_routines("PLOT")},
    {token(Print),              Hooks::BothWhereInterrupts, own_on(kCore12, Print_Statement_12, Print_Statement)},
    {token(Hpwm),               Hooks::Both, Hpwm_Statement},
    {token(Pwm),                Hooks::Both, Pwm_Statement},
    {token(Pulsout),            Hooks::Both, Pulsout_Statement},
    {token(Poke),               Hooks::Both, Poke_Statement},
    {name("POKECODE"),          Hooks::None, {}, unsupported(Message::Pokecode_Not_Supported)},
    {name("PEEKCODE"),          Hooks::None, {}, unsupported(Message::Peekcode_Not_Supported)},
    {token(Return),             Hooks::Both, Return_Statement},
    {token(Remarks),            Hooks::None, Remarks_Directive},
    {token(Read),               Hooks::Both, Read_Statement, needs_routines("READ")},
    {token(Seed),               Hooks::Both, Seed_Statement},
    {token(Random),             Hooks::Both, statement_form<Random_Command>},
    {token(Restore),            Hooks::Both, Restore_Statement, needs_routines("RESTORE")},
    {token(Rem),                Hooks::None, Empty_Statement},
    {token(Rsout),              Hooks::BothWhereInterrupts, own_on(kCore12, Rsout_Statement_12, Rsout_Statement)},
    {token(Rsin),               Hooks::BothWhereInterrupts, Rsin_Statement},
    {token(Servo),              Hooks::Both, Servo_Statement},
    {token(SetOsccal),          Hooks::Debug, Set_Osccal_Statement},
    {token(Sleep),              Hooks::Both, Sleep_Statement},
    {token(Snooze),             Hooks::Both, Snooze_Statement},             // SNOOZE, NAP
    {token(Sound),              Hooks::Both, Sound_Statement},
    {token(Sound2),             Hooks::Both, Sound2_Statement},
    {token(Set),                Hooks::Both, Set_Statement},
    {token(Shin),               Hooks::Both, Shin_Statement},               // SHIN, SHIFTIN
    {token(Shout),              Hooks::Both, Shout_Statement},              // SHOUT, SHIFTOUT
    {token(Str),                Hooks::Both, Str_Statement, needs_routines("STR command")},
    {token(Swap),               Hooks::Both, Swap_Statement},
    {token(Serin),              Hooks::Both, Serin_Statement, needs_routines("SERIN")},    // SERIN, SERIN2
    {token(Serout),             Hooks::Both, Serout_Statement, needs_routines("SEROUT")},  // SEROUT, SEROUT2
    {token(Stop),               Hooks::None, Stop_Statement},               // hooks inside
    {token(Toggle),             Hooks::Both, Toggle_Statement},
    {token(Unplot),             Hooks::Both, with<Plot_Statement, PlotMode::Unplot>, needs_routines("UNPLOT")},
    {token(Usbin),              Hooks::Debug, Usbin_Statement, {Refuse::NoUsb, Error_Code::No_Usb}},
    {token(Usbout),             Hooks::Debug, Usbout_Statement, {Refuse::NoUsb, Error_Code::No_Usb}},
    {token(Usbinit),            Hooks::None, Usbinit_Statement},            // debug hook inside
    {token(Xin),                Hooks::Both, Xin_Statement, needs_routines("XIN")},
    {token(Xout),               Hooks::Both, Xout_Statement, needs_routines("XOUT")},
    {token(While),              Hooks::Both, block_statement<While_Statement>},
    {token(Repeat),             Hooks::Debug, block_statement<Repeat_Statement>},  // REPEAT, SIN
    {token(SAsm),               Hooks::Both, Asm_Line_Statement},           // an "@" line
    {name("#ENABLE"),           Hooks::None, Enable_Directive},
    {name("#LOCAL"),            Hooks::None, Local_Directive},
    {name("#ERROR"),            Hooks::None, Error_Directive},
    {name("#INCLUDE"),          Hooks::None, Asm_Include_Directive},
    {name("#IF"),               Hooks::None, Asm_If_Directive},
    {name("#ELSE"),             Hooks::None, Asm_Else_Directive},
    {name("#ENDIF"),            Hooks::None, Asm_Endif_Directive},
    {name("#DEFINE"),           Hooks::None, Asm_Define_Directive},
    {name("#UNDEFINE"),         Hooks::None, Asm_Undefine_Directive},
    {name("#IFDEF"),            Hooks::None, Asm_Ifdef_Directive},
    {name("#IFNDEF"),           Hooks::None, Asm_Ifndef_Directive},
    {name("#WHILE"),            Hooks::None, Asm_While_Directive},
    {name("#ENDW"),             Hooks::None, Asm_Endw_Directive},
    {test(mnemonic),            Hooks::None, Compile_Inline_Mnemonic},
    {any(),                     Hooks::Both, {}, {}, kGoOn},                // the hooks of the rest
    {test(move_macro),          Hooks::None, Compile_Move_Macro},
    {tokens(Djnz, Ijc),         Hooks::None, Compile_Loop_Mnemonic},
    {any(),                     Hooks::None, Assignment_Statement},
};
// clang-format on

}  // namespace

// Dispatch_Statement runs these rows first and passes Token::None, so a row here has to match by
// name or by its own word test; one made for a keyword's token would never fire. A match ends the
// dispatch in every pass, before the interrupt and debug switches are reset for the early passes.
std::span<const Row> Every_Pass_Rows() { return kEveryPassRows; }
// In pass 1 only the conditional assembly words and the define words are run through these rows;
// from pass 2 on every word not taken by the rows above is. In pass 3, with a crystal set, the
// dispatcher compares the library requests before and after the run, so a generator must record
// what it needs in ctx.requests while it runs for the crystal check to see it.
std::span<const Row> Statement_Rows() { return kStatementRows; }

}  // namespace kestra::dispatch

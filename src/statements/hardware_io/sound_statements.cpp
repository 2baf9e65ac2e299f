// FREQOUT, DTMFOUT, SOUND and SOUND2: each loads its pins and values into
// the registers of its library routine and calls it, once per statement or
// once per item of a bracket list.
#include <initializer_list>
#include <string>

#include "emit/calls_jumps_labels.h"
#include "emit/typed_moves.h"
#include "front_end/scanner.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/request_flags.h"
#include "state/routine_call.h"
#include "state/settings.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/hardware_io/hardware_io.h"
#include "statements/operand_forms.h"
#include "statements/core/value_function_steps.h"
#include "target/core_target.h"

namespace kestra {

namespace {

using Ctx = CompileContext;
using Need = LibraryRequestFlags;

// The registers a routine's statement declares: the pins' upper address
// bytes where the data pointer reaches all of RAM, then the rest.
void declare_sound_variables(Ctx& ctx, std::initializer_list<const char*> upper,
             std::initializer_list<const char*> names) {
  if (Core_Target(ctx).pointer_reaches_all_ram)
    for (const char* n : upper) Declare_System_Variable(ctx, n);
  for (const char* n : names) Declare_System_Variable(ctx, n);
}

void declare_fr_out(Ctx& ctx) {
  declare_sound_variables(ctx, {"GENL", "GEN2L"},
          {"GEN", "GENH", "GEN2", "GEN2H", "PP0", "PP0H", "PP1", "PP1H", "PP2", "PP2H", "PP4",
           "PP4H", "PP5", "PP5H", "PP6", "PP6H", "PP7", "PP7H"});
}

void declare_dtmf_o(Ctx& ctx) {
  // The tone registers are shared with FREQOUT; only GEN4, which receives the off time, comes on
  // top.
  declare_fr_out(ctx);
  declare_sound_variables(ctx, {}, {"GEN4", "GEN4H"});
}

void declare_noise(Ctx& ctx) {
  declare_sound_variables(ctx, {"GENL"}, {"GEN", "GENH", "PP0", "PP0H", "PP1", "PP1H", "PP2", "PP2H"});
  // Only at 8 MHz and above does the statement also declare the PP3 pair.
  if (ctx.dev.Xtal_Mhz >= 8) declare_sound_variables(ctx, {}, {"PP3", "PP3H"});
  // SOUND also requests the random routine, so that routine's registers have to be declared along
  // with its own.
  Declare_Register_List(ctx, Core_Target(ctx).routine_registers.random);
  ctx.requests.Need_RANDOM = 1;
}

void declare_snd_2(Ctx& ctx) {
  declare_sound_variables(ctx, {"GENL", "GEN2L"},
          {"GPR", "GEN", "GENH", "GEN2", "GEN2H", "PP0", "PP0H", "PP1", "PP1H", "PP2", "PP2H",
           "PP3", "PP3H", "PP4", "PP4H", "PP5", "PP5H", "PP6", "PP6H", "PP7", "PP7H"});
}

// The routines and their register contracts.
const Routine_Call kFrOut1{.name = "fr@out1", .require = declare_fr_out, .width = kind::WORD,
                           .left = "GEN2", .right = "PP2", .flag = &Need::Need_fr_out1};
// Takes its duration and first frequency in the same registers as kFrOut1, so both can be loaded
// before it is known which routine is called. The second frequency goes into PP7, which has no
// field here.
const Routine_Call kFrOutC{.name = "fr@outc", .require = declare_fr_out, .width = kind::WORD,
                           .left = "GEN2", .right = "PP2", .flag = &Need::Need_fr_out};
// left and right hold the on and off times; the key itself is passed in W.
const Routine_Call kDtmfO{.name = "dtmf@o", .require = declare_dtmf_o, .width = kind::WREG,
                          .left = "GEN2", .right = "GEN4", .flag = &Need::Need_dtmf_o};
// Only the note has a register field; the units are passed in W.
const Routine_Call kNoise{.name = "Noise", .require = declare_noise, .width = kind::WREG,
                          .left = "PP1", .flag = &Need::Need_SOUND};
// The two fields hold the frequencies; the duration goes separately into PP0.
const Routine_Call kSnd2{.name = "snd@2", .require = declare_snd_2, .width = kind::WORD,
                         .left = "PP1", .right = "PP2", .flag = &Need::Need_SOUND2};

Operand word_reg(std::string_view name) { return Operand{Kind::WORD, std::string(name)}; }
const Operand kIntoW{Kind::WREG, "NONE"};

// Emits the call alone; each statement requests its routine separately with Request_Routine.
void emit_routine_call(Ctx& ctx, const Routine_Call& r) { Emit_Call(ctx, std::string(r.name)); }

// The items of a bracket list whose "[" is read, then "]" and the end of
// the statement. An item that fails has reported and ends the statement.
template <typename Item>
void bracket_list(Ctx& ctx, Item item) {
  ctx.scan.List_Item_Count = 0;
  char c = ']';
  for (;;) {
    if (!item()) return;
    // Taken before Next_Bracket_Item, so the test below judges the character that followed the
    // item, whatever that call does to the scan.
    c = Peek_Nonblank_Char(ctx);
    if (!Next_Bracket_Item(ctx)) return;
    // Reaching the line end also leaves the loop, and the bracket check below then deals with the
    // absent "]".
    if (c == ']' || At_Line_End(ctx)) break;
  }
  if (!Check_Close_Bracket(ctx, Peek_Nonblank_Char(ctx))) return;
  Step_Over(ctx);
  Check_Statement_End(ctx);
}

bool backslash(Ctx& ctx) {
  if (Peek_Nonblank_Char(ctx) == '\\') {
    Step_Over(ctx);
    return true;
  }
  Report_Error(ctx, Message::Separator_Backslash_Missing);
  return false;
}

}  // namespace

// FREQOUT pin, ms, hz [, hz2]
void Freqout_Statement(CompileContext& ctx) {
  Emit_Line_Marker(ctx);
  // The two-tone routine is requested before the form is known; the one-tone branch adds its own
  // request.
  Request_Routine(ctx, kFrOutC);
  if (!Load_Serial_Pin(ctx, false) || !Expect_Comma(ctx)) return;
  if (!Load_Value(ctx, word_reg(kFrOutC.left)) || !Expect_Comma(ctx)) return;
  if (!Load_Value(ctx, word_reg(kFrOutC.right))) return;
  // The character after the first frequency decides: without a comma there is one tone and fr@out1
  // is called, with one the second frequency is loaded for fr@outc.
  if (Peek_Nonblank_Char(ctx) != ',') {
    Request_Routine(ctx, kFrOut1);
    emit_routine_call(ctx, kFrOut1);
  } else {
    Step_Over(ctx);
    if (!Load_Value(ctx, word_reg("PP7"))) return;
    emit_routine_call(ctx, kFrOutC);
  }
  Check_Statement_End(ctx);
}

// DTMFOUT pin, [on ms, [off ms,]] [key {, key}]: 200 ms on and 50 ms off
// unless given.
void Dtmfout_Statement(CompileContext& ctx) {
  Request_Routine(ctx, kDtmfO);
  Emit_Line_Marker(ctx);
  if (!Load_Serial_Pin(ctx, false) || !Expect_Comma(ctx)) return;
  const Operand on = word_reg(kDtmfO.left), off = word_reg(kDtmfO.right);
  // Three forms are told apart by where the "[" stands: "pin, [5]" gives 200 and 50, "pin, 100,
  // [5]" gives 100 and 50, "pin, 100, 30, [5]" gives 100 and 30. Each path has consumed the "["
  // before the list starts.
  if (Peek_Nonblank_Char(ctx) == '[') {
    Step_Over(ctx);
    Load_Const_To_Word(ctx, "200", on.name);
    Load_Const_To_Word(ctx, "50", off.name);
  } else {
    if (!Load_Value(ctx, on) || !Expect_Comma(ctx)) return;
    if (Peek_Nonblank_Char(ctx) == '[') {
      Step_Over(ctx);
      Load_Const_To_Word(ctx, "50", off.name);
    } else if (!Load_Value(ctx, off) || !Expect_Comma(ctx) || !Expect_Open_Bracket(ctx)) {
      return;
    }
  }
  // The times are loaded once, ahead of the list, so all keys rely on GEN2 and GEN4 still holding
  // them after each call.
  bracket_list(ctx, [&] {
    if (!Load_Value(ctx, Operand{Kind::WREG, "WREG"})) return false;
    emit_routine_call(ctx, kDtmfO);
    return true;
  });
}

// SOUND pin, [note, units {, note, units}]
void Sound_Statement(CompileContext& ctx) {
  Emit_Line_Marker(ctx);
  Request_Routine(ctx, kNoise);
  if (!Load_Serial_Pin(ctx, false) || !Expect_Comma(ctx) || !Expect_Open_Bracket(ctx)) return;
  bracket_list(ctx, [&] {
    // The note goes to PP1 first and the units to W last; in the other order, loading the note
    // could overwrite W before the call.
    if (!Load_Value(ctx, Operand{Kind::BYTE, std::string(kNoise.left)}) || !Expect_Comma(ctx) ||
        !Load_Value(ctx, kIntoW))
      return false;
    emit_routine_call(ctx, kNoise);
    return true;
  });
}

// SOUND2 pin1, pin2, [hz1 \ hz2 \ duration {, ...}]
void Sound2_Statement(CompileContext& ctx) {
  // Tested first, so on a core without the routine nothing is requested or emitted.
  if (Core_Target(ctx).lacks(LibraryPart::TwoToneSound))
    return Report_Error(ctx, Message::Sound2_Not_On_12_Bit);
  Request_Routine(ctx, kSnd2);
  Emit_Line_Marker(ctx);
  if (!Load_Serial_Pin(ctx, false) || !Expect_Comma(ctx) || !Load_Serial_Pin(ctx, true) ||
      !Expect_Comma(ctx) || !Expect_Open_Bracket(ctx))
    return;
  bracket_list(ctx, [&] {
    // One item is three values and one call: 400\600\1000 puts 400 in PP1, 600 in PP2 and 1000 in
    // PP0. The pins are loaded once, before the list, and serve every item.
    if (!Load_Value(ctx, word_reg(kSnd2.left)) || !backslash(ctx) ||
        !Load_Value(ctx, word_reg(kSnd2.right)) || !backslash(ctx) ||
        !Load_Value(ctx, word_reg("PP0")))
      return false;
    emit_routine_call(ctx, kSnd2);
    return true;
  });
}

}  // namespace kestra

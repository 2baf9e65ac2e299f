// The output item loop: PRINT, RSOUT, HRSOUT and HSEROUT run it with their
// own sink, byte routine and refusals; SEROUT runs its variant. The sink
// mask goes into BPFH once, before the first item that sends through the
// library's shared routines.
#include <string>

#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "front_end/scanner.h"
#include "emit/typed_moves.h"
#include "expression/expression.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "state/request_flags.h"
#include "state/settings.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/text_io/output_items.h"

namespace kestra {

namespace {

struct PrefixWord {
  const char* word;
  NumberBase base;
  bool is_signed;
  char prefix;
};

// Words are compared whole, so the order of the rows does not matter. ISHEX, for example, gives
// base Hex, signed, and the character "$".
constexpr PrefixWord kPrefixWords[] = {
    {"IBIN", NumberBase::Bin, false, '%'},  {"ISBIN", NumberBase::Bin, true, '%'},
    {"IHEX", NumberBase::Hex, false, '$'},  {"ISHEX", NumberBase::Hex, true, '$'},
    {"IDEC", NumberBase::Dec, false, '#'},  {"ISDEC", NumberBase::Dec, true, '#'},
};

struct NumberWord {
  const char* word;
  NumberBase base;
  bool is_signed;
};

constexpr NumberWord kNumberWords[] = {
    {"SDEC", NumberBase::Dec, true}, {"SBIN", NumberBase::Bin, true},
    {"SHEX", NumberBase::Hex, true}, {"HEX", NumberBase::Hex, false},
    {"BIN", NumberBase::Bin, false}, {"DEC", NumberBase::Dec, false},
};

const PrefixWord* prefix_word(const std::string& w) {
  for (const auto& p : kPrefixWords)
    if (w == p.word) return &p;
  return nullptr;
}

const NumberWord* number_word(const std::string& w) {
  for (const auto& n : kNumberWords)
    if (w == n.word) return &n;
  return nullptr;
}

// "%", "$" or "#" through ch@snd, then the number without the "I".
bool prefixed_number(CompileContext& ctx, const PrefixWord& p, const TimeoutTest& test,
                     const OutputSink& sink) {
  ctx.requests.Need_ch_snd = 1;
  // The character goes out as its decimal code, so "$" is loaded as 36.
  Load_Const_To_W(ctx, std::to_string(int(p.prefix)));
  Emit_Call(ctx, "ch@snd");
  // The prefix is a send of its own and gets its own test; Number_Modifier receives the same test
  // for the number.
  Emit_Timeout_Test(ctx, test);
  // Drops the "I": from IHEX the scan now stands on HEX, from ISDEC on SDEC.
  Step_Over(ctx);
  return Number_Modifier(ctx, p.base, p.is_signed, test, sink);
}

// AT line, column: two constants through the statement's cursor routine,
// anything else through "Cursor" with the line in GEN and the column in W.
bool cursor_item(CompileContext& ctx, const std::string& cursor_routine) {
  Read_Word(ctx);
  Declare_System_Variable(ctx, "GEN");
  Peek_Nonblank_Char(ctx);
  // A line made of several operands is compiled into GEN. A single one is first offered to
  // Emit_Cursor_Position; Done means that line and column are both dealt with, so the comma and
  // column code below must not run.
  if (Count_Expression_Operands(ctx) > 1) {
    Compile_Expression(ctx, Operand{Kind::BYTE, "GEN"});
  } else {
    if (Emit_Cursor_Position(ctx, cursor_routine) == CursorResult::Done) return true;
    if (!Load_Cursor_Line(ctx)) return false;
  }
  if (!Expect_Comma(ctx)) return false;
  if (!Load_Cursor_Column(ctx)) return false;
  for (const char* n : {"BPF", "BPFH", "PP5"}) Declare_System_Variable(ctx, n);
  if (ctx.settings.Lcd_Lines <= 2)
    for (const char* n : {"PP1", "PP1H", "PP2", "PP2H", "PP6H"}) Declare_System_Variable(ctx, n);
  ctx.requests.Need_LCD_CURSOR = 1;
  Emit_Call(ctx, "Cursor");
  return true;
}

// The closing quote of a text item; text left open is an error.
bool Step_Over_End_Quote(CompileContext& ctx, const char* statement) {
  // The text item leaves the scan where its text stopped; only a quote there is stepped over, so
  // that the list finds the separator next.
  if (Current_Char(ctx) != '"') {
    Report_Error(ctx, Error_Code::End_Quote_Missing, statement);
    return false;
  }
  Step_Over(ctx);
  return true;
}

}  // namespace

void Output_Item_Loop(CompileContext& ctx, const OutputStatement& s) {
  auto& scan = ctx.scan;
  const TimeoutTest no_test;
  bool mask_loaded = false;
  // mask_loaded lives while the statement is compiled, not in the program. For "A", DEC x, HEX y
  // the load of BPFH is emitted once, after the text and ahead of DEC; a list of quoted text alone
  // gets none from here.
  auto shared = [&] {
    if (mask_loaded) return;
    Load_Const_To_Byte(ctx, std::to_string(s.sink.mask), "BPFH");
    mask_loaded = true;
  };
  auto pp3 = [&](bool wanted) {
    if (wanted) Declare_System_Variable(ctx, "PP3");
  };

  Run_Item_List(ctx, s.bracketed, [&](char c) {
    // Both peeks write Current_Word, so the first result is copied before the second. The alpha
    // form leaves out a digit count: DEC5 gives DEC, which the table can match.
    Peek_Word(ctx);
    const std::string word = scan.Current_Word;
    Peek_Alpha_Word(ctx);
    const std::string alpha = scan.Current_Word;
    if (c == 'C' && word == "CSTR") {
      shared();
      return Cstr_Modifier(ctx, no_test);
    }
    // An empty result means no graphic item, and the common tests go on. A contained false is an
    // error that must end the statement, so the optional itself is tested, not its value.
    if (s.graphic)
      if (const auto item = Graphic_Lcd_Item(ctx, c, word, alpha)) return *item;
    if (c == 'C' && word == "CLS") {
      shared();
      Read_Word(ctx);
      ctx.requests.Need_LCD_CLS = 1;
      Emit_Call(ctx, "Cls");
      return true;
    }
    if (s.lcd_refusals && (word == "INVERSE" || word == "FONT" || word == "XOR" || word == "OR")) {
      Report_Error(ctx, Message::Invalid_Lcd_Type_Modifier, {word});
      return false;
    }
    if (c == 'A' && alpha == "AT") {
      shared();
      return cursor_item(ctx, s.cursor_routine);
    }
    if (c == '"') {
      String_Literal_Item(ctx, s.sink.byte_routine);
      return Step_Over_End_Quote(ctx, s.word);
    }
    if (c == 'S' && alpha == "STR") {
      shared();
      return Str_Modifier(ctx);
    }
    // The first letter only saves a search; a variable name that begins with one of these is not
    // in the table and falls through to the later tests.
    if (c == 'S' || c == 'H' || c == 'B' || c == 'D')
      if (const auto* n = number_word(alpha)) {
        shared();
        pp3(s.pp3_for_dec && alpha == "DEC");
        return Number_Modifier(ctx, n->base, n->is_signed, no_test, s.sink);
      }
    if (c == 'I')
      if (const auto* p = prefix_word(alpha)) {
        shared();
        // Tested on the base, so IDEC and ISDEC both count, while the form without prefix above
        // declares PP3 for DEC but not for SDEC.
        pp3(s.pp3_for_idec && p->base == NumberBase::Dec);
        return prefixed_number(ctx, *p, no_test, s.sink);
      }
    if (c == 'R' && alpha == "REP") {
      shared();
      return Rep_Modifier(ctx, no_test);
    }
    if (c == '@' || c == '#') {
      shared();
      pp3(s.pp3_for_dec);
      Step_Over(ctx);
      return Plain_Dec_Modifier(ctx, no_test, s.sink);
    }
    // Reached by whatever no test above has claimed. Neither this path nor quoted text calls
    // shared().
    return Value_Output_Item(ctx, no_test, s.sink);
  });
}

// Runs much the same tests as Output_Item_Loop, but without the BPFH load, AT or graphic items,
// and hands the time-out test to each item except CLS.
void Serout_Item_Loop(CompileContext& ctx, const OutputSink& sink, const TimeoutTest& test) {
  auto& scan = ctx.scan;
  Run_Item_List(ctx, true, [&](char c) {
    Peek_Word(ctx);
    const std::string word = scan.Current_Word;
    Peek_Alpha_Word(ctx);
    const std::string alpha = scan.Current_Word;
    if (c == 'C' && word == "CSTR") return Cstr_Modifier(ctx, test);
    if (c == 'C' && word == "CLS") {
      Read_Word(ctx);
      ctx.requests.Need_LCD_CLS = 1;
      Emit_Call(ctx, "Cls");
      return true;
    }
    if (c == '"') {
      Serout_String_Literal_Item(ctx, test, sink.byte_routine);
      return Step_Over_End_Quote(ctx, "SEROUT");
    }
    if (c == 'S' && alpha == "STR") return Serout_Str_Item(ctx, test);
    if (c == 'S' || c == 'H' || c == 'B' || c == 'D')
      if (const auto* n = number_word(alpha))
        return Number_Modifier(ctx, n->base, n->is_signed, test, sink);
    if (c == 'I')
      if (const auto* p = prefix_word(alpha)) return prefixed_number(ctx, *p, test, sink);
    if (c == 'R' && alpha == "REP") return Rep_Modifier(ctx, test);
    if (c == '@' || c == '#') {
      Step_Over(ctx);
      return Plain_Dec_Modifier(ctx, test, sink);
    }
    return Value_Output_Item(ctx, test, sink);
  });
}

}  // namespace kestra

// DELAYUS (PAUSEUS), DELAYMS (PAUSE), SLEEP and SNOOZE (NAP). A short
// constant DELAYUS is written in line, counted in instruction cycles of the
// declared crystal; every other delay puts its argument in W (a 16-bit one
// with its high byte in a PP register) and calls a library routine.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "emit/bank_select.h"
#include "emit/byte_parts.h"
#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "front_end/number_literals.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "emit/typed_moves.h"
#include "expression/expression.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/request_flags.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/operand_forms.h"
#include "statements/core/settings_statements.h"
#include "statements/core/statements.h"
#include "statements/core/value_function_steps.h"
#include "target/core_target.h"
#include "emit/line_writer.h"

namespace kestra {

namespace {

using Ctx = CompileContext;

// ---- in-line microseconds -------------------------------------------------------

// Building blocks, in instruction cycles: N a Nop (1), J1..J3 one to three
// two-cycle jumps, Lk a counted loop of 3k + 1 cycles.
void delay_jumps(Ctx& ctx, int n) {
  for (int i = 0; i < n; ++i)
    Emit_Asm_Line(ctx, Core_Target(ctx).branches() ? "\tBra $ + 2" : "\tGoto $ + 1");
}

void delay_counted_loop(Ctx& ctx, int k) {
  Declare_System_Variable(ctx, "PP0");
  Load_Const_To_Byte(ctx, std::to_string(k), "PP0");
  Emit_Decfsz_F(ctx, "PP0");
  Emit_Asm_Line(ctx, Core_Target(ctx).branches() ? "\tBra $ - 2" : "\tGoto $ - 1");
}

struct InlineDelays {
  uint32_t xtal;
  // Entry n - 1 gives the blocks of n microseconds; n up to the size.
  std::array<const char*, 23> blocks;
};

// 10 MHz rounds down to whole cycles (2.5 per microsecond).
constexpr InlineDelays kInlineDelays[] = {
    {4, {"N", "J1", "N J1", "J2", "J2 N", "J3", "L2", "L2 N", "L2 N N", "L3", "L3 N", "L3 N N",
         "L4", "L4 N", "L4 N N", "L5", "L5 N", "L5 N N", "L6", "L6 N", "L6 N N", "L7", "L7 N"}},
    {8, {"J1", "J2", "J3", "L2 N", "L3", "L3 N N", "L4 N", "L5", "L5 N N", "L6 N", "L7"}},
    {10, {"J1", "J2 N", "L2", "L3", "L3 N N", "L4 N N", "L5 N"}},
    {12, {"N N N", "J2 N N", "L2 N N", "L3 N N", "L4 N N", "L5 N N"}},
    {16, {"J2", "L2 N", "L3 N N", "L5"}},
    {20, {"J2 N", "L3"}},
    {24, {"J3", "J3 J3"}},
};

// The in-line form of n microseconds at the crystal; nullptr when the
// routine is called instead.
const char* inline_blocks(uint32_t xtal, uint32_t n) {
  for (const auto& d : kInlineDelays) {
    if (d.xtal != xtal) continue;
    if (n == 0) return "";
    return n <= d.blocks.size() ? d.blocks[n - 1] : nullptr;
  }
  return nullptr;
}

// One block of a delay text: 'N' a Nop, 'J' n two-cycle jumps, 'L' a
// counted loop of 3n + 1 cycles.
struct Block {
  char kind;
  int n;
  int cycles() const { return kind == 'N' ? 1 : kind == 'J' ? 2 * n : 3 * n + 1; }
  // A counted loop's bank already selected.
  int words() const { return kind == 'N' ? 1 : kind == 'J' ? n : 4; }
};

std::vector<Block> parse_blocks(const std::string& text) {
  std::vector<Block> blocks;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == 'N') blocks.push_back({c, 1});
    else if (c == 'J' || c == 'L') blocks.push_back({c, text[++i] - '0'});
  }
  return blocks;
}

int block_cycles(const std::string& text) {
  int cycles = 0;
  for (const Block& b : parse_blocks(text)) cycles += b.cycles();
  return cycles;
}

int block_words(const std::string& text) {
  int words = 0;
  for (const Block& b : parse_blocks(text)) words += b.words();
  return words;
}

// Blocks of `cycles` (2 or more) as the tables build them: jumps up to 6
// cycles, then a counted loop and Nops.
std::string blocks_of_cycles(int cycles) {
  if (cycles < 7) return "J" + std::to_string(cycles / 2) + (cycles % 2 ? " N" : "");
  const int k = (cycles - 1) / 3;
  std::string blocks = "L" + std::to_string(k);
  for (int i = 0; i < (cycles - 1) % 3; ++i) blocks += " N";
  return blocks;
}

void write_blocks(Ctx& ctx, const std::string& text) {
  for (const Block& b : parse_blocks(text)) {
    if (b.kind == 'N') Emit_Nop(ctx);
    else if (b.kind == 'J') delay_jumps(ctx, b.n);
    else delay_counted_loop(ctx, b.n);
  }
}

bool has_jumps(const std::string& blocks) { return blocks.find_first_of("JL") != std::string::npos; }

// The jumps of the blocks reach their targets only where the page bits
// hold the blocks' page: the blocks as they stand where the bits are known
// to, else after a page selection whose cycles count in the delay, else
// (a page boundary within) Nops.
void inline_delay_us(Ctx& ctx, const std::string& blocks) {
  if (blocks.empty()) return Emit_Asm_Line(ctx, "; Blank ");
  if (!has_jumps(blocks) || !Code_Pages_Tracked(ctx)) return write_blocks(ctx, blocks);
  const int cycles = block_cycles(blocks);
  const int rest = cycles - Code_Page_Select_Words(ctx);
  const std::string selected = rest < 2 ? std::string(size_t(rest), 'N') : blocks_of_cycles(rest);
  const std::string straight(size_t(rest), 'N');
  // Every form starts in the counter's bank, so they end in the same one.
  if (selected.find('L') != std::string::npos || blocks.find('L') != std::string::npos) {
    Declare_System_Variable(ctx, "PP0");
    Select_Ram_Bank(ctx, "PP0");
  }
  std::function<void()> straight_form;
  if (has_jumps(selected)) straight_form = [&] { write_blocks(ctx, straight); };
  Emit_Paged_Code(ctx, {block_words(blocks), [&] { write_blocks(ctx, blocks); },
                        block_words(selected), [&] { write_blocks(ctx, selected); },
                        straight_form});
}

// ---- the routine call -------------------------------------------------------------

// A statement's routines and the registers of their 16-bit argument.
struct DelayCall {
  const char* statement;     // for messages
  const char* byte_routine;  // W = count
  const char* word_routine;  // W = low byte, word + "H" = high byte
  const char* word;          // the argument register pair: word, word + "H"
};

constexpr DelayCall kDelayus{"DELAYUS", "dl@us", "dlus@w", "PP0"};
constexpr DelayCall kDelayms{"DELAYMS", "dl@ms", "dly@w", "PP1"};
constexpr DelayCall kSleep{"SLEEP", "dl@s", "dl@sw", "PP3"};

std::string high_of(const DelayCall& d) { return std::string(d.word) + "H"; }

void declare_delay_registers(Ctx& ctx) {
  for (const char* r : {"PP0", "PP0H", "PP1", "PP1H"}) Declare_System_Variable(ctx, r);
}

void call_with_constant(Ctx& ctx, const DelayCall& d, uint32_t v) {
  if (v > 255) {
    Load_Const_To_W(ctx, std::to_string(v >> 8));
    Store_W_To_Byte(ctx, high_of(d));
    Load_Const_To_W(ctx, std::to_string(v & 255));
    return Emit_Call(ctx, d.word_routine);
  }
  Load_Const_To_W(ctx, std::to_string(v));
  Emit_Call(ctx, d.byte_routine);
}

// The argument after the statement word, into W (and the high register)
// and the call. `prepare` runs on every path that calls (DELAYUS declares
// and requests there); `inline_form` may take a constant first.
template <class Prepare, class Inline>
void compile_delay(Ctx& ctx, const DelayCall& d, Prepare prepare, Inline inline_form) {
  // The routines take 16 bits: a longer constant delay is refused.
  if (!Constant_Argument_Fits(ctx)) return;
  const Value_Operand v = Read_Value_Operand(ctx, Bracket::Expression);
  if (v.form == Value_Operand::Form::Missing) return;
  if (v.form == Value_Operand::Form::Expression) {
    prepare();
    Compile_Expression(ctx, Operand{Kind::WORD, d.word});
    Move_Byte_To_W(ctx, d.word);
    Emit_Call(ctx, d.word_routine);
    return void(Check_Statement_End(ctx));
  }
  const Operand& o = v.operand;
  const std::string& word = v.word;
  switch (o.kind) {
    case kind::CONSTANT:
    case kind::FLOAT_CONSTANT: {
      const uint32_t v =
          o.kind == kind::CONSTANT ? Decimal_Text_Value(o.name) : uint32_t(Parse_Float_Constant(ctx, o.name));
      if (inline_form(v)) break;
      prepare();
      call_with_constant(ctx, d, v);
      break;
    }
    case kind::BYTE_ARRAY:
      prepare();
      Read_Byte_Array_Element(ctx, Operand{Kind::WREG, "WREG"});
      Emit_Call(ctx, d.byte_routine);
      break;
    case kind::BYTE:
      prepare();
      Move_Byte_To_W(ctx, o.name);
      Emit_Call(ctx, d.byte_routine);
      break;
    case kind::WORD_ARRAY: {
      prepare();
      const std::string t = Push_Temp_Variable(ctx, kind::WORD);
      Read_Word_Array_Element(ctx, Operand{Kind::WORD, t});
      Pop_Temp_Variable(ctx);
      Move_Byte_To_Byte(ctx, t + "H", high_of(d));
      Move_Byte_To_W(ctx, t);
      Emit_Call(ctx, d.word_routine);
      break;
    }
    case kind::WORD:
    case kind::DWORD:  // its two low bytes
      prepare();
      Move_Byte_To_Byte(ctx, o.byte(1), high_of(d));
      Move_Byte_To_W(ctx, o.name);
      Emit_Call(ctx, d.word_routine);
      break;
    case kind::FLOAT:
      prepare();
      // The conversion's last move leaves the low byte in W, except where
      // it moves by Movff.
      Move_Float_To_Word(ctx, o.name, d.word);
      if (Core_Target(ctx).has(Op::Movff)) Move_Byte_To_W(ctx, d.word);
      Emit_Call(ctx, d.word_routine);
      break;
    case kind::BIT:
      prepare();
      Move_Bit_To_W(ctx, o.name, o.bit);
      Emit_Call(ctx, d.byte_routine);
      break;
    default:
      return Report_Error(ctx, Error_Code::Unsupported_Type, word);
  }
  Check_Statement_End(ctx);
}

bool no_inline_form(uint32_t) { return false; }

// SNOOZE's period words: watchdog prescaler 1:2^code.
constexpr std::pair<const char*, int> kSnoozePeriods[] = {
    {"18MS", 0}, {"36MS", 1}, {"72MS", 2}, {"144MS", 3}, {"288MS", 4}, {"1S", 5}, {"2S", 6}};

// A period word is its code in W.
Own_Part snooze_period(Ctx& ctx) {
  Peek_Word(ctx);
  const std::string peeked = ctx.scan.Current_Word;
  for (const auto& [period, code] : kSnoozePeriods) {
    if (peeked != period) continue;
    Read_Operand_Word(ctx);
    Load_Const_To_W(ctx, std::to_string(code));
    return Own_Part::Loaded;
  }
  return Own_Part::Forms;
}

// The period, a value into W.
constexpr Statement_Row kSnooze{
    .word = "SNOOZE",
    .forms = {Operand_Form::Value},
    .call = {.name = "sn@ze", .width = kind::WREG, .left = "WREG",
             .flag = &LibraryRequestFlags::Need_SNOOZE},
    .own = snooze_period,
};

}  // namespace

void Delayus_Statement(CompileContext& ctx) {
  Emit_Line_Marker(ctx);
  auto prepare = [&] {
    Check_Delay_Crystal(ctx, "DELAYUS");
    declare_delay_registers(ctx);
    ctx.requests.Need_DELAYUS = 1;
  };
  compile_delay(ctx, kDelayus, prepare, [&](uint32_t v) {
    const char* blocks = v <= 255 ? inline_blocks(ctx.dev.Xtal_Mhz, v) : nullptr;
    if (blocks) inline_delay_us(ctx, blocks);
    return blocks != nullptr;
  });
}

void Delayms_Statement(CompileContext& ctx) {
  Emit_Line_Marker(ctx);
  if (!Check_Delay_Crystal(ctx, "DELAYMS")) return;
  declare_delay_registers(ctx);
  ctx.requests.Need_DELAYMS = 1;
  compile_delay(ctx, kDelayms, [] {}, no_inline_form);
}

void Sleep_Statement(CompileContext& ctx) {
  Emit_Line_Marker(ctx);
  // Anything before the statement's end is the period, also a bracketed
  // expression.
  if (At_Statement_End(ctx)) {
    Emit_Asm_Line(ctx, "\tSleep");
    return;
  }
  ctx.requests.Need_SLEEP = 1;
  Declare_Register_List(ctx, Core_Target(ctx).routine_registers.sleep);
  for (const char* r : {"PP0", "PP0H", "PP1", "PP1H", "PP2", "PP2H", "PP3", "PP3H"})
    Declare_System_Variable(ctx, r);
  compile_delay(ctx, kSleep, [] {}, no_inline_form);
}

void Snooze_Statement(CompileContext& ctx) { Compile_Statement_Row(ctx, kSnooze); }

}  // namespace kestra

// The receive statements RSIN/DEBUGIN, HRSIN, HSERIN and SERIN/SERIN2: each
// reads its options (time-out value and label, parity label, pins, mode),
// fixes its receive call and runs the input item loop. Also the value
// functions RSIN, HRSIN and INKEY, which receive one byte into a
// destination.
#include <string>

#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "emit/typed_moves.h"
#include "expression/expression.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/request_flags.h"
#include "state/settings.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/core/settings_statements.h"
#include "statements/core/value_function_steps.h"
#include "statements/text_io/input_items.h"
#include "statements/operand_forms.h"
#include "statements/text_io/text_io.h"
#include "target/core_target.h"

namespace kestra {

namespace {

using F = LibraryRequestFlags;

bool usart_missing(CompileContext& ctx) {
  if (ctx.dev.Onboard_Uart != 0) return false;
  Report_Error_Code(ctx, Error_Code::No_Usart);
  return true;
}

// "{label}" of RSIN, the "{" already read.
bool rsin_timeout_label(CompileContext& ctx, ReceiveCall& call) {
  Read_Word(ctx);
  const std::string label = ctx.scan.Current_Word;
  if (label.empty()) {
    Report_Error(ctx, Error_Code::Missing, "TIMEOUT LABEL");
    return false;
  }
  Find_Label(ctx, true, label);
  if (Peek_Nonblank_Char(ctx) != '}') {
    Report_Error_Code(ctx, Error_Code::Close_Brace_Missing);
    return false;
  }
  Step_Over(ctx);
  Declare_Register_List(ctx, Core_Target(ctx).routine_registers.rsin_timeout);
  // The whole call is replaced, so fields not listed fall back to their defaults and a routine
  // name set earlier is lost. Source code 6 goes with the time-out routine, 7 with the plain one.
  call = {"Rsin2", &F::Need_RSINTO, {true, label}, {}, 6};
  return true;
}

ReceiveCall rsin_call() { return {"Rsin", &F::Need_RSIN, {}, {}, 7}; }

// A label that a parity error jumps to.
void parity_label(CompileContext& ctx, ReceiveCall& call, const std::string& label) {
  Find_Label(ctx, true, label);
  // Emit_Parity_Test reads bit 0 of PP4, so the variable must be declared once a parity label is
  // in use.
  Declare_System_Variable(ctx, "PP4");
  call.parity = {true, label};
  ctx.requests.Need_hs_par = 1;
}

// The time-out label after the time-out value and its comma.
bool timeout_label(CompileContext& ctx, ReceiveCall& call) {
  Read_Word(ctx);
  const std::string label = ctx.scan.Current_Word;
  if (label.empty()) {
    Report_Error_Code(ctx, Error_Code::Value_Missing);
    return false;
  }
  Find_Label(ctx, true, label);
  // Only the test is switched on here; the routine that can time out is chosen separately, by
  // with_usart_timeout or by the `timed` callback.
  call.timeout = {true, label};
  return true;
}

ReceiveCall hrsin_call(const char* routine) {
  ReceiveCall call{routine, &F::Need_HRSIN, {}, {}, 1};
  // Stays set when with_usart_timeout later switches the routine, so the time-out form is also
  // treated as leaving its byte only in W.
  call.byte_only_in_w = true;
  return call;
}

// Changes routine, request flag and source code together, since all three must name the same
// library routine. The time-out and parity tests are left alone, so their labels may be stored
// before or after this runs.
void with_usart_timeout(ReceiveCall& call, const char* routine) {
  call.routine = routine;
  call.flag = &F::Need_hrsin2;
  call.source_code = 0;
}

// HRSIN's options after "{": a parity label; or a time-out value into
// GEN, its label and optionally a parity label. Ends after the "}".
bool hrsin_options(CompileContext& ctx, ReceiveCall& call) {
  auto& scan = ctx.scan;
  // The first word decides the form, so its position is kept. In {1000, Late, Bad} the 1000 is no
  // label: the scan goes back to it and Load_Value reads the value from its start. {Bad} alone is
  // the parity form.
  const uint32_t start = scan.Line_Pos;
  Read_Operand_Word(ctx);
  const auto first = Lookup_Operand(ctx, true, scan.Current_Word);
  if (first && first->kind == Kind::LABEL) {
    parity_label(ctx, call, first->name);
  } else {
    scan.Line_Pos = start;
    Declare_System_Variables(ctx, {"GEN", "GENH"});
    if (!Load_Value(ctx, Operand{Kind::WORD, "GEN"})) return false;
    if (!Expect_Comma(ctx) || !timeout_label(ctx, call)) return false;
    with_usart_timeout(call, "HRsin2");
    // After the time-out label a comma commits to a parity label; anything else behind it is an
    // error.
    if (Peek_Nonblank_Char(ctx) == ',') {
      Step_Over(ctx);
      Read_Operand_Word(ctx);
      const auto parity = Lookup_Operand(ctx, true, scan.Current_Word);
      if (!parity || parity->kind != Kind::LABEL) {
        Report_Error(ctx, Message::Label_Parity_Error_Jump);
        return false;
      }
      parity_label(ctx, call, parity->name);
    }
  }
  if (Peek_Nonblank_Char(ctx) != '}') {
    Report_Error_Code(ctx, Error_Code::Close_Brace_Missing);
    return false;
  }
  Step_Over(ctx);
  return true;
}

// HSERIN's and SERIN's options before the "[": an optional parity label
// and comma, an optional time-out value (into `timeout_reg`), comma, label
// and comma. `timed` turns the call into its time-out form. Ends after "[".
// Only the USART needs hs@par for its parity; SERIN's routine counts the
// ones itself.
template <class Timed>
bool bracket_options(CompileContext& ctx, ReceiveCall& call, const std::string& timeout_reg,
                     bool usart, Timed timed) {
  if (Peek_Nonblank_Char(ctx) == '[') {
    Step_Over(ctx);
    return true;
  }
  // Only peeked: if the word is no label it starts the time-out value, and Load_Value must still
  // find it at the scan.
  Peek_Word(ctx);
  const std::string word = ctx.scan.Current_Word;
  if (!word.empty() && Find_Label(ctx, false, word) == 1) {
    Read_Word(ctx);
    Declare_System_Variable(ctx, "PP4");
    call.parity = {true, word};
    if (usart) ctx.requests.Need_hs_par = 1;
    if (!Expect_Comma(ctx)) return false;
    // With `Bad, [` the options end here and the plain routine stays. With `Bad, 1000, Late, [`
    // control goes on to the time-out part, and the call ends up with both tests.
    if (Peek_Nonblank_Char(ctx) == '[') {
      Step_Over(ctx);
      return true;
    }
  }
  // Runs before the value is loaded because HSERIN's callback declares GEN and GENH, the pair the
  // value goes into.
  timed(call);
  if (!Load_Value(ctx, Operand{Kind::WORD, timeout_reg})) return false;
  return Expect_Comma(ctx) && timeout_label(ctx, call) && Expect_Comma(ctx) &&
         Expect_Open_Bracket(ctx);
}

// A received byte (in W, or in `reg` on the 12-bit core) into a value
// function's destination.
void store_received(CompileContext& ctx, const Operand& dest, const std::string& reg) {
  const std::string& name = dest.name;
  // `reg` counts only on this branch; where results come back in W the second switch ignores it,
  // so callers pass it on every core.
  if (!Core_Target(ctx).results_in_w) {
    switch (dest.kind) {
      case Kind::BYTE: return Move_Byte_To_Byte(ctx, reg, name);
      case Kind::WORD:
      case Kind::WORD_ARRAY: return Move_Byte_To_Word(ctx, reg, name);
      case Kind::DWORD: return Move_Byte_To_Dword(ctx, reg, name);
      case Kind::BIT: return Move_Byte_To_Bit(ctx, reg, name, dest.bit);
      case Kind::WREG: return Move_Byte_To_W(ctx, reg);
      default: return;
    }
  }
  switch (dest.kind) {
    case Kind::BYTE: return Store_W_To_Byte(ctx, name);
    case Kind::WORD:
    case Kind::WORD_ARRAY: return Store_W_To_Word(ctx, name);
    case Kind::DWORD: return Store_W_To_Dword(ctx, name);
    case Kind::BIT: return Store_W_To_Bit(ctx, name, dest.bit);
    case Kind::FLOAT: return Store_W_To_Float(ctx, name);
    default: return;  // W holds it already
  }
}

// The byte in W, or in PP1 on the 12-bit core, which store_received reads.
void rsin_function(CompileContext& ctx, const Operand& dest) {
  Declare_System_Variables(ctx, {"PP0", "PP0H", "PP1", "PP1H"});
  Emit_Line_Marker(ctx);
  if (!Check_Delay_Crystal(ctx, "RSIN") || !Named_Ports_Reached(ctx, {ctx.settings.Rsin_Port}))
    return;
  auto& scan = ctx.scan;
  const uint32_t start = scan.Line_Pos;
  bool timed = false;
  // Options are recognised by a comma and then "{". A comma followed by something else belongs to
  // the text after the function, so the scan is put back in front of it below.
  if (Peek_Nonblank_Char(ctx) == ',') {
    Step_Over(ctx);
    timed = Peek_Nonblank_Char(ctx) == '{';
  }
  ReceiveCall call = rsin_call();
  if (timed) {
    Step_Over(ctx);
    if (!rsin_timeout_label(ctx, call)) return;
    // Must follow rsin_timeout_label, which overwrites the whole call, its routine name included.
    call.routine = "rsin2";
  } else {
    scan.Line_Pos = start;
    call.routine = "rsin";
  }
  Emit_Receive_Call(ctx, call);
  store_received(ctx, dest, "PP1");
}

}  // namespace

void Rsin_Statement(CompileContext& ctx) {
  Declare_System_Variables(ctx, {"PP0", "PP0H", "PP1", "PP1H"});
  Emit_Line_Marker(ctx);
  if (!Check_Delay_Crystal(ctx, "RSIN") || !Named_Ports_Reached(ctx, {ctx.settings.Rsin_Port}))
    return;
  InputStatement s{rsin_call()};
  if (Peek_Nonblank_Char(ctx) == '{') {
    Step_Over(ctx);
    if (!rsin_timeout_label(ctx, s.call) || !Expect_Comma(ctx)) return;
  }
  Input_Item_Loop(ctx, s);
}


void Hrsin_Statement(CompileContext& ctx) {
  if (usart_missing(ctx)) return;
  Declare_System_Variables(ctx, {"PP0", "PP0H", "PP1", "PP1H"});
  Emit_Line_Marker(ctx);
  InputStatement s{hrsin_call("HRsin")};
  if (Peek_Nonblank_Char(ctx) == '{') {
    Step_Over(ctx);
    if (!hrsin_options(ctx, s.call) || !Expect_Comma(ctx)) return;
  }
  Input_Item_Loop(ctx, s);
}

void Hserin_Statement(CompileContext& ctx) {
  if (usart_missing(ctx)) return;
  Declare_System_Variables(ctx, {"PP0", "PP0H", "PP1", "PP1H"});
  // Requested whichever form is chosen; the time-out form adds Need_hrsin2 through its call.
  ctx.requests.Need_HRSIN = 1;
  Emit_Line_Marker(ctx);
  InputStatement s{hrsin_call("Hrsin")};
  s.bracketed = true;
  const bool ok = bracket_options(ctx, s.call, "GEN", true, [&](ReceiveCall& call) {
    Declare_System_Variables(ctx, {"GEN", "GENH"});
    with_usart_timeout(call, "Hrsin2");
  });
  if (ok) Input_Item_Loop(ctx, s);
}

void Serin_Statement(CompileContext& ctx) {
  Emit_Line_Marker(ctx);
  if (Core_Target(ctx).pointer_reaches_all_ram) Declare_System_Variables(ctx, {"GENL", "GEN2L"});
  Declare_System_Variables(ctx, {"GPR", "GEN", "GENH", "GEN2", "GEN2H", "GEN3", "GEN3H", "PP0", "PP0H", "PP1",
                "PP1H", "PP4", "PP5", "PP5H"});
  ctx.requests.Need_serin = 1;
  InputStatement s{{"Serin", &F::Need_serin, {}, {}, 5}};
  s.bracketed = true;
  const auto pins = Load_Serial_Pins_And_Mode(ctx, "SERIN");
  // An empty result is an error already reported; false inside a present result just means that no
  // flow pin was given.
  if (!pins) return;
  const bool flow = *pins;
  // The forms differ by flow pin and time-out: source code 5 is plain, 4 flow only, 3 time-out
  // only and 2 both.
  if (flow) s.call = {"Srin@f", &F::Need_srin_f, {}, {}, 4};
  const bool ok = bracket_options(ctx, s.call, "GEN3", false, [&](ReceiveCall& call) {
    // Only these three fields change, so a parity test that bracket_options has already stored is
    // kept. GEN3, which takes the value, was declared above.
    call.routine = flow ? "Srin@ft" : "Srin@t";
    call.flag = flow ? &F::Need_srin_ft : &F::Need_srin_t;
    call.source_code = flow ? 2 : 3;
  });
  if (ok) Input_Item_Loop(ctx, s);
}

void Rsin_Function(CompileContext& ctx, const Operand& dest) { rsin_function(ctx, dest); }

void Hrsin_Function(CompileContext& ctx, const Operand& dest) {
  if (usart_missing(ctx)) return;
  Declare_System_Variables(ctx, {"PP0", "PP0H", "PP1", "PP1H"});
  Emit_Line_Marker(ctx);
  auto& scan = ctx.scan;
  const uint32_t start = scan.Line_Pos;
  ReceiveCall call = hrsin_call("HRsin");
  bool options = false;
  if (Peek_Nonblank_Char(ctx) == ',') {
    Step_Over(ctx);
    options = Peek_Nonblank_Char(ctx) == '{';
  }
  if (options) {
    Step_Over(ctx);
    if (!hrsin_options(ctx, call)) return;
  } else {
    // No options follow, so a comma just stepped over is handed back to the rest of the source
    // line.
    scan.Line_Pos = start;
  }
  Emit_Receive_Call(ctx, call);
  store_received(ctx, dest, "PP1");
}

void Inkey_Function(CompileContext& ctx, const Operand& dest) {
  Emit_Line_Marker(ctx);
  // Rows on bits 0-3 and columns on bits 4-7 of the one port.
  bool whole_port = true;
  // One missing pin is enough to refuse the port: if only bit 7 is absent, whole_port turns false
  // in the last pass. Once false, no later bit can turn it back.
  for (uint32_t bit = 0; bit < 8; ++bit)
    whole_port = whole_port && ctx.dev.Has_Pin(ctx.settings.Keypad_Port, bit);
  if (ctx.dev.Device_Port_Count < 2 || !whole_port) {
    Report_Error(ctx, Message::Not_Enough_Pins_Keypad_Device);
    return;
  }
  if (!Named_Ports_Reached(ctx, {ctx.settings.Keypad_Port})) return;
  Declare_Register_List(ctx, Core_Target(ctx).routine_registers.keypad);
  ctx.requests.Need_KEYPAD = 1;
  // A plain call without a ReceiveCall, so no time-out or parity test follows it. On the 12-bit
  // core the result is read from PP0, not from PP1 as after the receive routines.
  Emit_Call(ctx, "Inkey");
  store_received(ctx, dest, "PP0");
  Peek_Nonblank_Char(ctx);
}

}  // namespace kestra

// BUSOUT, BUSIN and BUSIN as a value on the software I2C bus, and their
// MSSP twins HBUSOUT, HBUSIN and HBUSIN as a value: one generator per
// direction, a row of routine names per bus. A framed transfer sends the
// control byte, the address bytes (most significant first) and the data
// bytes one call each; the last byte of a statement goes through the
// routine that ends the transfer with a stop.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "emit/typed_moves.h"
#include "expression/expression.h"
#include "expression/value_functions.h"
#include "front_end/number_literals.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/expression_state.h"
#include "state/request_flags.h"
#include "state/settings.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/hardware_io/bus_items.h"
#include "statements/hardware_io/hardware_io.h"
#include "statements/operand_forms.h"
#include "statements/tables/data_items.h"
#include "statements/text_io/input_items.h"
#include "statements/text_io/item_list.h"
#include "target/core_target.h"

namespace kestra {

namespace {

using Ctx = CompileContext;
using F = LibraryRequestFlags;
using Flag = uint8_t F::*;

struct I2cBus {
  bool mssp;
  const char* out_word;  // for the refused modifiers
  const char* out;
  const char* out_last;
  const char* out_raw;
  const char* stop;
  const char* in;
  const char* in_last;
  const char* in_raw;     // the statement's unframed STR
  const char* in_raw_fn;  // the value function's unframed read
  const char* ack;
  Flag need_out, need_out_raw, need_in, need_in_raw;
  Message read_expression;
};

constexpr I2cBus kSoftware{false,     "BUSOUT",  "Busout",         "Busout2",      "Busoutb",
                           "bus@stp", "Busin",   "Busin2",         "Businb",       "businb",
                           "bus@ack", &F::Need_BUSOUT, &F::Need_BUSOUTB, &F::Need_BUSIN,
                           &F::Need_BUSINB, Message::Expressions_Cannot_Be_Used_In_This_Position};
constexpr I2cBus kMssp{true,       "HBUSOUT", "HBusout",         "HBusout2",      "HBusoutb",
                       "Hbus@stp", "HBusin",  "HBusin2",         "HBusinb",       "Hbusinb",
                       "Hbus@ack", &F::Need_HBUSOUT, &F::Need_HBUSOUTB, &F::Need_HBUSIN,
                       &F::Need_HBUSINB, Message::Expressions_Not_Supported_Here};

// The MSSP forms need a module that can be a bus master; both forms, pins
// whose direction registers the routines reach.
bool bus_refused(Ctx& ctx, const I2cBus& bus) {
  const auto& s = ctx.settings;
  if (!bus.mssp) return !Named_Ports_Reached(ctx, {s.Sda_Port, s.Scl_Port});
  if (ctx.dev.Mssp_Type == 0) {
    Report_Error_Code(ctx, Error_Code::No_Mssp);
    return true;
  }
  if (ctx.dev.Mssp_Type == 1) {
    Report_Error(ctx, Message::Pic_Device_Allows_I2c_Slave_Mode);
    return true;
  }
  // The pins are RC3 and RC4 unless the description names others: a part
  // without that port (PS500, PS810) has pins no one has named.
  for (const int32_t pin : {ctx.dev.Mssp_Scl_Pin, ctx.dev.Mssp_Sda_Pin})
    if (!ctx.dev.Has_Register(std::string("PORT") + char('A' + pin / 8))) {
      Report_Error(ctx, Message::Mssp_Pins_Not_Known);
      return true;
    }
  auto port = [](int32_t pin) { return std::string("PORT") + char('A' + pin / 8); };
  if (!Named_Ports_Reached(ctx, {port(ctx.dev.Mssp_Scl_Pin), port(ctx.dev.Mssp_Sda_Pin)}))
    return true;
  ctx.requests.Hbus_Used = 1;
  return false;
}

void enter(Ctx& ctx, const I2cBus& bus) {
  Emit_Line_Marker(ctx);
  for (const char* n : {"BPF", "GPR", "PP1"}) Declare_System_Variable(ctx, n);
  if (!bus.mssp) Declare_System_Variable(ctx, "PP1H");
  Declare_System_Variable(ctx, "PP3");
  Declare_System_Variable(ctx, "PP4");
}

void request_and_call(Ctx& ctx, const std::string& routine, Flag flag) {
  ctx.requests.*flag = 1;
  Emit_Call(ctx, routine);
}

void send(Ctx& ctx, const I2cBus& bus, bool last) {
  request_and_call(ctx, last ? bus.out_last : bus.out, bus.need_out);
}

// The control byte (or BUSOUT's lone value) into W; BUSOUT's may stand in
// parentheses.
bool control_into_w(Ctx& ctx, bool parentheses) {
  const bool open = parentheses && Peek_Nonblank_Char(ctx) == '(' &&
                    Count_Expression_Operands(ctx) <= 1;
  if (open) Step_Over(ctx);
  if (!Load_Value(ctx, Operand{Kind::WREG, "NONE"})) return false;
  if (open && Peek_Nonblank_Char(ctx) == ')') Step_Over(ctx);
  return true;
}

void declare_pp7(Ctx& ctx, bool dword) {
  Declare_System_Variable(ctx, "PP7");
  Declare_System_Variable(ctx, "PP7H");
  if (dword) {
    Declare_System_Variable(ctx, "PP7HH");
    Declare_System_Variable(ctx, "PP7HHH");
  }
}

// The bytes of a value, most significant first, each loaded into W by a
// step; the caller sends them.
using Steps = std::vector<std::function<void()>>;

Steps constant_bytes(Ctx& ctx, uint32_t v) {
  const int n = v < 256 ? 1 : v < 65536 ? 2 : 4;
  Steps s;
  for (int i = n - 1; i >= 0; --i)
    s.push_back([&ctx, b = v >> (8 * i) & 255] { Load_Const_To_W(ctx, std::to_string(b)); });
  return s;
}

Steps variable_bytes(Ctx& ctx, const std::string& name, int width) {
  Steps s;
  for (int i = width - 1; i >= 0; --i)
    s.push_back([&ctx, part = name + std::string(size_t(i), 'H')] { Move_Byte_To_W(ctx, part); });
  return s;
}

// An expression into PP7 (a DWORD when it holds one): its bytes.
Steps expression_bytes(Ctx& ctx) {
  const bool dword = ctx.expr.Expr_Has_Dword;
  declare_pp7(ctx, dword);
  Compile_Expression(ctx, Operand{dword ? Kind::DWORD : Kind::WORD, "PP7"});
  return variable_bytes(ctx, "PP7", dword ? 4 : 2);
}

// One operand read at the scan: its bytes. An array element is read here
// (its load is the first step's work already done, so its steps hold the
// element in W or a WORD temporary); empty after an error.
std::optional<Steps> operand_bytes(Ctx& ctx, std::string& word_pop) {
  std::string text;
  const auto o = Read_Statement_Operand(ctx, text);
  if (!o) return std::nullopt;
  switch (o->kind) {
    case Kind::CONSTANT:
    case Kind::NEGATED_CONSTANT:
    case Kind::COMPLEMENTED_CONSTANT: return constant_bytes(ctx, uint32_t(std::stoll(o->name)));
    case Kind::FLOAT_CONSTANT: {
      const auto b = Float_Bytes(Float_Constant_Value(ctx, o->name));
      Steps s;
      for (int i = 3; i >= 0; --i)
        s.push_back([&ctx, v = b[size_t(i)]] { Load_Const_To_W(ctx, std::to_string(v)); });
      return s;
    }
    case Kind::BYTE_ARRAY:
      ctx.scan.Current_Word = text;
      Read_Byte_Array_Element(ctx, Operand{Kind::WREG, "WREG"});
      return Steps{[] {}};
    case Kind::WORD_ARRAY: {
      word_pop = Push_Temp_Variable(ctx, Kind::WORD);
      ctx.scan.Current_Word = text;
      Read_Word_Array_Element(ctx, Operand{Kind::WORD, word_pop});
      return variable_bytes(ctx, word_pop, 2);
    }
    case Kind::BYTE: return variable_bytes(ctx, o->name, 1);
    case Kind::WORD: return variable_bytes(ctx, o->name, 2);
    case Kind::DWORD:
    case Kind::FLOAT: return variable_bytes(ctx, o->name, 4);
    case Kind::BIT:
      return Steps{[&ctx, name = o->name, bit = o->bit] { Move_Bit_To_W(ctx, name, bit); }};
    default: Report_Error(ctx, Error_Code::Unsupported_Type, text); return std::nullopt;
  }
}

// Sends the steps' bytes, the final one through the last-byte routine when
// `last`.
void send_bytes(Ctx& ctx, const I2cBus& bus, const Steps& steps, bool last) {
  for (size_t i = 0; i < steps.size(); ++i) {
    steps[i]();
    send(ctx, bus, last && i + 1 == steps.size());
  }
}

// The address after the control byte's comma.
bool send_address(Ctx& ctx, const I2cBus& bus) {
  if (Count_Expression_Operands(ctx) > 1) {
    send_bytes(ctx, bus, expression_bytes(ctx), false);
    return true;
  }
  std::string temp;
  const auto steps = operand_bytes(ctx, temp);
  if (!steps) return false;
  send_bytes(ctx, bus, *steps, false);
  if (!temp.empty()) Pop_Temp_Variable(ctx);
  return true;
}

// The frame's head: the control byte, the address unless "[" follows its
// comma, and the "[".
bool frame_head(Ctx& ctx, const I2cBus& bus) {
  send(ctx, bus, false);
  if (!Expect_Comma(ctx)) return false;
  if (Peek_Nonblank_Char(ctx) != '[') {
    if (!send_address(ctx, bus) || !Expect_Comma(ctx)) return false;
  }
  return Expect_Open_Bracket(ctx);
}

bool str_refused(Ctx& ctx, const I2cBus& bus, bool whole) {
  if (bus.mssp || !Core_Target(ctx).lacks(LibraryPart::StrItems)) return false;
  if (whole) Report_Error(ctx, Message::Str_Modifier_Not_Supported_12_Bit);
  else Report_Error(ctx, Error_Code::Not_On_12_Bit, "STR modifier");
  return true;
}

// ---- the write statement ------------------------------------------------------

// A quoted text: each character as written; the last one ends the
// transfer when "]" follows the closing quote.
void string_item(Ctx& ctx, const I2cBus& bus, bool& last) {
  auto& scan = ctx.scan;
  Step_Over(ctx);
  uint32_t close = scan.Line_Pos;
  while (close < scan.Line_Length && Raw_Char_At(ctx, close) != '"') ++close;
  const uint32_t first = scan.Line_Pos;
  scan.Line_Pos = std::min(close + 1, scan.Line_Length);
  if (Peek_Nonblank_Char(ctx) == ']') last = true;
  for (uint32_t at = first; at < close; ++at) {
    const char c = Raw_Char_At(ctx, at);
    Emit_Movlw(ctx, c == '\'' ? std::string("'\\''") : std::string("'") + c + "'");
    send(ctx, bus, last && at + 1 == close);
  }
}

bool write_item(Ctx& ctx, const I2cBus& bus, char c, bool& last) {
  if (Bus_Str_Ahead(ctx)) {
    if (str_refused(ctx, bus, false)) return false;
    const auto str = Read_Bus_Str(ctx);
    if (!str) return false;
    Str_Send_Loop(ctx, str->array, str->count, [&] { send(ctx, bus, false); });
    if (Peek_Nonblank_Char(ctx) == ']') request_and_call(ctx, bus.stop, bus.need_out);
    return true;
  }
  if (Refuse_Text_Modifier(ctx, c, bus.out_word)) return false;
  if (c == '"') {
    string_item(ctx, bus, last);
    return true;
  }
  const int operands = Count_Expression_Operands(ctx);
  if (operands == 0) {
    Report_Error_Code(ctx, Error_Code::Value_Missing);
    return false;
  }
  if (operands > 1) {
    const Steps steps = expression_bytes(ctx);
    if (Peek_Nonblank_Char(ctx) == ']') last = true;
    // Most significant byte first: PP7H, then PP7 (a DWORD's two above first).
    send_bytes(ctx, bus, steps, last);
    return true;
  }
  std::string temp;
  const auto steps = operand_bytes(ctx, temp);
  if (!steps) return false;
  if (Peek_Nonblank_Char(ctx) == ']') last = true;
  send_bytes(ctx, bus, *steps, last);
  if (!temp.empty()) Pop_Temp_Variable(ctx);
  return true;
}

void write_statement(Ctx& ctx, const I2cBus& bus) {
  if (bus_refused(ctx, bus)) return;
  enter(ctx, bus);
  ctx.requests.*bus.need_out = 1;
  if (Bus_Str_Ahead(ctx)) {
    if (str_refused(ctx, bus, true)) return;
    const auto str = Read_Bus_Str(ctx);
    if (!str) return;
    ctx.requests.*bus.need_out_raw = 1;
    Str_Send_Loop(ctx, str->array, str->count, [&] { request_and_call(ctx, bus.out_raw, bus.need_out_raw); });
    Check_Statement_End(ctx);
    return;
  }
  if (!control_into_w(ctx, true)) return;
  if (Peek_Nonblank_Char(ctx) != ',') {
    request_and_call(ctx, bus.out_raw, bus.need_out_raw);
    Check_Statement_End(ctx);
    return;
  }
  if (!frame_head(ctx, bus)) return;
  bool last = false;
  Run_Item_List(ctx, true, [&](char c) { return write_item(ctx, bus, c, last); });
}

// ---- the read statement -------------------------------------------------------

void receive(Ctx& ctx, const I2cBus& bus, bool last) {
  ctx.requests.*bus.need_out = 1;
  request_and_call(ctx, last ? bus.in_last : bus.in, bus.need_in);
}

// Whether "]" follows the element whose "[" stands at the scan.
bool last_after_element(Ctx& ctx) {
  auto& scan = ctx.scan;
  const uint32_t start = scan.Line_Pos;
  int depth = 0;
  for (uint32_t at = start; at < scan.Line_Length; ++at) {
    const char c = Char_At(ctx, at);
    if (c == '[') ++depth;
    if (c == ']' && --depth == 0) {
      scan.Line_Pos = at + 1;
      const bool last = Peek_Nonblank_Char(ctx) == ']';
      scan.Line_Pos = start;
      return last;
    }
  }
  return false;
}

bool read_item(Ctx& ctx, const I2cBus& bus, bool& last) {
  if (Bus_Str_Ahead(ctx)) {
    const auto str = Read_Bus_Str(ctx);
    if (!str) return false;
    const bool ends = Peek_Nonblank_Char(ctx) == ']';
    if (ends) last = true;
    // The last byte of the transfer goes through the routine that stops.
    const uint32_t looped = last ? str->count - 1 : str->count;
    ctx.requests.*bus.need_out = 1;
    if (looped > 0)
      Str_Receive_Loop(ctx, str->array, Bus_Receive_Call(bus.in, bus.need_in), looped);
    if (last) {
      // The receive routines leave the byte in PP1 on every core.
      receive(ctx, bus, true);
      ctx.scan.Current_Word = str->array;
      ctx.operand.Array_Index = Operand{Kind::CONSTANT, std::to_string(looped)};
      Write_Byte_Array_Element(ctx, Operand{Kind::BYTE, "PP1"});
    }
    return true;
  }
  const int operands = Count_Expression_Operands(ctx);
  if (operands == 0) {
    Report_Error_Code(ctx, Error_Code::Value_Missing);
    return false;
  }
  if (operands > 1) {
    Report_Error(ctx, bus.read_expression);
    return false;
  }
  Read_Operand_Word(ctx);
  const std::string text = ctx.scan.Current_Word;
  if (text.empty()) {
    Report_Error_Code(ctx, Error_Code::Value_Missing);
    return false;
  }
  const uint32_t errors = ctx.diag.Errors_Raised;
  const auto o = Lookup_Operand(ctx, true, text);
  if (!o || ctx.diag.Errors_Raised != errors) return false;
  const bool array = o->kind == Kind::BYTE_ARRAY || o->kind == Kind::WORD_ARRAY;
  if (array ? last_after_element(ctx) : Peek_Nonblank_Char(ctx) == ']') last = true;
  switch (o->kind) {
    case Kind::BYTE_ARRAY:
      receive(ctx, bus, last);
      Store_Into_Element(ctx, *o, Operand{Kind::BYTE, "PP1"});
      return true;
    case Kind::WORD_ARRAY: {
      const std::string t = Push_Temp_Variable(ctx, Kind::WORD);
      receive(ctx, bus, false);
      Store_Received_Byte(ctx, t + "H", "PP1");
      receive(ctx, bus, last);
      Store_Received_Byte(ctx, t, "PP1");
      Store_Into_Element(ctx, *o, Operand{Kind::WORD, t});
      Pop_Temp_Variable(ctx);
      return true;
    }
    case Kind::BYTE:
    case Kind::WORD:
    case Kind::DWORD:
    case Kind::FLOAT: {
      const int width = o->kind == Kind::BYTE ? 1 : o->kind == Kind::WORD ? 2 : 4;
      for (int i = width - 1; i >= 0; --i) {
        receive(ctx, bus, last && i == 0);
        Store_Received_Byte(ctx, o->name + std::string(size_t(i), 'H'), "PP1");
      }
      return true;
    }
    case Kind::BIT:
      receive(ctx, bus, last);
      return Store_Received_Item(ctx, *o, text, "PP1");
    case Kind::CONSTANT: {
      // Register addresses: below 256 one; up to 65534 two, the register
      // the high byte names first.
      const uint32_t v = Decimal_Text_Value(o->name);
      if (v >= 65535) {
        Report_Error(ctx, Message::Address_Out_Of_Range);
        return false;
      }
      std::vector<Operand> regs;
      for (const uint32_t a : v < 256 ? std::vector<uint32_t>{v} : std::vector<uint32_t>{v >> 8, v & 255}) {
        const auto r = Register_At(ctx, a);
        if (!r) return false;
        regs.push_back(*r);
      }
      for (size_t i = 0; i < regs.size(); ++i) {
        receive(ctx, bus, last && i + 1 == regs.size());
        Store_Received_Byte(ctx, regs[i].name, "PP1");
      }
      return true;
    }
    default:
      // A negated, complemented or floating constant names no register.
      Report_Error(ctx, Error_Code::Unsupported_Type,
                   o->kind == Kind::FLOAT_CONSTANT ? "Floating Point contant" : text);
      return false;
  }
}

void read_statement(Ctx& ctx, const I2cBus& bus) {
  if (bus_refused(ctx, bus)) return;
  enter(ctx, bus);
  ctx.requests.*bus.need_in = 1;
  if (Bus_Str_Ahead(ctx)) {
    const auto str = Read_Bus_Str(ctx);
    if (!str) return;
    ctx.requests.*bus.need_in_raw = 1;
    ReceiveCall raw = Bus_Receive_Call(bus.in_raw, bus.need_in_raw);
    raw.ack = bus.ack;
    raw.ack_flag = bus.need_in;
    Str_Receive_Loop(ctx, str->array, raw, str->count);
    Check_Statement_End(ctx);
    return;
  }
  if (!control_into_w(ctx, false) || !frame_head(ctx, bus)) return;
  bool last = false;
  Run_Item_List(ctx, true, [&](char) { return read_item(ctx, bus, last); });
}

// ---- the value function -----------------------------------------------------

void read_function(Ctx& ctx, const I2cBus& bus, const Operand& dest) {
  if (bus_refused(ctx, bus)) return;
  enter(ctx, bus);
  ctx.requests.*bus.need_in = 1;
  const bool open = bus.mssp && Current_Char(ctx) == '(';
  if (open) Step_Over(ctx);
  Peek_Word(ctx);
  const int width = dest.kind == Kind::WORD ? 2
                    : dest.kind == Kind::DWORD || dest.kind == Kind::FLOAT ? 4
                                                                           : 1;
  auto store = [&](int part) {
    if (dest.kind == Kind::BIT || dest.kind == Kind::WREG)
      return Store_Received_Value(ctx, dest, "PP1");
    Store_Received_Byte(ctx, dest.name + std::string(size_t(part), 'H'), "PP1");
  };
  if (ctx.scan.Current_Word.empty()) {
    // Unframed: raw bytes, an acknowledge between two.
    ctx.requests.*bus.need_in_raw = 1;
    for (int i = width - 1; i >= 0; --i) {
      if (i != width - 1) request_and_call(ctx, bus.ack, bus.need_in);
      request_and_call(ctx, bus.in_raw_fn, bus.need_in_raw);
      store(i);
    }
    if (open && Peek_Nonblank_Char(ctx) == ')') Step_Over(ctx);
    return;
  }
  if (!control_into_w(ctx, false)) return;
  send(ctx, bus, false);
  if (!Expect_Comma(ctx) || !send_address(ctx, bus)) return;
  for (int i = width - 1; i >= 0; --i) {
    receive(ctx, bus, i == 0);
    store(i);
  }
}

}  // namespace

void Busout_Statement(CompileContext& ctx) { write_statement(ctx, kSoftware); }
void Hbusout_Statement(CompileContext& ctx) { write_statement(ctx, kMssp); }
void Busin_Statement(CompileContext& ctx) { read_statement(ctx, kSoftware); }
void Hbusin_Statement(CompileContext& ctx) { read_statement(ctx, kMssp); }
void Busin_Function(CompileContext& ctx, const Operand& dest) {
  read_function(ctx, kSoftware, dest);
}
void Hbusin_Function(CompileContext& ctx, const Operand& dest) { read_function(ctx, kMssp, dest); }

}  // namespace kestra

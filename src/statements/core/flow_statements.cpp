// GOTO, CALL and SCALL, GOSUB and POKE.
#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "emit/bank_select.h"
#include "emit/byte_parts.h"
#include "emit/calls_jumps_labels.h"
#include "target/core_target.h"
#include "emit/instructions.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "emit/typed_moves.h"
#include "expression/expression.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/emitter_state.h"
#include "state/request_flags.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/core/statements.h"
#include "statements/device/device_statements.h"
#include "statements/operand_forms.h"
#include "emit/line_writer.h"

namespace kestra {

namespace {

using Ctx = CompileContext;

// The text up to the ")" that closes the "(" before it (read too), the
// statement's end or the line's end, as written.
std::string text_to_close(Ctx& ctx) {
  std::string text;
  for (int depth = 0; !At_Line_End(ctx); Step_Over(ctx)) {
    const char c = Current_Char(ctx);
    if (Statement_Text_Ends_At(ctx, ctx.scan.Line_Pos)) break;
    if (c == ')' && depth-- == 0) {
      Step_Over(ctx);
      break;
    }
    if (c == '(') ++depth;
    text += c;
  }
  return text;
}

bool declared(Ctx& ctx, const char* name) {
  std::string n = name;
  return Find_Variable(ctx, false, n).has_value();
}

// Entries of the 12-bit core's GOSUB stack in RAM (S@ST to S@ST3).
constexpr int kGosubStackEntries = 4;

// The GOSUBs of the program text: for each subroutine (a GOSUB target,
// from its label to its first RETURN and on through the labels that are no
// GOSUB target) the targets it GOSUBs; and for each flow event the
// subroutine it lies in (empty outside one).
// A RETURN that may be conditional does not end a subroutine for the
// recursion test: `reached` also holds the GOSUBs after one, and `within`
// runs on to the next label.
struct GosubGraph {
  std::map<std::string, std::vector<std::string>> calls, reached;
  std::vector<std::string> within;
};

GosubGraph gosub_graph(const Ctx& ctx) {
  const auto& events = ctx.sym.Flow_Events;
  std::set<std::string> targets;
  for (const auto& e : events)
    if (e.mark == FlowMark::Gosub) targets.insert(e.label);
  GosubGraph g;
  std::string current;
  bool returned = false;
  for (const auto& e : events) {
    switch (e.mark) {
      case FlowMark::Label:
        if (targets.contains(e.label)) {
          current = e.label;
          returned = false;
        } else if (returned) {
          current.clear();
        }
        break;
      case FlowMark::Return: returned = true; break;
      case FlowMark::Gosub:
        if (!current.empty() && !returned) g.calls[current].push_back(e.label);
        if (!current.empty()) g.reached[current].push_back(e.label);
        break;
    }
    g.within.push_back(current);
  }
  return g;
}

// How many stack entries a GOSUB to `target` takes, as far as the program
// text shows it: a GOSUB in a subroutine nests one deeper. Recursion is not
// counted (the GOSUB that closes it is warned of); what the text hides is
// left to the run time, where a push onto a full stack is dropped.
int gosub_depth(const GosubGraph& g, const std::string& target) {
  std::set<std::string> open;
  auto depth = [&](auto& self, const std::string& t) -> int {
    if (open.contains(t)) return 0;
    open.insert(t);
    int deepest = 0;
    if (const auto it = g.calls.find(t); it != g.calls.end())
      for (const auto& callee : it->second) deepest = std::max(deepest, self(self, callee));
    open.erase(t);
    return 1 + deepest;
  };
  return depth(depth, target);
}

// A GOSUB to `target` from within `from` that comes back to `from`.
bool reaches(const GosubGraph& g, const std::string& target, const std::string& from) {
  std::set<std::string> seen;
  std::vector<std::string> todo{target};
  while (!todo.empty()) {
    const std::string t = todo.back();
    todo.pop_back();
    if (t == from) return true;
    if (!seen.insert(t).second) continue;
    if (const auto it = g.reached.find(t); it != g.reached.end())
      todo.insert(todo.end(), it->second.begin(), it->second.end());
  }
  return false;
}

// GOSUB with a DEBUG_STACK declared: the return address is kept in the
// program's DEBUG_STACK_ADDR area, two bytes per level, and DEBUG_STACK
// counts the levels (RETURN counts them down).
void debug_stack_gosub(Ctx& ctx, const std::string& label) {
  const std::string back = Next_Label_Name(ctx, "db@lb");
  const CoreTarget& core = Core_Target(ctx);
  const bool two_byte_pointer = core.pointer_reaches_all_ram;
  Select_Ram_Bank(ctx, "DEBUG_STACK");
  if (declared(ctx, "DEBUG_STACK_ADDR")) {
    const uint32_t area = Variable_Address(ctx, "DEBUG_STACK_ADDR");
    Emit_Bcf_Nobank(ctx, "STATUS", 0);
    Emit_Rlf_W(ctx, "DEBUG_STACK");
    Emit_Addlw(ctx, std::to_string(area & 255));
    // An area above address 255 needs the high address bits as well.
    if (two_byte_pointer) {
      Emit_Movwf(ctx, "FSR0L");
      Emit_Movlw(ctx, std::to_string(area >> 8));
      Emit_Clrf(ctx, "FSR0H");
      Emit_Addwfc_F(ctx, "FSR0H");
    } else {
      Emit_Movwf(ctx, "FSR");
      if (area > 255) Emit_Bsf_Nobank(ctx, "STATUS", 7);
    }
    Emit_Movlw(ctx, back + " & 255");
    if (two_byte_pointer) {
      Emit_Movwf(ctx, "POSTINC0");
    } else {
      Emit_Movwf(ctx, "INDF");
      Emit_Incf_F(ctx, "FSR");
    }
    Emit_Movlw(ctx, back + " >> 8");
    Emit_Movwf(ctx, core.indirect);
    if (!two_byte_pointer && area > 255) Emit_Bcf_Nobank(ctx, "STATUS", 7);
  }
  Emit_Incf_F(ctx, "DEBUG_STACK");
  Emit_Call(ctx, label);
  Emit_Asm_Line(ctx, back);
}

// W := the value operand of POKE, read at the scan position.
void poke_value_to_w(Ctx& ctx) {
  auto& scan = ctx.scan;
  if (Count_Expression_Operands(ctx) > 1) return Compile_Expression(ctx, {Kind::WREG, "NONE"});
  Read_Operand_Word(ctx);
  if (scan.Current_Word.empty()) return Report_Error_Code(ctx, Error_Code::Value_Missing);
  const auto o = Lookup_Operand(ctx, true, scan.Current_Word);
  if (!o) return;
  const Operand w{Kind::WREG, "NONE"};
  switch (o->kind) {
    case kind::BYTE: return Move_Byte_To_W(ctx, o->name);
    case kind::WORD: return Move_Word_To_W(ctx, o->name);
    case kind::DWORD: return Move_Dword_To_W(ctx, o->name);
    case kind::BIT: return Move_Bit_To_W(ctx, o->name, o->bit);
    case kind::CONSTANT: return Load_Const_To_W(ctx, o->name);
    case kind::FLOAT_CONSTANT: return Load_Truncated_Const_To_W(ctx, o->name);
    case kind::LABEL: return Emit_Movlw(ctx, "low " + o->name);
    case kind::FLOAT: return Move_Float_To_W(ctx, o->name);
    case kind::BYTE_ARRAY:
      scan.Current_Word = o->name;
      return Read_Byte_Array_Element(ctx, w);
    case kind::WORD_ARRAY:
      scan.Current_Word = o->name;
      return Read_Word_Array_Element(ctx, w);
    default: return;
  }
}

}  // namespace

void Goto_Statement(CompileContext& ctx) {
  Emit_Line_Marker(ctx);
  if (Peek_Nonblank_Char(ctx) == '(') {
    // An assembler expression: written as it stands, no page handling.
    Step_Over(ctx);
    return Emit_Asm_Line(ctx, "\tGoto " + text_to_close(ctx));
  }
  Read_Word(ctx);
  const std::string label = ctx.scan.Current_Word;
  if (label.empty()) return Report_Error(ctx, Error_Code::Missing, "LABEL name");
  Find_Label(ctx, true, label);
  Emit_Jump(ctx, label);
}

void Call_Statement(CompileContext& ctx, CallPaging paging) {
  const bool parenthesised = Peek_Nonblank_Char(ctx) == '(';
  if (parenthesised) {
    paging = CallPaging::Plain;
    Step_Over(ctx);
  }
  const std::string text =
      parenthesised ? text_to_close(ctx)
                    : Read_Jump_Target(ctx, Message::Label_Name_Missing_From_Call,
                                       TargetCheck::AsWritten)
                          .value_or("");
  if (text.empty()) {
    if (parenthesised) Report_Error(ctx, Message::Label_Name_Missing_From_Call);
    return;
  }
  // A label read whole: nothing may follow it (the 16-bit fast call's
  // FAST among it).
  if (!parenthesised && Check_Statement_End(ctx)) return;
  // A label a Call cannot reach is refused at the statement's line; the
  // text form is the assembler expression as written, a Call all the same.
  const uint32_t reach = Core_Target(ctx).call_reach;
  if (reach != 0) Emit_Line_Marker(ctx);
  if (paging == CallPaging::PageAware) Emit_Call(ctx, text);
  else {
    Emit_Asm_Line(ctx, "\tCall " + text);
    Forget_Code_Page(ctx);
  }
  if (reach == 0) return;
  // Named without the blanks the text keeps.
  const size_t first = text.find_first_not_of(" \t"), last = text.find_last_not_of(" \t");
  // A "$" is the Call's own address, one word before the check.
  Emit_Statement_Check(ctx, "((" + Target_Before_Check(text, 1) + ") & " + std::to_string(reach) + ") != 0",
                       Message::Call_Label_Upper_Half_Page,
                       {paging == CallPaging::PageAware || parenthesised ? "CALL" : "SCALL",
                        first == std::string::npos ? text : text.substr(first, last - first + 1)});
}

void Gosub_Statement(CompileContext& ctx) {
  Emit_Line_Marker(ctx);
  Read_Word(ctx);
  const std::string label = ctx.scan.Current_Word;
  if (label.empty()) return Report_Error(ctx, Message::Label_Name_Missing_Incorrect_Gosub_Command);
  Find_Label(ctx, true, label);
  // This GOSUB's place among the flow events pass 2 recorded.
  const size_t event = ctx.sym.Flow_Event_Count;
  Record_Flow_Event(ctx, FlowMark::Gosub, label);
  if (Core_Target(ctx).software_return_stack) {
    Name_Skip_Cause(ctx, "the return stack in RAM");
    if (ctx.drv.Compile_Pass >= 3) {
      const GosubGraph g = gosub_graph(ctx);
      if (gosub_depth(g, label) > kGosubStackEntries)
        return Report_Error(ctx, Message::Gosub_Nests_Deeper_12_Bit);
      const auto& events = ctx.sym.Flow_Events;
      if (event < events.size() && events[event].mark == FlowMark::Gosub &&
          events[event].label == label && !g.within[event].empty() &&
          reaches(g, label, g.within[event]))
        Report_Warning(ctx, Warning_Kind::Text,
                       Message_Text(Message::Gosub_Recursive_Depth_Unchecked, {label}));
    }
    // Two hardware stack levels only: the library's GOSUB macro keeps the
    // return on a stack in RAM.
    for (const char* name : {"PP4", "S@ST", "S@ST1", "S@ST2", "S@ST3", "S@STP"})
      Declare_System_Variable(ctx, name);
    ctx.requests.Need_go_sub = 1;
    // go@sub reaches S@STP in bank 0, and the return stubs come back to
    // the next line with FSR cleared: bank 0 on both sides of the line.
    Reset_Ram_Bank(ctx);
    Emit_Asm_Line(ctx, "\tGosub " + label);
    return Forget_Code_Page(ctx);
  }
  if (declared(ctx, "DEBUG_STACK")) {
    Name_Skip_Cause(ctx, "DEBUG_STACK");
    return debug_stack_gosub(ctx, label);
  }
  Emit_Call(ctx, label);
}

void Poke_Statement(CompileContext& ctx) {
  auto& scan = ctx.scan;
  Emit_Line_Marker(ctx);
  Read_Operand_Word(ctx);
  if (scan.Current_Word.empty()) return Report_Error_Code(ctx, Error_Code::Value_Missing);
  const auto address = Lookup_Operand(ctx, true, scan.Current_Word);
  if (!address) return;
  switch (address->kind) {
    case kind::BYTE:
    case kind::WORD:
    case kind::DWORD:
    case kind::FLOAT:
    case kind::BIT:
    case kind::CONSTANT:
      break;
    default:
      return Report_Error(ctx, Error_Code::Unsupported_Type, address->name);
  }
  if (address->kind == kind::CONSTANT && !Constant_Fits(ctx, double(std::stoll(address->name))))
    return;
  if (!Expect_Comma(ctx) || !Constant_Argument_Fits(ctx)) return;
  const uint32_t errors = ctx.diag.Errors_Raised;
  poke_value_to_w(ctx);
  if (ctx.diag.Errors_Raised != errors) return;
  if (address->kind != kind::CONSTANT) return Store_W_To_Byte(ctx, address->name);
  // A number is a RAM address: its own bank, not bank 0.
  Select_Ram_Bank_Of_Address(ctx, Decimal_Text_Value(address->name));
  Emit_Asm_Line(ctx, "\tMovwf " + address->name);
}

}  // namespace kestra

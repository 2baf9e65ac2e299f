// Program macros. The compiler does not expand them: it writes each
// definition as an assembler macro with 15 parameters and each use as an
// invocation with 15 arguments, framed by "Variable" lines that tell the
// body the kind of every argument, how many were given and where a result
// goes.
#include <cstdint>
#include <string>
#include <vector>

#include "emit/bank_select.h"
#include "emit/calls_jumps_labels.h"
#include "front_end/number_literals.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "expression/expression.h"
#include "expression/unary_operators.h"
#include "expression/value_functions.h"
#include "state/branch_state.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "state/keyword_table.h"
#include "state/settings.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/device/device_statements.h"
#include "emit/line_writer.h"

namespace kestra {

namespace {

constexpr int kMaxMacroArguments = 15;

// Argument type codes, as the "Local" lines of every definition name them.
namespace arg {
constexpr int BYTE = 0, WORD = 1, BIT = 2, LABEL = 3, DWORD = 4, FLOAT = 5, NUM8 = 8, NUM16 = 16,
              NUM32 = 32, BYTE_ARRAY = 20, WORD_ARRAY = 21, BYTE_ARRAY_PTR = 22,
              WORD_ARRAY_PTR = 23;
}

bool params_on(const CompileContext& ctx) { return ctx.settings.Macro_Params_On == 1; }

// gpasm takes no "." as a parameter name: the unused places get names of
// their own, which no BASIC word can spell.
std::string unused_parameter(int place) { return "P@" + std::to_string(place); }

Kind return_type(const std::string& word) {
  if (word == "BYTE") return kind::BYTE;
  if (word == "WORD") return kind::WORD;
  if (word == "DWORD") return kind::DWORD;
  if (word == "FLOAT") return kind::FLOAT;
  return kind::NONE;
}

void store_return_type(CompileContext& ctx, const std::string& name, Kind type) {
  for (auto& m : ctx.sym.Macro_Table)
    if (m.Macro_Name == name) m.Macro_Return_Type = type;
}

// name MACRO [p1 {, p}] [\type]
void definition(CompileContext& ctx, const std::string& name) {
  auto& scan = ctx.scan;
  Read_Word(ctx);  // MACRO
  std::vector<std::string> params;
  scan.List_Item_Count = 0;
  // Markers inside the body would define one label per expansion.
  ctx.diag.Source_Markers_On = false;
  // The body runs wherever the macro is invoked.
  Forget_Code_Page(ctx);
  for (;;) {
    Read_Word(ctx);
    if (!scan.Current_Word.empty()) params.push_back(scan.Current_Word);
    if (Peek_Nonblank_Char(ctx) == '\\') {
      Step_Over(ctx);
      Read_Word(ctx);
      const Kind type = return_type(scan.Current_Word);
      if (type == kind::NONE)
        Report_Warning(ctx, Warning_Kind::Text, "Unrecognised MACRO return type. BYTE, WORD, or DWORD only");
      store_return_type(ctx, name, type);
      break;
    }
    const char c = Peek_Nonblank_Char(ctx);
    if (!Next_Statement_Item(ctx) || c != ',' || At_Line_End(ctx)) break;
  }
  if (Check_Statement_End(ctx)) return;
  if (params.size() > size_t(kMaxMacroArguments)) return Report_Error(ctx, Message::Macro_Parameter_Limit);

  // The body is compiled for bank 0, where every invocation begins; the
  // flow that passes the definition is brought there too.
  Reset_Ram_Bank(ctx);
  std::string line = name + "\tMacro ";
  for (size_t k = 0; k < size_t(kMaxMacroArguments); ++k) {
    if (k > 0) line += ",";
    line += k < params.size() ? params[k] : unused_parameter(int(k) + 1);
  }
  Emit_Asm_Line(ctx, line);
  // Its configuration lines count where it is used.
  Note_Program_Configuration(ctx, line);
  Emit_Asm_Line(ctx, "\tLocal FLOAT=5,DWORD=4,WORD=1,BYTE=0,BIT=2,BYTE_ARRAY=20,WORD_ARRAY=21");
  Emit_Asm_Line(ctx, "\tLocal BYTE_ARRAY_PTR=22,WORD_ARRAY_PTR=23");
  Emit_Asm_Line(ctx, "\tLocal LABEL=3,NUM8=8,NUM16=16,NUM32=32");
  Begin_Macro_Body(ctx, name);
}

// What an invocation writes for the places it leaves unused. Where a build
// may not have read the definition, the assembler parses the line (in an
// arm it skips too) as an instruction, whose operands take no "."; a name
// nothing defines parses there and still fails where a body reads it.
std::string unused_argument(const CompileContext& ctx, const std::string& name) {
  return Macro_Read_In_Every_Build(ctx, name) ? "." : "P@";
}

// The frame line of an invocation: where the result goes.
std::string frame_line(MacroForm form, const std::string& name, Kind dest_type,
                       const std::string& dest_name, int dest_bit) {
  if (form == MacroForm::Statement) return "Variable " + name + "_RETURN=0";
  const std::string tail = "," + name + "_RETURN=1";
  auto typed = [&](int code) {
    return "Variable RETURN_TYPE=" + std::to_string(code) + ",RETURN_VAR=" + dest_name + tail;
  };
  switch (dest_type) {
    case Kind::BYTE:
    case Kind::BYTE_ARRAY: return typed(0);
    case Kind::WORD:
    case Kind::WORD_ARRAY: return typed(1);
    case Kind::DWORD: return typed(4);
    case Kind::FLOAT: return typed(5);
    case Kind::BIT:
      return "Variable RETURN_TYPE=2,RETURN_VAR=" + dest_name +
             ",RETURN_BITNUM=" + std::to_string(dest_bit) + tail;
    default: return "";
  }
}

// The arguments read so far: the invocation's text and the type list. The
// list stops collecting past the limit; the invocation is then refused.
struct Arguments {
  std::string text;
  std::vector<int> types;
  int count = 0;
  bool over_limit() const { return count > kMaxMacroArguments; }
  void add(const std::string& t, int type) {
    if (over_limit()) return;
    text += t;
    types.push_back(type);
    ++count;
  }
};

// A constant argument with its sign applied, as the decimal text of a
// signed 32-bit value; the type by the size of the result.
void constant_argument(Arguments& args, uint32_t v, char sign) {
  if (sign == '-') v = v <= 255 ? (0 - v) & 255 : v <= 65535 ? 65536 - v : 0 - v;
  else if (sign == '~') v = v <= 255 ? (255 - v) & 255 : v <= 65535 ? 65535 - v : ~v;
  const int type = v < 256 ? arg::NUM8 : v < 65536 ? arg::NUM16 : arg::NUM32;
  args.add(std::to_string(int32_t(v)), type);
}

// A variable argument: by name, or through a temporary holding its
// negation or complement.
void variable_argument(CompileContext& ctx, Arguments& args, const Operand& o, char sign,
                       int type) {
  if (sign != '-' && sign != '~') return args.add(o.name, type);
  const std::string temp = Push_Temp_Variable(ctx, o.kind);
  Unary_Operation(ctx, sign == '-' ? UnaryOp::Negate : UnaryOp::Not, o,
                  Operand{o.kind, temp});
  args.add(temp, type);
}

// A string: one NUM8 argument per character, in the case written.
void string_argument(CompileContext& ctx, Arguments& args) {
  auto& scan = ctx.scan;
  Step_Over(ctx);  // the opening quote
  for (;;) {
    if (At_Line_End(ctx)) return Report_Error(ctx, Error_Code::End_Quote_Missing, "MACRO");
    const char c = Raw_Char_At(ctx, scan.Line_Pos);
    if (c == '"') break;
    args.add(std::string("'") + c + "',", arg::NUM8);
    if (args.over_limit()) return;
    Step_Over(ctx);
    if (Is_Statement_End_Char(c)) break;
  }
  Step_Over(ctx);  // the closing quote
  if (!args.text.empty()) args.text.pop_back();
}

void step_over_bracket(CompileContext& ctx) {
  const char c = Peek_Nonblank_Char(ctx);
  if (c == '[' || c == ']') Step_Over(ctx);
}

// One argument of an invocation; false when an error ended the list.
bool read_argument(CompileContext& ctx, Arguments& args) {
  auto& scan = ctx.scan;
  const uint32_t errors = ctx.diag.Errors_Raised;
  step_over_bracket(ctx);
  const char s = Peek_Nonblank_Char(ctx);

  // A whole array, passed by its name.
  const uint32_t pos = scan.Line_Pos;
  Read_Word(ctx);
  std::string word = scan.Current_Word;
  if (const auto a = Find_Variable(ctx, false, word);
      a && (a->kind == Kind::BYTE_ARRAY || a->kind == Kind::WORD_ARRAY) &&
      Peek_Nonblank_Char(ctx) != '[') {
    args.add(a->name, a->kind == Kind::BYTE_ARRAY ? arg::BYTE_ARRAY_PTR : arg::WORD_ARRAY_PTR);
    return true;
  }
  scan.Line_Pos = pos;

  if (s == '"') {
    string_argument(ctx, args);
    return ctx.diag.Errors_Raised == errors;
  }
  if (Count_Expression_Operands(ctx) > 1) {
    const std::string temp = Push_Temp_Variable(ctx, Kind::WORD);
    Compile_Expression(ctx, Operand{Kind::WORD, temp});
    args.add(temp, arg::WORD);
    return ctx.diag.Errors_Raised == errors;
  }

  const char sign = (s == '-' || s == '~') ? s : ' ';
  if (sign != ' ') Step_Over(ctx);
  Read_Operand_Word(ctx);
  word = scan.Current_Word;
  if (Find_Label(ctx, false, word) == 1) {
    args.add(word, arg::LABEL);
    return true;
  }
  Safe_Asm_Name(ctx, word);
  const auto found = Lookup_Operand(ctx, true, word);
  if (ctx.diag.Errors_Raised != errors) return false;
  if (!found) return true;
  const Operand& o = *found;
  switch (o.kind) {
    case Kind::BIT:
      args.add(o.name + ",", arg::BYTE);
      args.add(std::to_string(o.bit), arg::BIT);
      break;
    case Kind::BYTE_ARRAY:
    case Kind::WORD_ARRAY: {
      const bool bytes = o.kind == Kind::BYTE_ARRAY;
      const std::string temp = Push_Temp_Variable(ctx, bytes ? Kind::BYTE : Kind::WORD);
      scan.Current_Word = word;  // the reader takes the array's name from here
      if (bytes) Read_Byte_Array_Element(ctx, Operand{Kind::BYTE, temp});
      else Read_Word_Array_Element(ctx, Operand{Kind::WORD, temp});
      args.add(temp, bytes ? arg::BYTE_ARRAY : arg::WORD_ARRAY);
      if (scan.Line_Pos > 0) --scan.Line_Pos;  // back onto the "]"
      break;
    }
    case Kind::CONSTANT: constant_argument(args, Parse_Number(ctx, o.name), sign); break;
    case Kind::FLOAT_CONSTANT:
      Report_Error(ctx, Message::Floating_Point_Constant_Values_Not_Supported);
      return false;
    case Kind::BYTE: variable_argument(ctx, args, o, sign, arg::BYTE); break;
    case Kind::WORD: variable_argument(ctx, args, o, sign, arg::WORD); break;
    case Kind::DWORD: variable_argument(ctx, args, o, sign, arg::DWORD); break;
    case Kind::FLOAT: args.add(o.name, arg::FLOAT); break;
    default: break;
  }
  return ctx.diag.Errors_Raised == errors;
}

// After an argument: true when another one follows.
bool next_argument(CompileContext& ctx) {
  auto& scan = ctx.scan;
  step_over_bracket(ctx);
  Peek_Word(ctx);
  if (!scan.Current_Word.empty() && Keyword_Token(ctx, scan.Current_Word) != Token::None)
    return false;
  // The scan stays on whatever ends the list, for the statement loop (or
  // the caller) to judge.
  const char c = Peek_Nonblank_Char(ctx);
  if (c == ',') {
    Step_Over(ctx);
    if (!At_Line_End(ctx)) return true;
    --scan.Line_Pos;  // a trailing comma
    return false;
  }
  const bool more_follows = scan.Line_Pos + 1 < scan.Line_Length;
  if (c != '}' && !Is_Operator_Char(c) && !Is_Statement_End_Char(c) && more_follows)
    Report_Error_Code(ctx, Error_Code::Comma_Missing);
  return false;
}

void invocation(CompileContext& ctx, MacroForm form, const std::string& name, Kind dest_type,
                const std::string& dest_name, int dest_bit) {
  auto& scan = ctx.scan;
  Emit_Line_Marker(ctx);
  std::string t = params_on(ctx) ? frame_line(form, name, dest_type, dest_name, dest_bit) : "";
  // A frame line exists only for the destinations a macro can return into.
  auto write_frame = [&] {
    if (!t.empty()) Emit_Asm_Line(ctx, t);
  };

  const char first = Peek_Nonblank_Char(ctx);
  Peek_Word(ctx);
  if (first != '-' && first != '~' &&
      (scan.Current_Word.empty() || Keyword_Token(ctx, scan.Current_Word) != Token::None)) {
    if (!t.empty()) t += ",PRM_COUNT=0";
    Reset_Ram_Bank(ctx);
    write_frame();
    Note_Program_Configuration(ctx, "\t" + name);
    const std::string unused = unused_argument(ctx, name);
    std::string line = "\t" + name + "  " + unused;
    for (int k = 1; k < kMaxMacroArguments; ++k) line += "," + unused;
    Emit_Asm_Line(ctx, line);
    Emit_Asm_Line(ctx, t);
    return Forget_Code_Page(ctx);
  }

  const int32_t depth = ctx.sym.Temp_Variable_Depth;
  Arguments args;
  for (;;) {
    if (!read_argument(ctx, args)) break;
    if (args.over_limit()) break;
    args.text += ",";
    if (!next_argument(ctx)) break;
  }
  ctx.sym.Temp_Variable_Depth = depth;

  if (args.over_limit()) return Report_Error(ctx, Message::Macro_Parameter_Limit);

  std::string w = "Variable ";
  for (size_t k = 0; k < args.types.size(); ++k)
    w += "PRM_" + std::to_string(k + 1) + "=" + std::to_string(args.types[k]) + ",";
  w.pop_back();
  const bool types_line = params_on(ctx) && !args.types.empty();
  if (types_line) Emit_Asm_Line(ctx, w);

  Reset_Ram_Bank(ctx);  // the body begins in bank 0
  std::string line = "\t" + name + " " + args.text;
  if (!args.text.empty()) line.pop_back();
  if (!t.empty()) t += ",PRM_COUNT=" + std::to_string(args.count);
  const std::string unused = unused_argument(ctx, name);
  for (int k = args.count; k < kMaxMacroArguments; ++k) line += "," + unused;
  write_frame();
  Note_Program_Configuration(ctx, line);
  Emit_Asm_Line(ctx, line);
  Forget_Code_Page(ctx);
  write_frame();
  if (types_line) Emit_Asm_Line(ctx, w);
}

}  // namespace

void Macro_Call(CompileContext& ctx, MacroForm form, const std::string& name, Kind dest_type,
                const std::string& dest_name, int dest_bit) {
  ctx.scan.Current_Word.clear();
  Peek_Word(ctx);
  if (ctx.scan.Current_Word == "MACRO") return definition(ctx, name);
  // A macro defined only where the assembler never reads it.
  if (!Never_Kept(ctx) && ctx.branch.Macros_Dropped.contains(name))
    return Report_Error(ctx, Message::Name_Only_In_Arm_Never_Kept, {name});
  invocation(ctx, form, name, dest_type, dest_name, dest_bit);
}

void Macro_Params_Directive(CompileContext& ctx) {
  if (Peek_Nonblank_Char(ctx) == '=') Step_Over(ctx);
  Read_Word(ctx);
  const std::string& w = ctx.scan.Current_Word;
  if (w.empty()) return Report_Error_Code(ctx, Error_Code::Value_Missing);
  if (w == "ON" || w == "TRUE" || w == "1") ctx.settings.Macro_Params_On = 1;
  else if (w == "OFF" || w == "FALSE" || w == "0") ctx.settings.Macro_Params_On = 0;
}

}  // namespace kestra

// The one entry through which assignments, FOR limits, conditions, output
// items and the table statements compile a value function into a
// destination. Only words of the function class select a handler: REPEAT
// and UNTIL share the numbers of SIN and COS but are statements.
#include <string>

#include "emit/instructions.h"
#include "front_end/scanner.h"
#include "expression/value_functions.h"
#include "state/context.h"
#include "state/keyword_table.h"
#include "state/source_state.h"

namespace kestra {

namespace {

using Ctx = CompileContext;
using Function = void (*)(Ctx&, const Operand&);
using Command = void (*)(Ctx&, bool, Operand&);

struct Handler {
  Token token;
  Function function = nullptr;
  Command command = nullptr;  // a value command, called in its function form
  // Reads as many bytes as its destination holds: its value alone, where
  // no variable of the program receives it, is one byte.
  bool byte_read = false;
};

// clang-format off
const Handler kHandlers[] = {
    {Token::Adin, nullptr, Adin_Command},         {Token::Busin, Busin_Function},
    {Token::Counter, nullptr, Counter_Command},   {Token::Cread, Cread_Function},
    {Token::Dig, Dig_Function},                   {Token::Eread, Eread_Function, nullptr, true},
    {Token::Inkey, Inkey_Function},               {Token::Lcdread, Lcdread_Function},
    {Token::Lookdown, nullptr, Lookdown_Command}, {Token::Lookup, nullptr, Lookup_Command},
    {Token::Lookdownl, nullptr, Lookdownl_Command},
    {Token::Lookupl, nullptr, Lookupl_Command},   {Token::Peek, Peek_Function},
    {Token::Pixel, Pixel_Function},               {Token::Pot, nullptr, Pot_Command},
    {Token::Pulsin, nullptr, Pulsin_Command},     {Token::Random, nullptr, Random_Command},
    {Token::Rcin, nullptr, Rcin_Command},         {Token::Read, Read_Function},
    {Token::Rsin, Rsin_Function},                 {Token::Shin, Shin_Function},
    {Token::Repeat, Sin_Function},                {Token::Until, Cos_Function},
    {Token::Oread, Oread_Function},               {Token::Hrsin, Hrsin_Function},
    {Token::Abs, Abs_Function},                   {Token::Ncd, Ncd_Function},
    {Token::Dcd, Dcd_Function},                   {Token::Sqr, Sqr_Function},
    {Token::Div32, Div32_Function},               {Token::Hbusin, Hbusin_Function},
    {Token::Lread, Lread_Function},               {Token::Getbit, Getbit_Function},
    {Token::Varptr, Varptr_Function},             {Token::Val, Val_Function},
};
// clang-format on

const Handler* find_handler(Ctx& ctx, const std::string& word) {
  const Token t = Keyword_Token(ctx, word);
  if (t == Token::None || ctx.dispatch.Keyword_Class != KeywordClass::Function) return nullptr;
  for (const Handler& h : kHandlers)
    if (h.token == t) return &h;
  return nullptr;
}

}  // namespace

bool Value_Function_Dispatch(CompileContext& ctx, const std::string& word, const Operand& dest) {
  // An element write waiting for this value keeps its index.
  const Operand index = ctx.operand.Array_Index;
  const Handler* h = find_handler(ctx, word);
  if (!h) return false;
  Read_Word(ctx);
  if (h->command) {
    Operand into = dest;
    h->command(ctx, true, into);
  } else {
    h->function(ctx, dest);
  }
  ctx.operand.Array_Index = index;
  Peek_Nonblank_Char(ctx);
  return true;
}

bool Value_Function_Is_Byte(CompileContext& ctx, const std::string& word) {
  const Handler* h = find_handler(ctx, word);
  return h && h->byte_read;
}

bool Value_Function_Into_Register(CompileContext& ctx, const std::string& word,
                                  const Operand& reg) {
  if (reg.width() <= 1 || !Value_Function_Is_Byte(ctx, word))
    return Value_Function_Dispatch(ctx, word, reg);
  Value_Function_Dispatch(ctx, word, Operand{Kind::BYTE, reg.name});
  for (int i = 1; i < reg.width(); ++i) Emit_Clrf(ctx, reg.byte(i));
  return true;
}

}  // namespace kestra

// The rows of the statement dispatcher, as data: how a row recognises its
// word, the refusal tested first, the hooks written before the statement and
// what it compiles. The rows, in their test order, are in dispatch_rows.cpp;
// dispatcher.cpp runs them.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "state/diagnostics.h"
#include "state/keyword_table.h"

namespace kestra {

struct CompileContext;

namespace dispatch {

using Generator = void (*)(CompileContext&);
// A row's own test of the statement word and its token.
using WordTest = bool (*)(CompileContext&, const std::string& word, Token token);

enum class By {
  Name,        // the word itself
  Token,       // the word's token: every word carrying it matches
  TokenRange,  // a token in [token, last]
  NotName,     // any word but this one
  Test,        // the row's word test
  Any,
};

struct Match {
  By by;
  std::string_view word{};
  Token token = Token::None, last = Token::None;
  WordTest test = nullptr;
};

constexpr Match name(std::string_view w) { return {By::Name, w}; }
constexpr Match token(Token t) { return {By::Token, {}, t, t}; }
constexpr Match tokens(Token first, Token last) { return {By::TokenRange, {}, first, last}; }
constexpr Match any_but(std::string_view w) { return {By::NotName, w}; }
constexpr Match test(WordTest t) { return {By::Test, {}, Token::None, Token::None, t}; }
constexpr Match any() { return {By::Any}; }

// A refusal, tested before the hooks: Report_Error with the code and text.
enum class Refuse { Never, Always, On12, Below18, NoUsb };
struct Refusal {
  Refuse when = Refuse::Never;
  Error_Code code = Error_Code::Bare;
  const char* text = "";
};
constexpr Refusal on12(const char* text) { return {Refuse::On12, Error_Code::Not_On_12_Bit, text}; }
constexpr Refusal unsupported(const char* text) { return {Refuse::Always, Error_Code::Text, text}; }

// Hooks written before the action. Debug12: the debug hook alone on the
// 12-bit core, both on the others. Rows that place the hooks themselves
// have None.
enum class Hooks { None, Debug, Both, Debug12 };

// What a row compiles: its generator, or a core's own generator in its
// place; nothing but the hooks when there is none.
struct Action {
  constexpr Action(Generator g = nullptr) : generator(g) {}
  Generator generator;
  Generator core12 = nullptr;  // the 12-bit core's own
  Generator core18 = nullptr;  // the 16-bit core's own
  int last_pass = 4;           // later passes compile nothing
};

constexpr Action own_on_12bit(Generator core12, Generator others) {
  Action a(others);
  a.core12 = core12;
  return a;
}
constexpr Action own_on_16bit(Generator core18, Generator others) {
  Action a(others);
  a.core18 = core18;
  return a;
}
constexpr Action until_pass(int pass, Generator g) {
  Action a(g);
  a.last_pass = pass;
  return a;
}

inline constexpr bool kGoOn = true;

struct Row {
  Match match;
  Hooks hooks;
  Action action;
  Refusal refusal = {};
  bool goes_on = false;  // kGoOn: act, then keep testing the rows after this one
};

// Rows tested in every pass, before the pass gating.
std::span<const Row> Every_Pass_Rows();
// Rows tested from pass 2 on, in order; the first that matches decides.
std::span<const Row> Statement_Rows();

}  // namespace dispatch
}  // namespace kestra

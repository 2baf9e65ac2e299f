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
#include "state/messages.h"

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
constexpr Match test(WordTest t) { return {By::Test, {}, Token::None, Token::None, t}; }
constexpr Match any() { return {By::Any}; }

// A refusal, tested before the hooks. The statement is refused always,
// where the core's library lacks the statement's routines, where the core
// cannot erase its flash memory, or on a device without USB.
enum class Refuse { Never, Always, NoRoutines, NoFlashErase, NoUsb };
// Reported with a code and its text, or with a text of the error table.
struct Refusal {
  Refuse when = Refuse::Never;
  Error_Code code = Error_Code::Bare;
  const char* text = "";
  bool worded = false;  // the message below, not the code
  Message message{};
};
constexpr Refusal refused(Refuse when, Message m) { return {when, Error_Code::Bare, "", true, m}; }
// The statement (its name the text) needs routines the core's library lacks.
constexpr Refusal needs_routines(const char* name) {
  return {Refuse::NoRoutines, Error_Code::Not_On_12_Bit, name};
}
constexpr Refusal unsupported(Message m) { return refused(Refuse::Always, m); }

// Hooks written before the action. BothWhereInterrupts: the debug hook
// alone on a core without interrupts, both on the others. Rows that place
// the hooks themselves have None.
enum class Hooks { None, Debug, Both, BothWhereInterrupts };

// What a row compiles: its generator, or one core's own generator in its
// place (the one place a row names a core, by its instruction set); nothing
// but the hooks when there is none.
struct Action {
  constexpr Action(Generator g = nullptr) : generator(g) {}
  Generator generator;
  Generator own = nullptr;  // the own generator of the core below
  uint8_t own_core = 0;     // CoreBit of that core
  int last_pass = 4;        // later passes compile nothing
};

constexpr Action own_on(uint8_t core, Generator own, Generator others) {
  Action a(others);
  a.own = own;
  a.own_core = core;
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

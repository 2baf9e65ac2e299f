// The unary members run in gpsim against a model: "~" and "-" of every
// source kind (BYTE, WORD, DWORD, BIT, constant, W) into every destination
// kind (W, BYTE, WORD, DWORD, BIT) over the values at the edges of their
// widths, in place and through aliases that share bytes, and FLOAT
// negation. The programs spread their variables over the banks of the
// 16F877A and run again on the 16F84 and, without DWORD and FLOAT, on the
// 12-bit 16F505. Each case is a test statement of
// this file, compiled in-process: the member, then a check of the whole
// destination (a BIT's holder byte included) that jumps to "failed" on the
// first wrong byte; CASENO names the case.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "driver/dispatcher.h"
#include "driver/passes.h"
#include "driver/status_form.h"
#include "emit/byte_parts.h"
#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "emit/typed_moves.h"
#include "expression/unary_operators.h"
#include "sim/sim.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "state/source_state.h"
#include "statements/program_file_harness.h"
#include "support/process.h"

namespace {
namespace KESTRA_UNITY_ID {

using namespace kestra;
namespace fs = std::filesystem;

// ---- the test statement ----------------------------------------------------------

// The next comma-separated word of the statement.
std::string next_word(CompileContext& ctx) {
  Read_Operand_Word(ctx);
  const std::string w = ctx.scan.Current_Word;
  if (Peek_Nonblank_Char(ctx) == ',') Step_Over(ctx);
  return w;
}

Operand operand(CompileContext& ctx, const std::string& word) {
  if (word == "W") return {Kind::WREG, ""};
  return Lookup_Operand(ctx, true, word).value_or(Operand{});
}

// Byte i of the checked value must equal the expected byte.
void check_byte(CompileContext& ctx, const std::string& reg, uint32_t expected) {
  Emit_Movfw(ctx, reg);
  Emit_Xorlw(ctx, std::to_string(expected & 255));
  Emit_Jump_If_Bit(ctx, false, "STATUS", 2, "failed");
}

// UNARY NOT|NEG, source, destination, expected[, W value]: a BIT
// destination is checked through its whole holder byte.
void unary_statement(CompileContext& ctx) {
  if (ctx.Statement_Word != "UNARY") return Dispatch_Statement(ctx);
  Emit_Line_Marker(ctx);
  const UnaryOp op = next_word(ctx) == "NOT" ? UnaryOp::Not : UnaryOp::Negate;
  const std::string src_word = next_word(ctx);
  const Operand src = operand(ctx, src_word);
  const Operand dst = operand(ctx, next_word(ctx));
  const uint32_t expected = Decimal_Text_Value(next_word(ctx));
  if (src.kind == Kind::WREG) {
    Read_Operand_Word(ctx);
    Load_Const_To_W(ctx, ctx.scan.Current_Word);
  }
  Unary_Operation(ctx, op, src, dst);
  if (dst.kind == Kind::WREG) {
    Emit_Xorlw(ctx, std::to_string(expected & 255));
    Emit_Jump_If_Bit(ctx, false, "STATUS", 2, "failed");
  } else {
    const int bytes = dst.kind == Kind::BIT ? 1 : dst.width();
    for (int i = 0; i < bytes; ++i) check_byte(ctx, dst.byte(i), expected >> (8 * i));
  }
  ctx.Statement_Word.clear();
}

sim::Compiled compile_with_unary_statement(const fs::path& source) {
  CompileContext ctx;
  Form_Create(ctx, {source.string(), "-q"}, KESTRA_EXE);
  ctx.line.Statement_Dispatcher = unary_statement;
  return {Compile_Program(ctx) == 1 ? 0 : 1, {}};
}

// ---- the model -----------------------------------------------------------------

enum class Op { Not, Negate };

struct Source {
  const char* name;  // variable, "#" for a constant, "W"
  int bits;          // 1 BIT, 8, 16, 32; a constant 32
  std::vector<uint32_t> values;
};

struct Dest {
  const char* name;
  int bits;  // 8 also for W
  const char* holder = nullptr;  // a BIT's byte and bit
  int bit = 0;
};

uint32_t mask(int bits) { return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1; }

// The source as an unsigned value widened with zeros, complemented or
// negated, cut to the destination.
uint32_t model(Op op, uint32_t value, const Dest& d) {
  const uint32_t r = op == Op::Not ? ~value : 0u - value;
  return r & mask(d.bits == 1 ? 1 : d.bits);
}

const Source kSources[] = {
    {"SB", 8, {0, 1, 127, 128, 255}},
    {"SW", 16, {0, 1, 255, 256, 32768, 65535}},
    {"SD", 32, {0, 1, 255, 65536, 0x80000000u, 0xFFFFFFFFu}},
    {"SBIT", 1, {0, 1}},
    {"#", 32, {0, 1, 5, 255, 256, 65535, 65536, 4294967295u}},
    {"W", 8, {0, 1, 5, 128, 255}},
};

// Destinations and the garbage they hold before each case.
const Dest kDests[] = {
    {"W", 8}, {"DBY", 8}, {"DWV", 16}, {"DD", 32}, {"DBIT", 1, "DFLAGS", 5},
};

// The parts the members run on: the 16F877A with the variables spread over
// banks 1 to 3, the 16F84 with one bank, the 16F505 (12-bit core: no
// DWORD, no FLOAT, no library) over its four banks.
struct Part {
  std::string device;
  bool twelve_bit = false;
  // AT addresses of SB, SW, SD, SFLAGS, DBY, DWV, DD, DFLAGS, FA, FB; empty: none.
  std::vector<const char*> at;
};

const Part k16F877A{"16F877A", false,
                    {"$A0", "$110", "$190", "$114", "$194", "$A2", "$116", "$A4", "$A6", "$198"}};
const Part k16F84{"16F84", false, {}};
const Part k16F505{"16F505", true,
                   {"$30", "$50", "", "$53", "$70", "$32", "", "$34", "", ""}};

std::string declarations(const Part& part) {
  size_t next = 0;
  auto dim = [&](const std::string& name, const std::string& type) {
    const char* at = next < part.at.size() ? part.at[next] : "";
    ++next;
    return "DIM " + name + " AS " + type + (*at ? std::string(" AT ") + at : "") + "\r\n";
  };
  std::string d = "DIM CASENO AS WORD\r\nDIM PASSED AS BYTE\r\n" + dim("SB", "BYTE") +
                  dim("SW", "WORD");
  const std::string sd = dim("SD", "DWORD");
  d += dim("SFLAGS", "BYTE") + "DIM SBIT AS SFLAGS.3\r\n" + dim("DBY", "BYTE") + dim("DWV", "WORD");
  const std::string dd = dim("DD", "DWORD");
  d += dim("DFLAGS", "BYTE") + "DIM DBIT AS DFLAGS.5\r\nDIM DWHIGH AS DWV.HIGHBYTE\r\n";
  const std::string floats = dim("FA", "FLOAT") + dim("FB", "FLOAT");
  if (part.twelve_bit) return d;
  return d + sd + dd + "DIM DDLOW AS DD.LOWWORD\r\nDIM DDHIGH AS DD.HIGHWORD\r\n" + floats;
}

// One program: its cases as statements, checked in order.
class Program {
 public:
  // `setup` loads the operands; the case then checks `dest` against `expected`.
  void add(const std::string& setup, const std::string& op, const std::string& src,
           const std::string& dest, uint32_t expected, const std::string& w_value = "") {
    const size_t n = cases_.size();
    body_ << "CASENO = " << n << "\r\n" << setup << "UNARY " << op << ", " << src << ", " << dest
          << ", " << expected << (w_value.empty() ? "" : ", " + w_value) << "\r\n";
    cases_.push_back(op + " " + src + " -> " + dest + " (" + setup + ")");
  }

  void run(const Part& part, const std::string& name) {
    const std::string text = "' sim: device " + part.device +
                             "\r\n' sim: cycles 200000\r\n' sim: expect PASSED = 1\r\n"
                             "DEVICE " + part.device + "\r\n" + declarations(part) +
                             body_.str() + "PASSED = 1\r\nfailed:\r\ntest_done:\r\nEND\r\n";
    const fs::path dir = testing_support::Make_Temp_Dir("unary");
    const fs::path file = dir / (name + ".bas");
    testing_support::Write_File(file, text);
    sim::Outcome o;
    if (part.twelve_bit) {
      CompileContext ctx;
      Form_Create(ctx, {file.string(), "-q"}, KESTRA_EXE);
      ctx.line.Statement_Dispatcher = unary_statement;
      Compile_Program(ctx);
      sim::Plan plan;
      plan.device = part.device;
      plan.cycles = 200000;
      plan.expects = {{"PASSED", 1, 1}};
      o = program_file::Run_12_Bit(ctx, dir / (name + ".ASM"), plan);
    } else {
      o = sim::run_file(file, compile_with_unary_statement);
    }
    const uint64_t failed = o.value("CASENO", 2).value_or(0);
    EXPECT_TRUE(o.passed) << o.report << "\nfirst wrong case: "
                          << (failed < cases_.size() ? cases_[failed] : "?");
    if (o.passed) fs::remove_all(dir);
  }

 private:
  std::ostringstream body_;
  std::vector<std::string> cases_;
};

// Garbage in the destination, a BIT's holder made to differ in the bit.
std::string dirty(const Dest& d, uint32_t expected) {
  if (std::string(d.name) == "W") return "";
  if (d.holder) return std::string(d.holder) + " = " + (expected ? "90" : "165") + "\r\n";
  return std::string(d.name) + " = " + std::to_string(0xA5A5A5A5u & mask(d.bits)) + "\r\n";
}

// The value the check expects: a BIT destination as its whole holder byte.
uint32_t checked(const Dest& d, uint32_t result) {
  if (!d.holder) return result;
  const uint32_t before = result ? 90 : 165;
  return (before & ~(1u << d.bit)) | (result << d.bit);
}

std::string load_source(const Source& s, uint32_t v) {
  const std::string n = s.name;
  if (n == "#" || n == "W") return "";
  return n + " = " + std::to_string(v) + "\r\n";
}

struct Params {
  Part part;
  Op op;
};
void PrintTo(const Params& p, std::ostream* os) {
  *os << p.part.device << (p.op == Op::Not ? " ~" : " -");
}

class UnaryMembers : public testing::TestWithParam<Params> {
 protected:
  const char* op_word() const { return GetParam().op == Op::Not ? "NOT" : "NEG"; }
  bool twelve_bit() const { return GetParam().part.twelve_bit; }
};

TEST_P(UnaryMembers, EverySourceIntoEveryDestination) {
  const Op op = GetParam().op;
  for (const Dest& d : kDests) {
    if (twelve_bit() && d.bits == 32) continue;
    Program p;
    for (const Source& s : kSources) {
      if (twelve_bit() && std::string(s.name) == "SD") continue;
      const bool w_source = std::string(s.name) == "W";
      // W alone works only into W.
      if (w_source && std::string(d.name) != "W") continue;
      for (uint32_t v : s.values) {
        const uint32_t result = model(op, v, d);
        const std::string src = std::string(s.name) == "#" ? std::to_string(v) : s.name;
        p.add(dirty(d, result) + load_source(s, v), op_word(), src, d.name, checked(d, result),
              w_source ? std::to_string(v) : "");
      }
    }
    p.run(GetParam().part, std::string(op_word()) + "_" + d.name);
  }
}

// The same variable as source and destination, and aliases that share its
// bytes: each source byte is read before a destination byte overwrites it.
TEST_P(UnaryMembers, InPlaceAndThroughSharedBytes) {
  const Op op = GetParam().op;
  auto result = [op](uint32_t v, int bits) { return model(op, v, Dest{"", bits}); };
  Program p;
  for (uint32_t v : {0u, 1u, 200u, 255u})
    p.add("SB = " + std::to_string(v) + "\r\n", op_word(), "SB", "SB", result(v, 8));
  for (uint32_t v : {0u, 1u, 256u, 65535u})
    p.add("SW = " + std::to_string(v) + "\r\n", op_word(), "SW", "SW", result(v, 16));
  if (!twelve_bit())
    for (uint32_t v : {0u, 1u, 65536u, 0xFFFFFFFFu})
      p.add("SD = " + std::to_string(v) + "\r\n", op_word(), "SD", "SD", result(v, 32));
  // A BIT's holder: the other bits stay.
  for (uint32_t v : {0u, 1u}) {
    const uint32_t holder = v ? 8 : 0xF7;
    const uint32_t bit = op == Op::Not ? (v ^ 1) : v;
    p.add("SFLAGS = " + std::to_string(holder) + "\r\n", op_word(), "SBIT", "SBIT",
          (holder & ~8u) | (bit << 3));
  }
  // The low word of a DWORD into the DWORD, the DWORD into its high word,
  // the high byte of a WORD into the WORD.
  for (uint32_t v : {0u, 1u, 0x1234FFFFu, 0xFFFF0000u}) {
    if (!twelve_bit()) {
      p.add("DD = " + std::to_string(v) + "\r\n", op_word(), "DDLOW", "DD",
            result(v & 0xFFFF, 32));
      p.add("DD = " + std::to_string(v) + "\r\n", op_word(), "DD", "DDHIGH", result(v, 16));
    }
    p.add("DWV = " + std::to_string(v & 0xFFFF) + "\r\n", op_word(), "DWHIGH", "DWV",
          result((v >> 8) & 255, 16));
  }
  // FLOAT negation flips the sign and leaves zero alone: the four bytes,
  // exponent first, as the check reads them.
  if (op == Op::Negate && !twelve_bit()) {
    p.add("FA = 1.5\r\n", op_word(), "FA", "FB", 0x0000C07Fu);
    p.add("FA = -2.25\r\n", op_word(), "FA", "FB", 0x00001080u);
    p.add("FA = 0\r\n", op_word(), "FA", "FB", 0);
    p.add("FA = -2.25\r\n", op_word(), "FA", "FA", 0x00001080u);
    p.add("FA = 1.5\r\n", op_word(), "FA", "FA", 0x0000C07Fu);
    p.add("FA = 0\r\n", op_word(), "FA", "FA", 0);
  }
  p.run(GetParam().part, std::string(op_word()) + "_in_place");
}

INSTANTIATE_TEST_SUITE_P(All, UnaryMembers,
                         testing::Values(Params{k16F877A, Op::Not}, Params{k16F877A, Op::Negate},
                                         Params{k16F84, Op::Not}, Params{k16F84, Op::Negate},
                                         Params{k16F505, Op::Not}, Params{k16F505, Op::Negate}),
                         [](const auto& info) {
                           return info.param.part.device +
                                  (info.param.op == Op::Not ? "_Not" : "_Negate");
                         });

}  // namespace KESTRA_UNITY_ID
}  // namespace

// The typed moves run in gpsim: every pair of kinds (W, constants, BIT,
// BYTE, WORD, DWORD, FLOAT) with boundary values, on a 16F84 and across the
// four banks of a 16F877A, checked against a model of the values written
// here. The emitted lines are framed as a small .asm program; the variables
// are placed through the variable table directly.
//
// Conversions between FLOAT and the integer kinds call library routines
// (FLO@0832U, FLO@1632U, FLO@3232S, INT@3232) that are not written yet:
// those cells are checked as text in typed_moves_test.cpp only.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "state/context.h"
#include "state/compile_state.h"
#include "state/device.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "emit/byte_parts.h"
#include "emit/instructions.h"
#include "emit/typed_moves.h"
#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

using namespace kestra;

// ---- the model ----------------------------------------------------------------

// Bytes a move touches: W and constants count as one.
int width(Kind k) { return std::max(Kind_Width(k), 1); }

// The bytes of a float as the device keeps them (own byte the exponent, then
// H: sign and high fraction, HH, HHH), the fraction cut to 22 bits.
uint32_t pic_float(double value) {
  const uint32_t b = std::bit_cast<uint32_t>(static_cast<float>(value));
  if ((b & 0x7F800000u) == 0) return 0;
  const uint32_t e = (b >> 23) & 0xFF, h = ((b >> 31) << 7) | ((b >> 16) & 0x7F);
  return e | h << 8 | ((b >> 8) & 0xFF) << 16 | (b & 0xFE) << 24;
}

struct Case {
  Kind from;
  std::string text;     // Const / Float_Const source
  uint32_t value = 0;   // W, variable source: its bytes; Bit: the holder byte
  int from_bit = 0;
  Kind to = kind::WREG;
  int to_bit = 0;
};

// The value a source stands for, as an unsigned 32-bit integer.
uint32_t source_value(const Case& c) {
  switch (c.from) {
    case kind::CONSTANT: return uint32_t(std::stoll(c.text));
    case kind::FLOAT_CONSTANT: return uint32_t(int32_t(std::trunc(std::stod(c.text))));
    case kind::BIT: return (c.value >> c.from_bit) & 1;
    case kind::WREG:
    case kind::BYTE: return c.value & 0xFF;
    case kind::WORD: return c.value & 0xFFFF;
    default: return c.value;
  }
}

// What the destination holds afterwards; `before` is its prefill (a bit
// destination's whole byte).
uint32_t expected(const Case& c, uint32_t before) {
  if (c.to == kind::FLOAT) {
    if (c.from == kind::FLOAT) return c.value;
    return pic_float(c.from == kind::CONSTANT ? double(int32_t(std::stoll(c.text))) : std::stod(c.text));
  }
  const uint32_t v = source_value(c);
  if (c.to == kind::BIT) {
    // A constant sets the bit when its low byte is not 0; a variable or W
    // gives bit 0 of its low byte.
    const bool constant = c.from == kind::CONSTANT || c.from == kind::FLOAT_CONSTANT;
    const uint32_t bit = constant ? ((v & 0xFF) != 0) : (v & 1);
    return (before & ~(1u << c.to_bit)) | bit << c.to_bit;
  }
  const int bytes = width(c.to);
  return bytes == 4 ? v : v & ((1u << (8 * bytes)) - 1);
}

// ---- programs ---------------------------------------------------------------

struct RamRange {
  uint32_t next, end;  // free bytes [next, end)
};

struct Device {
  const char* name;
  uint32_t actual_banks;
  std::vector<RamRange> banks;
  std::vector<std::pair<const char*, uint32_t>> registers;  // from the device header
};

const Device k16F84 = {"16F84", 1, {{0x0C, 0x50}}, {{"STATUS", 3}, {"PORTB", 6}, {"TRISB", 0x86}}};
const Device k16F877A = {"16F877A",
                         3,
                         {{0x20, 0x70}, {0xA0, 0xF0}, {0x110, 0x170}, {0x190, 0x1F0}},
                         {{"STATUS", 3}, {"PORTB", 6}, {"TRISB", 0x86}}};

// One .asm program: the moves under test between lines that set up their
// sources and read their results back, and the values to expect.
class Program {
 public:
  explicit Program(const Device& d) : device_(d), banks_(d.banks) {
    ctx.drv.Compile_Pass = 4;
    ctx.dev.Device_Core = 14;
    ctx.dev.Actual_Banks = d.actual_banks;
    ctx.dev.Code_Page_Count = 1;
    ctx.dev.Ram_Capacity = 100000;
    for (auto [name, address] : d.registers) record(name, address);
  }

  // `bytes` consecutive bytes in `bank` or the next one with room.
  std::optional<uint32_t> take(int bank, int bytes) {
    for (size_t i = 0; i < banks_.size(); ++i) {
      RamRange& r = banks_[(bank + i) % banks_.size()];
      if (r.next + bytes <= r.end) {
        r.next += bytes;
        return r.next - bytes;
      }
    }
    return std::nullopt;
  }

  // A variable of `bytes` bytes, named name, nameH, ...
  void variable(const std::string& name, uint32_t address, int bytes) {
    for (int n = 0; n < bytes; ++n) {
      record(Byte_Part_Name(name, n), address + n);
      equates_ += Byte_Part_Name(name, n) + " equ " + std::to_string(address + n) + "\n";
    }
  }

  void load(const std::string& name, uint32_t value, int bytes) {
    for (int n = 0; n < bytes; ++n)
      Emit_Load_Register_Constant(ctx, std::to_string((value >> (8 * n)) & 0xFF),
                                  Byte_Part_Name(name, n));
  }

  void expect(const std::string& name, uint32_t value, int bytes) {
    plan_.expects.push_back({name, bytes, value});
  }

  // Adds one move with its set-up and checks; false when the RAM is full.
  bool add(const Case& c) {
    const int n = count_++;
    const bool variable_source = c.from != kind::WREG && c.from != kind::CONSTANT && c.from != kind::FLOAT_CONSTANT;
    const auto saved = banks_;
    const int nb = int(banks_.size());
    std::optional<uint32_t> src = variable_source ? take(n % nb, width(c.from)) : std::optional<uint32_t>(0);
    std::optional<uint32_t> dst = take((n / nb + n) % nb, width(c.to));
    if (!src || !dst) {
      banks_ = saved;
      return false;
    }
    const std::string s = "S" + std::to_string(n), d = "D" + std::to_string(n);
    if (variable_source) variable(s, *src, width(c.from));
    variable(d, *dst, width(c.to));

    // Sources and prefills; a bit destination starts as the opposite of the
    // bit it should get, multi-byte ones with no zero byte.
    if (variable_source) load(s, c.value, width(c.from));
    uint32_t before = 0xA5A5A5A5u & (width(c.to) == 4 ? ~0u : (1u << 8 * width(c.to)) - 1);
    if (c.to == kind::BIT) {
      const uint32_t m = 1u << c.to_bit;
      before = (expected(c, 0) & m) ? 0x5A & ~m : 0x5A | m;
    }
    if (c.to != kind::WREG) load(d, before, width(c.to));
    if (c.from == kind::WREG) Emit_Movlw(ctx, std::to_string(c.value & 0xFF));

    Operand from{c.from, variable_source ? s : c.text, c.from_bit};
    Operand to{c.to, d, c.to_bit};
    if (c.to == kind::WREG) to.name.clear();
    Typed_Move(ctx, from, to);

    if (c.to == kind::WREG) Emit_Movwf(ctx, d);
    expect(d, expected(c, before), width(c.to));
    if (variable_source) expect(s, c.value & (width(c.from) == 4 ? ~0u : (1u << 8 * width(c.from)) - 1),
                                width(c.from));
    return true;
  }

  sim::Outcome run() {
    std::string text = std::string("\tlist p=") + device_.name + "\n\tradix dec\n\t#include <p" +
                       lower(device_.name) + ".inc>\nram_bank = 0\n" + equates_ + "\torg 0\n";
    for (const auto& l : ctx.buf.asmlist) text += l + "\n";
    text += "test_done\n\tgoto test_done\n\tend\n";
    plan_.device = device_.name;
    plan_.cycles = 50000;
    sim::Outcome o = sim::run_text(text, "moves.asm", plan_);
    if (!o.passed) o.report += "\n" + text;
    return o;
  }

  bool empty() const { return count_ == 0; }
  CompileContext ctx;

 private:
  static std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }
  void record(const std::string& name, uint32_t address) {
    ctx.sym.Next_Ram_Address = address;
    Add_Variable_Entry(ctx, name, var_kind::HARDWARE);
  }

  const Device& device_;
  std::vector<RamRange> banks_;
  std::string equates_;
  sim::Plan plan_;
  int count_ = 0;
};

// Runs the cases in as many programs as the device's RAM needs.
void run_all(const Device& device, const std::vector<Case>& cases) {
  auto program = std::make_unique<Program>(device);
  auto flush = [&] {
    if (program->empty()) return;
    sim::Outcome o = program->run();
    EXPECT_TRUE(o.passed) << o.report;
    program = std::make_unique<Program>(device);
  };
  for (const Case& c : cases) {
    if (program->add(c)) continue;
    flush();
    ASSERT_TRUE(program->add(c));
  }
  flush();
}

// ---- the table ----------------------------------------------------------------

const Kind kIntegerDestinations[] = {kind::WREG, kind::BIT, kind::BYTE, kind::WORD, kind::DWORD};

std::vector<Case> cases_from(Kind from) {
  std::vector<Case> out;
  auto each_destination = [&](Case c) {
    int i = 0;
    for (Kind to : kIntegerDestinations) {
      c.to = to;
      c.to_bit = (i++ + int(out.size())) % 2 ? 7 : 0;
      out.push_back(c);
    }
  };
  switch (from) {
    case kind::WREG:
      for (uint32_t v : {0u, 1u, 128u, 254u, 255u}) each_destination({kind::WREG, "", v});
      break;
    case kind::CONSTANT:
      for (const char* t : {"0", "1", "127", "128", "255", "256", "257", "65535", "65536",
                            "65792", "16777216", "2147483647", "-1", "-2", "-128", "-129",
                            "-256", "-32768", "-65536", "-2147483648"}) {
        each_destination({kind::CONSTANT, t});
        out.push_back({kind::CONSTANT, t, 0, 0, kind::FLOAT});
      }
      break;
    case kind::FLOAT_CONSTANT:
      for (const char* t : {"0.0", "0.9", "1.5", "127.99", "128.5", "255.9", "256.1",
                            "65535.7", "65536.2", "70000.5", "-0.5", "-1.5", "-128.7",
                            "-65536.9"})
        each_destination({kind::FLOAT_CONSTANT, t});
      for (const char* t : {"0.0", "1.0", "-1.0", "2.5", "0.15625", "-0.15625", "255.0",
                            "65535.0", "65536.0", "12345.75", "8388607.0", "0.001", "3.14159",
                            "-1e20"})
        out.push_back({kind::FLOAT_CONSTANT, t, 0, 0, kind::FLOAT});
      break;
    case kind::BIT:
      for (int bit : {0, 7})
        for (bool set : {true, false})
          each_destination({kind::BIT, "", set ? 1u << bit : ~(1u << bit) & 0xFF, bit});
      break;
    case kind::BYTE:
      for (uint32_t v : {0u, 1u, 127u, 128u, 254u, 255u}) each_destination({kind::BYTE, "", v});
      break;
    case kind::WORD:
      for (uint32_t v : {0u, 1u, 255u, 256u, 0x1234u, 32768u, 65534u, 65535u})
        each_destination({kind::WORD, "", v});
      break;
    case kind::DWORD:
      for (uint32_t v : {0u, 1u, 255u, 256u, 65535u, 65536u, 0x12345678u, 0x80000000u,
                         0xFFFFFFFEu, 0xFFFFFFFFu})
        each_destination({kind::DWORD, "", v});
      break;
    case kind::FLOAT:
      for (double v : {0.0, 1.0, -2.25, 65536.5})
        out.push_back({kind::FLOAT, "", pic_float(v), 0, kind::FLOAT});
      break;
    default:
      break;  // no move has other sources
  }
  return out;
}

struct Param {
  const Device* device;
  Kind from;
};

class MoveMatrix : public ::testing::TestWithParam<Param> {};

TEST_P(MoveMatrix, LeavesTheModelledValues) {
  run_all(*GetParam().device, cases_from(GetParam().from));
}

// The source kinds with the names their runs go by.
const std::pair<Kind, const char*> kSources[] = {
    {kind::WREG, "W"},    {kind::CONSTANT, "Const"}, {kind::FLOAT_CONSTANT, "FloatConst"},
    {kind::BIT, "Bit"},   {kind::BYTE, "Byte"},      {kind::WORD, "Word"},
    {kind::DWORD, "Dword"}, {kind::FLOAT, "Float"}};

std::vector<Param> all_params() {
  std::vector<Param> out;
  for (const Device* d : {&k16F84, &k16F877A})
    for (const auto& source : kSources) out.push_back({d, source.first});
  return out;
}

std::string move_name(const Param& p) {
  const char* from = "";
  for (const auto& source : kSources)
    if (source.first == p.from) from = source.second;
  return std::string("P") + p.device->name + "_From" + from;
}
void PrintTo(const Param& p, std::ostream* os) { *os << move_name(p); }

std::string param_name(const ::testing::TestParamInfo<Param>& info) { return move_name(info.param); }

INSTANTIATE_TEST_SUITE_P(Gpsim, MoveMatrix, ::testing::ValuesIn(all_params()), param_name);

// ---- ports, TRIS, the float accumulators and wide W --------------------------------

void PrintTo(const Device* d, std::ostream* os) { *os << d->name; }

class MovesInGpsim : public ::testing::TestWithParam<const Device*> {};

// Bit copies from a port register and into TRISB in bank 1: the port form,
// the digit-carry copy and the carry copy.
TEST_P(MovesInGpsim, PortAndTrisBits) {
  Program p(*GetParam());
  CompileContext& ctx = p.ctx;
  p.variable("V1", *p.take(0, 1), 1);
  p.variable("V2", *p.take(0, 1), 1);
  p.variable("V3", *p.take(0, 1), 1);
  p.variable("V4", *p.take(0, 1), 1);
  p.variable("V5", *p.take(0, 1), 1);
  Load_Const_To_Byte(ctx, "0", "TRISB");  // port B drives its pins
  Load_Const_To_Byte(ctx, "129", "PORTB");
  p.load("V1", 0x10, 1);
  p.load("V2", 0x20, 1);
  p.load("V3", 0xFF, 1);
  Move_Bit_To_Bit(ctx, "PORTB", 7, "V1", 3);
  Move_Bit_To_Bit(ctx, "PORTB", 1, "V1", 4);
  Move_Bit_To_Bit(ctx, "V2", 5, "TRISB", 6);
  Move_Byte_To_Bit(ctx, "V3", "TRISB", 2);
  Move_Bit_To_Bit(ctx, "TRISB", 6, "V4", 1);
  Move_Byte_To_Byte(ctx, "TRISB", "V5");
  Move_Bit_To_W(ctx, "TRISB", 2);
  Store_W_To_Bit(ctx, "V4", 7);
  p.expect("V1", 0x08, 1);
  p.expect("TRISB", 0x44, 1);
  p.expect("V4", 0x82, 1);
  p.expect("V5", 0x44, 1);
  sim::Outcome o = p.run();
  EXPECT_TRUE(o.passed) << o.report;
}

// A and B filled from FLOAT variables and constants, emptied into FLOAT and
// integer variables; the stores and loads of W with an accumulator's upper
// bytes.
TEST_P(MovesInGpsim, AccumulatorsAndWideW) {
  Program p(*GetParam());
  CompileContext& ctx = p.ctx;
  const int banks = int(GetParam()->banks.size());
  // The library's work bytes, spread over the banks.
  int n = 0;
  for (const char* name : {"_SIGN", "_FP_FLAGS", "_FP_TEMP", "_AEXP", "KVL_AARGHHH", "KVL_AARGHH",
                           "KVL_AARGH", "KVL_AARG", "_BEXP", "KVL_BARGHHH", "KVL_BARGHH",
                           "KVL_BARGH", "KVL_BARG"})
    p.variable(name, *p.take(n++ % banks, 1), 1);
  auto var = [&](const char* name, int bytes) { p.variable(name, *p.take(n++ % banks, bytes), bytes); };
  for (const char* f : {"F1", "F2", "F3", "F4", "CA", "CB"}) var(f, 4);
  var("PP0", 4);
  var("PP1", 4);
  for (const char* d : {"D1", "D2", "D3"}) var(d, 4);
  for (const char* w : {"W1", "W2"}) var(w, 2);
  for (const char* b : {"B1", "B2", "B3", "B4"}) var(b, 1);

  const uint32_t f1 = pic_float(-2.25), f3 = pic_float(1.007843017578125),
                 f4 = pic_float(-65536.5);
  auto byte = [](uint32_t v, int n) { return (v >> (8 * n)) & 0xFF; };
  // A accumulator laid out from the variable: exponent, then H to HHH, HH, H.
  auto in_accumulator = [&](uint32_t f) {
    return byte(f, 3) | byte(f, 2) << 8 | byte(f, 1) << 16;
  };

  // B from a constant, copied aside before B is loaded again.
  Load_Float_Const_To_Barg(ctx, "-65536.5");
  for (int k = 0; k < 4; ++k)
    Move_Byte_To_Byte(ctx, k == 3 ? "_BEXP" : Byte_Part_Name("KVL_BARG", k + 1),
                      Byte_Part_Name("CB", k));
  p.expect("CB", in_accumulator(f4) | byte(f4, 0) << 24, 4);
  // A from a constant, copied aside and stored into a FLOAT.
  Load_Float_Const_To_Aarg(ctx, "1.007843017578125");
  for (int k = 0; k < 4; ++k)
    Move_Byte_To_Byte(ctx, k == 3 ? "_AEXP" : Byte_Part_Name("KVL_AARG", k + 1),
                      Byte_Part_Name("CA", k));
  Store_Aarg_To_Float(ctx, "F3");
  p.expect("CA", in_accumulator(f3) | byte(f3, 0) << 24, 4);
  p.expect("F3", f3, 4);
  // A and B from a FLOAT variable, A back into another one.
  p.load("F1", f1, 4);
  Load_Float_To_Aarg(ctx, "F1");
  p.load("F2", 0, 4);
  Store_Aarg_To_Float(ctx, "F2");
  Load_Float_To_Barg(ctx, "F1");
  Move_Float_To_Float(ctx, "F1", "F4");
  p.expect("F2", f1, 4);
  p.expect("KVL_BARGH", in_accumulator(f1), 3);
  p.expect("_BEXP", byte(f1, 0), 1);
  p.expect("F4", f1, 4);

  // An integer left in A by the library.
  p.load("KVL_AARG", 0x12345681, 1);
  for (int k = 1; k <= 3; ++k)
    p.load(Byte_Part_Name("KVL_AARG", k), byte(0x12345681, k), 1);
  p.load("D1", 0xA5A5A5A5, 4);
  p.load("W1", 0xA5A5, 2);
  p.load("B1", 0, 1);
  Store_Aarg_To_Dword(ctx, "D1");
  Store_Aarg_To_Word(ctx, "W1");
  Store_Aarg_To_Byte(ctx, "B1");
  Store_Aarg_To_Bit(ctx, "B2", 6);
  p.expect("D1", 0x12345681, 4);
  p.expect("W1", 0x5681, 2);
  p.expect("B1", 0x81, 1);

  // W plus the upper bytes of PP0.
  p.load("PP0", 0xAABBCCDD, 4);
  p.load("D2", 0x5A5A5A5A, 4);
  p.load("D3", 0x5A5A5A5A, 4);
  Emit_Movlw(ctx, "17");
  Store_Wide_W_To_Word(ctx, "PP0", "W2");
  Emit_Movlw(ctx, "18");
  Store_Wide_W_To_Dword(ctx, "PP0", "D2");
  Emit_Movlw(ctx, "19");
  Store_Wide_W_To_Dword_Zero_Extend(ctx, "PP0", "D3");
  p.expect("W2", 0xCC11, 2);
  p.expect("D2", 0xAABBCC12, 4);
  p.expect("D3", 0x0000CC13, 4);
  Load_Dword_To_Wide_W(ctx, "D2", "PP1");
  Store_W_To_Byte(ctx, "B3");
  p.expect("B3", 0x12, 1);
  Load_Word_To_Wide_W(ctx, "W1", "PP1");
  Store_W_To_Byte(ctx, "B4");
  p.expect("PP1H", 0xAABB56, 3);
  p.expect("B4", 0x81, 1);
  sim::Outcome o = p.run();
  EXPECT_TRUE(o.passed) << o.report;
  // Bit 6 of B2 from bit 0 of KVL_AARG (1), the rest as it was.
  EXPECT_EQ(o.value("B2").value_or(0) & 0x40, 0x40u);
}

INSTANTIATE_TEST_SUITE_P(Gpsim, MovesInGpsim, ::testing::Values(&k16F84, &k16F877A),
                         [](const auto& info) { return std::string("P") + info.param->name; });

}  // namespace KESTRA_UNITY_ID
}  // namespace

// FL14SC.INC (and FLM_SRC.INC, the same routines on the 16-bit core) in
// gpsim against the reference model of the float format:
// thousands of operands per routine, made on the chip by a shift-register
// generator (shaped so that exponents meet, magnitudes cancel and results
// leave the range), each batch one program per routine and device; and the
// edge cases by hand. The program logs every operand and result byte
// through one register, so the model sees exactly what the routine saw.
#include <gtest/gtest.h>

#include <cstdio>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "sim/sim.h"
#include "support/pic_float_model.h"

namespace {
namespace KESTRA_UNITY_ID {

namespace pf = pic_float;
using pf::Bytes;

// The order sets the addresses: the constructor numbers the names upwards from the device's base.
// With base 0x20, _AEXP is at 0x25 and LOG at 0x31. The names from LOG on belong to the harness
// itself.
const char* const kRegisters[] = {
    "_SIGN", "_FP_FLAGS", "_FP_TEMP", "_FP_TEMPB0", "_FP_TEMPB1", "_AEXP", "KVL_AARGHHH",
    "KVL_AARGHH", "KVL_AARGH", "KVL_AARG", "_AARGB4", "_AARGB5", "_BEXP", "KVL_BARGHHH",
    "KVL_BARGHH", "KVL_BARGH", "KVL_BARG", "LOG", "RX0", "RX1", "RX2", "RX3", "RCNT", "CNTL",
    "CNTH", "MODE", "MODE2"};

// The shape decides which operands are made, what the program logs and which model function gives
// the answer. The reading side must follow the same shape as the logging side, as the log is a
// bare run of bytes.
enum class Shape { Binary, Compare, To_Int, From_Int };

// Only the function that fits the shape is set: binary for Binary, compare for Compare. The
// integer shapes leave both null and use the model's conversions directly.
struct RoutineCase {
  const char* entry;   // "FPA@32"
  Shape shape;
  int int_bytes = 4;   // From_Int: 1, 2 or 4
  std::function<pf::Result(const Bytes&, const Bytes&)> binary = nullptr;
  std::function<bool(const Bytes&, const Bytes&)> compare = nullptr;
};

// RandomCase holds an index into this list. The Compare rows give int_bytes and a null binary only
// to reach the compare field by position.
const std::vector<RoutineCase>& Routines() {
  static const std::vector<RoutineCase> list = {
      {"FPA@32", Shape::Binary, 4, pf::add},
      {"FPS@32", Shape::Binary, 4, pf::subtract},
      {"FPM@32", Shape::Binary, 4, pf::multiply},
      {"FPD@32", Shape::Binary, 4, pf::divide},
      {"INT@3232", Shape::To_Int},
      {"FLO@0832U", Shape::From_Int, 1},
      {"FLO@1632U", Shape::From_Int, 2},
      {"FLO@3232S", Shape::From_Int, 4},
      {"TAEQB@32", Shape::Compare, 4, nullptr, pf::equal},
      {"TAGEB@32", Shape::Compare, 4, nullptr, pf::greater_equal},
      {"TAGTB@32", Shape::Compare, 4, nullptr, pf::greater},
  };
  return list;
}

std::string dec(int v) { return std::to_string(v); }

// The program around the include: equates, the request, the generator.
class Harness {
 public:
  Harness(const std::string& device, const std::string& request) {
    // The first general register of the 16F84 is at 0x0C; the two other devices take the names
    // from 0x20.
    const int base = device == "16F84" ? 0x0C : 0x20;
    // The 16-bit core takes the same routines through FLM_SRC.INC, and its
    // 14-bit mnemonics from the device definition file.
    const bool core18 = device.rfind("18", 0) == 0;
    // The radix is set to decimal because dec() writes the numbers without a prefix.
    text_ = "\tLIST P=" + device + ", r = DEC\n";
    if (core18) text_ += "\t#include \"" KESTRA_INC_DIR "/P" + device + ".kxd\"\n";
    text_ += std::string("_CORE = ") + (core18 ? "18" : "14") + "\n" + request + "_REQ = 1\n";
    // Subtraction is requested together with FPA@32, and the byte and word conversions below with
    // FLO@3232S.
    if (request == "FPS@32") text_ += "FPA@32_REQ = 1\n";
    if (request == "FLO@0832U" || request == "FLO@1632U") text_ += "FLO@3232S_REQ = 1\n";
    int a = base;
    for (const char* r : kRegisters) text_ += std::string(r) + " = " + dec(a++) + "\n";
    // The jump at address 0 passes over the include and rnd8 to main. The equates and requests
    // stand before the include, so that they are defined when the assembler reads it.
    text_ += std::string("\torg 0\n\tgoto main\n\t#include \"" KESTRA_INC_DIR "/") +
             (core18 ? "FLM_SRC.INC" : "FL14SC.INC") + "\"\n";
    // One random byte in W: eight steps of a 32-bit Galois shift register.
    text_ +=
        "rnd8\n\tmovlw 8\n\tmovwf RCNT\nrnd8l\n\tclrc\n\trrf RX3,f\n\trrf RX2,f\n\trrf RX1,f\n"
        "\trrf RX0,f\n\tskpc\n\tgoto rnd8n\n\tmovlw 128\n\txorwf RX3,f\n\tmovlw 32\n"
        "\txorwf RX2,f\n\tmovlw 3\n\txorwf RX0,f\nrnd8n\n\tdecfsz RCNT,f\n\tgoto rnd8l\n"
        "\tmovf RX0,w\n\treturn\n";
    text_ += "main\n";
  }

  // Instructions are indented and labels start in the first column, which is how the assembler
  // tells them apart.
  void ins(const std::string& line) { text_ += "\t" + line + "\n"; }
  void label(const std::string& name) { text_ += name + "\n"; }
  // The number makes each label unique within one program: h@0, h@1 and so on.
  std::string fresh() { return "h@" + dec(labels_++); }
  // rnd8 leaves its byte in W and moves the state in RX3 to RX0 on by eight steps. Each step
  // shifts the state right and, if a 1 falls out, applies the mask 0x80200003. From the seed
  // 0x2EC7135A the first step gives 0x176389AD (a 0 fell out) and the second 0x8B91C4D5. A state
  // of zero would stay zero.
  void random_into(const std::string& reg) {
    ins("call rnd8");
    ins("movwf " + reg);
  }
  void literal(int value, const std::string& reg) {
    ins("movlw " + dec(value));
    ins("movwf " + reg);
  }
  // Each write to LOG becomes one byte of the batch's log. W is overwritten, so a result that a
  // routine returns in W has to be written to LOG directly.
  void log(const std::string& reg) {
    ins("movf " + reg + ",w");
    ins("movwf LOG");
  }
  // Runs `body` when (reg & mask) == 0.
  template <class Body>
  void when_clear(const std::string& reg, int mask, Body body) {
    // The test is made on the chip, once per pass, while body() runs once here and only emits its
    // instructions. skpz skips the goto when the masked bits are zero. With a random register, a
    // mask of two bits lets the body run in about a quarter of the passes, one of four bits in a
    // sixteenth.
    const std::string skip = fresh();
    ins("movf " + reg + ",w");
    ins("andlw " + dec(mask));
    ins("skpz");
    ins("goto " + skip);
    body();
    label(skip);
  }
  // The program ends in a loop on itself at test_done, the label at which run_program stops the
  // simulation.
  std::string finish() {
    label("test_done");
    ins("goto test_done");
    ins("end");
    return text_;
  }

 private:
  std::string text_;
  int labels_ = 0;
};

// Exponent first, then the fraction from its top byte down: the order in which take_float reads
// them back.
void log_float(Harness& h, char acc) {
  const std::string a(1, acc);
  h.log(std::string("_") + a + "EXP");
  for (const char* part : {"HHH", "HH", "H"}) h.log("KVL_" + a + "ARG" + part);
}
// Low byte first, as take_integer expects. KVL_AARG is the lowest byte of an integer, but it is no
// part of a logged float.
void log_integer(Harness& h, int bytes) {
  const char* parts[] = {"", "H", "HH", "HHH"};
  for (int i = 0; i < bytes; ++i) h.log(std::string("KVL_AARG") + parts[i]);
}

// Operands of the float routines: fraction bytes at random, exponents near
// the middle and near each other, with some far apart, some raw, some zero
// and some with B a copy of A (cancellation, equality), sign at random.
void random_floats(Harness& h, int a_low, int a_span) {
  for (const char* r : {"KVL_AARGHHH", "KVL_AARGHH", "KVL_AARGH"}) h.random_into(r);
  h.ins("call rnd8");
  // The mask works only for a span that is a power of two. With a_low 96 and a_span 64 the
  // exponent lies in 96 to 159.
  h.ins("andlw " + dec(a_span - 1));
  h.ins("addlw " + dec(a_low));
  h.ins("movwf _AEXP");
  for (const char* r : {"KVL_BARGHHH", "KVL_BARGHH", "KVL_BARGH"}) h.random_into(r);
  h.ins("call rnd8");
  h.ins("andlw 31");
  // Adding 240 is subtracting 16 in a byte, so B's exponent is A's plus -16 to 15. For A = 96 that
  // is 80 to 111.
  h.ins("addlw 240");
  h.ins("addwf _AEXP,w");
  h.ins("movwf _BEXP");
  // The bit fields of these two bytes choose the special cases below. Several can apply to one
  // set, and then the later one overwrites the earlier, so their order matters.
  h.random_into("MODE");
  h.random_into("MODE2");
  // An exponent of 64 to 191 that does not depend on A's, for operands far apart.
  h.when_clear("MODE", 0x03, [&] {
    h.ins("call rnd8");
    h.ins("andlw 127");
    h.ins("addlw 64");
    h.ins("movwf _BEXP");
  });
  // Raw exponents reach from 0 to 255, so results also overflow and underflow.
  h.when_clear("MODE", 0x0C, [&] { h.random_into("_AEXP"); });
  h.when_clear("MODE", 0x30, [&] { h.random_into("_BEXP"); });
  // B takes A's exponent and upper fraction bytes, with A's sign kept or flipped by a random bit
  // 7. This comes after the raw exponents, so that the copy uses A's replaced one. The lowest byte
  // stays random, which leaves the magnitudes close but mostly not equal.
  h.when_clear("MODE", 0xC0, [&] {
    h.ins("call rnd8");
    h.ins("andlw 128");
    h.ins("xorwf KVL_AARGHHH,w");
    h.ins("movwf KVL_BARGHHH");
    h.ins("movf KVL_AARGHH,w");
    h.ins("movwf KVL_BARGHH");
    h.ins("movf _AEXP,w");
    h.ins("movwf _BEXP");
  });
  // With the lowest byte copied too, the magnitudes become equal: about one set in sixteen, when
  // this case meets the one above.
  h.when_clear("MODE2", 0x30, [&] {
    h.ins("movf KVL_AARGH,w");
    h.ins("movwf KVL_BARGH");
  });
  // The zeros come last, so that one forced into A is not copied to B. Only the exponent is
  // cleared: a value with exponent 0 counts as zero whatever its sign and fraction bytes hold.
  h.when_clear("MODE2", 0x0F, [&] { h.ins("clrf _AEXP"); });
  h.when_clear("MODE2", 0xF0, [&] { h.ins("clrf _BEXP"); });
}

// Integers: all 32 bits at random, or their upper bytes cleared or set.
void random_integer(Harness& h, int bytes) {
  const char* parts[] = {"KVL_AARG", "KVL_AARGH", "KVL_AARGHH", "KVL_AARGHHH"};
  for (int i = 0; i < bytes; ++i) h.random_into(parts[i]);
  // Only the 32-bit integers are shaped.
  if (bytes < 4) return;
  h.random_into("MODE");
  // With the top byte clear the value is below 2^24 and fits the fraction without rounding.
  h.when_clear("MODE", 0x03, [&] { h.ins("clrf KVL_AARGHHH"); });
  h.when_clear("MODE", 0x0C, [&] {
    h.ins("clrf KVL_AARGHHH");
    h.ins("clrf KVL_AARGHH");
  });
  // A top byte of 255 makes a negative number of small magnitude, from -16777216 to -1. It follows
  // the two clears, so it wins over them in the top byte.
  h.when_clear("MODE", 0x30, [&] {
    h.ins("movlw 255");
    h.ins("movwf KVL_AARGHHH");
  });
}

struct Batch {
  std::vector<uint8_t> log;
  std::string failure;
};

// The log is filled even when the run failed, so a caller has to check failure before it trusts
// the bytes.
Batch run_program(const std::string& text, const std::string& device, uint64_t cycles) {
  sim::Plan plan;
  plan.device = device;
  plan.cycles = cycles;
  plan.stop = "test_done";
  plan.log = {"LOG"};
  const sim::Outcome out = sim::run_text(text, "fl_" + device + ".asm", plan);
  Batch b;
  if (!out) b.failure = out.report;
  for (const auto& w : out.writes("LOG")) b.log.push_back(w.value);
  return b;
}

// Advances i by four bytes, which must be there.
Bytes take_float(const std::vector<uint8_t>& log, size_t& i) {
  Bytes b;
  b.e = log[i++];
  b.h = log[i++];
  b.hh = log[i++];
  b.hhh = log[i++];
  return b;
}

// Puts the bytes together low byte first: 0x2C, 0x01 give 300. Missing upper bytes read as zero,
// so one- and two-byte values are unsigned.
uint32_t take_integer(const std::vector<uint8_t>& log, size_t& i, int bytes) {
  uint32_t v = 0;
  for (int k = 0; k < bytes; ++k) v |= uint32_t(log[i++]) << (8 * k);
  return v;
}

// The routine is an index into Routines().
struct RandomCase {
  size_t routine;
  const char* device;
};

class FloatLibraryRandom : public ::testing::TestWithParam<RandomCase> {};

constexpr int kBlocks = 8;  // 256 operand sets each

TEST_P(FloatLibraryRandom, AgreesWithTheModel) {
  const RoutineCase& rc = Routines()[GetParam().routine];
  const std::string device = GetParam().device;
  Harness h(device, rc.entry);
  // Seed and count; the blocks of 256 in CNTH.
  h.literal(0x5A, "RX0");
  // The seed is fixed, so every run tests the same operands and a failure can be repeated.
  h.literal(0x13, "RX1");
  h.literal(0xC7, "RX2");
  h.literal(0x2E, "RX3");
  // decfsz takes a count of 0 to 255 first, so a cleared CNTL gives 256 passes for each step of
  // CNTH: 2048 operand sets in all.
  h.ins("clrf CNTL");
  h.literal(kBlocks, "CNTH");
  h.label("next");
  // A watchdog time-out in this long loop would reset the chip and start the program again.
  h.ins("clrwdt");
  int a_low = 96, a_span = 64;
  // For INT@3232 the exponents run from 110 to 173, before the special cases. With a bias of 127
  // these are magnitudes from 2^-17 to beyond 2^46, which covers results that truncate to 0 and
  // values too large for 32 bits.
  if (rc.shape == Shape::To_Int) a_low = 110;
  if (rc.shape == Shape::From_Int) {
    // The operands are logged before the call, because the result comes back in A's registers.
    random_integer(h, rc.int_bytes);
    log_integer(h, rc.int_bytes);
  } else {
    random_floats(h, a_low, a_span);
    log_float(h, 'A');
    if (rc.shape != Shape::To_Int) log_float(h, 'B');
  }
  // Cleared before each call, so that the flags logged afterwards come from this call alone.
  h.ins("clrf _FP_FLAGS");
  h.ins(std::string("call ") + rc.entry);
  switch (rc.shape) {
    // The answer is in W, and the other logging helpers would overwrite it.
    case Shape::Compare: h.ins("movwf LOG"); break;
    case Shape::To_Int: log_integer(h, 4); break;
    default:
      log_float(h, 'A');
      h.log("_FP_FLAGS");
  }
  h.ins("decfsz CNTL,f");
  h.ins("goto next");
  h.ins("decfsz CNTH,f");
  h.ins("goto next");

  const Batch b = run_program(h.finish(), device, 40000000);
  ASSERT_TRUE(b.failure.empty()) << b.failure;
  size_t i = 0, cases = 0, wrong = 0;
  std::string first_wrong;
  auto report = [&](bool ok, const std::string& what) {
    if (ok) return;
    // Every mismatch is counted, but only the first eight are described.
    if (wrong++ < 8) first_wrong += what + "\n";
  };
  while (i < b.log.size()) {
    ++cases;
    switch (rc.shape) {
      case Shape::Binary: {
        // A record is 13 bytes: two operands and a result of four each, and the flags.
        ASSERT_LE(i + 13, b.log.size());
        const Bytes a = take_float(b.log, i), x = take_float(b.log, i);
        const Bytes got = take_float(b.log, i);
        // Only bits 1 to 3 of the flags are compared with the model.
        const uint8_t flags = b.log[i++] & 0x0E;
        const pf::Result want = rc.binary(a, x);
        report(got == want.value && flags == want.flags,
               pf::to_string(a) + " " + rc.entry + " " + pf::to_string(x) + " gave " +
                   pf::to_string(got) + " flags " + dec(flags) + ", model " +
                   pf::to_string(want.value) + " flags " + dec(want.flags));
        break;
      }
      case Shape::Compare: {
        ASSERT_LE(i + 9, b.log.size());
        const Bytes a = take_float(b.log, i), x = take_float(b.log, i);
        const uint8_t w = b.log[i++];
        // The routine must give exactly 1 or 0; another nonzero value in W counts as wrong.
        report(w == (rc.compare(a, x) ? 1 : 0),
               pf::to_string(a) + " " + rc.entry + " " + pf::to_string(x) + " gave " + dec(w));
        break;
      }
      case Shape::To_Int: {
        ASSERT_LE(i + 8, b.log.size());
        const Bytes a = take_float(b.log, i);
        const uint32_t got = take_integer(b.log, i, 4), want = pf::to_int32_bits(a);
        char text[120];
        std::snprintf(text, sizeof text, " gave %08X, model %08X", got, want);
        report(got == want, pf::to_string(a) + text);
        break;
      }
      case Shape::From_Int: {
        // The integer's own bytes, four of the result and one of flags.
        ASSERT_LE(i + size_t(rc.int_bytes) + 5, b.log.size());
        const uint32_t v = take_integer(b.log, i, rc.int_bytes);
        const Bytes got = take_float(b.log, i);
        const uint8_t flags = b.log[i++] & 0x0E;
        // The cast makes four-byte values signed, so 0xFFFFFFFF is -1; one- and two-byte values
        // stay positive. No integer may raise a flag.
        const Bytes want = pf::from_int32(int32_t(v));
        report(got == want && flags == 0, std::to_string(int32_t(v)) + " gave " +
                                              pf::to_string(got) + ", model " +
                                              pf::to_string(want));
        break;
      }
    }
  }
  // An empty log would pass the loop above without a mismatch, so the number of sets is checked
  // too.
  EXPECT_EQ(cases, size_t(256 * kBlocks));
  EXPECT_EQ(wrong, 0u) << first_wrong;
}

// 11 routines on three devices make 33 tests.
std::vector<RandomCase> Random_Cases() {
  std::vector<RandomCase> cases;
  for (size_t r = 0; r < Routines().size(); ++r)
    for (const char* device : {"16F877A", "16F84", "18F452"}) cases.push_back({r, device});
  return cases;
}

std::string case_name(const RandomCase& c) {
  std::string name;
  // A gtest name may not contain '@': FPA@32 on the 16F84 becomes FPA_32_16F84.
  for (const char* p = Routines()[c.routine].entry; *p; ++p) name += *p == '@' ? '_' : *p;
  return name + "_" + c.device;
}

void PrintTo(const RandomCase& c, std::ostream* os) { *os << case_name(c); }

INSTANTIATE_TEST_SUITE_P(Routines, FloatLibraryRandom, ::testing::ValuesIn(Random_Cases()),
                         [](const auto& info) { return case_name(info.param); });

// ---- edge cases --------------------------------------------------------------------

// A value rounded to 24 bits (2^128, beyond a C++ float, as it stands).
Bytes F(double v) {
  // The cast to float does the rounding. 2^128 becomes infinite there, yet this format can hold it
  // with exponent 255, so the double is passed on unchanged.
  const float f = float(v);
  return pf::from_double(std::isinf(f) ? v : double(f));
}
// Exponent 255 is an ordinary exponent here, not infinity or NaN, so these are the largest
// magnitudes. The sign is the top bit of the second byte.
constexpr Bytes kMax{255, 0x7F, 0xFF, 0xFF}, kMinusMax{255, 0xFF, 0xFF, 0xFF};
// kMin is 2^-126, the smallest magnitude above zero. The two others have exponent 0 and must
// behave as zero.
constexpr Bytes kMin{1, 0, 0, 0}, kMinusZero{0, 0x80, 0, 0}, kZeroWithFraction{0, 0x12, 0x34, 0x56};

// One case by hand: the operands, and the answer worked out without the
// model (which must give it too): a float's bytes, an integer, or W.
struct Edge {
  const char* entry;
  Bytes a, b;
  uint32_t integer = 0;  // FLO@ input
  uint64_t want = 0;     // float: E | H << 8 | HH << 16 | HHH << 24; integer; W
  uint8_t flags = 0;
};

uint64_t packed(const Bytes& x) {
  // The exponent is the lowest byte: 3.75 is {128, 0x70, 0, 0} and packs to 0x7080. Plus zero
  // packs to 0.
  return x.e | uint64_t(x.h) << 8 | uint64_t(x.hh) << 16 | uint64_t(x.hhh) << 24;
}

const std::vector<Edge>& Edges() {
  using pf::Overflow, pf::Underflow, pf::Zero_Divisor;
  // From 1 to 2 the floats are 2^-23 apart, so 1 / two24 is half a step. 1 + 1 / two24 is a tie
  // and falls to 1, while 1 + 3 / two24 lies between steps 1 and 2 and goes to step 2, which is 1
  // + 4 / two24.
  const double two24 = 16777216.0, two31 = 2147483648.0;
  // INT@3232 truncates toward zero, so -2.5 gives -2 or 0xFFFFFFFE. Positive values use the full
  // unsigned range and stop at 0xFFFFFFFF; negative ones stop at 0x80000000.
  static const std::vector<Edge> list = {
      {"FPA@32", F(1.5), F(2.25), 0, packed(F(3.75))},
      {"FPA@32", F(1), F(1 / two24), 0, packed(F(1))},                     // tie: stays even
      {"FPA@32", F(1), F(3 / two24), 0, packed(F(1 + 4 / two24))},         // tie: up to even
      {"FPA@32", F(1), F(-1 / two24), 0, packed(F(1 - 1 / two24))},        // borrow across the point
      {"FPA@32", kMax, kMax, 0, packed(kMax), Overflow},
      {"FPA@32", kMinusMax, kMinusMax, 0, packed(kMinusMax), Overflow},
      {"FPA@32", F(1e30), F(-1e30), 0, 0},                                 // exact cancellation: +0
      {"FPA@32", kMinusZero, kMinusZero, 0, 0},
      {"FPA@32", kZeroWithFraction, F(-2), 0, packed(F(-2))},
      {"FPA@32", F(-2), kMinusZero, 0, packed(F(-2))},
      {"FPA@32", F(std::ldexp(1.5, -126)), F(std::ldexp(-1, -126)), 0, 0, Underflow},
      {"FPA@32", F(std::ldexp(1, 100)), F(1), 0, packed(F(std::ldexp(1, 100)))},
      {"FPS@32", F(std::ldexp(1, 100)), F(1), 0, packed(F(std::ldexp(1, 100)))},  // far below: still 2^100
      {"FPS@32", F(5), F(7), 0, packed(F(-2))},
      {"FPS@32", kMin, kMin, 0, 0},
      {"FPM@32", F(1.5), F(-2.5), 0, packed(F(-3.75))},
      {"FPM@32", F(std::ldexp(1, 64)), F(std::ldexp(1, 64)), 0, packed(F(std::ldexp(1, 128)))},
      {"FPM@32", F(std::ldexp(1, 64)), F(std::ldexp(1, 65)), 0, packed(kMax), Overflow},
      {"FPM@32", F(std::ldexp(-1, 64)), F(std::ldexp(1, 65)), 0, packed(kMinusMax), Overflow},
      {"FPM@32", kMin, F(0.5), 0, 0, Underflow},
      {"FPM@32", F(3), kMinusZero, 0, 0},
      {"FPM@32", F(1 + 1 / (two24 / 2)), F(1 + 1 / (two24 / 2)), 0, packed(F(1 + 4 / two24))},
      {"FPD@32", F(1), F(3), 0, packed(Bytes{125, 0x2A, 0xAA, 0xAB})},
      {"FPD@32", F(-7.5), F(2.5), 0, packed(F(-3))},
      {"FPD@32", F(1), Bytes{}, 0, packed(kMax), Zero_Divisor},
      {"FPD@32", F(-1), Bytes{}, 0, packed(kMinusMax), Zero_Divisor},
      {"FPD@32", Bytes{}, Bytes{}, 0, 0},
      {"FPD@32", kMin, F(4), 0, 0, Underflow},
      {"FPD@32", kMax, F(0.5), 0, packed(kMax), Overflow},
      {"INT@3232", F(two31), {}, 0, 0x80000000u},
      {"INT@3232", F(-two31), {}, 0, 0x80000000u},
      {"INT@3232", F(two31 - 128), {}, 0, 0x7FFFFF80u},
      {"INT@3232", F(-(two31 - 128)), {}, 0, 0x80000080u},
      {"INT@3232", F(2 * two31 - 256), {}, 0, 0xFFFFFF00u},
      {"INT@3232", F(2 * two31), {}, 0, 0xFFFFFFFFu},
      {"INT@3232", F(-2 * two31), {}, 0, 0x80000000u},
      {"INT@3232", kMax, {}, 0, 0xFFFFFFFFu},
      {"INT@3232", kMinusMax, {}, 0, 0x80000000u},
      {"INT@3232", F(-2.5), {}, 0, 0xFFFFFFFEu},
      {"INT@3232", F(0.999), {}, 0, 0},
      {"INT@3232", F(-0.999), {}, 0, 0},
      {"INT@3232", kMinusZero, {}, 0, 0},
      {"INT@3232", F(1), {}, 0, 1},
      {"FLO@3232S", {}, {}, 0x7FFFFFFFu, packed(F(two31))},
      {"FLO@3232S", {}, {}, 0x80000000u, packed(F(-two31))},
      {"FLO@3232S", {}, {}, 0xFFFFFFFFu, packed(F(-1))},
      {"FLO@3232S", {}, {}, 16777217u, packed(F(two24))},       // tie: down to even
      {"FLO@3232S", {}, {}, 16777219u, packed(F(two24 + 4))},   // tie: up to even
      {"FLO@3232S", {}, {}, 0, 0},
      {"FLO@1632U", {}, {}, 65535, packed(F(65535))},
      {"FLO@0832U", {}, {}, 255, packed(F(255))},
      {"TAEQB@32", Bytes{}, kMinusZero, 0, 1},
      {"TAEQB@32", kZeroWithFraction, Bytes{}, 0, 1},
      {"TAEQB@32", F(1), F(-1), 0, 0},
      {"TAGEB@32", kMinusZero, Bytes{}, 0, 1},
      {"TAGEB@32", F(-2), F(-1), 0, 0},
      {"TAGEB@32", kMinusMax, kMax, 0, 0},
      {"TAGTB@32", kMinusZero, Bytes{}, 0, 0},
      {"TAGTB@32", kZeroWithFraction, F(-1), 0, 1},
      {"TAGTB@32", F(-1), F(-2), 0, 1},
      {"TAGTB@32", kMin, Bytes{}, 0, 1},
  };
  return list;
}

const RoutineCase& routine_of(const std::string& entry) {
  for (const auto& r : Routines())
    if (entry == r.entry) return r;
  // A misspelt entry fails here, through the model test. The simulator test picks its cases by
  // name and would just pass over it.
  throw std::invalid_argument(entry);
}

// What the model gives for a case, in the form of Edge::want and its flags.
std::pair<uint64_t, uint8_t> model_answer(const Edge& e) {
  const RoutineCase& rc = routine_of(e.entry);
  switch (rc.shape) {
    case Shape::Binary: {
      const pf::Result r = rc.binary(e.a, e.b);
      return {packed(r.value), r.flags};
    }
    case Shape::Compare: return {rc.compare(e.a, e.b) ? 1 : 0, 0};
    case Shape::To_Int: return {pf::to_int32_bits(e.a), 0};
    case Shape::From_Int: return {packed(pf::from_int32(int32_t(e.integer))), 0};
  }
  return {};
}

// Ties the model to answers worked out without it, as the random test has nothing but the model to
// judge by.
TEST(FloatLibraryEdges, TheModelGivesTheWorkedAnswers) {
  for (const Edge& e : Edges()) {
    const auto [want, flags] = model_answer(e);
    EXPECT_EQ(want, e.want) << e.entry << " " << pf::to_string(e.a) << " " << pf::to_string(e.b)
                            << " " << e.integer;
    EXPECT_EQ(flags, e.flags) << e.entry << " " << pf::to_string(e.a);
  }
}

// Fills the same four registers that log_float reads. W is lost.
void load_float(Harness& h, char acc, const Bytes& x) {
  const std::string a(1, acc);
  h.literal(x.e, "_" + a + "EXP");
  h.literal(x.h, "KVL_" + a + "ARGHHH");
  h.literal(x.hh, "KVL_" + a + "ARGHH");
  h.literal(x.hhh, "KVL_" + a + "ARGH");
}

class FloatLibraryEdgesSim : public ::testing::TestWithParam<const char*> {};

TEST_P(FloatLibraryEdgesSim, AsWorkedOut) {
  const std::string device = GetParam();
  // A program per routine and a few cases each, to fit the smaller device.
  for (const RoutineCase& rc : Routines()) {
    std::vector<Edge> cases;
    for (const Edge& e : Edges())
      if (e.entry == std::string(rc.entry)) cases.push_back(e);
    // For example, the 12 cases of FPA@32 make two programs, of ten and two cases.
    for (size_t from = 0; from < cases.size(); from += 10) {
      const size_t to = std::min(cases.size(), from + 10);
      Harness h(device, rc.entry);
      for (size_t i = from; i < to; ++i) {
        const Edge& e = cases[i];
        if (rc.shape == Shape::From_Int) {
          const char* parts[] = {"KVL_AARG", "KVL_AARGH", "KVL_AARGHH", "KVL_AARGHHH"};
          // All four bytes are loaded even for the narrower routines, whose cases have zeros in
          // the upper ones: 65535 loads 255, 255, 0, 0.
          for (int k = 0; k < 4; ++k) h.literal((e.integer >> (8 * k)) & 255, parts[k]);
        } else {
          load_float(h, 'A', e.a);
          load_float(h, 'B', e.b);
        }
        h.ins("clrf _FP_FLAGS");
        h.ins(std::string("call ") + rc.entry);
        if (rc.shape == Shape::Compare) {
          h.ins("movwf LOG");
        } else if (rc.shape == Shape::To_Int) {
          log_integer(h, 4);
        } else {
          log_float(h, 'A');
          h.log("_FP_FLAGS");
        }
      }
      const Batch b = run_program(h.finish(), device, 200000);
      ASSERT_TRUE(b.failure.empty()) << b.failure;
      // The position runs on over all cases of the program, so each must take exactly the bytes it
      // logged. at() throws if the log is too short, which fails the test.
      size_t at = 0;
      for (size_t i = from; i < to; ++i) {
        const Edge& e = cases[i];
        uint64_t got = 0;
        // Stays 0 for comparisons and INT@3232, which log no flags and whose cases expect none.
        uint8_t flags = 0;
        if (rc.shape == Shape::Compare) {
          got = b.log.at(at++);
        } else if (rc.shape == Shape::To_Int) {
          for (int k = 0; k < 4; ++k) got |= uint64_t(b.log.at(at++)) << (8 * k);
        } else {
          got = packed(take_float(b.log, at));
          flags = b.log.at(at++) & 0x0E;
        }
        EXPECT_EQ(got, e.want) << rc.entry << " " << pf::to_string(e.a) << " "
                               << pf::to_string(e.b) << " " << e.integer << " on " << device;
        EXPECT_EQ(flags, e.flags) << rc.entry << " " << pf::to_string(e.a) << " on " << device;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, FloatLibraryEdgesSim,
                         ::testing::Values("16F877A", "16F84", "18F452"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace KESTRA_UNITY_ID
}  // namespace

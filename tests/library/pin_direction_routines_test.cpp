// Every library routine that sets a pin's direction reaches the TRIS
// register gputils' header gives for the pin's port: the serial, BUTTON,
// pulse and sound routines (a pin handed over at run time) and the LCD,
// RSOUT/RSIN, keypad and I2C ones (pins declared), on the parts whose TRIS
// registers do not all lie at the usual place (10F322, 16F946, 18F97J94,
// 18C858) and a common part of each core. Each routine's lines are followed on a
// small model of the registers from its label to its first call or jump
// away; a write to a register of the header other than the pins' ports
// and TRIS registers (and the pointer, bank and status registers) is a
// fault. The ports no routine reaches are refused with the pin routines'
// message.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sim/sim.h"
#include "statements/compiled_program.h"
#include "support/process.h"
#include "state/device.h"

namespace {
namespace KESTRA_UNITY_ID {

using compiled_program::Lines;

std::string upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The labels of the open-output and driven paths inside sro@b.
const std::set<std::string> kInside = {"sob@op", "sro@nm"};

// 12-bit TRIS instruction writes land here: the port's address tagged.
constexpr uint32_t kTrisOf = 0x10000;

// The registers a routine's lines write, followed from a label on the
// state the caller leaves: FSR (FSR0 on the 16-bit core) and GEN at the
// port, GENH and W the mask, the second pin in GEN2.
class Follower {
 public:
  Follower(const Lines& library, const sim::Symbols& symbols, const sim::Symbols& header,
           const kestra::DeviceDescription& dev)
      : lib_(library), sym_(symbols), header_(header), core_(dev.Device_Core),
        access_end_(dev.Access_Ram_End) {}

  void pin(const char* gen, uint32_t port, uint32_t bit) {
    const std::string g = gen;
    set(g, port & 0xFF);
    set(g + "L", port >> 8);
    set(g + "H", 1u << bit);
  }
  void set(const std::string& name, uint32_t v) {
    if (const auto it = sym_.find(name); it != sym_.end()) file_[it->second] = v & 0xFF;
  }
  void point(uint32_t port, uint32_t mask) {
    if (core_ == 18) {
      file_[at("FSR0L")] = port & 0xFF, file_[at("FSR0H")] = port >> 8;
    } else {
      file_[4] = port & 0xFF;
    }
    w_ = mask;
  }

  // Runs the routine at `label` until it calls, jumps away or returns.
  void run(const std::string& label) {
    size_t i = 0;
    while (i < lib_.size() && first_word(lib_[i]) != label) ++i;
    if (i == lib_.size()) return fault("no routine " + label);
    bool skip = false;
    for (int steps = 0; i < lib_.size() && steps < 200; ++steps) {
      const auto [op, args] = instruction(lib_[i]);
      if (op.empty() || skip) {
        if (!op.empty()) skip = false;
        ++i;
        continue;
      }
      if (const auto to = relative_jump(op, args, i)) {
        i = *to;
        continue;
      }
      // The jumps inside a routine's own paths are followed.
      if ((op == "goto" || op == "bra") && args.size() == 1 && kInside.contains(args[0])) {
        i = 0;
        while (i < lib_.size() && first_word(lib_[i]) != args[0]) ++i;
        continue;
      }
      if (is_flow(op)) return;
      skip = step(op, args);
      ++i;
    }
  }

  std::set<uint32_t> writes;
  std::vector<std::string> faults;

 private:
  uint32_t at(const std::string& name) const { return header_.at(name); }
  void fault(const std::string& f) { faults.push_back(f); }

  static std::string first_word(const std::string& line) {
    if (line.empty() || line[0] == ' ' || line[0] == '\t') return "";
    return line.substr(0, line.find_first_of(" \t"));
  }
  // The instruction of a line (mnemonic in lower case, its operands).
  static std::pair<std::string, std::vector<std::string>> instruction(const std::string& line) {
    std::string rest = line;
    if (!first_word(line).empty()) rest = line.substr(first_word(line).size());
    rest = trim(rest.substr(0, rest.find(';')));
    if (rest.empty()) return {};
    std::string op = rest.substr(0, rest.find_first_of(" \t"));
    for (char& c : op) c = char(std::tolower(static_cast<unsigned char>(c)));
    std::vector<std::string> args;
    std::stringstream in(op.size() < rest.size() ? rest.substr(op.size()) : "");
    for (std::string a; std::getline(in, a, ',');) args.push_back(trim(a));
    return {op, args};
  }
  static bool is_flow(const std::string& op) {
    for (const char* f : {"goto", "bra", "call", "rcall", "return", "retlw", "retfie", "bc",
                          "bnc", "bz", "bnz", "bn", "bnn"})
      if (op == f) return true;
    return false;
  }
  uint32_t words(size_t line) const {
    const std::string op = instruction(lib_[line]).first;
    if (op.empty()) return 0;
    return core_ == 18 && (op == "movff" || op == "lfsr" || op == "goto" || op == "call") ? 2 : 1;
  }
  // "goto $ + n" / "bra $ + n" forward: the line it lands on.
  std::optional<size_t> relative_jump(const std::string& op, const std::vector<std::string>& args,
                                      size_t i) const {
    if ((op != "goto" && op != "bra") || args.empty() || args[0].rfind("$ + ", 0) != 0)
      return std::nullopt;
    uint32_t ahead = uint32_t(std::stoul(args[0].substr(4)));
    if (core_ == 18) ahead /= 2;
    for (size_t j = i; j < lib_.size(); ++j) {
      if (ahead == 0 && !instruction(lib_[j]).first.empty()) return j;
      ahead -= std::min(ahead, words(j));
    }
    return std::nullopt;
  }

  // A number, a symbol, or a sum of them.
  std::optional<uint32_t> value(const std::string& text) const {
    uint32_t sum = 0;
    std::stringstream in(text);
    for (std::string term; std::getline(in, term, '+');) {
      term = trim(term);
      if (term.empty()) return std::nullopt;
      if (std::isdigit(static_cast<unsigned char>(term[0]))) {
        if (term.back() == 'b' || term.back() == 'B') sum += uint32_t(std::stoul(term, nullptr, 2));
        else sum += uint32_t(std::stoul(term, nullptr, 0));
      } else if (const auto it = sym_.find(term); it != sym_.end()) {
        sum += it->second;
      } else if (const auto h = header_.find(term); h != header_.end()) {
        sum += h->second;
      } else {
        return std::nullopt;
      }
    }
    return sum;
  }

  // The register an operand reaches, with the pointer stepped by a pre- or
  // post-incrementing access.
  std::optional<uint32_t> reach(const std::string& operand) {
    const auto f = value(operand);
    if (!f) {
      fault("operand " + operand);
      return std::nullopt;
    }
    if (core_ == 14) {
      const uint32_t low = *f & 0x7F, status = file_[3];
      if (low == 0) return file_[4] | (status & 0x80 ? 0x100 : 0);
      if ((low >= 2 && low <= 4) || low == 0xA || low == 0xB) return low;
      return low | ((status >> 5) & 3) << 7;
    }
    if (core_ == 12) {
      if ((*f & 0x1F) == 0) return file_[4];
      return *f & 0x1F;
    }
    const std::string name = upper(operand);
    for (const char* n : {"0", "1"}) {
      const std::string fsr = std::string("FSR") + n;
      const uint32_t lo = at(fsr + "L"), hi = at(fsr + "H");
      auto pointer = [&] { return file_[hi] << 8 | file_[lo]; };
      auto bump = [&] {
        const uint32_t p = pointer() + 1;
        file_[lo] = p & 0xFF, file_[hi] = (p >> 8) & 0xF;
      };
      if (*f == at(std::string("INDF") + n)) return pointer();
      if (*f == at(std::string("PREINC") + n)) return bump(), pointer();
      if (*f == at(std::string("POSTINC") + n)) {
        const uint32_t p = pointer();
        bump();
        return p;
      }
    }
    if (*f <= uint32_t(access_end_) || *f > 0xF00u + uint32_t(access_end_)) return *f;
    if (*f < 0x100) return *f;
    fault("banked access to " + operand + " without BSR");
    return std::nullopt;
  }
  uint32_t read(const std::string& operand) {
    const auto a = reach(operand);
    return a ? file_[*a] : 0;
  }
  void write(const std::string& operand, uint32_t v) {
    if (const auto a = reach(operand)) write_at(*a, v);
  }
  void write_at(uint32_t a, uint32_t v) {
    file_[a] = v & 0xFF;
    writes.insert(a);
  }
  uint32_t bit_of(const std::string& b) const { return 1u << *value(b); }
  bool carry() { return file_[core_ == 18 ? 0xFD8 : 3] & 1; }
  void set_carry(bool c) {
    uint32_t& s = file_[core_ == 18 ? 0xFD8 : 3];
    s = c ? s | 1 : s & ~1u;
  }

  // One instruction; true when it skips the next.
  bool step(const std::string& op, const std::vector<std::string>& a) {
    auto to_w = [&](const std::vector<std::string>& x) { return x.size() > 1 && upper(x[1]) == "W"; };
    // A file operation's result to W or back to the register (one read).
    auto result = [&](uint32_t f_address, uint32_t v, bool w) {
      if (w) w_ = v & 0xFF;
      else write_at(f_address, v);
    };
    auto arith = [&](auto fn) {
      const auto addr = reach(a[0]);
      if (!addr) return false;
      result(*addr, fn(file_[*addr]), to_w(a));
      return false;
    };
    if (op == "nop" || op == "clrwdt" || op == "movlb") return false;
    if (op == "movlw") return w_ = *value(a[0]) & 0xFF, false;
    if (op == "addlw") return w_ = (w_ + *value(a[0])) & 0xFF, false;
    if (op == "iorlw") return w_ |= *value(a[0]) & 0xFF, false;
    if (op == "andlw") return w_ &= *value(a[0]), false;
    if (op == "xorlw") return w_ = (w_ ^ *value(a[0])) & 0xFF, false;
    if (op == "clrw") return w_ = 0, false;
    if (op == "movwf") return write(a[0], w_), false;
    if (op == "movfw") return w_ = read(a[0]), false;
    if (op == "movf") return arith([](uint32_t f) { return f; });
    if (op == "clrf") return write(a[0], 0), false;
    if (op == "setf") return write(a[0], 0xFF), false;
    if (op == "comf") return arith([](uint32_t f) { return ~f & 0xFF; });
    if (op == "incf") return arith([](uint32_t f) { return (f + 1) & 0xFF; });
    if (op == "decf") return arith([](uint32_t f) { return (f - 1) & 0xFF; });
    if (op == "addwf") return arith([&](uint32_t f) { return (f + w_) & 0xFF; });
    if (op == "iorwf") return arith([&](uint32_t f) { return f | w_; });
    if (op == "andwf") return arith([&](uint32_t f) { return f & w_; });
    if (op == "xorwf") return arith([&](uint32_t f) { return f ^ w_; });
    if (op == "rrf" || op == "rrcf") return arith([&](uint32_t f) { return f >> 1; });
    if (op == "infsnz") {
      const auto addr = reach(a[0]);
      const uint32_t v = addr ? (file_[*addr] + 1) & 0xFF : 1;
      if (addr) result(*addr, v, to_w(a));
      return v != 0;
    }
    if (op == "bsf" || op == "bcf") {
      const auto addr = reach(a[0]);
      if (addr) write_at(*addr, op == "bsf" ? file_[*addr] | bit_of(a[1]) : file_[*addr] & ~bit_of(a[1]));
      return false;
    }
    if (op == "btfsc" || op == "btfss") {
      const bool set = (read(a[0]) & bit_of(a[1])) != 0;
      return op == "btfsc" ? !set : set;
    }
    // The zero flag is not followed: its skips fall through.
    if (op == "skpz" || op == "skpnz") return false;
    if (op == "skpc") return carry();
    if (op == "skpnc") return !carry();
    if (op == "setc") return set_carry(true), false;
    if (op == "clrc") return set_carry(false), false;
    if (op == "movff") {
      const uint32_t v = read(a[0]);
      return write(a[1], v), false;
    }
    if (op == "tris") return write_at(kTrisOf | *value(a[0]), w_), false;
    if (op == "tris_num_bit") return write_at(kTrisOf | *value(a[1]), 0), false;
    fault("instruction " + op);
    return false;
  }

  const Lines& lib_;
  const sim::Symbols& sym_;
  const sim::Symbols& header_;
  int core_;
  int access_end_;
  std::map<uint32_t, uint32_t> file_;
  uint32_t w_ = 0;
};

struct Case {
  const char* device;
  std::vector<std::string> program;
  std::vector<std::vector<std::string>> runs;  // each from a fresh state
  std::vector<std::string> pins;               // "PORTB.1": GEN, then GEN2
  uint32_t mode_high = 0;                      // PP5H: SEROUT's open output
};

// The port and bit of "PORTB.1".
std::pair<std::string, uint32_t> port_bit(const std::string& pin) {
  return {pin.substr(0, pin.find('.')), uint32_t(std::stoul(pin.substr(pin.find('.') + 1)))};
}

void check(const Case& c) {
  SCOPED_TRACE(std::string(c.device) + ": " + compiled_program::Text(c.program));
  std::vector<std::string> lines = c.program;
  lines.insert(lines.begin(), std::string("DEVICE ") + c.device);
  auto p = compiled_program::Compile(lines);
  ASSERT_TRUE(p.compiled()) << compiled_program::Text(p.report());
  const sim::Symbols& header = sim::device_registers(c.device);
  const Lines library =
      testing_support::Split_Lines(testing_support::Read_File(p.dir / "PROG.KVL"));
  // The system variables: "GEN = 0" lines of the library.
  sim::Symbols symbols;
  for (const std::string& line : library) {
    std::smatch m;
    static const std::regex equate(R"(^(\S+) = (\d+)$)");
    if (std::regex_match(line, m, equate)) symbols[m[1].str()] = uint32_t(std::stoul(m[2].str()));
  }
  const int core = p.core();

  std::set<uint32_t> expected, allowed;
  for (const std::string& pin : c.pins) {
    const auto [port, bit] = port_bit(pin);
    const uint32_t at = header.at(port);
    allowed.insert(at);
    if (core == 12) {
      expected.insert(kTrisOf | at);
    } else {
      const std::string tris = port == "GPIO" ? "TRISIO" : "TRIS" + port.substr(4);
      expected.insert(header.at(tris));
    }
  }
  allowed.insert(expected.begin(), expected.end());
  for (const char* r : {"STATUS", "FSR", "FSR0L", "FSR0H", "FSR1L", "FSR1H", "WREG", "BSR",
                        "OPTION_REG", "INTCON2", "SSPCON2"})
    if (const auto it = header.find(r); it != header.end()) allowed.insert(it->second);
  std::set<uint32_t> sfr;
  for (const auto& [name, address] : header) sfr.insert(address);

  std::set<uint32_t> written;
  for (const auto& run : c.runs) {
    Follower f(library, symbols, header, p.ctx->dev);
    const char* gens[] = {"GEN", "GEN2"};
    for (size_t i = 0; i < c.pins.size() && i < 2; ++i) {
      const auto [port, bit] = port_bit(c.pins[i]);
      f.pin(gens[i], header.at(port), bit);
      if (i == 0) f.point(header.at(port), 1u << bit);
    }
    f.set("PP5H", c.mode_high);
    for (const std::string& label : run) f.run(label);
    EXPECT_TRUE(f.faults.empty()) << testing::PrintToString(f.faults);
    for (const uint32_t a : f.writes) {
      written.insert(a);
      if ((sfr.contains(a) || a >= kTrisOf) && !allowed.contains(a))
        ADD_FAILURE() << run.front() << " writes register " << a;
    }
  }
  for (const uint32_t tris : expected) EXPECT_TRUE(written.contains(tris)) << "TRIS " << tris;
}

std::vector<std::string> program(std::vector<std::string> lines) {
  lines.insert(lines.begin(), {"DIM B AS BYTE", "DIM W AS WORD"});
  lines.insert(lines.end(), {"lbl:", "STOP"});
  return lines;
}

// The pin routines' way: the pin handed over as its port and mask.
// The 16-bit pulse and sound routines make the pin an output or an input
// through o@bi and i@bi; the 14-bit ones step to the TRIS register in line.
std::vector<Case> handed_over(const char* device, bool core16, const std::string& p,
                              const std::string& q) {
  std::vector<Case> cases = {
      {device, program({"SEROUT " + p + ", 84, [\"U\"]"}), {{"sro@x", "sro@b", "sro@b"}}, {p}},
      {device, program({"SEROUT " + p + ", 32852, [\"U\"]"}), {{"sro@x", "sro@b", "sro@b"}}, {p},
       0x80},
      {device, program({"SERIN " + p + ", 84, [B]"}), {{"serin", "srin@b"}}, {p}},
      {device, program({"SEROUT " + p + "\\" + q + ", 84, [\"U\"]"}),
       {{"sro@f", "sro@gf"}, {"sro@x", "sro@b"}}, {p, q}},
      {device, program({"BUTTON " + p + ", 0, 255, 0, B, 1, lbl"}), {{"but@n"}}, {p}},
      {device, program({"PULSOUT " + p + ", 100"}), {{"p@out", "o@bi"}}, {p}},
      {device, program({"W = PULSIN " + p + ", 1"}), {{"p@in", "i@bi"}}, {p}},
      {device, program({"SOUND " + p + ", [100, 10]"}), {{"noise", "o@bi"}}, {p}},
  };
  if (!core16) cases[5].runs = {{"p@out"}}, cases[6].runs = {{"p@in"}}, cases[7].runs = {{"noise"}};
  return cases;
}

// The routines' own pins, declared.
std::vector<Case> declared(const char* device, const std::string& a, const std::string& b,
                           const std::string& data_port) {
  auto declare = [](const char* key, const std::string& pin) {
    return std::string("DECLARE ") + key + " " + pin;
  };
  return {
      {device, program({declare("RSOUT_PIN", a), "RSOUT \"U\""}), {{"rsout"}}, {a}},
      {device, program({declare("RSIN_PIN", a), "B = RSIN"}), {{"rsin"}}, {a}},
      {device, program({declare("SDA_PIN", a), declare("SCL_PIN", b), "BUSOUT $A0, 0, [B]"}),
       {{"b@dal"}, {"b@ckl"}}, {a, b}},
      {device,
       program({declare("LCD_RSPIN", a), declare("LCD_ENPIN", b),
                declare("LCD_DTPIN", data_port + ".4"), "PRINT \"U\""}),
       {{"print"}}, {a, b, data_port + ".4"}},
      {device, program({declare("KEYPAD_PORT", data_port), "B = INKEY"}), {{"inkey"}},
       {data_port + ".0"}},
  };
}

TEST(PinDirectionRoutines, ReachTheHeadersTrisRegisters) {
  std::vector<Case> cases;
  for (auto list : {handed_over("16F877A", false, "PORTB.1", "PORTC.2"),
                    handed_over("18F452", true, "PORTB.1", "PORTC.2"),
                    handed_over("16F946", false, "PORTD.1", "PORTE.2"),
                    handed_over("18F97J94", true, "PORTK.1", "PORTA.2"),
                    handed_over("18F97J94", true, "PORTA.1", "PORTK.2"),
                    handed_over("10F322", false, "PORTA.0", "PORTA.2"),
                    handed_over("18C858", true, "PORTK.1", "PORTA.2"),
                    declared("18C858", "PORTK.1", "PORTJ.2", "PORTD"),
                    declared("16F877A", "PORTB.1", "PORTC.2", "PORTD"),
                    declared("18F452", "PORTB.1", "PORTC.2", "PORTD"),
                    declared("16F946", "PORTD.1", "PORTE.2", "PORTB"),
                    declared("18F97J94", "PORTJ.1", "PORTH.2", "PORTD")})
    cases.insert(cases.end(), list.begin(), list.end());
  // The 10F322's one port: its TRIS register lies in bank 0.
  for (const Case& c : declared("10F322", "PORTA.0", "PORTA.1", "PORTA"))
    if (c.runs.front().front() != "print" && c.runs.front().front() != "inkey") cases.push_back(c);
  // The MSSP's pins, from the description.
  for (const char* device : {"16F877A", "18F452"})
    cases.push_back({device, program({"HBUSOUT $A0, 0, [B]"}), {{"hbus@strt"}},
                     {"PORTC.3", "PORTC.4"}});
  // The 12F509's TRIS instruction.
  cases.push_back({"12F509", program({"DECLARE RSOUT_PIN GPIO.1", "RSOUT \"U\""}), {{"rsout"}},
                   {"GPIO.1"}});
  for (const char* statement : {"PULSOUT GPIO.4, 100", "SOUND GPIO.4, [100, 10]"})
    cases.push_back({"12F509", program({statement}),
                     {{std::string(statement).rfind("PULSOUT", 0) == 0 ? "p@out" : "noise",
                       "o@bi"}},
                     {"GPIO.4"}});
  cases.push_back({"12F509", program({"BUTTON GPIO.3, 0, 255, 0, B, 1, lbl"}), {{"but@n", "i@bi"}},
                   {"GPIO.3"}});
  for (const Case& c : cases) check(c);
}

// The ports whose direction registers the routines cannot reach: the
// 16F946's PORTF and PORTG lie past the first 256 bytes and in bank 3,
// the 18F97J94's PORTK and PORTL outside the access bank.
TEST(PinDirectionRoutines, RefuseThePortsTheyMiss) {
  struct Refusal {
    const char* device;
    std::vector<std::string> program;
    const char* port;
  };
  const std::vector<Refusal> refusals = {
      {"16F946", program({"SEROUT PORTF.0, 84, [\"U\"]"}), "PORTF"},
      {"16F946", program({"DECLARE RSOUT_PIN PORTF.0", "RSOUT \"U\""}), "PORTF"},
      {"16F946", program({"DECLARE RSIN_PIN PORTG.1", "B = RSIN"}), "PORTG"},
      {"16F946", program({"DECLARE LCD_RSPIN PORTF.1", "PRINT \"U\""}), "PORTF"},
      {"16F946", program({"DECLARE SDA_PIN PORTF.1", "BUSOUT $A0, 0, [B]"}), "PORTF"},
      {"18F97J94", program({"DECLARE RSOUT_PIN PORTK.0", "RSOUT \"U\""}), "PORTK"},
      {"18F97J94", program({"DECLARE RSIN_PIN PORTL.0", "RSIN {lbl}, B"}), "PORTL"},
      {"18F97J94", program({"DECLARE LCD_ENPIN PORTL.2", "CLS"}), "PORTL"},
      {"18F97J94", program({"DECLARE SCL_PIN PORTK.1", "BUSIN $A0, 0, [B]"}), "PORTK"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(std::string(r.device) + ": " + compiled_program::Text(r.program));
    std::vector<std::string> lines = r.program;
    lines.insert(lines.begin(), std::string("DEVICE ") + r.device);
    auto p = compiled_program::Compile(lines);
    EXPECT_FALSE(p.compiled());
    const std::string message = std::string("The library's pin routines do not reach the TRIS "
                                            "register of ") + r.port + " on this Device";
    EXPECT_NE(compiled_program::Text(p.report()).find(message), std::string::npos)
        << compiled_program::Text(p.report());
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

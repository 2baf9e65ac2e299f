// Every library routine that sets a pin's direction reaches the TRIS
// register gputils' header gives for the pin's port: the serial, BUTTON,
// pulse and sound routines (a pin handed over at run time) and the LCD,
// RSOUT/RSIN, keypad and I2C ones (pins declared), on the parts whose TRIS
// registers do not all lie at the usual place (10F322, 16F946, 18F97J94,
// 18C858) and a common part of each core. Each routine's lines are
// followed on a small model of the registers from its label to its first
// call or jump away; a write to a register of the header other than the
// pins' ports and TRIS registers (and the pointer, bank and status
// registers) is a fault. The ports no routine reaches are refused with
// the pin routines' message.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "driver/passes.h"
#include "driver/status_form.h"
#include "sim/sim.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/device.h"
#include "state/ui_state.h"
#include "statements/compiled_program.h"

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
    auto to_w = [](const std::vector<std::string>& x) {
      return x.size() > 1 && upper(x[1]) == "W";
    };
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
      const uint32_t b = bit_of(a[1]);
      if (addr) write_at(*addr, op == "bsf" ? file_[*addr] | b : file_[*addr] & ~b);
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

// One routine followed: its labels in turn, the pins handed over (GEN,
// then GEN2) and those whose TRIS registers it must write (all of them
// when empty).
struct Run {
  std::vector<std::string> labels;
  std::vector<std::string> pins;
  std::vector<std::string> reach = {};
  uint32_t mode_high = 0;  // PP5H: SEROUT's open output
};
struct Case {
  const char* device;
  std::vector<std::string> program;
  std::vector<Run> runs;
};

// The port and bit of "PORTB.1".
std::pair<std::string, uint32_t> port_bit(const std::string& pin) {
  return {pin.substr(0, pin.find('.')), uint32_t(std::stoul(pin.substr(pin.find('.') + 1)))};
}

class QuietUi : public kestra::Ui {
 public:
  void message_box(const std::string&) override {}
};

// A program compiled in memory (no assembler run): its context, report and
// library lines.
struct Compiled {
  std::unique_ptr<kestra::CompileContext> ctx = std::make_unique<kestra::CompileContext>();
  QuietUi ui;
  Lines report, library;
  bool ok = false;
  int core() const { return ctx->dev.Device_Core; }
};
std::unique_ptr<Compiled> compile(const char* device, const std::vector<std::string>& program) {
  auto c = std::make_unique<Compiled>();
  c->ctx->ui = &c->ui;
  kestra::Form_Create(*c->ctx, {(std::filesystem::temp_directory_path() / "PROG.bas").string()},
                      KESTRA_EXE);
  std::vector<std::string> lines = program;
  lines.insert(lines.begin(), std::string("DEVICE ") + device);
  kestra::Compile_Text(*c->ctx, compiled_program::Text(lines));
  auto& kept = c->ctx->buf.Kept_Output;
  c->report = kept[c->ctx->files.Error_File_Name];
  c->library = kept[c->ctx->files.Library_File_Name];
  c->ok = c->ctx->drv.Error_Count == 0;
  return c;
}

void check(const Case& c) {
  SCOPED_TRACE(std::string(c.device) + ": " + compiled_program::Text(c.program));
  const auto compiled = compile(c.device, c.program);
  const Compiled& p = *compiled;
  ASSERT_TRUE(p.ok) << compiled_program::Text(p.report);
  const sim::Symbols& header = sim::device_registers(c.device);
  // The system variables: "GEN = 0" lines of the library.
  sim::Symbols symbols;
  for (const std::string& line : p.library) {
    std::smatch m;
    static const std::regex equate(R"(^(\S+) = (\d+)$)");
    if (std::regex_match(line, m, equate)) symbols[m[1].str()] = uint32_t(std::stoul(m[2].str()));
  }
  auto tris_of = [&](const std::string& pin) {
    const std::string port = port_bit(pin).first;
    if (p.core() == 12) return kTrisOf | header.at(port);
    return header.at(port == "GPIO" ? "TRISIO" : "TRIS" + port.substr(4));
  };
  std::set<uint32_t> sfr, common;
  for (const auto& [name, address] : header) sfr.insert(address);
  for (const char* r : {"STATUS", "FSR", "FSR0L", "FSR0H", "FSR1L", "FSR1H", "WREG", "BSR",
                        "OPTION_REG", "INTCON2", "SSPCON2"})
    if (const auto it = header.find(r); it != header.end()) common.insert(it->second);

  for (const Run& run : c.runs) {
    SCOPED_TRACE(run.labels.front() + " " + testing::PrintToString(run.pins));
    Follower f(p.library, symbols, header, p.ctx->dev);
    std::set<uint32_t> allowed = common;
    const char* gens[] = {"GEN", "GEN2"};
    for (size_t i = 0; i < run.pins.size(); ++i) {
      const auto [port, bit] = port_bit(run.pins[i]);
      allowed.insert({header.at(port), tris_of(run.pins[i])});
      if (i < 2) f.pin(gens[i], header.at(port), bit);
      if (i == 0) f.point(header.at(port), 1u << bit);
    }
    f.set("PP5H", run.mode_high);
    for (const std::string& label : run.labels) f.run(label);
    EXPECT_TRUE(f.faults.empty()) << testing::PrintToString(f.faults);
    for (const uint32_t a : f.writes)
      if ((sfr.contains(a) || a >= kTrisOf) && !allowed.contains(a))
        ADD_FAILURE() << "writes register " << a;
    for (const std::string& pin : run.reach.empty() ? run.pins : run.reach)
      EXPECT_TRUE(f.writes.contains(tris_of(pin))) << "misses the TRIS register of " << pin;
  }
}

std::vector<std::string> program(std::vector<std::string> lines) {
  lines.insert(lines.begin(), {"DIM B AS BYTE", "DIM W AS WORD"});
  lines.insert(lines.end(), {"lbl:", "STOP"});
  return lines;
}

// The routines a pin is handed to as its port and mask, each run with
// either pin. The 16-bit pulse and sound routines make the pin an output
// or an input through o@bi and i@bi; the 14-bit ones step in line.
Case handed_over(const char* device, bool core16, const std::string& p, const std::string& q) {
  Case c{device,
         program({"SEROUT " + p + ", 84, [\"U\"]", "SEROUT " + p + ", 32852, [\"U\"]",
                  "SEROUT " + p + "\\" + q + ", 84, [\"U\"]", "SERIN " + p + ", 84, [B]",
                  "BUTTON " + p + ", 0, 255, 0, B, 1, lbl", "PULSOUT " + p + ", 100",
                  "W = PULSIN " + p + ", 1", "SOUND " + p + ", [100, 10]"}),
         {}};
  auto with = [&](const char* second) { return core16 ? second : ""; };
  for (const auto& [a, b] : {std::pair{p, q}, std::pair{q, p}}) {
    for (const uint32_t mode : {0u, 0x80u})
      c.runs.push_back({{"sro@x", "sro@b", "sro@b"}, {a}, {}, mode});
    c.runs.push_back({{"sro@f", "sro@gf"}, {a, b}, {b}});
    c.runs.push_back({{"serin", "srin@b"}, {a}});
    c.runs.push_back({{"but@n"}, {a}});
    for (const auto& [label, pins] : {std::pair{"p@out", "o@bi"}, std::pair{"p@in", "i@bi"},
                                      std::pair{"noise", "o@bi"}}) {
      Run r{{label}, {a}};
      if (*with(pins)) r.labels.push_back(pins);
      c.runs.push_back(r);
    }
  }
  return c;
}

// The routines' own pins, declared: RSOUT's, RSIN's, the software I2C
// bus's, and (where the part has the ports for them) the LCD's and the
// keypad's.
Case declared(const char* device, const std::string& a, const std::string& b,
              const std::string& data_port, bool lcd_and_keypad = true) {
  auto declare = [](const char* key, const std::string& pin) {
    return std::string("DECLARE ") + key + " " + pin;
  };
  Case c{device,
         {declare("RSOUT_PIN", a), declare("RSIN_PIN", a), declare("SDA_PIN", a),
          declare("SCL_PIN", b), "RSOUT \"U\"", "B = RSIN", "BUSOUT $A0, 0, [B]"},
         {{{"rsout"}, {a}}, {{"rsin"}, {a}}, {{"b@dal"}, {a}}, {{"b@ckl"}, {b}}}};
  if (lcd_and_keypad) {
    const std::string dt = data_port + ".4";
    for (const std::string& line :
         {declare("LCD_RSPIN", a), declare("LCD_ENPIN", b), declare("LCD_DTPIN", dt),
          declare("KEYPAD_PORT", data_port), std::string("PRINT \"U\""), std::string("B = INKEY")})
      c.program.push_back(line);
    c.runs.push_back({{"print"}, {a, b, dt}});
    c.runs.push_back({{"inkey"}, {data_port + ".0"}});
  }
  c.program = program(c.program);
  return c;
}

TEST(PinDirectionRoutines, ReachTheHeadersTrisRegisters) {
  const std::vector<Case> cases = {
      handed_over("16F877A", false, "PORTB.1", "PORTC.2"),
      handed_over("18F452", true, "PORTB.1", "PORTC.2"),
      handed_over("16F946", false, "PORTD.1", "PORTE.2"),
      handed_over("18F97J94", true, "PORTK.1", "PORTA.2"),
      handed_over("18C858", true, "PORTK.1", "PORTA.2"),
      handed_over("10F322", false, "PORTA.0", "PORTA.2"),
      // The PS810's PORTA has no TRIS register; PORTB does.
      handed_over("PS810", true, "PORTB.1", "PORTB.2"),
      declared("16F877A", "PORTB.1", "PORTC.2", "PORTD"),
      declared("18F452", "PORTB.1", "PORTC.2", "PORTD"),
      declared("16F946", "PORTD.1", "PORTE.2", "PORTB"),
      declared("18F97J94", "PORTJ.1", "PORTH.2", "PORTD"),
      declared("18C858", "PORTK.1", "PORTJ.2", "PORTD"),
      // The 10F322's one port: its TRIS register lies in bank 0.
      declared("10F322", "PORTA.0", "PORTA.1", "PORTA", false),
      declared("PS810", "PORTB.1", "PORTB.2", "PORTB", false),
      // The MSSP's pins, from the description.
      {"16F877A", program({"HBUSOUT $A0, 0, [B]"}), {{{"hbus@strt"}, {"PORTC.3", "PORTC.4"}}}},
      {"18F452", program({"HBUSOUT $A0, 0, [B]"}), {{{"hbus@strt"}, {"PORTC.3", "PORTC.4"}}}},
      // The 12F509's TRIS instruction.
      {"12F509",
       program({"DECLARE RSOUT_PIN GPIO.1", "RSOUT \"U\"", "PULSOUT GPIO.4, 100",
                "SOUND GPIO.4, [100, 10]", "BUTTON GPIO.3, 0, 255, 0, B, 1, lbl"}),
       {{{"rsout"}, {"GPIO.1"}},
        {{"p@out", "o@bi"}, {"GPIO.4"}},
        {{"noise", "o@bi"}, {"GPIO.4"}},
        {{"but@n", "i@bi"}, {"GPIO.3"}}}},
  };
  for (const Case& c : cases) check(c);
}

// The ports whose direction registers the routines cannot reach: the
// 16F946's PORTF and PORTG lie past the first 256 bytes and in bank 3,
// the 18F97J94's PORTK and PORTL outside the access bank; the PS810's
// PORTA has none, nor has the 18F2520's PORTE. A pin number reaches the
// PS810's PORTA from 8 to 15, and from a variable.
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
      {"PS810", program({"PULSOUT PORTA.1, 100"}), "PORTA"},
      {"PS810", program({"W = PULSIN PORTA.1, 1"}), "PORTA"},
      {"PS810", program({"SEROUT PORTA.0, 84, [\"U\"]"}), "PORTA"},
      {"PS810", program({"SERIN PORTB.0\\PORTA.1, 84, [B]"}), "PORTA"},
      {"PS810", program({"BUTTON PORTA.3, 0, 255, 0, B, 1, lbl"}), "PORTA"},
      {"PS810", program({"SOUND PORTA.4, [100, 10]"}), "PORTA"},
      {"PS810", program({"XOUT PORTB.1, PORTA.2, [B \\ B]"}), "PORTA"},
      {"PS810", program({"DECLARE RSOUT_PIN PORTA.1", "RSOUT \"U\""}), "PORTA"},
      {"PS810", program({"DECLARE SDA_PIN PORTA.2", "BUSOUT $A0, 0, [B]"}), "PORTA"},
      {"PS810", program({"PULSOUT 9, 100"}), "PORTA"},
      {"PS810", program({"PULSOUT B, 100"}), "PORTA"},
      {"PS810", program({"SEROUT W, 84, [\"U\"]"}), "PORTA"},
      {"PS810", program({"HIGH B"}), "PORTA"},
      {"PS810", program({"TOGGLE W"}), "PORTA"},
      {"18F2520", program({"W = PULSIN PORTE.3, 1"}), "PORTE"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(std::string(r.device) + ": " + compiled_program::Text(r.program));
    const auto p = compile(r.device, r.program);
    EXPECT_FALSE(p->ok);
    const std::string message = std::string("The library's pin routines do not reach the TRIS "
                                            "register of ") + r.port + " on this Device";
    EXPECT_NE(compiled_program::Text(p->report).find(message), std::string::npos)
        << compiled_program::Text(p->report);
  }
  // Pin numbers 0-7 are PORTB's.
  const auto low = compile("PS810", program({"PULSOUT 1, 100", "SEROUT 7, 84, [\"U\"]", "HIGH 2"}));
  EXPECT_TRUE(low->ok) << compiled_program::Text(low->report);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

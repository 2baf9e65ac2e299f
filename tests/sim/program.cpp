// Test programs: "sim:" directives, building (.asm with gpasm, .bas with the
// compiler), running and checking.
//
// Directives are comment lines (';' or '\'') whose text starts with "sim:":
//   sim: device 16F877A            device (default: the one the listing was made for)
//   sim: device 16F877A 18F452     a .bas runs on each, its DEVICE line replaced
//   sim: waits 18F452              ... and on these, where a build that fails
//                                  only for a missing library routine passes
//   sim: mhz 4                     oscillator in MHz (default 4)
//   sim: cycles 200000             cycle budget (default 1000000)
//   sim: stop done_label           stop there (default: test_done if defined)
//   sim: expect X = 5              one byte: a RAM symbol, a register or W
//   sim: expect16 TOTAL = 1000     also expect24, expect32: X, XH, XHH, XHHH
//   sim: usart tx=portc6 baud=9600 [invert]
//   sim: expect_usart "OK\r\n"     C escapes: \r \n \t \0 \\ \" \xHH
//   sim: send rx=portc7 baud=9600 [invert] [at=2ms] [gap=500us] "12\r"
//                                  bytes into an input pin; at and gap in
//                                  cycles, or with "us" or "ms"; at: by
//                                  default after the pin's bytes before;
//                                  rx, baud, invert: by default the last
//                                  send's (the first: portc7, 9600)
//   sim: wire portb2 portb5        join two pins (a key pressed on a keypad)
//   sim: gpsim module load pulsegen pg   a gpsim command, written as it stands
//                                  after the wires (modules, nodes, attributes;
//                                  `module library libgpsim_modules` is loaded)
//   sim: expect_gpsim ee.eeData[$10] = 0x41
//                                  a value gpsim prints after the run (a
//                                  module's attribute or memory cell), by
//                                  the name as gpsim writes it back
//   sim: expect_cycles 10 .. 20    or a single number
//   sim: log PORTB                 record the writes to a register
//   sim: expect_writes PORTB = 1 2 3
//   sim: expect_fail               the program must not compile
//   sim: expect_error "text"       ... and the compiler's output shows text
// Values: decimal, negative decimal, 0x1F, 0b101, 'A'.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <memory>
#include <sstream>

#include "sim/sim.h"
#include "support/process.h"

namespace sim {

namespace {

using testing_support::Read_File;
using testing_support::Split_Lines;

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool same_name(const std::string& a, const std::string& b) { return upper(a) == upper(b); }

std::string show(uint64_t v) {
  std::ostringstream s;
  s << v << " (0x" << std::hex << std::uppercase << v << ")";
  return s.str();
}

std::string escaped(const std::string& bytes) {
  std::string out = "\"";
  for (unsigned char c : bytes) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c == '"' || c == '\\') out += std::string("\\") + static_cast<char>(c);
    else if (c < 32 || c > 126) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else out += static_cast<char>(c);
  }
  return out + "\"";
}

// Reads one directive line's words; the cursor moves through `rest`.
class LineReader {
 public:
  LineReader(int line, std::string rest) : line_(line), rest_(std::move(rest)) {}

  [[noreturn]] void fail(const std::string& msg) const { throw PlanError(line_, msg); }
  bool done() {
    skip();
    return pos_ >= rest_.size();
  }
  void end() {
    if (!done()) fail("unexpected text '" + rest_.substr(pos_) + "'");
  }
  // The rest of the line, as it stands.
  std::string rest() {
    skip();
    std::string r = rest_.substr(pos_);
    pos_ = rest_.size();
    return r;
  }
  bool accept(const std::string& tok) {
    skip();
    if (rest_.compare(pos_, tok.size(), tok) != 0) return false;
    pos_ += tok.size();
    return true;
  }
  void expect(const std::string& tok) {
    if (!accept(tok)) fail("expected '" + tok + "'");
  }
  // A name, key or other unquoted token: runs to a blank, '=' or ','.
  std::string word() {
    skip();
    size_t b = pos_;
    while (pos_ < rest_.size() && !std::isspace(static_cast<unsigned char>(rest_[pos_])) &&
           rest_[pos_] != '=' && rest_[pos_] != ',')
      ++pos_;
    if (b == pos_) fail("missing a name");
    return rest_.substr(b, pos_ - b);
  }
  // A number or 'c'; negative values are two's complement in `bytes`.
  uint64_t value(int bytes) {
    skip();
    if (accept("'")) {
      if (pos_ + 1 >= rest_.size() || rest_[pos_ + 1] != '\'') fail("bad character literal");
      uint64_t v = static_cast<unsigned char>(rest_[pos_]);
      pos_ += 2;
      return v;
    }
    std::string w = word();
    bool neg = w[0] == '-';
    std::string digits = neg ? w.substr(1) : w;
    int base = 10;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) base = 16;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'b' || digits[1] == 'B')) base = 2;
    if (base != 10) digits = digits.substr(2);
    uint64_t v = 0;
    if (digits.empty()) fail("bad number '" + w + "'");
    for (char c : digits) {
      int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
              : std::isxdigit(static_cast<unsigned char>(c)) ? std::toupper(c) - 'A' + 10
                                                            : 99;
      if (d >= base || v > (UINT64_MAX - d) / base) fail("bad number '" + w + "'");
      v = v * base + d;
    }
    uint64_t span = bytes >= 8 ? 0 : uint64_t{1} << (8 * bytes);
    if (neg) {
      if (span && v > span / 2) fail("'" + w + "' does not fit in " + std::to_string(bytes) + " byte(s)");
      return span ? (span - v) % span : -v;
    }
    if (span && v >= span) fail("'" + w + "' does not fit in " + std::to_string(bytes) + " byte(s)");
    return v;
  }
  bool at_quote() {
    skip();
    return pos_ < rest_.size() && rest_[pos_] == '"';
  }
  // A number of cycles, or of microseconds with "us" or "ms" after it.
  Time time() {
    std::string w = word();
    Time t;
    double scale = 1;
    if (w.size() > 2 && (w.ends_with("us") || w.ends_with("ms"))) {
      t.microseconds = true;
      scale = w.ends_with("ms") ? 1000 : 1;
      w.resize(w.size() - 2);
    }
    try {
      size_t used = 0;
      t.value = std::stod(w, &used) * scale;
      if (used != w.size() || t.value < 0) throw std::invalid_argument(w);
    } catch (const std::exception&) {
      fail("bad time '" + w + "'");
    }
    return t;
  }
  std::string string() {
    skip();
    if (!accept("\"")) fail("expected a quoted string");
    std::string out;
    while (pos_ < rest_.size() && rest_[pos_] != '"') {
      char c = rest_[pos_++];
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= rest_.size()) break;
      char e = rest_[pos_++];
      switch (e) {
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case '0': out += '\0'; break;
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case 'x': {
          std::string h = rest_.substr(pos_, 2);
          if (h.size() != 2 || !std::isxdigit(static_cast<unsigned char>(h[0])) ||
              !std::isxdigit(static_cast<unsigned char>(h[1])))
            fail("bad \\x escape");
          out += static_cast<char>(std::stoul(h, nullptr, 16));
          pos_ += 2;
          break;
        }
        default: fail(std::string("unknown escape \\") + e);
      }
    }
    if (!accept("\"")) fail("unterminated string");
    return out;
  }

 private:
  void skip() {
    while (pos_ < rest_.size() && std::isspace(static_cast<unsigned char>(rest_[pos_]))) ++pos_;
  }
  int line_;
  std::string rest_;
  size_t pos_ = 0;
};

void parse_directive(Plan& plan, LineReader& in) {
  std::string key = in.word();
  if (key == "device") {
    plan.devices.clear();
    do {
      std::string d = upper(in.word());
      if (d.rfind("PIC", 0) == 0) d.erase(0, 3);
      plan.devices.push_back(d);
    } while (!in.done());
    plan.device = plan.devices.front();
  } else if (key == "waits") {
    do {
      std::string d = upper(in.word());
      if (d.rfind("PIC", 0) == 0) d.erase(0, 3);
      plan.waits.push_back(d);
    } while (!in.done());
  } else if (key == "mhz") {
    std::string w = in.word();
    try {
      size_t used = 0;
      plan.mhz = std::stod(w, &used);
      if (used != w.size() || plan.mhz <= 0) throw std::invalid_argument(w);
    } catch (const std::exception&) {
      in.fail("bad frequency '" + w + "'");
    }
  } else if (key == "cycles") {
    plan.cycles = in.value(8);
    if (plan.cycles == 0) in.fail("the cycle budget must be above 0");
  } else if (key == "stop") {
    plan.stop = in.word();
  } else if (key == "expect" || key == "expect16" || key == "expect24" || key == "expect32") {
    int bytes = key == "expect" ? 1 : std::stoi(key.substr(6)) / 8;
    Expect e;
    e.name = in.word();
    e.bytes = bytes;
    in.expect("=");
    e.value = in.value(bytes);
    plan.expects.push_back(e);
  } else if (key == "usart") {
    Serial s;
    while (!in.done()) {
      std::string k = in.word();
      if (k == "invert") {
        s.inverted = true;
        continue;
      }
      in.expect("=");
      if (k == "tx") s.pin = in.word();
      else if (k == "baud") s.baud = static_cast<unsigned>(in.value(4));
      else in.fail("unknown usart setting '" + k + "'");
    }
    if (s.baud == 0) in.fail("baud must be above 0");
    plan.usart = s;
  } else if (key == "send") {
    // Pin, rate and levels as the send before, unless given.
    SerialInput input;
    if (!plan.sends.empty()) {
      input.pin = plan.sends.back().pin;
      input.baud = plan.sends.back().baud;
      input.inverted = plan.sends.back().inverted;
    }
    while (!in.done() && !in.at_quote()) {
      std::string k = in.word();
      if (k == "invert") {
        input.inverted = true;
        continue;
      }
      in.expect("=");
      if (k == "rx") input.pin = in.word();
      else if (k == "baud") input.baud = static_cast<unsigned>(in.value(4));
      else if (k == "at") input.at = in.time();
      else if (k == "gap") input.gap = in.time();
      else in.fail("unknown send setting '" + k + "'");
    }
    if (input.baud == 0) in.fail("baud must be above 0");
    input.bytes = in.string();
    plan.sends.push_back(input);
  } else if (key == "wire") {
    std::string a = in.word();
    plan.wires.push_back({a, in.word()});
  } else if (key == "gpsim") {
    if (in.done()) in.fail("missing a gpsim command");
    plan.gpsim_lines.push_back(in.rest());
  } else if (key == "expect_gpsim") {
    Expect e;
    e.name = in.word();
    in.expect("=");
    e.value = in.value(8);
    in.end();
    plan.expect_gpsim.push_back(e);
  } else if (key == "expect_usart") {
    plan.expect_usart = in.string();
  } else if (key == "expect_cycles") {
    uint64_t lo = in.value(8), hi = lo;
    if (in.accept("..")) hi = in.value(8);
    if (lo > hi) in.fail("empty cycle range");
    plan.expect_cycles = {lo, hi};
  } else if (key == "log") {
    plan.log.push_back(in.word());
  } else if (key == "expect_writes") {
    ExpectWrites w;
    w.name = in.word();
    in.expect("=");
    while (!in.done()) {
      w.values.push_back(static_cast<uint8_t>(in.value(1)));
      in.accept(",");
    }
    if (w.values.empty()) in.fail("no values");
    plan.expect_writes.push_back(w);
  } else if (key == "expect_fail") {
    plan.expect_fail = true;
  } else if (key == "expect_error") {
    plan.expect_fail = true;
    plan.expect_error.push_back(in.string());
  } else {
    in.fail("unknown directive '" + key + "'");
  }
  in.end();
}

// Finds dir/stem.ext whatever the case of the extension.
fs::path beside(const fs::path& dir, const std::string& stem, const std::string& ext) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().stem() == stem && upper(e.path().extension().string()) == upper(ext))
      return e.path();
  return {};
}

struct Resolved {
  bool ok = false;
  std::vector<uint32_t> addresses;  // one per byte, least significant first
};

// A name's bytes: name, nameH, nameHH, nameHHH from the listing (a missing
// part follows the one before), else a register of the device's header.
Resolved resolve(const Build& b, const std::string& name, int bytes) {
  static const char* const parts[] = {"", "H", "HH", "HHH"};
  Resolved r;
  auto base = b.symbols.find(name);
  const Symbols& regs = device_registers(b.device);
  if (base == b.symbols.end()) {
    auto reg = regs.find(name);
    if (reg == regs.end()) return r;
    for (int i = 0; i < bytes; ++i) r.addresses.push_back(reg->second + i);
    r.ok = true;
    return r;
  }
  for (int i = 0; i < bytes && i < 4; ++i) {
    auto part = i == 0 ? base : b.symbols.find(name + parts[i]);
    r.addresses.push_back(part != b.symbols.end() ? part->second : r.addresses.back() + 1);
  }
  r.ok = static_cast<int>(r.addresses.size()) == bytes;
  return r;
}

bool is_w(const std::string& name) { return same_name(name, "W") || same_name(name, "WREG"); }

std::optional<uint64_t> read_value(const Build& b, const RunResult& run, const std::string& name, int bytes) {
  if (is_w(name)) return bytes == 1 && run.w ? std::optional<uint64_t>(*run.w) : std::nullopt;
  Resolved r = resolve(b, name, bytes);
  if (!r.ok) return std::nullopt;
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) {
    auto byte = run.byte(r.addresses[i]);
    if (!byte) return std::nullopt;
    v |= static_cast<uint64_t>(*byte) << (8 * i);
  }
  return v;
}

// Copies a folder's plain files (a program and whatever it may include).
void copy_folder_files(const fs::path& from, const fs::path& to) {
  for (const auto& e : fs::directory_iterator(from))
    if (e.is_regular_file()) fs::copy_file(e.path(), to / e.path().filename(), fs::copy_options::overwrite_existing);
}

Build build_asm(const fs::path& source, const Plan& plan, const fs::path& dir) {
  Build b;
  fs::path copy = dir / source.filename();
  fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
  AsmResult a = assemble(copy, plan.device, {source.parent_path(), KESTRA_INC_DIR});
  b.ok = a.ok && !a.lst.empty();
  b.log = "gpasm: " + a.errors;
  b.hex = a.hex;
  b.lst = a.lst;
  b.cod = a.cod;
  b.asm_file = copy;
  return b;
}

Compiled run_compiler(const fs::path& copy) {
  ProcessResult p = run_process({KESTRA_EXE, copy.string(), "-q"}, copy.parent_path(),
                                std::chrono::seconds(120));
  return {p.exit_code, (p.timed_out ? "(timed out)\n" : "") + p.output};
}

// The program's DEVICE lines name `device` instead.
void replace_device_line(const fs::path& file, const std::string& device) {
  std::istringstream in(Read_File(file));
  std::string out;
  for (std::string line; std::getline(in, line);) {
    const std::string t = trim(line);
    if (upper(t.substr(0, 7)) == "DEVICE " || upper(t.substr(0, 7)) == "DEVICE\t")
      line = "DEVICE " + device;
    out += line + "\n";
  }
  std::ofstream(file, std::ios::binary) << out;
}

Build build_bas(const fs::path& source, const Plan& plan, const fs::path& dir,
                const Basic_Compiler& compiler) {
  Build b;
  copy_folder_files(source.parent_path(), dir);
  fs::path copy = dir / source.filename();
  if (plan.devices.size() + plan.waits.size() > 1) replace_device_line(copy, plan.device);
  Compiled p = compiler(copy);
  std::string stem = copy.stem().string();
  b.log = "kestra exit " + std::to_string(p.exit_code) + "\n" + p.output;
  fs::path report = beside(dir, source.filename().string(), ".KVR");
  if (report.empty()) report = beside(dir, stem, ".KVR");
  if (!report.empty()) b.log += "\n--- report ---\n" + Read_File(report);
  if (p.exit_code != 0) return b;
  b.asm_file = beside(dir, stem, ".ASM");
  keep_generated(b.asm_file);
  keep_generated(beside(dir, stem, ".KVL"));
  b.hex = beside(dir, stem, ".HEX");
  b.lst = beside(dir, stem, ".LST");
  b.cod = beside(dir, stem, ".COD");
  if (b.lst.empty() && !b.asm_file.empty()) {
    AsmResult a = assemble(b.asm_file, plan.device, {dir, KESTRA_INC_DIR});
    b.log += "\n(re-assembled) gpasm: " + a.errors;
    b.hex = a.hex;
    b.lst = a.lst;
    b.cod = a.cod;
  }
  b.ok = !b.hex.empty() && !b.lst.empty();
  if (!b.ok) b.log += "\nno .HEX/.LST left beside the source";
  return b;
}

}  // namespace

PlanError::PlanError(int line_no, const std::string& message)
    : std::runtime_error("line " + std::to_string(line_no) + ": " + message), line(line_no) {}

Plan parse_plan(const std::string& text) {
  Plan plan;
  std::istringstream in(text);
  int line_no = 0;
  for (std::string line; std::getline(in, line);) {
    ++line_no;
    std::string t = trim(line);
    if (t.empty() || (t[0] != ';' && t[0] != '\'')) continue;
    t = trim(t.substr(1));
    if (t.rfind("sim:", 0) != 0) continue;
    LineReader reader(line_no, t.substr(4));
    parse_directive(plan, reader);
  }
  return plan;
}

std::optional<uint64_t> Outcome::value(const std::string& name, int bytes) const {
  return read_value(build, run, name, bytes);
}

std::vector<Write> Outcome::writes(const std::string& name) const {
  Resolved r = resolve(build, name, 1);
  if (!r.ok) return {};
  auto it = run.writes.find(r.addresses[0]);
  return it == run.writes.end() ? std::vector<Write>{} : it->second;
}

namespace {

// A program built and ready to run, or already decided.
struct Pending {
  Outcome o;
  std::unique_ptr<TempDir> dir = std::make_unique<TempDir>();
  std::ostringstream fail;
  fs::path source;
  Plan plan;
  RunOptions opts;
  std::string stop;
  bool ready = false;  // built, nothing failed: to run

  Outcome finish(bool show_run) {
    o.passed = fail.str().empty();
    if (!o.passed) {
      dir->keep();
      o.work_dir = dir->path();
      o.report = source.string() + " (work folder " + dir->path().string() + "):\n" + fail.str();
      if (show_run) o.report += o.run.diagnostics();
    }
    return std::move(o);
  }
  // The image to run: the .cod when gpasm left one (several can share a
  // gpsim process), else the .hex.
  fs::path image() const { return o.build.cod.empty() ? o.build.hex : o.build.cod; }
};

void prepare(Pending& p, const fs::path& source_in, const Plan& plan, const Basic_Compiler& compiler) {
  p.source = fs::absolute(source_in);
  p.plan = plan;
  const fs::path& source = p.source;
  std::ostringstream& fail = p.fail;
  Outcome& o = p.o;

  bool basic = upper(source.extension().string()) == ".BAS";
  try {
    o.build = basic ? build_bas(source, plan, p.dir->path(), compiler)
                    : build_asm(source, plan, p.dir->path());
  } catch (const std::exception& e) {
    fail << "cannot build: " << e.what() << "\n";
    return;
  }
  Build& b = o.build;
  if (plan.expect_fail) {
    if (b.ok) fail << "expected the build to fail, but it succeeded\n";
    for (const auto& text : plan.expect_error)
      if (b.log.find(text) == std::string::npos) fail << "the failed build does not show " << escaped(text) << "\n";
    if (!fail.str().empty()) fail << b.log << "\n";
    return;
  }
  if (!b.ok) {
    fail << "build failed\n" << b.log << "\n";
    return;
  }

  b.symbols = read_symbols(b.lst);
  std::string listed = device_from_symbols(b.symbols);
  b.device = plan.device.empty() ? listed : plan.device;
  if (b.device.empty()) fail << "no device: add a 'sim: device' line\n";
  else if (!listed.empty() && !same_name(listed, b.device))
    fail << "device " << b.device << " stated, but the program is for " << listed << "\n";

  RunOptions& opts = p.opts;
  opts.device = b.device;
  opts.mhz = plan.mhz;
  opts.cycles = plan.cycles;
  opts.usart = plan.usart;
  opts.inputs = plan.sends;
  opts.wires = plan.wires;
  opts.gpsim_lines = plan.gpsim_lines;
  for (const auto& e : plan.expect_gpsim) opts.queries.push_back(e.name);
  for (const auto& c : plan.after_run) opts.queries.push_back(c);
  // gpsim manages well over a million cycles a second, even with modules.
  opts.wall_limit = std::chrono::milliseconds(30000 + plan.cycles / 1000);
  p.stop = plan.stop.empty() ? "test_done" : plan.stop;
  if (auto it = b.symbols.find(p.stop); it != b.symbols.end()) opts.stop_at = it->second;
  else if (!plan.stop.empty()) fail << "stop label " << p.stop << " is not in the listing\n";

  std::vector<std::string> logged = plan.log;
  for (const auto& w : plan.expect_writes) logged.push_back(w.name);
  for (const auto& name : logged) {
    Resolved r = resolve(b, name, 1);
    if (r.ok) opts.log_writes.push_back(r.addresses[0]);
    else fail << "cannot log " << name << ": not a symbol or register of " << b.device << "\n";
  }
  for (const auto& e : plan.expects)
    if (!is_w(e.name) && !resolve(b, e.name, e.bytes).ok)
      fail << "unknown name " << e.name << " (not in the listing, not a register of " << b.device << ")\n";
  p.ready = fail.str().empty();
}

// Checks the run against the plan.
Outcome check_run(Pending& p) {
  const Plan& plan = p.plan;
  std::ostringstream& fail = p.fail;
  Outcome& o = p.o;
  if (!o.run.clean(p.opts)) {
    fail << "the run " << to_string(o.run.stop);
    if (o.run.stop == Stop::Budget) fail << " before reaching " << p.stop << " (budget " << plan.cycles << ")";
    fail << "\n" << o.run.error << "\n";
    return p.finish(true);
  }

  for (const auto& e : plan.expects) {
    auto got = o.value(e.name, e.bytes);
    if (!got) fail << e.name << ": no value read\n";
    else if (*got != e.value) fail << e.name << ": expected " << show(e.value) << ", got " << show(*got) << "\n";
  }
  for (const auto& e : plan.expect_gpsim) {
    const auto got = o.run.queried.find(e.name);
    if (got == o.run.queried.end()) fail << e.name << ": gpsim printed no value\n";
    else if (got->second != e.value)
      fail << e.name << ": expected " << show(e.value) << ", got " << show(got->second) << "\n";
  }
  if (plan.expect_usart && o.run.usart != *plan.expect_usart)
    fail << "usart: expected " << escaped(*plan.expect_usart) << ", got " << escaped(o.run.usart) << "\n";
  if (plan.expect_cycles) {
    auto [lo, hi] = *plan.expect_cycles;
    if (o.run.cycles < lo || o.run.cycles > hi)
      fail << "cycles: expected " << lo << " .. " << hi << ", got " << o.run.cycles << "\n";
  }
  for (const auto& w : plan.expect_writes) {
    std::vector<uint8_t> got;
    for (const auto& x : o.writes(w.name)) got.push_back(x.value);
    if (got != w.values) {
      fail << w.name << " writes: expected";
      for (auto v : w.values) fail << " " << show(v);
      fail << "; got";
      for (auto v : got) fail << " " << show(v);
      fail << "\n";
    }
  }
  return p.finish(true);
}

// Builds every program, runs the built ones (sharing gpsim processes where
// they can) and checks them.
std::vector<Outcome> run_all(std::vector<Pending>& pending) {
  std::vector<std::pair<fs::path, RunOptions>> runs;
  std::vector<size_t> ran;
  for (size_t i = 0; i < pending.size(); ++i)
    if (pending[i].ready) {
      runs.push_back({pending[i].image(), pending[i].opts});
      ran.push_back(i);
    }
  std::vector<RunResult> results = run_many(runs);
  for (size_t n = 0; n < ran.size(); ++n) pending[ran[n]].o.run = std::move(results[n]);
  std::vector<Outcome> out;
  for (Pending& p : pending) out.push_back(p.ready ? check_run(p) : p.finish(false));
  return out;
}

}  // namespace

// A BASIC program that names several devices runs on each: it passes when
// it passes on all; the outcome kept is the first failing one, else the last.
// A build that stopped only because the core's library lacks a routine.
static bool waits_for_library(const Outcome& o) {
  if (o.passed || o.build.ok) return false;
  return o.build.log.find("is not available yet") != std::string::npos ||
         o.build.log.find("Symbol not previously defined") != std::string::npos;
}

static Outcome run_on_devices(const fs::path& source, const Plan& plan, const Basic_Compiler& compiler) {
  std::vector<std::pair<std::string, bool>> runs;
  if (plan.devices.size() + plan.waits.size() <= 1 || upper(source.extension().string()) != ".BAS") {
    runs.push_back({plan.device, false});
  } else {
    for (const auto& device : plan.devices) runs.push_back({device, false});
    for (const auto& device : plan.waits) runs.push_back({device, true});
  }
  std::vector<Pending> pending(runs.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    Plan one = plan;
    one.device = runs[i].first;
    prepare(pending[i], source, one, compiler);
  }
  std::vector<Outcome> outcomes = run_all(pending);
  if (outcomes.size() == 1) return std::move(outcomes.front());

  Outcome kept;
  std::string report;
  bool passed = true;
  for (size_t i = 0; i < runs.size(); ++i) {
    const auto& [device, waiting] = runs[i];
    Outcome& o = outcomes[i];
    if (waiting && waits_for_library(o)) {
      o.passed = true;
      o.report.clear();
      std::error_code ec;
      fs::remove_all(o.work_dir, ec);
    }
    if (!o.passed) report += "[" + device + "] " + o.report;
    if (passed) kept = std::move(o);
    passed = passed && kept.passed;
  }
  kept.passed = passed;
  kept.report = report;
  return kept;
}

Outcome run_file(const fs::path& source_in, const Plan& plan) {
  return run_on_devices(source_in, plan, run_compiler);
}

Outcome run_file(const fs::path& source, const Basic_Compiler& compiler) {
  Plan plan;
  try {
    plan = parse_plan(Read_File(source));
  } catch (const PlanError& e) {
    Outcome o;
    o.report = source.string() + ": bad sim: line, " + e.what() + "\n";
    return o;
  }
  return run_on_devices(source, plan, compiler);
}

Outcome run_file(const fs::path& source) { return run_file(source, run_compiler); }

Outcome run_text(const std::string& source, const std::string& name, const Plan& plan) {
  TempDir dir;
  fs::path file = dir.path() / name;
  std::ofstream(file, std::ios::binary) << source;
  return run_file(file, plan);
}

Outcome run_text(const std::string& source, const std::string& name) {
  TempDir dir;
  fs::path file = dir.path() / name;
  std::ofstream(file, std::ios::binary) << source;
  return run_file(file);
}

std::vector<Outcome> run_texts(const std::vector<TextProgram>& programs) {
  std::vector<Pending> pending(programs.size());
  {
    TempDir dir;
    for (size_t i = 0; i < programs.size(); ++i) {
      // Each in a folder of its own: a name may repeat.
      const fs::path folder = dir.path() / std::to_string(i);
      fs::create_directories(folder);
      const fs::path file = folder / programs[i].name;
      std::ofstream(file, std::ios::binary) << programs[i].source;
      prepare(pending[i], file, programs[i].plan, run_compiler);
    }
  }
  return run_all(pending);
}

TextProgram device_program(const std::string& name, const std::string& device,
                           const std::vector<std::string>& lines,
                           const std::vector<Expect>& expects, uint64_t cycles) {
  TextProgram p;
  p.name = name;
  p.plan.device = device;
  p.plan.cycles = cycles;
  p.source = "DEVICE " + device + "\r\n";
  for (const std::string& l : lines) p.source += l + "\r\n";
  p.source += "STOP\r\n";
  p.plan.expects = expects;
  return p;
}

void expect_all_pass(const std::vector<TextProgram>& programs) {
  const std::vector<Outcome> outcomes = run_texts(programs);
  ASSERT_EQ(outcomes.size(), programs.size());
  for (size_t i = 0; i < programs.size(); ++i)
    EXPECT_TRUE(outcomes[i].passed) << programs[i].name << "\n" << outcomes[i].report;
}

}  // namespace sim

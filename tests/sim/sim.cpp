// Processes, gputils (gpasm, listings, headers) and gpsim runs.
#include "sim/sim.h"
#include "support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

namespace sim {

namespace {

using testing_support::Read_File;
using testing_support::Split_Lines;


std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string hex(uint64_t v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "0x%llX", static_cast<unsigned long long>(v));
  return buf;
}

// gpsim output is unbounded when a program misbehaves; keep a sane cap.
constexpr size_t kMaxOutput = 32u << 20;

}  // namespace

// ---- processes ------------------------------------------------------------

ProcessResult run_process(const std::vector<std::string>& argv, const fs::path& cwd,
                          std::chrono::milliseconds limit, const std::string& input) {
  static std::once_flag sigpipe_once;
  std::call_once(sigpipe_once, [] { signal(SIGPIPE, SIG_IGN); });

  ProcessResult result;
  if (argv.empty()) return result;
  int in_pipe[2], out_pipe[2];
  if (pipe(in_pipe) != 0) return result;
  if (pipe(out_pipe) != 0) {
    close(in_pipe[0]);
    close(in_pipe[1]);
    return result;
  }
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::string dir = cwd.string();

  // posix_spawn, not fork: the test binary is large, and copying its page
  // tables for every assembler and simulator start costs more than the run.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in_pipe[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDERR_FILENO);
  for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1]})
    posix_spawn_file_actions_addclose(&actions, fd);
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  close(in_pipe[0]);
  close(out_pipe[1]);
  if (spawned != 0) {
    close(in_pipe[1]);
    close(out_pipe[0]);
    result.output = "cannot run " + argv[0] + " in " + dir + ": " + std::strerror(spawned) + "\n";
    result.exit_code = 127;
    return result;
  }
  setpgid(pid, pid);  // also from here, so the kill below cannot miss the group
  if (!input.empty()) {
    ssize_t n = write(in_pipe[1], input.data(), input.size());
    (void)n;  // a child that never reads stdin is fine
  }
  close(in_pipe[1]);

  auto deadline = std::chrono::steady_clock::now() + limit;
  bool killed = false;
  char buf[65536];
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || result.output.size() > kMaxOutput) {
      result.timed_out = left.count() <= 0;
      if (!result.timed_out) result.output += "\n[output cut: over the size limit]\n";
      kill(-pid, SIGKILL);
      kill(pid, SIGKILL);
      killed = true;
      break;
    }
    pollfd pfd{out_pipe[0], POLLIN, 0};
    int r = poll(&pfd, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) continue;
    ssize_t n = read(out_pipe[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // EOF: every writer is gone
    result.output.append(buf, static_cast<size_t>(n));
  }
  close(out_pipe[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!killed && WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  return result;
}

TempDir::TempDir() {
  std::string tmpl = (fs::temp_directory_path() / "kestra-sim-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot create a temp folder: " + tmpl);
  path_ = tmpl;
}

TempDir::~TempDir() {
  if (keep_) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
}

// ---- gputils ----------------------------------------------------------------

bool NoCaseLess::operator()(const std::string& a, const std::string& b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) < std::toupper(static_cast<unsigned char>(y));
  });
}

void keep_generated(const fs::path& file) {
  const char* dir = std::getenv("KESTRA_GOLDEN_DIR");
  if (!dir || !*dir || !fs::exists(file)) return;
  static std::mutex mutex;
  static int counter = 0;
  std::lock_guard<std::mutex> lock(mutex);
  std::string test = "no-test";
  if (const auto* info = testing::UnitTest::GetInstance()->current_test_info())
    test = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : test)
    if (c == '/') c = '_';
  std::string text = Read_File(file);
  const std::string folder = fs::absolute(file).parent_path().string();
  for (size_t at; (at = text.find(folder)) != std::string::npos;) text.replace(at, folder.size(), "<DIR>");
  static const std::regex temp_folder(fs::temp_directory_path().string() + "/kestra-[^/\"]*");
  text = std::regex_replace(text, temp_folder, "<TMP>");
  fs::create_directories(dir);
  std::ofstream(fs::path(dir) / (test + "." + std::to_string(++counter) + "." + file.filename().string()),
                std::ios::binary)
      << text;
}

AsmResult assemble(const fs::path& asm_file, const std::string& device,
                   const std::vector<fs::path>& include_dirs) {
  AsmResult r;
  keep_generated(asm_file);
  // The library files it includes from its folder (a test's own .ASM may
  // include a generated one).
  std::vector<fs::path> libraries;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(fs::absolute(asm_file).parent_path(), ec))
    if (entry.path().extension() == ".KVL") libraries.push_back(entry.path());
  std::sort(libraries.begin(), libraries.end());
  for (const auto& file : libraries) keep_generated(file);
  fs::path src = fs::absolute(asm_file);
  fs::path dir = src.parent_path();
  std::vector<std::string> argv = {"gpasm"};
  if (!device.empty()) argv.insert(argv.end(), {"-p", device});
  argv.insert(argv.end(), {"-w", "2", "-i", "-e", "OFF", "-k", "-I", dir.string()});
  for (const auto& inc : include_dirs) argv.insert(argv.end(), {"-I", fs::absolute(inc).string()});
  argv.push_back(src.filename().string());

  fs::path base = dir / src.stem();
  for (const char* ext : {".hex", ".lst", ".cod", ".err"}) {
    std::error_code ec;
    fs::remove(fs::path(base).concat(ext), ec);
  }
  ProcessResult p = run_process(argv, dir, std::chrono::seconds(60));
  r.output = p.output;
  if (p.timed_out) r.output += "\n[gpasm timed out]\n";
  auto existing = [&](const char* ext) {
    fs::path f = fs::path(base).concat(ext);
    return fs::exists(f) ? f : fs::path();
  };
  r.hex = existing(".hex");
  r.lst = existing(".lst");
  r.cod = existing(".cod");
  fs::path err = existing(".err");
  if (!err.empty()) r.errors = Read_File(err);
  if (r.errors.empty()) r.errors = r.output;
  r.ok = p.exit_code == 0 && !r.hex.empty();
  return r;
}

Symbols read_symbols(const fs::path& lst) {
  Symbols symbols;
  static const std::regex entry(R"(^(\S+)\s+([0-9A-Fa-f]{8})\s*$)");
  bool in_table = false;
  for (const auto& line : Split_Lines(Read_File(lst))) {
    if (!in_table) {
      in_table = line.rfind("SYMBOL TABLE", 0) == 0;
      continue;
    }
    if (line.rfind("MEMORY USAGE MAP", 0) == 0) break;
    std::smatch m;
    if (std::regex_match(line, m, entry))
      symbols.emplace(m[1].str(), static_cast<uint32_t>(std::stoul(m[2].str(), nullptr, 16)));
  }
  return symbols;
}

std::string device_from_symbols(const Symbols& symbols) {
  for (const auto& [name, value] : symbols)
    if (name.size() > 3 && name.compare(0, 2, "__") == 0 && std::isdigit(static_cast<unsigned char>(name[2])))
      return name.substr(2);
  return "";
}

namespace {

// gpasm prints its default header folder in its usage text.
fs::path gputils_header_dir() {
  static const fs::path dir = [] {
    ProcessResult p = run_process({"gpasm", "-h"}, fs::current_path(), std::chrono::seconds(20));
    std::smatch m;
    static const std::regex re(R"(Default header file path (\S+))");
    if (std::regex_search(p.output, m, re)) return fs::path(m[1].str());
    return fs::path("/usr/share/gputils/header");
  }();
  return dir;
}

}  // namespace

const Symbols& device_registers(const std::string& device) {
  static std::mutex mu;
  static std::map<std::string, Symbols> cache;
  std::lock_guard<std::mutex> lock(mu);
  std::string key = lower(device);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  Symbols regs;
  // Only the "Register Files" block: the bit names after it reuse small numbers.
  static const std::regex equ(R"(^\s*(\w+)\s+EQU\s+H'([0-9A-Fa-f]+)')", std::regex::icase);
  bool in_block = false;
  // The RF parts and the PS810 have headers without the "p".
  fs::path header = gputils_header_dir() / ("p" + key + ".inc");
  if (!fs::exists(header)) header = gputils_header_dir() / (key + ".inc");
  for (const auto& line : Split_Lines(Read_File(header))) {
    if (line.find("Register Files") != std::string::npos) {
      in_block = true;
      continue;
    }
    if (in_block && line.find(" Bits") != std::string::npos && line.rfind(";-----", 0) == 0) break;
    std::smatch m;
    if (in_block && std::regex_search(line, m, equ))
      regs.emplace(m[1].str(), static_cast<uint32_t>(std::stoul(m[2].str(), nullptr, 16)));
  }
  return cache.emplace(key, std::move(regs)).first->second;
}

// ---- gpsim ------------------------------------------------------------------

const char* to_string(Stop stop) {
  switch (stop) {
    case Stop::Reached: return "reached the stop address";
    case Stop::Budget: return "ran out of cycles";
    case Stop::Error: return "stopped on a gpsim error";
    case Stop::Timeout: return "timed out (wall clock)";
    case Stop::NoStart: return "did not run";
  }
  return "?";
}

bool RunResult::clean(const RunOptions& opts) const {
  return stop == (opts.stop_at ? Stop::Reached : Stop::Budget);
}

std::optional<uint8_t> RunResult::byte(uint32_t address) const {
  auto it = ram.find(address);
  if (it == ram.end()) return std::nullopt;
  return it->second;
}

std::optional<uint64_t> RunResult::value(uint32_t address, int bytes) const {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) {
    auto b = byte(address + static_cast<uint32_t>(i));
    if (!b) return std::nullopt;
    v |= static_cast<uint64_t>(*b) << (8 * i);
  }
  return v;
}

std::string RunResult::diagnostics(size_t lines) const {
  std::string out = "--- gpsim script ---\n" + script + "--- gpsim output (last " +
                    std::to_string(lines) + " lines, dump rows left out) ---\n";
  static const std::regex row(R"(^[0-9a-f]{3,4}:  .*)");
  std::vector<std::string> kept;
  for (const auto& l : Split_Lines(output))
    if (!std::regex_match(l, row)) kept.push_back(l);
  size_t from = kept.size() > lines ? kept.size() - lines : 0;
  for (size_t i = from; i < kept.size(); ++i) out += kept[i] + "\n";
  return out;
}

namespace {

// "PORTC.6", "RC6", "portc6" -> "portc6"; "GP0", "GPIO.0" -> "gpio0".
std::string gpsim_pin(const std::string& pin) {
  std::string p;
  for (char c : lower(pin))
    if (c != '.' && c != '_') p += c;
  static const std::regex r(R"(^r([a-k])(\d)$)"), gp(R"(^gp(io)?(\d)$)");
  std::smatch m;
  if (std::regex_match(p, m, r)) return "port" + m[1].str() + m[2].str();
  if (std::regex_match(p, m, gp)) return "gpio" + m[2].str();
  return p;
}

bool is_fault(const std::string& line) {
  static const char* const faults[] = {
      "invalid file register", "stack overflow", "stack underflow", "Stack underflow",
      "***ERROR", "Unable to find processor", "No cpu has been selected", "No such file"};
  for (const char* f : faults)
    if (line.find(f) != std::string::npos) return true;
  return false;
}

}  // namespace

uint64_t Time::cycles(double mhz) const {
  return microseconds ? static_cast<uint64_t>(std::llround(value * mhz / 4)) : static_cast<uint64_t>(value);
}

std::vector<std::pair<uint64_t, int>> serial_edges(const std::vector<SerialInput>& inputs,
                                                   double mhz) {
  std::vector<std::pair<uint64_t, int>> edges;
  if (inputs.empty()) return edges;
  const int idle = inputs.front().inverted ? 0 : 1;
  int level = idle;
  double t = 1000.0 * mhz / 4;  // 1 ms
  for (const auto& in : inputs) {
    const double bit = mhz * 1e6 / 4 / in.baud;
    if (in.at) t = static_cast<double>(in.at->cycles(mhz));
    for (size_t k = 0; k < in.bytes.size(); ++k) {
      if (k) t += static_cast<double>(in.gap.cycles(mhz));
      const unsigned byte = static_cast<unsigned char>(in.bytes[k]);
      for (int i = 0; i < 10; ++i) {
        int bit_value = i == 0 ? 0 : i == 9 ? 1 : (byte >> (i - 1)) & 1;
        const int v = in.inverted ? 1 - bit_value : bit_value;
        if (v == level) continue;
        level = v;
        const auto at = static_cast<uint64_t>(std::llround(t + i * bit));
        if (!edges.empty() && edges.back().first >= at) edges.back().second = v;
        else edges.push_back({at, v});
      }
      t += 10 * bit;
    }
  }
  return edges;
}

namespace {

// The commands that follow the program's load: the cycle break, the
// modules and stimuli, the stop, the run and the prints after it. `tail`:
// cycles run on after the stop for the usart to finish.
std::string run_commands(const RunOptions& opts, uint64_t cycle_break, uint64_t& tail) {
  // A line gpsim cannot parse swallows the next one: only numbers and fixed
  // names go into the script, and the cycle break comes straight after load.
  // A program that runs on several devices names PORTB's pins: on a part
  // whose only port is GPIO they are its pins.
  const bool gpio_only = !opts.device.empty() && !device_registers(opts.device).contains("PORTB") &&
                         device_registers(opts.device).contains("GPIO");
  // gpsim's 10F320 and 10F322 name their pins ra0 to ra3.
  const bool ra_pins = std::regex_search(lower(opts.device), std::regex("^10l?f32"));
  auto pin = [&](const std::string& name) {
    std::string p = gpsim_pin(name);
    if (gpio_only && p.rfind("portb", 0) == 0) p = "gpio" + p.substr(5);
    if (ra_pins && p.rfind("porta", 0) == 0) p = "ra" + p.substr(5);
    return p;
  };
  const double instr_hz = opts.mhz * 1e6 / 4;
  std::ostringstream s;
  s << "break c " << cycle_break << "\n";
  s << "frequency " << std::llround(opts.mhz * 1e6) << "\n";
  tail = 0;
  if (opts.usart) {
    const Serial& u = *opts.usart;
    // The module prints a byte about one character late and the USART may
    // still hold two: keep running for 40 bit times after the end.
    tail = static_cast<uint64_t>(std::ceil(40 * instr_hz / u.baud));
    s << "module library libgpsim_modules\n"
      << "module load usart U1\n"
      << "U1.rxbaud = " << u.baud << "\n"
      << "U1.txbaud = " << u.baud << "\n"
      << "U1.console = true\n"
      << "U1.hex = true\n";
    if (u.inverted) {
      s << "module load not N1\n"
        << "node n_pin\n"
        << "attach n_pin " << pin(u.pin) << " N1.in0\n"
        << "node n_rx\n"
        << "attach n_rx N1.out U1.RXPIN\n";
    } else {
      s << "node n_rx\n"
        << "attach n_rx " << pin(u.pin) << " U1.RXPIN\n";
    }
  }
  // Bytes sent to the program: one stimulus per pin, its edges in cycles.
  std::vector<std::string> pins;
  for (const auto& in : opts.inputs)
    if (std::find(pins.begin(), pins.end(), pin(in.pin)) == pins.end())
      pins.push_back(pin(in.pin));
  for (size_t p = 0; p < pins.size(); ++p) {
    std::vector<SerialInput> on_pin;
    for (const auto& in : opts.inputs)
      if (pin(in.pin) == pins[p]) on_pin.push_back(in);
    const auto edges = serial_edges(on_pin, opts.mhz);
    if (edges.empty()) continue;
    const std::string name = "s_in" + std::to_string(p);
    s << "stimulus asynchronous_stimulus\n"
      << "initial_state " << (on_pin.front().inverted ? 0 : 1) << "\n"
      << "start_cycle 0\n"
      << "{";
    for (size_t i = 0; i < edges.size(); ++i)
      s << (i ? (i % 8 ? ", " : ",\n") : " ") << edges[i].first << ", " << edges[i].second;
    s << " }\n"
      << "name " << name << "\n"
      << "end\n"
      << "node n_" << name << "\n"
      << "attach n_" << name << " " << name << " " << pins[p] << "\n";
  }
  for (size_t i = 0; i < opts.wires.size(); ++i)
    s << "node n_wire" << i << "\n"
      << "attach n_wire" << i << " " << pin(opts.wires[i].first) << " "
      << pin(opts.wires[i].second) << "\n";
  if (!opts.gpsim_lines.empty()) {
    if (!opts.usart) s << "module library libgpsim_modules\n";
    for (const auto& line : opts.gpsim_lines) s << line << "\n";
  }
  if (!opts.log_writes.empty()) {
    s << "log on writes.log\n";
    std::vector<uint32_t> addrs = opts.log_writes;
    std::sort(addrs.begin(), addrs.end());
    addrs.erase(std::unique(addrs.begin(), addrs.end()), addrs.end());
    for (uint32_t a : addrs) s << "log w " << hex(a) << "\n";
  }
  if (opts.stop_at) s << "break e " << hex(*opts.stop_at) << "\n";
  // W comes with the dump ("W = 3d"): some models (the 16F73) know no W
  // command.
  s << "run\n"
    << "dump r\n"
    << "cycles\n";
  for (const auto& q : opts.queries) s << q << "\n";
  if (tail) {
    if (opts.stop_at)
      s << "step " << tail << "\n";  // each step is at least one cycle
    else
      s << "break c " << cycle_break + tail << "\nrun\n";
  }
  return s.str();
}

// Reads one run's output (prompts already removed) into `r`: the stop, the
// RAM, W, the cycle count, queried values and usart bytes. `start`: the
// cycle count when the program was loaded.
void parse_output(const std::string& text, const RunOptions& opts, RunResult& r) {
  std::vector<std::string> lines = Split_Lines(text);

  static const std::regex dump_head(R"(^\s+00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f\s*$)");
  static const std::regex dump_row(R"(^([0-9a-f]{3,4}):  ((?:[0-9a-f-]{2} ){16}).*$)");
  static const std::regex w_line(R"(^W = (?:0x)?([0-9a-fA-F]+)\s*$)");
  static const std::regex cycles_line(R"(^(\d+) = 0x[0-9a-fA-F]+\s*$)");
  static const std::regex rx_byte(R"(<([0-9A-F]{2})>)");
  // Dump rows are most of the text: a quick look before the regex.
  const auto maybe_row = [](const std::string& l) {
    return l.size() > 6 && (l[3] == ':' || l[4] == ':') && std::isxdigit(static_cast<unsigned char>(l[0]));
  };

  size_t running = lines.size(), dump = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (running == lines.size() && lines[i].find("running...") != std::string::npos) running = i;
    if (running < i && std::regex_match(lines[i], dump_head)) {
      dump = i;
      break;
    }
  }
  std::vector<std::string> faults;
  std::vector<const std::string*> event_lines;  // run and tail output
  for (size_t i = 0; i < lines.size(); ++i) {
    if (maybe_row(lines[i]) && std::regex_match(lines[i], dump_row)) continue;
    if (is_fault(lines[i])) faults.push_back(lines[i]);
    if (i > running && i < dump) event_lines.push_back(&lines[i]);
  }
  if (running == lines.size() || dump == lines.size()) {
    r.stop = Stop::NoStart;
    r.error = faults.empty() ? "gpsim gave no run output" : faults.front();
    return;
  }

  size_t i = dump + 1;
  for (; i < lines.size(); ++i) {
    std::smatch m;
    if (maybe_row(lines[i]) && std::regex_match(lines[i], m, dump_row)) {
      uint32_t base = static_cast<uint32_t>(std::stoul(m[1].str(), nullptr, 16));
      std::istringstream cells(m[2].str());
      std::string cell;
      for (uint32_t k = 0; cells >> cell; ++k)
        if (cell != "--") r.ram[base + k] = static_cast<uint8_t>(std::stoul(cell, nullptr, 16));
    } else if (!lines[i].empty()) {
      break;
    }
  }
  bool have_cycles = false;
  for (; i < lines.size(); ++i) {
    std::smatch m;
    if (!r.w && std::regex_match(lines[i], m, w_line)) {
      r.w = static_cast<uint8_t>(std::stoul(m[1].str(), nullptr, 16));
    } else if (r.w && std::regex_match(lines[i], m, cycles_line)) {
      r.cycles = std::stoull(m[1].str());
      have_cycles = true;
      ++i;
      break;
    }
  }
  for (; i < lines.size(); ++i) event_lines.push_back(&lines[i]);

  // A queried value comes back as "name = $hex"; gpsim may write the
  // module's name before it ("ee.eeData[$10] = $41").
  static const std::regex queried_line(R"(^\s*(\S+)\s*=\s*\$([0-9A-Fa-f]+)\s*$)");
  if (!opts.queries.empty())
    for (const std::string* l : event_lines) {
      std::smatch m;
      if (!std::regex_match(*l, m, queried_line)) continue;
      const std::string printed = m[1].str();
      const NoCaseLess less;
      for (const auto& q : opts.queries)
        if (!less(q, printed) && !less(printed, q) && !r.queried.contains(q))
          r.queried[q] = std::stoull(m[2].str(), nullptr, 16);
    }
  if (opts.usart)
    for (const std::string* l : event_lines)
      for (std::sregex_iterator it(l->begin(), l->end(), rx_byte), end; it != end; ++it)
        r.usart += static_cast<char>(std::stoul((*it)[1].str(), nullptr, 16));

  bool hit = false, budget = false;
  for (size_t k = running + 1; k < dump; ++k) {
    if (lines[k].find("Execution at") != std::string::npos) hit = true;
    if (lines[k].find("cycle break:") != std::string::npos) budget = true;
  }
  if (!faults.empty()) {
    r.stop = Stop::Error;
    r.error.clear();
    for (const auto& f : faults) r.error += f + "\n";
  } else if (!have_cycles) {
    r.stop = Stop::NoStart;
    r.error = "gpsim gave no cycle count";
  } else if (hit && opts.stop_at) {
    r.stop = Stop::Reached;
  } else if (budget) {
    r.stop = Stop::Budget;
  } else {
    r.stop = Stop::Error;
    r.error = "gpsim stopped for no known reason";
  }
}

// gpsim's output without its prompts.
std::string without_prompts(const std::string& text) {
  std::string clean;
  size_t from = 0;
  for (size_t at; (at = text.find("**gpsim> ", from)) != std::string::npos; from = at + 9)
    clean.append(text, from, at - from);
  clean.append(text, from, std::string::npos);
  return clean;
}

void read_writes_log(const fs::path& log, const RunOptions& opts, RunResult& r) {
  // Entries: "0x<cycle> <cpu> <pc> <opcode> <text>" then lines like
  // "  Wrote: 0x0055 to portb(0x0F81) was 0x0000".
  static const std::regex head(R"(^0x([0-9A-Fa-f]+) )");
  static const std::regex wrote(R"(Wrote: 0x([0-9A-Fa-f]+) to \S*\(0x([0-9A-Fa-f]+)\))");
  uint64_t cycle = 0;
  for (const auto& l : Split_Lines(Read_File(log))) {
    std::smatch m;
    if (std::regex_search(l, m, head)) {
      cycle = std::stoull(m[1].str(), nullptr, 16);
    } else if (std::regex_search(l, m, wrote)) {
      uint32_t addr = static_cast<uint32_t>(std::stoul(m[2].str(), nullptr, 16));
      if (std::find(opts.log_writes.begin(), opts.log_writes.end(), addr) == opts.log_writes.end()) continue;
      auto& list = r.writes[addr];
      // gpsim repeats the last entry when the run stops: one write per cycle.
      if (list.empty() || list.back().cycle != cycle)
        list.push_back({cycle, static_cast<uint8_t>(std::stoul(m[1].str(), nullptr, 16))});
    }
  }
}

// A program shares a gpsim process with others when it needs nothing
// but the processor: no modules, stimuli, wires or logs.
bool shares_gpsim(const fs::path& program, const RunOptions& opts) {
  return lower(program.extension().string()) == ".cod" && !opts.usart && opts.inputs.empty() &&
         opts.wires.empty() && opts.gpsim_lines.empty() && opts.log_writes.empty();
}

}  // namespace

RunResult run(const fs::path& program, const RunOptions& opts) {
  RunResult r;
  TempDir work;
  // gpsim's parser would trip over odd path characters: load a plain name.
  bool cod = lower(program.extension().string()) == ".cod";
  std::string image = cod ? "program.cod" : "program.hex";
  std::error_code ec;
  fs::copy_file(program, work.path() / image, ec);
  if (ec) {
    r.error = "cannot copy " + program.string() + ": " + ec.message();
    return r;
  }

  std::ostringstream s;
  if (!cod) s << "processor p" << lower(opts.device) << "\n";
  s << "load " << image << "\n";
  uint64_t tail = 0;
  s << run_commands(opts, opts.cycles, tail);
  r.script = s.str();
  { std::ofstream(work.path() / "run.stc") << r.script; }

  ProcessResult p = run_process({"gpsim", "-i", "-S", "disable", "-c", "run.stc"}, work.path(),
                                opts.wall_limit, "quit\n");
  r.output = p.output;
  if (p.timed_out) {
    r.stop = Stop::Timeout;
    r.error = "gpsim did not finish within " + std::to_string(opts.wall_limit.count()) + " ms";
    return r;
  }
  parse_output(without_prompts(r.output), opts, r);
  if (r.stop != Stop::NoStart && !opts.log_writes.empty())
    read_writes_log(work.path() / "writes.log", opts, r);
  return r;
}

std::vector<RunResult> run_many(const std::vector<std::pair<fs::path, RunOptions>>& programs) {
  std::vector<RunResult> results(programs.size());
  // A program run alone loads its .hex, as run() is mostly given.
  const auto alone = [](const fs::path& program, const RunOptions& opts) {
    if (lower(program.extension().string()) == ".cod")
      for (const char* ext : {".hex", ".HEX"})
        if (fs::path h = fs::path(program).replace_extension(ext); fs::exists(h)) return run(h, opts);
    return run(program, opts);
  };
  std::vector<size_t> shared;
  for (size_t k = 0; k < programs.size(); ++k)
    if (shares_gpsim(programs[k].first, programs[k].second)) shared.push_back(k);
    else results[k] = alone(programs[k].first, programs[k].second);
  if (shared.size() < 2) {
    for (size_t k : shared) results[k] = alone(programs[k].first, programs[k].second);
    return results;
  }
  // A program that stops at its address leaves its cycle break behind, which
  // would stop a later one early: those that run their whole budget go first.
  std::stable_partition(shared.begin(), shared.end(),
                        [&](size_t k) { return !programs[k].second.stop_at; });

  // Each program loads onto a fresh processor; the cycle counter runs on
  // over all of them, so each gets its cycle break past the one before and
  // its count is taken from the load on.
  TempDir work;
  std::ostringstream all;
  std::vector<std::string> scripts(programs.size());
  std::chrono::milliseconds limit{0};
  uint64_t cycle_break = 0;
  auto marker = [](size_t k) { return "@@kestra program " + std::to_string(k); };
  for (size_t k : shared) {
    const auto& [program, opts] = programs[k];
    const std::string image = "p" + std::to_string(k) + ".cod";
    std::error_code ec;
    fs::copy_file(program, work.path() / image, ec);
    if (ec) {
      results[k].error = "cannot copy " + program.string() + ": " + ec.message();
      continue;
    }
    cycle_break += opts.cycles;
    uint64_t tail = 0;
    std::ostringstream s;
    s << "echo " << marker(k) << "\n"
      << "load " << image << "\n"
      << "cycles\n"
      << run_commands(opts, cycle_break, tail);
    scripts[k] = s.str();
    all << scripts[k];
    limit += opts.wall_limit;
  }
  const std::string input = all.str() + "quit\n";
  ProcessResult p = run_process({"gpsim", "-i", "-S", "disable"}, work.path(), limit, input);
  const std::string text = without_prompts(p.output);

  static const std::regex cycles_line(R"(^(\d+) = 0x[0-9a-fA-F]+\s*$)");
  for (size_t n = 0; n < shared.size(); ++n) {
    const size_t k = shared[n];
    if (scripts[k].empty()) continue;
    const auto& opts = programs[k].second;
    RunResult& r = results[k];
    const std::string head = marker(k) + "\n";
    const size_t from = text.find("\n" + head);
    if (from == std::string::npos) {  // gpsim gave up before it: run it alone
      r = alone(programs[k].first, opts);
      continue;
    }
    size_t to = text.size();
    for (size_t m = n + 1; m < shared.size() && to == text.size(); ++m)
      if (const size_t at = text.find("\n" + marker(shared[m]) + "\n", from); at != std::string::npos)
        to = at;
    const std::string part = text.substr(from + 1 + head.size(), to - from - 1 - head.size());
    r.script = scripts[k];
    r.output = part;
    // The count printed right after the load.
    uint64_t start = 0;
    for (const auto& l : Split_Lines(part.substr(0, part.find("running...")))) {
      std::smatch m;
      if (std::regex_match(l, m, cycles_line)) {
        start = std::stoull(m[1].str());
        break;
      }
    }
    parse_output(part, opts, r);
    if (r.stop == Stop::NoStart && to == text.size() && (p.timed_out || p.exit_code != 0)) {
      r = alone(programs[k].first, opts);
      continue;
    }
    r.cycles = r.cycles >= start ? r.cycles - start : 0;
    // The cycle break may lie past this program's budget.
    if (r.stop == Stop::Reached && r.cycles >= opts.cycles) r.stop = Stop::Budget;
    // Stopped short of its budget by a cycle break left behind.
    if (r.stop == Stop::Budget && r.cycles < opts.cycles) r.stop = Stop::NoStart;
    // A run that did not stop cleanly is judged alone: a processor reset by
    // its watchdog, for one, does not always come back in a shared session.
    if (!r.clean(opts)) r = alone(programs[k].first, opts);
  }
  return results;
}

}  // namespace sim

// Simulator test harness: assemble with gpasm, run the HEX in gpsim
// headless, read RAM, W, registers, cycles, logged writes and serial output
// back, and check them against a program's expectations.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sim {

namespace fs = std::filesystem;

// ---- processes ------------------------------------------------------------

struct ProcessResult {
  int exit_code = -1;       // exit status; -1 when killed, signalled or not started
  bool timed_out = false;
  std::string output;       // stdout and stderr, interleaved
};

// Runs argv (argv[0] looked up on PATH when it has no '/') in `cwd`, feeding
// `input` on stdin, killed after `limit`. Never goes through a shell.
ProcessResult run_process(const std::vector<std::string>& argv, const fs::path& cwd,
                          std::chrono::milliseconds limit, const std::string& input = "");

// A fresh folder under the system temp folder, removed on destruction unless
// keep() was called (failing tests keep theirs for inspection).
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }
  void keep() { keep_ = true; }

 private:
  fs::path path_;
  bool keep_ = false;
};

// ---- gputils ----------------------------------------------------------------

// Symbol names compare case-insensitively (gpasm runs with -i).
struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const;
};
using Symbols = std::map<std::string, uint32_t, NoCaseLess>;

struct AsmResult {
  bool ok = false;
  std::string errors;       // the .ERR file, or gpasm's output when there is none
  std::string output;       // gpasm's stdout and stderr
  fs::path hex, lst, cod;   // empty when not written
};

// gpasm -p DEVICE -w 2 -i -e OFF -k -I <source folder> -I <dirs...> FILE, run
// in the source's folder (its outputs land there). `device` may be empty when
// the file has its own processor line.
AsmResult assemble(const fs::path& asm_file, const std::string& device,
                   const std::vector<fs::path>& include_dirs = {});

// The symbol table at the end of a gpasm listing (labels, equates, cblock
// names, the device header's names). Empty when the file cannot be read.
Symbols read_symbols(const fs::path& lst);

// The device gpasm assembled for, from its "__16F877A" symbol ("" if none).
std::string device_from_symbols(const Symbols& symbols);

// Equates of gputils' own header for a device (p16f877a.inc): the special
// function registers by name. Empty for an unknown device.
const Symbols& device_registers(const std::string& device);

// With KESTRA_GOLDEN_DIR set, a copy of a generated file (the folder it lies
// in written as "<DIR>") is kept there under the running test's name, so
// the output of two builds of the compiler can be compared file by file.
void keep_generated(const fs::path& file);

// ---- gpsim ------------------------------------------------------------------

struct Serial {
  std::string pin = "portc6";  // gpsim pin name; "PORTC.6", "RC6", "GP0" are accepted
  unsigned baud = 9600;
  bool inverted = false;       // idle low: the line goes through a NOT gate
};

// A moment of a run: a cycle count, or microseconds at the run's crystal.
struct Time {
  double value = 0;
  bool microseconds = false;
  uint64_t cycles(double mhz) const;
};

// Bytes a test sends into the device on an input pin, as an asynchronous
// serial line: idle high (low when inverted), then per byte a start bit,
// eight data bits least significant first and a stop bit. The harness
// plays them through a gpsim stimulus whose edges it computes, so the
// bytes can start at any moment and leave gaps for a program that handles
// each byte before the next one comes.
struct SerialInput {
  std::string pin = "portc7";  // "PORTC.7", "RB1" and "GP3" are accepted
  unsigned baud = 9600;
  bool inverted = false;
  std::string bytes;
  // The first start bit; by default right after the bytes sent on the same
  // pin before, the first ones at 1 ms.
  std::optional<Time> at;
  Time gap;  // idle line before each byte after the first
};

// The line's levels as (cycle, level) pairs, one at every change, for the
// inputs given on one pin, in order.
std::vector<std::pair<uint64_t, int>> serial_edges(const std::vector<SerialInput>& inputs,
                                                   double mhz);

struct RunOptions {
  std::string device;                    // "16F877A"
  double mhz = 4;                        // oscillator frequency
  uint64_t cycles = 1000000;             // cycle budget
  std::optional<uint32_t> stop_at;       // program address: stop when reached
  std::optional<Serial> usart;           // receive what the program sends
  std::vector<SerialInput> inputs;       // bytes sent to the program
  // Pins joined by a wire, as a pressed key joins a keypad's row and column.
  std::vector<std::pair<std::string, std::string>> wires;
  // gpsim commands written as they stand after the wires: modules, nodes,
  // attributes.
  std::vector<std::string> gpsim_lines;
  // Values gpsim prints after the run ("ee.eeData[$10]"), asked by name.
  std::vector<std::string> queries;
  // Register addresses whose writes are logged. gpsim misses writes made
  // through a bank mirror (PORTB written at 0x106 on a 16F877A).
  std::vector<uint32_t> log_writes;
  std::chrono::milliseconds wall_limit{30000};
};

enum class Stop {
  Reached,     // stop_at was reached
  Budget,      // the cycle budget ran out
  Error,       // gpsim reported a fault (invalid register, script error, ...)
  Timeout,     // killed after the wall-time limit
  NoStart,     // gpsim failed or gave no usable output
};
const char* to_string(Stop stop);

struct Write {
  uint64_t cycle;
  uint8_t value;
};

struct RunResult {
  Stop stop = Stop::NoStart;
  std::string error;                       // gpsim's fault lines, when stop is Error
  uint64_t cycles = 0;                     // cycle count where the run stopped
  std::optional<uint8_t> w;
  std::map<uint32_t, uint8_t> ram;         // every implemented file register
  std::string usart;                       // bytes received by the usart module
  std::map<uint32_t, std::vector<Write>> writes;  // per logged address
  // The values of RunOptions::queries, by the names asked (case as asked).
  std::map<std::string, uint64_t, NoCaseLess> queried;
  std::string script, output;              // for diagnostics

  // Clean stop: reached the stop address, or ran the whole budget when no
  // stop address was given.
  bool clean(const RunOptions& opts) const;
  std::optional<uint8_t> byte(uint32_t address) const;
  // `bytes` registers from `address` up, least significant first.
  std::optional<uint64_t> value(uint32_t address, int bytes) const;
  // The script and the last `lines` lines of gpsim's output.
  std::string diagnostics(size_t lines = 40) const;
};

// Runs a .hex (or .cod) in gpsim. Never throws for simulation faults: they
// show in `stop`.
RunResult run(const fs::path& program, const RunOptions& opts);

// Runs several programs, one result each, in order. The .cod programs that
// need only the processor (no usart, stimuli, wires, gpsim lines or logged
// writes) share one gpsim process, each on a fresh processor; their cycle
// counts are their own and a run that outlasts its budget stops as Budget.
// The others run alone.
std::vector<RunResult> run_many(const std::vector<std::pair<fs::path, RunOptions>>& programs);

// ---- test programs --------------------------------------------------------

// One expectation on a value: name (a RAM symbol, a register name, or "W"),
// its width in bytes and the value, or the sequence of values written to a
// logged register.
struct Expect {
  std::string name;
  int bytes = 1;
  uint64_t value = 0;
};
struct ExpectWrites {
  std::string name;
  std::vector<uint8_t> values;
};

// What a test program states in its "sim:" comment lines (see directives in
// program.cpp), or what a test builds by hand.
struct Plan {
  std::string device;                    // empty: taken from the listing
  // "sim: device 16F877A 18F452": a BASIC program runs once on each, its
  // DEVICE line replaced; `device` is the first.
  std::vector<std::string> devices;
  // "sim: waits 18F452": devices the program fits whose library lacks a
  // routine it needs. It runs there too; a build that fails only for a
  // missing library routine is accepted, any other outcome must pass.
  std::vector<std::string> waits;
  double mhz = 4;
  uint64_t cycles = 1000000;
  std::string stop;                      // stop label; empty: "test_done" if defined
  std::optional<Serial> usart;
  std::vector<SerialInput> sends;
  std::vector<std::pair<std::string, std::string>> wires;
  std::vector<std::string> gpsim_lines;  // "sim: gpsim ...": commands as they stand
  std::vector<Expect> expect_gpsim;      // "sim: expect_gpsim NAME = value"
  std::vector<Expect> expects;
  std::vector<ExpectWrites> expect_writes;
  std::vector<std::string> log;          // registers whose writes are logged
  // gpsim commands run after the run ("trace 4000"); what they print is in
  // run.output.
  std::vector<std::string> after_run;
  std::optional<std::string> expect_usart;
  std::optional<std::pair<uint64_t, uint64_t>> expect_cycles;  // inclusive
  bool expect_fail = false;              // the program must not compile
  std::vector<std::string> expect_error; // texts the failed compile must show
};

struct PlanError : std::runtime_error {
  PlanError(int line, const std::string& message);
  int line;
};

// Reads the "sim:" lines of a program text (comment lines starting with ';'
// or '\''). Throws PlanError on a malformed line.
Plan parse_plan(const std::string& text);

// A built program ready to run.
struct Build {
  bool ok = false;
  std::string log;        // compiler/assembler output and errors
  fs::path hex, lst, asm_file;
  fs::path cod;           // empty when the assembler left none
  std::string device;     // as run in gpsim
  Symbols symbols;        // from the listing
};

// The result of building, running and checking one program.
struct Outcome {
  bool passed = false;
  std::string report;     // what failed, with diagnostics; empty when passed
  fs::path work_dir;      // the build folder, kept only when the check failed
  Build build;
  RunResult run;
  // Reads a symbol (or register) after the run: name, nameH, nameHH, nameHHH.
  std::optional<uint64_t> value(const std::string& name, int bytes = 1) const;
  // The writes logged for a register named in Plan::log.
  std::vector<Write> writes(const std::string& name) const;
  explicit operator bool() const { return passed; }
};

// How a .bas program is compiled in its build folder: the exit status and
// the output. The default runs the compiler executable with "-q"; a test
// may compile in-process instead.
struct Compiled {
  int exit_code = -1;
  std::string output;
};
using Basic_Compiler = std::function<Compiled(const fs::path& source)>;

// Builds (.asm: gpasm; .bas: the compiler with "-q"), runs and checks a
// program file against `plan`, in a fresh temp folder (kept on failure).
Outcome run_file(const fs::path& source, const Plan& plan);
// Same, with the plan read from the file's own "sim:" lines.
Outcome run_file(const fs::path& source);
// Same, a .bas compiled by `compiler`.
Outcome run_file(const fs::path& source, const Basic_Compiler& compiler);
// A program given as text; `name` is its file name (the extension picks the
// language), e.g. run_text("x = 5\n...", "prog.bas").
Outcome run_text(const std::string& source, const std::string& name, const Plan& plan);
Outcome run_text(const std::string& source, const std::string& name);

// Several programs given as text, built and checked as run_text does, their
// runs sharing gpsim processes (run_many): one outcome each, in order.
struct TextProgram {
  std::string source;
  std::string name;
  Plan plan;
};
std::vector<Outcome> run_texts(const std::vector<TextProgram>& programs);
// A program on `device`: the lines after its DEVICE line, then STOP, with
// the values it must leave; `name` is its file name.
TextProgram device_program(const std::string& name, const std::string& device,
                           const std::vector<std::string>& lines,
                           const std::vector<Expect>& expects, uint64_t cycles);
// Runs them together (run_texts); each that fails fails the test, with its report.
void expect_all_pass(const std::vector<TextProgram>& programs);

}  // namespace sim

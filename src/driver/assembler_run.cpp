#include "driver/assembler_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <thread>

#include "emit/calls_jumps_labels.h"
#include "state/context.h"
#include "target/core_target.h"
#include "state/branch_state.h"
#include "state/compile_state.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/ui_state.h"
#include "platform/ini_file.h"
#include "driver/assembled_code.h"
#include "driver/listing_checks.h"
#include "driver/program_jumps.h"
#include "driver/passes.h"
#include "platform/paths.h"

namespace kestra {

namespace fs = std::filesystem;

namespace {

constexpr int kAssemblerSeconds = 120;

std::string error_file(const CompileContext& ctx) {
  return Change_File_Ext(ctx.files.Asm_File_Name, ".ERR");
}

std::string assembler_path(const CompileContext& ctx) {
  std::string in_inc = Find_File_Nocase(ctx.files.Inc_Folder, "gpasm");
  if (!in_inc.empty() && access(in_inc.c_str(), X_OK) == 0) return in_inc;
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = p.find(':', start);
    if (end == std::string::npos) end = p.size();
    std::string dir = p.substr(start, end - start);
    start = end + 1;
    if (dir.empty()) continue;
    std::string cand = dir + "/gpasm";
    if (access(cand.c_str(), X_OK) == 0) return cand;
  }
  return {};
}

// How a process ended: its exit status, or why it has none.
struct ProcessEnd {
  enum class How { Not_Started, Exited, Crashed, Timed_Out } how = How::Not_Started;
  int code = 0;  // the exit status, or the signal that ended it
};

// Runs argv with stdout and stderr discarded, in `dir`, within a time limit.
ProcessEnd run_process(const std::vector<std::string>& args, const std::string& dir,
                       int seconds) {
  using How = ProcessEnd::How;
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid < 0) return {};
  if (pid == 0) {
    int devnull = open("/dev/null", O_RDWR);
    if (devnull >= 0) {
      dup2(devnull, STDIN_FILENO);
      dup2(devnull, STDOUT_FILENO);
      dup2(devnull, STDERR_FILENO);
    }
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(127);
    execv(argv[0], argv.data());
    _exit(127);
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  for (;;) {
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (r < 0) return {};
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return {How::Timed_Out, seconds};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFSIGNALED(status)) return {How::Crashed, WTERMSIG(status)};
  if (!WIFEXITED(status)) return {};
  const int code = WEXITSTATUS(status);
  if (code == 127) return {};  // exec failed
  return {How::Exited, code};
}

// What argv writes on stdout, run briefly; nullopt where it did not exit.
std::optional<std::string> process_output(const std::vector<std::string>& args, int seconds) {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return std::nullopt;
  }
  if (pid == 0) {
    int devnull = open("/dev/null", O_RDWR);
    if (devnull >= 0) {
      dup2(devnull, STDIN_FILENO);
      dup2(devnull, STDERR_FILENO);
    }
    dup2(fds[1], STDOUT_FILENO);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  std::string out;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  for (;;) {
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, size_t(n));
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid || r < 0) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      close(fds[0]);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
  close(fds[0]);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) return std::nullopt;
  return out;
}

void remove_quietly(const std::string& p) {
  std::error_code ec;
  fs::remove(p, ec);
}

// gpasm names its outputs in lower case; give them the names used here.
void rename_output(const std::string& base, const char* lower, const char* upper) {
  std::error_code ec;
  if (fs::exists(base + lower, ec)) fs::rename(base + lower, base + upper, ec);
}

// Adds a line of the compiler's own to the assembler's error file; false,
// after a message box, when it cannot.
bool append_line(CompileContext& ctx, const std::string& path, const std::string& line) {
  std::ofstream out(path, std::ios::app | std::ios::binary);
  out << line << "\n";
  out.close();
  if (!out.fail()) return true;
  ctx.ui->message_box("Unable to Write " + path + "\r\nMake sure the disk is not full");
  return false;
}

// gpasm ends its listing with the error, warning and message counts; one
// cut short by a full disk lacks them. No listing is no fault here.
bool listing_complete(const std::string& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return true;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  const std::streamoff tail = std::min<std::streamoff>(size, 1024);
  std::string text(size_t(tail), '\0');
  in.seekg(size - tail);
  if (!in.read(text.data(), tail)) return false;
  return text.find("\nErrors   :") != std::string::npos;
}

// "Error[113]   /dir/PROG.ASM 38 : ...": where gpasm names a line of the
// program that a file it includes wrote (Included_Lines_Marker before
// it), the file and its line instead, as the assembler would name them
// had it read the file itself.
void name_included_lines(const std::string& err, const std::string& program_path) {
  std::vector<std::string> lines, program;
  if (!Load_Lines(err, lines)) return;
  const std::string program_name = fs::path(program_path).filename().string();
  bool program_read = false, changed = false;
  for (std::string& l : lines) {
    const size_t close = l.find("] ");
    const size_t colon = l.find(" : ");
    if (close == std::string::npos || colon == std::string::npos || close > colon) continue;
    const size_t name = l.find_first_not_of(' ', close + 1);
    const size_t number = l.rfind(' ', colon - 1);
    if (number == std::string::npos || name >= number) continue;
    const std::string file = l.substr(name, number - name);
    const uint64_t at = std::strtoull(l.c_str() + number + 1, nullptr, 10);
    if (at == 0 || fs::path(file).filename().string() != program_name) continue;
    if (!program_read) program_read = Load_Lines(program_path, program);
    // A file it cannot open gpasm names on the line after the include
    // line: past the file's last line where that ends it.
    const bool next_line = l.rfind("Error[105]", 0) == 0;
    // Back to the run's marker, past the lines it counts.
    uint64_t counted = 0;
    for (uint64_t i = std::min<uint64_t>(at - 1, program.size()); i-- > 0;) {
      if (const auto run = Read_Included_Lines_Marker(program[i])) {
        if (counted < run->count + (next_line ? 1 : 0)) {
          l = l.substr(0, name) + run->path + " " + std::to_string(run->first + counted) + l.substr(colon);
          changed = true;
        }
        break;
      }
      // A line the driver adds to an empty macro body is none of the file's.
      if (program[i] != kEmptyMacroBodyLine) ++counted;
    }
  }
  if (changed) Save_Lines(err, lines);
}

}  // namespace

void Fill_Empty_Macro_Bodies(std::vector<std::string>& lines, std::vector<uint64_t>* ids) {
  if (ids && ids->size() != lines.size()) ids = nullptr;
  for (size_t i = 1; i < lines.size(); ++i) {
    const auto [first, second] = Leading_Words(lines[i - 1]);
    const bool header = second == "MACRO" && !first.empty() && first[0] != '#';
    if (!header || Leading_Words(lines[i]).first != "ENDM") continue;
    lines.insert(lines.begin() + long(i), std::string(kEmptyMacroBodyLine));
    if (ids) ids->insert(ids->begin() + long(i), 0);
  }
}

namespace {

// gpasm's outputs beside the program, under its names and ours.
constexpr const char* kAssemblerOutputs[] = {".HEX", ".hex", ".ERR", ".err",
                                             ".LST", ".lst", ".COD", ".cod"};

std::string output_base(const Files& f) {
  std::error_code ec;
  return fs::absolute(f.Asm_File_Name, ec).replace_extension("").string();
}

}  // namespace

void Remove_Assembler_Outputs(const CompileContext& ctx) {
  if (ctx.files.Asm_File_Name.empty()) return;
  const std::string base = output_base(ctx.files);
  for (const char* ext : kAssemblerOutputs) remove_quietly(base + ext);
  remove_quietly(ctx.files.Hex_File_Name);
}

std::vector<std::string> Output_File_Paths(const Files& f) {
  if (f.Asm_File_Name.empty()) return {};
  std::vector<std::string> paths = {f.Asm_File_Name, f.Library_File_Name, f.Error_File_Name,
                                    f.Hex_File_Name, f.Listing_File_Name};
  const std::string base = output_base(f);
  for (const char* ext : kAssemblerOutputs) paths.push_back(base + ext);
  return paths;
}

bool Is_Output_File(const Files& f, const std::string& path) {
  std::error_code ec;
  const std::string full = Resolved_Path(path);
  for (const std::string& output : Output_File_Paths(f)) {
    // equivalent() is false for a file that does not exist.
    if (Same_Path_Nocase(full, output) || fs::equivalent(path, output, ec)) return true;
  }
  return false;
}

AssemblerFolders Assembler_Folders(const CompileContext& ctx) {
  AssemblerFolders f;
  f.work = fs::absolute(ctx.files.Asm_File_Name).parent_path().string();
  f.include = {f.work};
  if (!ctx.files.Inc_Folder.empty()) f.include.push_back(ctx.files.Inc_Folder);
  return f;
}

std::optional<std::string> Assembler_Header_Folder(const CompileContext& ctx) {
  auto& cached = ctx.drv.Assembler_Header_Folder;
  if (cached) return *cached;
  cached.emplace();
  const std::string gpasm = assembler_path(ctx);
  if (gpasm.empty()) return std::nullopt;
  const auto help = process_output({gpasm, "--help"}, 10);
  static constexpr std::string_view kNamed = "Default header file path ";
  const size_t at = help ? help->find(kNamed) : std::string::npos;
  if (at == std::string::npos) return std::nullopt;
  std::string folder = help->substr(at + kNamed.size());
  folder = folder.substr(0, folder.find_first_of("\r\n"));
  cached.emplace(folder);
  return folder;
}

namespace {

std::vector<std::string> assembler_arguments(const std::string& gpasm, const AssemblerFolders& folders,
                                             bool expand) {
  std::vector<std::string> args = {gpasm, "-k", "-w", "2", "-i", "-e", expand ? "ON" : "OFF"};
  for (const std::string& folder : folders.include) args.insert(args.end(), {"-I", folder});
  return args;
}

// One run of gpasm over the program for its outputs: 1 after it (`clean`
// where the HEX and the listing are whole), 0 where it could not run or
// a line cannot be added to the error file.
int assemble_program(CompileContext& ctx, const std::string& gpasm, bool& clean) {
  clean = false;
  fs::path asm_path = fs::absolute(ctx.files.Asm_File_Name);
  std::string base = fs::path(asm_path).replace_extension("").string();
  std::string hex = ctx.files.Hex_File_Name;
  Remove_Assembler_Outputs(ctx);

  const AssemblerFolders folders = Assembler_Folders(ctx);
  std::vector<std::string> args = assembler_arguments(gpasm, folders, false);
  args.insert(args.end(), {"-o", base + ".HEX", asm_path.string()});
  const ProcessEnd end = run_process(args, folders.work, kAssemblerSeconds);
  if (end.how == ProcessEnd::How::Not_Started) {
    ctx.ui->message_box("Unable to Run GPASM\r\nMake sure it's in the INC folder or on the PATH");
    return 0;
  }
  rename_output(base, ".hex", ".HEX");
  rename_output(base, ".lst", ".LST");
  rename_output(base, ".err", ".ERR");
  rename_output(base, ".cod", ".COD");
  name_included_lines(error_file(ctx), asm_path.string());

  // A failing assembler must never pass for a clean one: make sure the error
  // file says so when gpasm itself did not.
  std::string err = error_file(ctx);
  std::error_code ec;
  // An assembler that crashed or hung made no sound HEX, whatever it left.
  // A line that cannot be added leaves the run failed (0) all the same.
  if (end.how == ProcessEnd::How::Crashed || end.how == ProcessEnd::How::Timed_Out) {
    remove_quietly(hex);
    return append_line(ctx, err,
                       end.how == ProcessEnd::How::Crashed
                           ? "Error: the assembler stopped on signal " + std::to_string(end.code)
                           : "Error: the assembler did not finish within " +
                                 std::to_string(end.code) + " seconds");
  }
  const int status = end.code;
  if (status != 0) {
    std::vector<std::string> lines;
    bool has_error = false;
    if (Load_Lines(err, lines))
      for (const auto& l : lines) has_error |= l.rfind("Er", 0) == 0;
    if (!has_error)
      return append_line(ctx, err,
                         "Error: the assembler ended with status " + std::to_string(status));
  } else if (!fs::exists(hex, ec)) {
    return append_line(ctx, err, "Error: the assembler made no HEX file");
  } else if (!Hex_File_Complete(hex)) {
    remove_quietly(hex);
    return append_line(ctx, err, "Error: the HEX file " + hex + " is incomplete");
  } else if (const std::string lst = base + ".LST"; !listing_complete(lst)) {
    return append_line(ctx, err, "Error: the listing file " + lst + " is incomplete");
  } else {
    clean = true;
  }
  return 1;
}

// The program text `lines` assembled with macros expanded in a folder of
// its own, as the program is (from its folder, with its include folders),
// for what gpasm wrote; nullopt where it fails.
std::optional<AssembledCode> assemble_expanded(const CompileContext& ctx, const std::string& gpasm,
                                               const std::vector<std::string>& lines) {
  static uint32_t count = 0;
  std::error_code ec;
  const fs::path dir = fs::temp_directory_path(ec) /
                       ("kestra-" + std::to_string(getpid()) + "-" + std::to_string(++count));
  if (ec || !fs::create_directories(dir, ec)) return std::nullopt;
  std::optional<AssembledCode> code;
  const std::string text = (dir / "PROGRAM.ASM").string();
  if (Save_Lines(text, lines)) {
    const AssemblerFolders folders = Assembler_Folders(ctx);
    std::vector<std::string> args = assembler_arguments(gpasm, folders, true);
    args.insert(args.end(), {"-o", (dir / "PROGRAM.HEX").string(), text});
    const ProcessEnd end = run_process(args, folders.work, kAssemblerSeconds);
    if (end.how == ProcessEnd::How::Exited && end.code == 0)
      code = Read_Assembled_Code((dir / "PROGRAM.cod").string(), Core_Target(ctx).byte_addressed);
  }
  fs::remove_all(dir, ec);
  return code;
}

}  // namespace

int Run_Assembler(CompileContext& ctx) {
  std::string gpasm = assembler_path(ctx);
  if (gpasm.empty()) {
    ctx.ui->message_box("Unable to Find GPASM\r\nMake sure it's in the INC folder or on the PATH");
    return 0;
  }
  bool clean = false;
  const int done = assemble_program(ctx, gpasm, clean);
  if (done != 1 || !clean) return done;
  const std::string asm_path = fs::absolute(ctx.files.Asm_File_Name).string();
  const std::string base = fs::path(asm_path).replace_extension("").string();
  const std::string err = error_file(ctx);
  // What gpasm wrote confirms what the compiler assumed of it.
  if (!Listing_Agrees(ctx, asm_path, base + ".COD", err)) {
    remove_quietly(ctx.files.Hex_File_Name);
    return 1;
  }
  const auto expanded = [&](const std::vector<std::string>& lines) { return assemble_expanded(ctx, gpasm, lines); };
  const auto reassemble = [&] {
    bool again = false;
    return assemble_program(ctx, gpasm, again) == 1 && again;
  };
  if (!Program_Jumps_Land(ctx, asm_path, err, expanded, reassemble)) remove_quietly(ctx.files.Hex_File_Name);
  return 1;
}

int Check_Assembler_Errors(CompileContext& ctx) {
  ctx.buf.loadfile.clear();
  std::string err = error_file(ctx);
  std::error_code ec;
  if (!fs::exists(err, ec)) return 1;
  if (!Load_Lines(err, ctx.buf.loadfile)) {
    ctx.buf.loadfile.push_back("Error: cannot read " + err);
    return 2;
  }
  int count = 0;
  for (const auto& l : ctx.buf.loadfile)
    if (l.size() >= 2 && l[0] == 'E' && l[1] == 'r') ++count;
  return count > 0 ? 2 : 0;
}

namespace {

// "Error[101]   /dir/PROG.ASM 38 : ERROR: (text)": the file, its line and
// the text of an error directive; false for any other line.
bool directive_error(const std::string& l, std::string& file, uint64_t& line, std::string& text) {
  const std::string kDirective = " : ERROR: (";
  const size_t colon = l.find(kDirective);
  if (l.rfind("Error[", 0) != 0 || colon == std::string::npos || l.back() != ')') return false;
  const size_t number = l.rfind(' ', colon - 1);
  const size_t name = l.find_first_not_of(' ', l.find(']'));
  if (number == std::string::npos || name >= number) return false;
  file = l.substr(name, number - name);
  line = std::strtoull(l.c_str() + number + 1, nullptr, 10);
  text = l.substr(colon + kDirective.size(), l.size() - colon - kDirective.size() - 1);
  return line > 0;
}

// The statement whose code holds line `at` (from 1) of the program: the
// line marker "F1_000012 equ $ ; in [PROG.bas] ..." nearest before it (a
// comment in a macro's body).
void marked_line(const std::vector<std::string>& program, uint64_t at, CheckFailure& f) {
  for (uint64_t i = std::min<uint64_t>(at, program.size()); i-- > 0;) {
    const std::string_view l = Line_Marker_Of(program[i]);
    if (l.empty()) continue;
    const size_t in = l.find(kLineMarkerIn);
    const size_t under = l.find('_');
    if (under > in) continue;
    const std::string number(l.substr(under + 1, in - under - 1));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) continue;
    const size_t name = in + kLineMarkerIn.size();
    const size_t close = l.find("] ", name);
    f.line = std::strtoull(number.c_str(), nullptr, 10);
    f.file = std::string(l.substr(name, (close == std::string::npos ? l.size() - 1 : close) - name));
    return;
  }
}

// The line (from 1) of the ORG whose code holds line `at` of the program:
// the line before the start of its code nearest before; 0 when there is
// none.
uint64_t org_of(const std::vector<std::string>& program, uint64_t at) {
  for (uint64_t i = std::min<uint64_t>(at, program.size()); i-- > 0;)
    if (program[i] == kProgramOrgStart) return i;
  return 0;
}

// The checks of the code an ORG of the program's own placed.
bool placed_by_org(const std::string& text) {
  return text == kOrgPastEndText || text == kOrgOutsideMemoryText;
}

// "Error[118]   /dir/PROG.ASM 1507 : Overwriting previous address contents:
// 0x03FB": two things placed at one address. It is code over other code
// or over the configuration word past program memory, unless the line
// gpasm names writes configuration, ID or EEPROM data. The file and line
// named, when gpasm gives them.
struct Overwrite {
  bool code = false;
  std::string file;
  uint64_t line = 0;
  uint64_t address = 0;  // the address written twice
};
Overwrite code_overwritten(const std::string& l) {
  const std::string kOverwrite = " : Overwriting previous address contents: ";
  const size_t colon = l.find(kOverwrite);
  if (l.rfind("Error[118]", 0) != 0 || colon == std::string::npos) return {};
  const size_t number = l.rfind(' ', colon - 1);
  const size_t name = l.find_first_not_of(' ', l.find(']') + 1);
  if (number == std::string::npos || name >= number) return {true, {}, 0};
  std::vector<std::string> source;
  Overwrite o{true, l.substr(name, number - name), std::strtoull(l.c_str() + number + 1, nullptr, 10),
              std::strtoull(l.c_str() + colon + kOverwrite.size(), nullptr, 16)};
  if (!Load_Lines(o.file, source) || o.line == 0 || o.line > source.size()) return o;
  const auto [first, second] = Leading_Words(source[o.line - 1]);
  for (const char* data : {"__CONFIG", "CONFIG", "__IDLOCS", "DE"})
    if (first == data || second == data) return {};
  return o;
}

// The line (from 1) of the ORG of the program's own whose code holds line
// `at` of the program, 0 when that code follows the program's start or an
// Org of the compiler's.
uint64_t org_holding(const std::vector<std::string>& program, uint64_t at) {
  for (uint64_t i = std::min<uint64_t>(at, program.size()); i-- > 0;) {
    if (program[i] == kProgramOrgStart) return i;
    if (program[i] == kCompilerOrgStart) return 0;
  }
  return 0;
}

bool in_configuration(const DeviceState& dev, uint64_t address) {
  return dev.Config_End > 0 && address >= uint64_t(dev.Config_Start) &&
         address <= uint64_t(dev.Config_End);
}

// The refusal of data an ORG places over the configuration at `address`:
// where CONFIG sets it, or where the default configuration is all there is.
std::string configuration_overwritten(const CompileContext& ctx, uint64_t address) {
  char hex[24];
  std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(address));
  return Message_Text(Core_Target(ctx).config_word_bits ? Message::Org_Over_Configuration_Words
                                                        : Message::Org_Over_Default_Configuration,
                      {hex});
}

bool is_configuration_text(std::string_view text) {
  return Message_Matches(Message::Org_Over_Configuration_Words, text) ||
         Message_Matches(Message::Org_Over_Default_Configuration, text);
}

}  // namespace

std::vector<CheckFailure> Failed_Compiler_Checks(CompileContext& ctx) {
  using What = CheckFailure::What;
  std::vector<CheckFailure> found;
  std::vector<std::string> lines, program;
  if (!Load_Lines(error_file(ctx), lines)) return found;
  const std::string program_name = fs::path(ctx.files.Asm_File_Name).filename().string();
  bool program_read = false;
  for (const auto& l : lines) {
    std::string file, text;
    uint64_t at = 0;
    if (!directive_error(l, file, at, text)) {
      const Overwrite o = code_overwritten(l);
      if (!o.code) continue;
      // Code laid before an ORG of the program's own over the code it
      // places; past program memory, configuration or ID data it places
      // over the library's, the assembler's error.
      if (fs::path(o.file).filename().string() == program_name) {
        if (!program_read) program_read = Load_Lines(ctx.files.Asm_File_Name, program);
        if (const uint64_t org = org_holding(program, o.line)) {
          CheckFailure f{What::Statement,
                         Message_Text(Message::Code_Before_Org_Reaches_Its_Address), 0, {}};
          if (o.address >= uint64_t(std::max(ctx.dev.Program_Memory_Size, 0))) {
            // Over the configuration the library writes: refused at the
            // ORG; over other data, the assembler's error.
            if (!in_configuration(ctx.dev, o.address)) continue;
            f.text = configuration_overwritten(ctx, o.address);
          }
          marked_line(program, org, f);
          found.push_back(std::move(f));
          continue;
        }
      }
      found.push_back({What::Program_Past_End, l, 0, {}});
      continue;
    }
    if (fs::path(file).filename().string() == program_name && !program_read)
      program_read = Load_Lines(ctx.files.Asm_File_Name, program);
    // An arm of conditional assembly the compiler ruled on, read otherwise:
    // named at the conditional.
    if (const ArmRuling* arm = Failed_Arm_Ruling(ctx, program, at, text)) {
      found.push_back({What::Statement, text, arm->line + (arm->file.empty() ? 0u : 1u), arm->file});
      continue;
    }
    CheckFailure f;
    f.text = text;
    if (text == kProgramPastEndText || text == kGosubStubsReachText)
      f.what = What::Program_Past_End;
    else if (Is_Statement_Check(text) || Is_Listing_Disagreement(text)) f.what = What::Statement;
    else if (text != kTablePastEndText && !placed_by_org(text)) continue;
    if (Is_Listing_Disagreement(text) && Listing_Disagreement_Source(ctx, at, f.line, f.file)) {
      // Named at the program's line that wrote it.
    } else if (fs::path(file).filename().string() == program_name) {
      if (!program_read) program_read = Load_Lines(ctx.files.Asm_File_Name, program);
      // An ORG's check lies where its code ends: named at the ORG.
      marked_line(program, placed_by_org(text) ? org_of(program, at) : at, f);
    }
    found.push_back(std::move(f));
  }
  // An ORG inside program memory whose code reaches its end is named for
  // that: its code does not fit, whatever it then runs over. One past
  // program memory that places data over the configuration is named for
  // the configuration.
  std::vector<std::pair<uint64_t, std::string>> past_end, over_configuration;
  for (const CheckFailure& f : found) {
    if (f.text == kOrgPastEndText) past_end.emplace_back(f.line, f.file);
    if (is_configuration_text(f.text)) over_configuration.emplace_back(f.line, f.file);
  }
  const auto among = [](const auto& lines, const CheckFailure& f) {
    return std::find(lines.begin(), lines.end(), std::make_pair(f.line, f.file)) != lines.end();
  };
  const std::string overlap = Message_Text(Message::Code_Before_Org_Reaches_Its_Address);
  std::erase_if(found, [&](const CheckFailure& f) {
    if (f.text == kOrgOutsideMemoryText) return among(over_configuration, f);
    return (f.text == overlap || is_configuration_text(f.text)) && among(past_end, f);
  });
  return found;
}

int Read_Listing_Memory(CompileContext& ctx) {
  std::ifstream in(ctx.files.Listing_File_Name, std::ios::binary);
  if (!in) {
    ctx.drv.Code_Words_Used = 0;
    return 0;
  }
  const char* key =
      Core_Target(ctx).byte_addressed ? "MEMORY BYTES USED" : "MEMORY WORDS USED";
  std::string line;
  while (std::getline(in, line)) {
    std::string up = line;
    for (auto& c : up) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (up.find(key) == std::string::npos) continue;
    size_t colon = up.find(':');
    if (colon == std::string::npos) continue;
    size_t i = colon + 1;
    while (i < up.size() && (up[i] == ' ' || up[i] == '\t')) ++i;
    uint32_t v = 0;
    while (i < up.size() && std::isdigit(static_cast<unsigned char>(up[i])))
      v = v * 10 + uint32_t(up[i++] - '0');
    ctx.drv.Code_Words_Used = v;
  }
  return 1;
}

bool Hex_File_Complete(const std::string& hex_path) {
  std::vector<std::string> lines;
  if (!Load_Lines(hex_path, lines)) return false;
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return !lines.empty() && lines.back() == ":00000001FF";
}

int64_t Hex_Code_Size(const std::string& hex_path, const CoreTarget& core,
                      uint32_t program_memory_size) {
  std::ifstream in(hex_path, std::ios::binary);
  if (!in) return -1;
  // Code lies below the configuration and ID area of each core.
  const uint64_t limit = core.hex_code_end
                             ? core.hex_code_end
                             : (program_memory_size ? program_memory_size : 0x800) * 2ull;
  std::set<uint64_t> addresses;
  uint64_t upper = 0;
  std::string line;
  auto byte_at = [&](size_t pos) {
    return uint32_t(std::stoul(line.substr(pos, 2), nullptr, 16));
  };
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() < 11 || line[0] != ':') continue;
    uint32_t count = byte_at(1);
    uint32_t addr = (byte_at(3) << 8) | byte_at(5);
    uint32_t type = byte_at(7);
    if (line.size() < 11 + count * 2) continue;
    if (type == 4 && count == 2) upper = uint64_t((byte_at(9) << 8) | byte_at(11)) << 16;
    if (type != 0) continue;
    for (uint32_t i = 0; i < count; ++i) {
      uint64_t a = upper + addr + i;
      if (a < limit) addresses.insert(core.byte_addressed ? a : a / 2);
    }
  }
  return int64_t(addresses.size());
}

void Read_Code_Used(CompileContext& ctx) {
  // The HEX holds code only; the listing's figure on the 16-bit core also
  // counts configuration and EEPROM bytes.
  int64_t n = Hex_Code_Size(ctx.files.Hex_File_Name, Core_Target(ctx),
                            ctx.dev.Program_Memory_Size);
  if (n >= 0) ctx.drv.Code_Words_Used = uint32_t(n);
  else Read_Listing_Memory(ctx);
}

bool Save_Report(CompileContext& ctx, const std::vector<std::string>& lines) {
  const std::string& path = ctx.files.Error_File_Name;
  if (ctx.switches.In_Memory) {
    ctx.buf.Kept_Output[path] = lines;
    return true;
  }
  if (Save_Lines(path, lines)) return true;
  ctx.ui->message_box("Unable to Write Report file " + path +
                      "\r\nMake sure the disk is not full and it's not Write Protected");
  // No report or HEX of an earlier compile may pass for this one's.
  std::error_code ec;
  if (!fs::is_directory(fs::symlink_status(path, ec))) remove_quietly(path);
  remove_quietly(ctx.files.Hex_File_Name);
  return false;
}

int Fill_Report(CompileContext& ctx, std::vector<std::string>& memo) {
  if (ctx.drv.Compile_Cancelled) return 0;
  ctx.buf.loadfile.clear();
  if (ctx.drv.Assembler_Failed) {
    Check_Assembler_Errors(ctx);
    memo.push_back("ASSEMBLER ERRORS");
    // Every line: gpasm's first line is already an error.
    for (const auto& l : ctx.buf.loadfile) {
      memo.push_back(l);
      Process_Messages(ctx);
    }
    // A report that could not be written was named once already.
    std::error_code ec;
    if (fs::exists(ctx.files.Error_File_Name, ec)) Save_Report(ctx, memo);
    ctx.buf.loadfile.clear();
    return 0;
  }
  std::vector<std::string> lines;
  if (!Load_Lines(ctx.files.Error_File_Name, lines)) return 0;
  for (size_t i = 1; i < lines.size(); ++i) memo.push_back(lines[i]);
  return 1;
}

namespace {
std::string settings_file(const CompileContext& ctx) {
  std::string found = Find_File_Nocase(ctx.files.Inc_Folder, "KVL.INI");
  return found.empty() ? ctx.files.Inc_Folder + "KVL.INI" : found;
}
}  // namespace

ReportFormSettings Report_Form_Create(const CompileContext& ctx) {
  IniFile ini;
  ini.load(settings_file(ctx));
  ReportFormSettings s;
  s.width = ini.read_integer("REPORT_FORM", "REPORT_WIDTH", 100);
  s.left = ini.read_integer("REPORT_FORM", "REPORT_LEFT", 100);
  s.top = ini.read_integer("REPORT_FORM", "REPORT_TOP", 100);
  s.height = ini.read_integer("REPORT_FORM", "REPORT_HEIGHT", 100);
  return s;
}

void Report_Form_Close(const CompileContext& ctx, const ReportFormSettings& s) {
  std::error_code ec;
  if (ctx.files.Inc_Folder.empty() || !fs::is_directory(ctx.files.Inc_Folder, ec)) return;
  IniFile ini;
  std::string path = settings_file(ctx);
  ini.load(path);
  ini.write_integer("REPORT_FORM", "REPORT_WIDTH", s.width);
  ini.write_integer("REPORT_FORM", "REPORT_LEFT", s.left);
  ini.write_integer("REPORT_FORM", "REPORT_TOP", s.top);
  ini.write_integer("REPORT_FORM", "REPORT_HEIGHT", s.height);
  ini.save(path);  // a read-only INC folder is not an error
}

}  // namespace kestra

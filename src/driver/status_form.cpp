/*
 * Takes one run from the command line to the process exit status. Run_Kestra creates the context
 * and the terminal UI, Form_Create fills in the folders, output names and switches, and
 * Form_Activate checks the source, compiles it and turns the outcome into the status. They share
 * one CompileContext, so Form_Create has to succeed before Form_Activate reads the names. A cancel
 * from the UI reaches the compile through fields of that context, not through a return value.
 */
#include "driver/status_form.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>

#include "driver/assembler_run.h"
#include "state/context.h"
#include "driver/terminal_ui.h"
#include "state/compile_state.h"
#include "state/diagnostics.h"
#include "state/ui_state.h"
#include "driver/passes.h"
#include "platform/paths.h"

namespace kestra {

namespace fs = std::filesystem;

const char* const Usage_Text =
    "usage: kestra SOURCE.bas [-q] [-m]\n"
    "  -q  leave nothing on the screen after a compile without errors or warnings\n"
    "  -m  after a failed compile, show the report only when there were warnings\n";

CommandLine Read_Command_Line(const std::vector<std::string>& args) {
  CommandLine c;
  bool options_end = false;
  for (const std::string& a : args) {
    // A lone "-" counts as a file name. After "--" so does everything else: "-- -q" gives the
    // source "-q" and leaves the switch off.
    if (!options_end && a.size() > 1 && a[0] == '-') {
      if (a == "-q") c.quit_when_done = true;
      else if (a == "-m") c.hide_report = true;
      else if (a == "--") options_end = true;
      else c.error = "unknown option " + a;
    } else if (c.source.empty()) {
      c.source = a;
    } else {
      c.error = "more than one source file: " + c.source + " and " + a;
    }
    // Stopping here keeps the first error; a later bad argument would overwrite its text.
    if (!c.error.empty()) break;
  }
  return c;
}

bool Form_Create(CompileContext& ctx, const std::vector<std::string>& args,
                 const std::string& exe_path) {
  const CommandLine command = Read_Command_Line(args);
  if (!command.error.empty()) return false;
  auto& f = ctx.files;
  f.Source_File_Name = command.source;
  fs::path exe(exe_path);
  f.Exe_Folder = exe.parent_path().string();
  // "/opt/k/kestra" gives "/opt/k/", while "/kestra" gives "/", which must not be doubled. An
  // empty folder stays empty, since a slash would turn it into the root.
  if (!f.Exe_Folder.empty() && f.Exe_Folder.back() != '/') f.Exe_Folder += '/';
  std::string inc = Find_File_Nocase(f.Exe_Folder, "INC");
  f.Inc_Folder = (inc.empty() ? f.Exe_Folder + "INC" : inc) + "/";
  std::string defaults = Find_File_Nocase(f.Inc_Folder, "DEFAULTS");
  f.Defaults_Folder = (defaults.empty() ? f.Inc_Folder + "DEFAULTS" : defaults) + "/";
  // Beside the file that is read: in the folder its path resolves to.
  const std::string full = f.Source_File_Name.empty() ? "" : Resolved_Path(f.Source_File_Name);
  f.Error_File_Name = Change_File_Ext(full, ".KVR");
  f.Asm_File_Name = Change_File_Ext(full, ".ASM");
  f.Hex_File_Name = Change_File_Ext(full, ".HEX");
  f.Library_File_Name = Change_File_Ext(full, ".KVL");
  f.Listing_File_Name = Change_File_Ext(full, ".LST");
  ctx.switches.Quit_When_Done = command.quit_when_done;
  ctx.switches.Hide_Report_Switch = command.hide_report;
  return true;
}

std::string Source_Name_Problem(const Files& f) {
  if (Is_Output_File(f, f.Source_File_Name)) return kSourceIsOutput;
  // The paths include lines name: the library, and the support files in
  // the INC folder. gpasm reads an include name up to its closing quote or
  // bracket, on one line.
  for (const std::string& path : {f.Library_File_Name, f.Inc_Folder}) {
    // One delimiter may occur, because the other can then enclose the path: a"b fits between angle
    // brackets and a>b between quotes.
    if (path.find('"') != std::string::npos && path.find('>') != std::string::npos)
      return "A path that holds both '\"' and '>' cannot be included by the assembler";
    if (path.find_first_of("\r\n") != std::string::npos)
      return "A path that holds a line feed or a carriage return cannot be included by the "
             "assembler";
  }
  return "";
}

void Cancel_Click(CompileContext& ctx) {
  ctx.drv.Current_Line_Index = ctx.drv.Line_Index_Limit;
  ctx.drv.Compile_Cancelled = true;
  ctx.buf.asmlist.clear();
  ctx.drv.Assembler_Result = false;
}

void Process_Messages(CompileContext& ctx) {
  // The UI is polled even after a cancel, but only the first request runs Cancel_Click.
  if (ctx.ui->process_messages() && !ctx.drv.Compile_Cancelled) Cancel_Click(ctx);
}

int Form_Activate(CompileContext& ctx) {
  if (ctx.switches.Compiled_Once) return 0;
  if (ctx.files.Source_File_Name.empty()) {
    ctx.ui->set_message_colour(MessageColour::Red);
    ctx.ui->set_message("NO BASIC FILE LOADED");
    Process_Messages(ctx);
    ctx.ui->close(false);
    return 2;
  }
  {
    std::ifstream probe(ctx.files.Source_File_Name);
    std::error_code ec;
    // On Linux a directory can be opened as a stream, so the probe alone would accept it. The
    // error_code overload reports failure without throwing.
    if (!probe || fs::is_directory(ctx.files.Source_File_Name, ec)) {
      ctx.ui->message_box("Cannot open file \"" + ctx.files.Source_File_Name + "\"");
      ctx.ui->close(false);
      return 1;
    }
  }
  auto refuse = [&](const std::string& why) {
    ctx.ui->message_box("Cannot compile \"" + ctx.files.Source_File_Name + "\"\r\n" + why);
    ctx.ui->close(false);
    return 1;
  };
  if (const std::string refused = Source_Name_Problem(ctx.files); !refused.empty())
    return refuse(refused);
  ReportFormSettings report = Report_Form_Create(ctx);
  int ok = Compile_Program(ctx);
  ctx.switches.Compiled_Once = true;
  // A refusal outranks the compile result: it gives a message box and status 1, with no report.
  if (!ctx.drv.Refusal_Text.empty()) return refuse(ctx.drv.Refusal_Text);
  if (ok == 0) {
    std::vector<std::string> memo;
    Fill_Report(ctx, memo);
    if (!(ctx.switches.Hide_Report_Switch && !ctx.diag.Warnings_Flag)) ctx.ui->show_report(memo);
  }
  bool clean = !ctx.drv.Compile_Failed && !ctx.drv.Assembler_Failed && !ctx.diag.Warnings_Flag;
  // Warnings affect the screen, not the status: with -q, a compile that returns 1 with warnings
  // closes with false and still exits with 0.
  ctx.ui->close(ctx.switches.Quit_When_Done && clean && ok == 1);
  Report_Form_Close(ctx, report);
  return ok == 1 ? 0 : 1;
}

int Run_Kestra(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::error_code ec;
  // The link resolves to the real executable, so INC is looked for beside that and not beside a
  // symlink used to start it.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) exe = fs::absolute(argv[0]);
  auto ctx = std::make_unique<CompileContext>();
  auto ui = make_terminal_ui(isatty(STDOUT_FILENO));
  // The context only borrows this pointer. The local ui owns the object and is destroyed before
  // ctx.
  ctx->ui = ui.get();
  ctx->ui->set_message("");
  try {
    if (!Form_Create(*ctx, args, exe.string())) {
      // Form_Create returns no text, so the arguments are parsed again; the same input gives the
      // same error.
      std::cerr << "kestra: " << Read_Command_Line(args).error << "\n" << Usage_Text;
      return 2;
    }
    return Form_Activate(*ctx);
  } catch (const std::exception& e) {
    ctx->ui->message_box(std::string("Internal error: ") + e.what());
    return 3;
  }
}

}  // namespace kestra

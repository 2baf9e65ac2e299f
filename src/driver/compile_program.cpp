/*
 * Takes a program from source text to assembler text, HEX file and report. Three passes settle the
 * device, labels and variable table, and a fourth writes the assembler text into buf.asmlist.
 * checks_after_passes then saves that text, writes the library and runs the assembler, or skips
 * the assembler for the in-memory compile. The steps talk through the shared context: a failure
 * raises drv.Error_Count and usually adds a line to buf.ErrorMemo, and finish turns both into the
 * report and the 1 or 0 returned. Within a pass, Compile_Pass is set first, then Reset_Pass_State
 * runs, then the variable table is built.
 */
#include <algorithm>
#include <filesystem>

#include "driver/assembler_run.h"
#include "state/context.h"
#include "driver/dispatcher.h"
#include "driver/listing_checks.h"
#include "driver/line_reader.h"
#include "emit/calls_jumps_labels.h"
#include "emit/emitter_reset.h"
#include "front_end/scanner.h"
#include "state/library_inputs.h"
#include "state/request_flags.h"
#include "statements/core/declarations.h"
#include "statements/core/settings_statements.h"
#include "statements/device/device_statements.h"
#include "statements/tables/tables.h"
#include "state/branch_state.h"
#include "state/compile_state.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/settings.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "state/ui_state.h"
#include "driver/passes.h"
#include "library/frame/library_frame.h"
#include "library/frame/library_writer.h"
#include "target/core_target.h"
#include "emit/line_writer.h"

namespace kestra {

namespace {

// The in-memory compile must leave the disk alone, so it returns at once. The error_code form of
// remove does not throw when the file is missing or locked, so a failed delete cannot break the
// error path that calls this.
void delete_listing(CompileContext& ctx) {
  if (ctx.switches.In_Memory) return;
  std::error_code ec;
  std::filesystem::remove(ctx.files.Listing_File_Name, ec);
}

// Writes the program file, or keeps its lines in the in-memory compile;
// false, reported as an error, when it cannot be written.
bool save_program(CompileContext& ctx) {
  const std::string& path = ctx.files.Asm_File_Name;
  if (ctx.switches.In_Memory) {
    // Keeps a copy under the path the file would have had, because checks_after_passes empties
    // asmlist right after this call.
    ctx.buf.Kept_Output[path] = ctx.buf.asmlist;
    return true;
  }
  if (Save_Lines(path, ctx.buf.asmlist)) return true;
  ctx.ui->message_box("Unable to Write " + path +
                      "\r\nMake sure the disk is not full and it's not Write Protected");
  // The message box is for the person at the screen and this line is for the report. The raised
  // Error_Count is what makes finish treat the compile as failed.
  ctx.buf.ErrorMemo.push_back("Unable to Write Assembler file " + path);
  ctx.drv.Error_Count++;
  ctx.diag.Warnings_Flag = false;
  return false;
}

// No HEX may outlive a compile that failed.
void remove_hex(CompileContext& ctx) {
  if (ctx.switches.In_Memory) return;
  std::error_code ec;
  std::filesystem::remove(ctx.files.Hex_File_Name, ec);
}

// A failure that ends the compile before the passes are done.
void fail_early(CompileContext& ctx) {
  // Callers go on to finish, which moves the gauge to Line_Index_Limit. With limit and gauge
  // maximum both 10, the bar is drawn full (10 of 10) although few or no lines were compiled.
  ctx.drv.Error_Count++;
  ctx.drv.Line_Index_Limit = 10;
  ctx.ui->set_gauge_max(10);
  ctx.drv.Compile_Failed = true;
}

// The errors that throw away what was gathered so far.
void clear_output(CompileContext& ctx) {
  // Call this before adding the new message, since it would wipe that one too. Error_Count is left
  // alone, so the errors whose lines are dropped here still count.
  ctx.buf.ErrorMemo.clear();
  ctx.buf.asmlist.clear();
}

// Belongs right after the reset of pass 4, which empties asmlist, and ahead of the variable
// declarations. NOLIST and LIST bracket the library include so that the library's source stays out
// of the assembler's listing.
void emit_frame_head(CompileContext& ctx) {
  static const char* const banner[] = {
      ";*******************************************************",
      ";*                 Code Produced by the                *",
      ";*            KESTRA+ Compiler. Ver 2.0                *",
      ";*          Written by the KESTRA+ authors             *",
      ";*                   (c) 2003                          *",
      ";*******************************************************",
  };
  for (const char* l : banner) Emit_Asm_Line(ctx, l);
  Emit_Asm_Line(ctx, "NOLIST");
  Emit_Compiler_Line(ctx, "\r\n" + Include_Line(ctx.files.Library_File_Name) + " \r\n");
  Emit_Asm_Line(ctx, "LIST");
}

// Pass 1 to 3 start with a variable table holding the hardware registers.
void rebuild_variable_table(CompileContext& ctx) {
  // Clearing comes first, so that variables an earlier pass entered do not remain beside those the
  // coming pass declares again.
  Clear_Variable_Table(ctx);
  Load_Hardware_Registers(ctx);
}

// Writes the library for the device's core; false when a size limit failed.
bool write_library(CompileContext& ctx) {
  // Shared exit for a size limit: the limit's message replaces what was gathered. It returns false
  // so that write_library can hand the result straight back.
  auto over_limit = [&](const std::string& line) {
    clear_output(ctx);
    ctx.buf.ErrorMemo.push_back(line);
    ctx.drv.Error_Count++;
    ctx.diag.Warnings_Flag = false;
    ctx.drv.Assembler_Result = false;
    return false;
  };
  // Cleared before Write_Library runs, as the flag is read after it. A value left from an earlier
  // compile would give a false warning.
  ctx.drv.Float_Library_High = false;
  if (auto error = Library_Size_Error(Core_Target(ctx), Write_Library(ctx)))
    return over_limit(*error);
  if (ctx.drv.Float_Library_High)
    Report_Warning(ctx, Warning_Kind::Bare, "Floating point library located in high memory");
  return true;
}

// Used when the assembler failed and none of the compiler's own checks explains it.
// Assembler_Failed makes finish head the report with "ASSEMBLER ERROR" instead of "ERROR".
void assembler_failed(CompileContext& ctx) {
  ctx.drv.Assembler_Failed = true;
  ctx.buf.ErrorMemo.push_back("ASSEMBLER ERROR/s! HEX file NOT created");
  ctx.drv.Error_Count++;
}

// Wipes the messages gathered so far, so lines that should appear with this error must be added
// after the call. It counts one error itself.
void code_does_not_fit(CompileContext& ctx) {
  clear_output(ctx);
  // The assembler may have made a HEX of it: no file to program remains.
  remove_hex(ctx);
  ctx.buf.ErrorMemo.push_back(
      "The program code does not fit in the PICmicro. Reduce the program size, or switch to a "
      "larger device.");
  ctx.drv.Error_Count++;
  ctx.diag.Warnings_Flag = false;
}

// The compiler's checks that the assembler raised, as compile errors: the
// code-size error first when code lies past memory, then, one a line, each
// moved table and each statement the assembler refused at its line.
// A repeated label's line, as the passes and the assembler's check report it.
std::string duplicate_label_line(uint64_t line, const std::string& file) {
  return "Error at Line [" + std::to_string(line) + "]\tIn file [" + file + "]\t*** " +
         Message_Text(Message::Duplicate_Label_Name_Found) + "! ***";
}

// Rebuilds the report from the failed checks, replacing earlier messages. Expects a non-empty
// list: with no code past the end, the errors are counted one by one in the loop, and an empty
// list would leave Error_Count unchanged.
void report_failed_checks(CompileContext& ctx, const std::vector<CheckFailure>& failed) {
  using What = CheckFailure::What;
  // Both other kinds, Placed_Past_End and Program_Past_End, mean that code lies beyond program
  // memory, so one of either is enough for the size error.
  const bool past_end = std::any_of(failed.begin(), failed.end(), [](const CheckFailure& f) {
    return f.what != What::Statement;
  });
  if (past_end) {
    code_does_not_fit(ctx);
  } else {
    clear_output(ctx);
    ctx.diag.Warnings_Flag = false;
  }
  std::vector<uint64_t> lines_done;
  for (const CheckFailure& f : failed) {
    // The program's end says nothing about a statement.
    if (f.what == What::Program_Past_End) continue;
    if (f.line != 0 && std::find(lines_done.begin(), lines_done.end(), f.line) != lines_done.end())
      continue;
    lines_done.push_back(f.line);
    ctx.buf.ErrorMemo.push_back(f.line == 0 ? "\t*** " + f.text + " ***"
                                : f.text == Message_Text(Message::Duplicate_Label_Name_Found)
                                    ? duplicate_label_line(f.line, f.file)
                                    : Error_Line_At(f.line, f.file, f.text));
    // Placed tables are already covered by the error code_does_not_fit counted. One moved table
    // and two refused statements on three different lines make 1 + 2 = 3 errors.
    if (f.what == What::Statement) ctx.drv.Error_Count++;
  }
}

// Reached both after pass 4 and from a pass that stopped early. Errors found in the passes are
// turned into report lines first, and the assembler part runs only if none were counted. The order
// of the blocks matters, because some of them wipe the messages added by those before.
void checks_after_passes(CompileContext& ctx) {
  auto& drv = ctx.drv;
  if (drv.Misplaced_Terminator) {
    ctx.buf.asmlist.clear();
    const std::string& w = ctx.Statement_Word;
    // Names the statement that should have opened the block: WEND gives WHILE, and a word not
    // listed here falls through to FOR.
    std::string opening = (w == "ELSE" || w == "ENDIF") ? "IF"
                          : w == "WEND"                  ? "WHILE"
                          : w == "UNTIL"                 ? "REPEAT"
                                                         : "FOR";
    ctx.buf.ErrorMemo.push_back("Error at Line [" + std::to_string(ctx.Current_Line_Number + 1) +
                                "]\tIn file [" + ctx.Current_File_Name +
                                "]\t*** Misplaced or Incorrect '" + w +
                                "'. Also check its corresponding " + opening + " Command! ***");
    ctx.diag.Warnings_Flag = false;
    drv.Error_Count++;
  }
  // Clears the messages as well as the program text, so a misplaced terminator reported just above
  // loses its line but stays counted.
  if (drv.Ram_Exhausted) {
    clear_output(ctx);
    ctx.buf.ErrorMemo.push_back(
        "Not enough user RAM for all the variables used. Reduce the amount, or switch to a "
        "larger device.");
    ctx.diag.Warnings_Flag = false;
    drv.Error_Count++;
  }
  // These lines are added without clearing, so they stand below the RAM message when both occur.
  for (const std::string& refusal : ctx.ram.At_Name_Refusals) {
    ctx.buf.ErrorMemo.push_back(refusal);
    drv.Error_Count++;
  }
  if (!ctx.ram.Shared_Ram_Byte.empty()) {
    clear_output(ctx);
    ctx.buf.ErrorMemo.push_back(
        "\t*** " + Message_Text(Message::Internal_Compiler_Error, {ctx.ram.Shared_Ram_Byte}) +
        " ***");
    ctx.diag.Warnings_Flag = false;
    drv.Error_Count++;
  }
  // The whole set counts as one error however many labels repeat, which is enough to block the
  // assembler. Every place still gets its own line.
  if (ctx.sym.Duplicate_Label_Count() > 0) {
    ctx.buf.asmlist.clear();
    drv.Error_Count++;
    for (const auto& d : ctx.sym.Duplicate_Label_Lines)
      ctx.buf.ErrorMemo.push_back(duplicate_label_line(d.line, d.file));
  }

  // Errors from the passes, a missing device or a cancel all skip saving and assembling.
  // Reset_Pass_State declares the default device from pass 2 on, so a program that names none
  // still gets through.
  if (drv.Error_Count == 0 && drv.Device_Declared && !drv.Compile_Cancelled) {
    ctx.ui->set_device(ctx.dev.Device_Name);
    // Lines may be inserted here, so asm_ids is passed along to stay in step with asmlist. It has
    // to happen before the text is saved.
    Fill_Empty_Macro_Bodies(ctx.buf.asmlist, &ctx.buf.asm_ids);
    Place_Listing_Assumptions(ctx);
    const bool saved = save_program(ctx);
    ctx.buf.asmlist.clear();
    if (saved && write_library(ctx)) {
      // Library writing can add errors without a size limit failing, so the count is tested again
      // before the assembler is started.
      if (drv.Error_Count != 0) {
        drv.Assembler_Result = false;
      } else {
        Process_Messages(ctx);
        if (ctx.switches.In_Memory) {
          // No assembler: the compile counts as assembled.
          drv.Assembler_Result = !drv.Compile_Cancelled;
        } else {
          // The cancel test stands first, so a cancelled compile does not start the assembler at
          // all.
          drv.Assembler_Result = !drv.Compile_Cancelled && Run_Assembler(ctx) == 1;
        }
        if (drv.Compile_Cancelled || ctx.switches.In_Memory) {
          // Cancel just before the assembler: nothing more runs.
        } else if (!drv.Assembler_Result || Check_Assembler_Errors(ctx) == 2) {
          // Reached when the assembler could not be started or its error file holds errors; a
          // result of 1, no error file, does not count as one. Failures of the compiler's own
          // checks are reported at their source lines, and the general assembler message is the
          // fallback.
          drv.Assembler_Result = false;
          const std::vector<CheckFailure> failed = Failed_Compiler_Checks(ctx);
          if (failed.empty()) assembler_failed(ctx);
          else report_failed_checks(ctx, failed);
        }
      }
    }
    // Without a good assembly there is nothing valid to read, and Code_Words_Used keeps the 0 that
    // Compile_Program gave it. The size test below then works on that 0.
    if (drv.Assembler_Result && drv.Error_Count == 0 && !ctx.switches.In_Memory)
      Read_Code_Used(ctx);
  }

  // Unsigned on purpose: a program memory size of 0 never fails.
  if (drv.Code_Words_Used >= ctx.dev.Program_Memory_Size - 1u && ctx.dev.Program_Memory_Size != 0)
    code_does_not_fit(ctx);
}

// Runs only with no errors and no cancel, before finish saves the report. It puts a
// comma-separated record of device, code size and variable count in front of any warnings, so the
// report's first line tells success from the "ERROR" heading that finish inserts. With 1200 words
// and 45 variables the record ends in ",1200,45,".
void success_summary(CompileContext& ctx) {
  auto& drv = ctx.drv;
  const auto& dev = ctx.dev;
  uint32_t v = ctx.ram.User_Ram_Used + ctx.ram.System_Variable_Count;
  std::string words = std::to_string(drv.Code_Words_Used);
  ctx.buf.ErrorMemo.insert(ctx.buf.ErrorMemo.begin(),
                           dev.Device_Name + "," + words + "," + std::to_string(v) + ",");
  ctx.ui->set_message("COMPILE SUCCESSFUL");
  ctx.buf.ErrorMemo.push_back(std::string(ctx.diag.Warnings_Flag
                                              ? "\tPROGRAM COMPILED WITH WARNINGS. "
                                              : "\tPROGRAM COMPILED OK. ") +
                              words + (Core_Target(ctx).byte_addressed ? " Bytes used" : " Words used"));
  ctx.ui->set_words(words);
  ctx.buf.ErrorMemo.push_back("\t" + std::to_string(v) +
                              (drv.Default_Device_Used ? " Variables used in the DEFAULT "
                                                       : " Variables used in the ") +
                              dev.Device_Name + " from a possible " +
                              std::to_string(dev.Ram_Capacity));
  ctx.ui->set_vars(std::to_string(v));
  // The bootloader's 256 words, in the unit the core counts.
  uint32_t room = Core_Target(ctx).byte_addressed ? 512u : 256u;
  // With 8192 words of memory and a room of 256 the limit is 7936, so 7937 words used is the first
  // size to warn. On a byte-addressed core with 32768 bytes it is 32768 - 512 = 32256. This is a
  // warning and leaves Error_Count at 0, so the compile still succeeds.
  if (dev.Flash_Capable != 0 && ctx.settings.Bootloader_Req != 0 &&
      drv.Code_Words_Used > dev.Program_Memory_Size - room) {
    ctx.buf.ErrorMemo.push_back(
        "\tWarning! Code will overwrite bootloader routine at top of program area.");
    ctx.diag.Warnings_Flag = true;
  }
  // Comes after the bootloader test so that its warning also turns the gauge yellow.
  if (ctx.diag.Warnings_Flag) {
    ctx.ui->set_gauge_colour(GaugeColour::Yellow);
    ctx.ui->set_message("THERE ARE WARNINGS");
    ctx.buf.ErrorMemo.push_back("\tTHERE ARE WARNINGS!");
  }
}

// Returns 1 only when there were no errors, no cancel, and the report was saved. The heading has
// to be inserted before Save_Report, and ErrorMemo is emptied after it because the report holds
// the lines from then on.
int finish(CompileContext& ctx) {
  auto& drv = ctx.drv;
  if (drv.Error_Count != 0 || drv.Compile_Cancelled) {
    drv.Compile_Failed = true;
    ctx.ui->set_message_colour(MessageColour::Red);
    if (drv.Assembler_Failed) {
      ctx.ui->set_message("ASSEMBLER ERRORS");
      ctx.buf.ErrorMemo.insert(ctx.buf.ErrorMemo.begin(), "ASSEMBLER ERROR");
    } else {
      ctx.ui->set_message("THERE ARE ERRORS");
      ctx.buf.ErrorMemo.insert(ctx.buf.ErrorMemo.begin(), "ERROR");
    }
    delete_listing(ctx);
    remove_hex(ctx);
    ctx.ui->set_gauge_colour(GaugeColour::Red);
    ctx.ui->set_gauge_progress(drv.Line_Index_Limit);
    Save_Report(ctx, ctx.buf.ErrorMemo);
    ctx.buf.ErrorMemo.clear();
    return 0;
  }
  // A report that cannot be written turns a good compile into a failed one. Save_Report has by
  // then shown its message and removed the old report and HEX, so only the status is set here.
  const bool saved = Save_Report(ctx, ctx.buf.ErrorMemo);
  ctx.buf.ErrorMemo.clear();
  if (saved) return 1;
  drv.Compile_Failed = true;
  ctx.ui->set_message_colour(MessageColour::Red);
  ctx.ui->set_message("THERE ARE ERRORS");
  ctx.ui->set_gauge_colour(GaugeColour::Red);
  return 0;
}

}  // namespace

// Puts the shared state back to its start before a pass. Compile_Pass must already hold the new
// number, as the default-device step at the end reads it. Emptying asmlist means that only text
// emitted after the last reset reaches the assembler.
void Reset_Pass_State(CompileContext& ctx) {
  ctx.drv.Current_Line_Index = 0;
  ctx.drv.Line_Index_Limit = kLineIndexLimit;
  Reset_Scanner(ctx);
  ctx.buf.asmlist.clear();
  ctx.ram.User_Ram_Used = 0;
  Reset_Diagnostics(ctx);
  ctx.counters = LabelCounters{};
  Reset_Emitter(ctx);
  Reset_Dispatch_State(ctx);
  Reset_Symbol_Pass_State(ctx);
  Reset_Branch_State(ctx);
  Reset_Declaration_State(ctx);
  ctx.Eeprom_Data_Count = 0;
  Reset_Settings(ctx);  // reads the requests of the pass before
  Reset_Request_Flags(ctx);
  Reset_Library_Inputs(ctx);
  // Pass 1 has seen the whole program by now, so an undeclared device means the program names
  // none. The core's default is put in before pass 2 loads the device data, which is why the reset
  // comes ahead of Load_Device_Info there.
  if (!ctx.drv.Device_Declared && ctx.drv.Compile_Pass > 1) {
    ctx.dev.Device_Name = Core_Target(ctx).default_device;
    ctx.drv.Device_Declared = true;
  }
}

// Compiles from a string, leaving the results in Kept_Output. That map is emptied first so that
// results of an earlier compile cannot be taken for this one's. In_Memory stays set on return, so
// a later Compile_Program on the same context works in memory too.
int Compile_Text(CompileContext& ctx, std::string text) {
  ctx.switches.In_Memory = true;
  ctx.files.Source_Text = std::move(text);
  ctx.buf.Kept_Output.clear();
  return Compile_Program(ctx);
}

// Returns 1 for success and 0 for failure or cancel. A pass whose Compile_Lines returns 0 jumps to
// the checks, so its errors are still reported. Failures that make further work pointless go
// straight to finish.
int Compile_Program(CompileContext& ctx) {
  auto& drv = ctx.drv;
  auto& dev = ctx.dev;
  drv.Assembler_Failed = false;
  drv.Assembler_Header_Folder.reset();
  drv.Compile_Failed = false;
  drv.Compile_Cancelled = false;
  drv.Code_Words_Used = 0;
  ctx.ui->set_message_colour(MessageColour::Blue);
  ctx.ui->set_program_name(std::filesystem::path(ctx.files.Source_File_Name).filename().string());
  Process_Messages(ctx);
  ctx.buf.asmlist.clear();
  Clear_Label_And_Macro_Tables(ctx);
  drv.Interrupt_Declared = false;
  drv.Interrupt_Handler_Labels.clear();
  drv.Low_Interrupt_Handler_Labels.clear();
  drv.High_Interrupt_Used = drv.Low_Interrupt_Used = false;
  // No file is deleted before every source file is known to be no output.
  const bool expanded = Expand_Includes(ctx);
  // Returns without going through finish, which would delete the listing and HEX and write a
  // report. A refused source may itself be one of those files.
  if (!drv.Refusal_Text.empty()) {
    drv.Compile_Failed = true;
    return 0;
  }
  // No HEX of an earlier compile may outlive one that fails.
  if (!ctx.switches.In_Memory) Remove_Assembler_Outputs(ctx);

  if (!expanded) {
    fail_early(ctx);
    ctx.buf.ErrorMemo.push_back(drv.Include_Error_Text);
    return finish(ctx);
  }
  drv.Default_Device_Used = true;
  // The cast comes before the subtraction, so a short workfile gives a negative count instead of
  // wrapping round. 102 lines in workfile give 100.
  drv.Program_Line_Count = int32_t(ctx.buf.workfile.size()) - 2;
  drv.Device_Declared = false;
  Clear_Div32_Requests(ctx);
  ctx.ui->set_message("COMPILING");

  // Pass 1: device, interrupt handlers, labels and macros.
  drv.Compile_Pass = 1;
  Reset_Pass_State(ctx);
  dev.Xtal_Mhz = 4;
  drv.Error_Count = 0;
  // Pass 1 starts from the default device because the program's own declaration has not been read
  // yet. The name it declares is loaded, and checked, in pass 2.
  dev.Device_Name = Core_Target(dev).default_device;
  dev.Eeprom_Address = 8448;
  Load_Device_Info(ctx);
  dev.Device_Port_Count = 1;
  rebuild_variable_table(ctx);
  if (Compile_Lines(ctx) == 0) goto checks;

  // Pass 2: the declared device, system variables placed, nothing recorded.
  drv.Compile_Pass = 2;
  Reset_Pass_State(ctx);
  dev.Xtal_Mhz = 4;
  drv.Error_Count = 0;
  if (!Load_Device_Info(ctx)) {
    clear_output(ctx);
    ctx.ui->set_device("Unknown");
    fail_early(ctx);
    ctx.buf.ErrorMemo.push_back("\t'" + dev.Device_Name +
                                "' PICmicro device not recognised by the compiler.");
    // A refused name or a damaged file says why.
    if (!dev.Load_Problem.empty()) ctx.buf.ErrorMemo.push_back("\t" + dev.Load_Problem);
    return finish(ctx);
  }
  rebuild_variable_table(ctx);
  // Has to follow the rebuild, which would clear these variables away, and precede
  // Arrange_Variables, which places them. The result of arranging is acted on only in pass 4.
  Declare_System_Variables_Pass2(ctx);
  Arrange_Variables(ctx);
  if (Compile_Lines(ctx) == 0) goto checks;

  // Pass 3: the final table; statement errors are recorded.
  drv.Ram_Exhausted = false;
  drv.Compile_Pass = 3;
  Reset_Pass_State(ctx);
  drv.Error_Count = 0;
  rebuild_variable_table(ctx);
  Declare_System_Variables_Pass3(ctx);
  Arrange_Variables(ctx);
  if (Compile_Lines(ctx) == 0) goto checks;
  // These checks need the whole program to have been read, and they must run before the reset for
  // pass 4 discards what pass 3 gathered.
  Refuse_Open_Conditionals(ctx);
  Refuse_Declarations_In_Some_Arms(ctx);
  Judge_Declared_Rates(ctx);
  // Before the pass reset clears the requests: the library's own variables
  // join the table that pass 4 arranges.
  Declare_Library_Variables(ctx);
  Refuse_Labels_Of_Library(ctx);

  // Pass 4: the program text is written.
  drv.Compile_Pass = 4;
  // Unlike the passes before, no line sets Error_Count to 0 here. Zeroing it would lose the errors
  // recorded in pass 3 and let a faulty program reach the assembler.
  Reset_Pass_State(ctx);
  Reserve_Reset_Flags_Copy(ctx);
  emit_frame_head(ctx);
  if (!Arrange_Variables(ctx)) {
    clear_output(ctx);
    ctx.ui->set_device(dev.Device_Name);
    fail_early(ctx);
    // Both bounds are inclusive, hence the + 1: a bank from 32 to 127 has 127 - 32 + 1 = 96
    // places. Cores with an access bank are measured by that area instead of bank 0.
    uint32_t available = Core_Target(dev).access_bank
                             ? dev.Access_Ram_End - dev.Access_Ram_Start + 1
                             : dev.Bank_End[0] - dev.Bank_Start[0] + 1;
    ctx.buf.ErrorMemo.push_back("\t'Too many SYSTEM variables. " + std::to_string(available) +
                                " available. " +
                                std::to_string(ctx.ram.System_Variable_Overflow) + " used.'");
    for (const std::string& name : ctx.ram.System_Area_At)
      ctx.buf.ErrorMemo.push_back("\tVariable '" + name +
                                  "' placed AT an address takes room the SYSTEM variables need.");
    return finish(ctx);
  }
  Emit_Variable_Declarations(ctx);
  // The result is not needed: the closing parts are emitted either way, and the checks that follow
  // look at Error_Count.
  Compile_Lines(ctx);
  // A DATA table that is the program's last statement ends here.
  Place_Data_End_Label(ctx);
  Emit_Program_End_Check(ctx);
  Emit_Interrupt_Vector_Targets(ctx);
  Emit_Eeprom_Data_After_Program(ctx);
  Emit_Default_Configuration_After_Program(ctx);
  // Must stay the last line emitted, since the assembler ignores what follows END.
  Emit_Asm_Line(ctx, "\tEND\r\n");
  ctx.buf.workfile.clear();

checks:
  checks_after_passes(ctx);
  if (drv.Error_Count == 0 && !drv.Compile_Cancelled) success_summary(ctx);
  // A cancel replaces everything gathered, even a success summary, with its own short report. It
  // returns here because finish would insert a second "ERROR" heading.
  if (drv.Compile_Cancelled) {
    ctx.buf.ErrorMemo.clear();
    ctx.buf.ErrorMemo.push_back("ERROR");
    ctx.buf.ErrorMemo.push_back("\tCompilation Cancelled!");
    Save_Report(ctx, ctx.buf.ErrorMemo);
    delete_listing(ctx);
    remove_hex(ctx);
    return 0;
  }
  return finish(ctx);
}

}  // namespace kestra

/*
 * Turns a compiled or source program into one gpsim can run on a small device. Run_12_Bit puts a
 * header of macros and equates before the body of the program file and assembles the result; it
 * needs the context of that same compile, whose symbol table supplies the addresses. Run_On_16F84
 * works on BASIC source instead, and leaves compiling to sim::run_text.
 */
#include "statements/program_file_harness.h"

#include <cctype>
#include <regex>
#include <string>

#include "state/symbol_tables.h"
#include "support/process.h"

namespace program_file {

sim::Outcome Run_12_Bit(const kestra::CompileContext& ctx, const std::filesystem::path& asm_file,
                        const sim::Plan& plan) {
  std::string device = plan.device;
  for (char& c : device) c = char(std::tolower(static_cast<unsigned char>(c)));
  std::string text = "\tprocessor " + device + "\n\t#include \"p" + device +
                     ".inc\"\n\tradix dec\n\t__config _WDT_OFF\n"
                     "ram_bank = 0\nF@Call macro d\n\tcall d\n\tendm\nF@Jump macro d\n\tgoto d\n"
                     "\tendm\nset@page macro d\n\tif 0\n\tendif\n\tendm\n";
  for (const auto& r : ctx.sym.Var_Records)
    if (r.Var_Kind == kestra::var_kind::SYSTEM)
      text += r.Var_Name + " equ " + std::to_string(r.Var_Address) + "\n";
  text += "\torg 0\n";
  bool listed = false;
  for (const auto& l : testing_support::Split_Lines(testing_support::Read_File(asm_file))) {
    // Copying starts after the LIST line, so without one the body stays empty. The program's END
    // is dropped because the text gets its own at the bottom.
    if (l == "LIST") listed = true;
    else if (listed && l != "\tEND") text += l + "\n";
  }
  text += "\tend\n";
  const std::filesystem::path check = asm_file.parent_path() / "check.asm";
  testing_support::Write_File(check, text);
  return sim::run_file(check, plan);
}

sim::Outcome Run_On_16F84(const std::string& relative, const std::string& at_pattern) {
  std::string text = testing_support::Read_File(std::string(TEST_PROGRAMS_DIR) + "/" + relative);
  text = std::regex_replace(text, std::regex(at_pattern), "");
  text = std::regex_replace(text, std::regex("16F877A"), "16F84");
  std::string name = std::filesystem::path(relative).filename().string();
  // The match is case-sensitive: file names carry the device in lower case, the source in upper
  // case.
  name = std::regex_replace(name, std::regex("16f877a"), "16f84");
  return sim::run_text(text, name);
}

}  // namespace program_file

// Running the assembler, reading its results back, and the report window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestra {

struct CoreTarget;

struct CompileContext;
struct Files;

// Deletes what an earlier assembler run left beside the program: the HEX,
// ERR, LST and COD files.
void Remove_Assembler_Outputs(const CompileContext& ctx);
// Every file a compile writes or deletes: the program, library and report,
// and the assembler's outputs under gpasm's names and ours.
std::vector<std::string> Output_File_Paths(const Files& f);
// Whether `path` is one of those, by its name (letter case ignored) or as
// the same file under another name (a link).
bool Is_Output_File(const Files& f, const std::string& path);
// Why a source or INCLUDE file that is an output is refused.
inline constexpr const char* kSourceIsOutput =
    "The source has the name of one of its own output files; rename it";
// The folder gpasm runs in (the program's) and its include folders (-I)
// in the order it searches them.
struct AssemblerFolders {
  std::string work;
  std::vector<std::string> include;
};
AssemblerFolders Assembler_Folders(const CompileContext& ctx);
// The folder gpasm reads processor headers from, after the include
// folders, as its help names it; nullopt where gpasm cannot be run.
std::optional<std::string> Assembler_Header_Folder(const CompileContext& ctx);
// 1 when the assembler was started and has ended, 0 when it could not be.
// An assembler that crashed or ran out of time leaves an error line.
int Run_Assembler(CompileContext& ctx);
// gpasm crashes at the call of a macro whose ENDM follows its header line
// directly: a comment line is put between them.
inline constexpr std::string_view kEmptyMacroBodyLine = "\t; no lines";
// `ids`, where given, moves with the lines (Buffers::asm_ids).
void Fill_Empty_Macro_Bodies(std::vector<std::string>& lines, std::vector<uint64_t>* ids = nullptr);
// 0 no error lines, 1 no error file, 2 errors; leaves the file in loadfile.
int Check_Assembler_Errors(CompileContext& ctx);
// An error line of the error file that one of the compiler's own checks in
// the program raised: the code past the end of program memory (the
// code-size error, said by the assembler; also code the assembler found
// over other code), named at the statement that placed it (a moved table,
// an ORG) or not, or a statement the assembler refused (a BRANCH or CALL
// label out of reach, ...).
struct CheckFailure {
  enum class What { Placed_Past_End, Program_Past_End, Statement } what = What::Placed_Past_End;
  std::string text;  // as the check wrote it
  // The source line whose code holds the check, from the line marker
  // before it in the program (0 when there is none).
  uint64_t line = 0;
  std::string file;
};
std::vector<CheckFailure> Failed_Compiler_Checks(CompileContext& ctx);
// 1 when the listing was read (sets Code_Words_Used), 0 when it is missing.
int Read_Listing_Memory(CompileContext& ctx);
void Read_Code_Used(CompileContext& ctx);
// Writes the report file (the in-memory compile keeps its lines). When it
// cannot be written: a message box names it, and the report and HEX an
// earlier compile left are removed; false.
bool Save_Report(CompileContext& ctx, const std::vector<std::string>& lines);
// After a failed compile: the report window's lines; 1 when filled from
// the report file.
int Fill_Report(CompileContext& ctx, std::vector<std::string>& memo);

// Whether an Intel HEX file can be read and ends with its end-of-file
// record: one cut short by a full disk does not.
bool Hex_File_Complete(const std::string& hex_path);
// Program memory used by the code in an Intel HEX file: words on the 12-
// and 14-bit cores, bytes on the 16-bit core. -1 when the file is missing.
int64_t Hex_Code_Size(const std::string& hex_path, const CoreTarget& core,
                      uint32_t program_memory_size);

// The report window's place, kept in INC/KVL.INI.
struct ReportFormSettings {
  int64_t width = 100, left = 100, top = 100, height = 100;
};
ReportFormSettings Report_Form_Create(const CompileContext& ctx);
void Report_Form_Close(const CompileContext& ctx, const ReportFormSettings& s);

}  // namespace kestra

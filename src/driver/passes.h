// The stages that the compile driver runs, each owned by its own file.
#pragma once

#include "platform/text_files.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "state/operand.h"

namespace kestra {

struct CompileContext;

// Whole compile of one source file: 1 on success, 0 after errors or Cancel.
int Compile_Program(CompileContext& ctx);
void Reset_Pass_State(CompileContext& ctx);
// The same compile of `text` held in memory, as the file ctx.files names
// (INCLUDE files are still read from disk): the outputs stay in
// Buffers::Kept_Output and the assembler is not run, so a clean compile
// reports 0 words used.
int Compile_Text(CompileContext& ctx, std::string text);

// Merged source (include_expansion.cpp): false with Include_Error_Text set.
bool Expand_Includes(CompileContext& ctx);
// Line loop (line_loop.cpp): 0 only when pass 3 stopped at a stray block end.
int Compile_Lines(CompileContext& ctx);
// Device description (device_loading.cpp).
bool Load_Device_Info(CompileContext& ctx);
void Load_Hardware_Registers(CompileContext& ctx);
// A kind-1 record (hardware register or reserved name) at a fixed address,
// typed `type`, standing for `target`.
void Add_Fixed_Record(CompileContext& ctx, const std::string& name, uint32_t address, Kind type,
                      const std::string& target);
// 12-bit core: points TRISLO and TRISHI at the TRIS shadows once declared.
void Resolve_Port_Names(CompileContext& ctx);
void Clear_Variable_Table(CompileContext& ctx);
// System variables and RAM (system_variables.cpp, ram_arrangement.cpp).
void Declare_System_Variables_Pass2(CompileContext& ctx);
void Declare_System_Variables_Pass3(CompileContext& ctx);
// The copy of the reset flags, where the program reads it, in its own byte
// (before pass 3, and before pass 4 where pass 3 found the first read).
void Reserve_Reset_Flags_Copy(CompileContext& ctx);
// A name the system variables may take on some part: a port's shadow, a
// context save's byte, a working register, the USB work block's.
bool May_Be_System_Variable(std::string_view name);
bool Arrange_Variables(CompileContext& ctx);
// Two records of the arranged table that hold one RAM byte, where the
// program did not place both with AT: the text naming them, "" when none.
std::string Shared_Ram_Byte(const CompileContext& ctx);
void Emit_Variable_Declarations(CompileContext& ctx);

// Lets the terminal handle its input; runs Cancel when the user asked for it.
void Process_Messages(CompileContext& ctx);
void Cancel_Click(CompileContext& ctx);


}  // namespace kestra

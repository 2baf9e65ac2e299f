// Library include file (.KVL) writers, one per core.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "target/serial_timing.h"

namespace kestra {

struct CompileContext;
struct CoreTarget;
struct LibraryRequestFlags;

// Each returns the library's size in instruction words (the 16-bit writer's
// result is not used); 0 when the file could not be created.
uint32_t Write_Library_12(CompileContext& ctx);
uint32_t Write_Library_14(CompileContext& ctx);
uint32_t Write_Library_18(CompileContext& ctx);

// Writes the library of the device's core; its size in instruction words.
uint32_t Write_Library(CompileContext& ctx);

// The error line for a library of `words` words that does not fit where
// the core needs it (the 12-bit core's first 256 words, the 14-bit core's
// page 0); nothing when it fits or the core has no limit.
std::optional<std::string> Library_Size_Error(const CoreTarget& core, uint32_t words);
// The same for a core number as device files give it.
std::optional<std::string> Library_Size_Error(int core, uint32_t words);

// Declares the system variables that the routine blocks the library will
// write name, as the requests stand: after the statements of the pass
// before the last, so that the last pass arranges RAM with them.
void Declare_Library_Variables(CompileContext& ctx);
// After that: the program's labels met in that pass outside any
// conditional branch that repeat the name of a routine the library will
// write, or of a system variable declared after their line, are refused at
// their line.
void Refuse_Labels_Of_Library(CompileContext& ctx);

// Of the routines `requested` selects, with those they call, the crystal
// range of the first that does not serve the device's crystal; nullptr
// when every one does.
const CrystalRange* Crystal_Refused_By(CompileContext& ctx, const LibraryRequestFlags& requested);

}  // namespace kestra

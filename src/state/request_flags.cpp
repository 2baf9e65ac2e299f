/*
 * Records which run-time library routines a compile needs and declares the registers they work in.
 * Requests arrive through a Require_ function or through Request_Routine, and both end as bytes in
 * ctx.requests, while the registers become SYSTEM records in the variable table. The flag table
 * gives name-based access to those same bytes. Flags are only set to 1 here, so requests
 * accumulate until a reset.
 */
#include "state/request_flags.h"

#include <array>
#include <initializer_list>

#include "state/context.h"
#include "state/device.h"
#include "state/routine_call.h"
#include "state/symbol_tables.h"

namespace kestra {

namespace {

constexpr RequestFlagEntry kFlagTable[] = {
#define KESTRA_REQUEST_FLAG_ENTRY(name) {"Need_" #name, &LibraryRequestFlags::Need_##name},
    KESTRA_REQUEST_FLAGS(KESTRA_REQUEST_FLAG_ENTRY)
#undef KESTRA_REQUEST_FLAG_ENTRY
};
// A name added to KESTRA_REQUEST_FLAGS stops the build here until kRequestFlagCount is raised as
// well.
static_assert(std::size(kFlagTable) == kRequestFlagCount);

// The floating-point work registers shared by the four arithmetic routines;
// division also needs _FP_TEMPB1 right after _FP_TEMP.
void declare_fp_registers(CompileContext& ctx, bool divide) {
  Declare_System_Variables(ctx, {"_SIGN", "_FP_FLAGS", "_FP_TEMP"});
  if (divide) Declare_System_Variable(ctx, "_FP_TEMPB1");
  Declare_System_Variables(ctx, {"_AEXP", "KVL_AARGHHH", "KVL_AARGHH", "KVL_AARGH", "KVL_AARG", "_AARGB4",
                    "_AARGB5", "_BEXP", "KVL_BARGHHH", "KVL_BARGHH", "KVL_BARGH", "KVL_BARG"});
}

}  // namespace

std::span<const RequestFlagEntry> Request_Flag_Table() { return kFlagTable; }

// Matches the whole name, case included. The pointer leads into the caller's `flags`, so writing
// through it changes that object.
uint8_t* Find_Request_Flag(LibraryRequestFlags& flags, std::string_view name) {
  for (const auto& e : kFlagTable)
    if (e.name == name) return &(flags.*e.flag);
  return nullptr;
}

void Note_One_Wire_Pin(LibraryRequestFlags& flags, std::optional<uint32_t> address) {
  // Address 6 sets bit 6 (0x40); address 31, 40 or nullopt sets bit 31.
  flags.Ow_Pin_Bytes |= address && *address < 31 ? 1u << *address : 1u << 31;
}

bool One_Wire_Port_Used(const LibraryRequestFlags& flags, uint32_t address) {
  const uint32_t bytes = flags.Ow_Pin_Bytes;
  // With 0x40 noted, address 6 gives true and 5 false. The `address < 31` test also keeps the
  // shift below the word's width.
  return bytes == 0 || bytes >> 31 || (address < 31 && (bytes >> address & 1));
}

void Reset_Request_Flags(CompileContext& ctx) {
  auto& f = ctx.requests;
  // Starting from a fresh struct clears new members by default; one that must outlive the pass has
  // to be copied here.
  LibraryRequestFlags cleared;
  cleared.Need_DIV32 = f.Need_DIV32;
  cleared.Need_dv_32w = f.Need_dv_32w;
  cleared.Need_fr_out1 = f.Need_fr_out1;
  f = cleared;
}

void Clear_Div32_Requests(CompileContext& ctx) {
  ctx.requests.Need_DIV32 = 0;
  ctx.requests.Need_dv_32w = 0;
}

void Request_Routine(CompileContext& ctx, const Routine_Call& call) {
  // Either member may be null; a call naming neither requests nothing.
  if (call.flag) ctx.requests.*call.flag = 1;
  if (call.require) call.require(ctx);
}

void Require_LONG_MULTIPLY(CompileContext& ctx) {
  // Names already in the table are skipped, so routines share registers. Each H name follows its
  // shorter one because Declaration_Records groups neighbouring SYSTEM records that way.
  Declare_System_Variables(ctx, {"PP0", "PP0H", "PP0HH", "PP0HHH", "PP2", "PP2H", "PP2HH", "PP2HHH", "PP3",
                    "PPZ", "PPZH", "PPZHH", "PPZHHH"});
  ctx.requests.Need_LONG_MULTIPLY = 1;
}

void Require_DIVIDE(CompileContext& ctx) {
  Declare_System_Variables(ctx, {"PP0", "PP0H", "PP1", "PP1H", "PP2", "PP2H", "PP3"});
  ctx.requests.Need_DIVIDE = 1;
}

void Require_LONG_DIVIDE(CompileContext& ctx) {
  Declare_System_Variables(ctx, {"PP0", "PP0H", "PP0HH", "PP0HHH", "PP2", "PP2H", "PP2HH", "PP2HHH", "PP3",
                    "PP3H", "PPZ", "PPZH", "PPZHH", "PPZHHH"});
  ctx.requests.Need_LONG_DIVIDE = 1;
}

void Require_FP_ADD(CompileContext& ctx) {
  declare_fp_registers(ctx, false);
  ctx.requests.Need_FP_ADD = 1;
}

void Require_FP_SUB(CompileContext& ctx) {
  declare_fp_registers(ctx, false);
  ctx.requests.Need_FP_SUB = 1;
}

void Require_FP_MULTIPLY(CompileContext& ctx) {
  declare_fp_registers(ctx, false);
  ctx.requests.Need_FP_MULTIPLY = 1;
}

void Require_FP_DIVIDE(CompileContext& ctx) {
  declare_fp_registers(ctx, true);
  ctx.requests.Need_FP_DIVIDE = 1;
}

}  // namespace kestra

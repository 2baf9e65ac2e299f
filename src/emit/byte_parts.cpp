/*
 * Builds the symbol names of a variable's higher bytes and splits decimal constants into two
 * bytes. Byte_Part_Name appends the suffix, and the makers go through fill to keep the result in a
 * string inside ctx.emit, so a name lasts until the same maker runs again. Sets A to D have
 * separate buffers, so names for four operands can be held at once.
 */
#include "emit/byte_parts.h"

#include <cctype>

#include "state/context.h"
#include "emit/emitter_reset.h"

namespace kestra {

namespace {

// Indexed by part number, so a part must be 0 to 3; nothing checks the range.
const char* const kSuffix[] = {"", "H", "HH", "HHH"};

// The new name is complete before the buffer is overwritten, so name may refer to that same
// buffer. The reference returned follows later changes to the buffer.
const std::string& fill(std::string& buffer, const std::string& name, int part) {
  buffer = Byte_Part_Name(name, part);
  return buffer;
}

}  // namespace

std::string Byte_Part_Name(const std::string& name, int part) { return name + kSuffix[part]; }

const std::string& Make_Dest_High_Name(CompileContext& ctx, const std::string& name) {
  return fill(ctx.emit.Dest_High_Name, name, 1);
}
const std::string& Make_Word_High_Name(CompileContext& ctx, const std::string& name) {
  return fill(ctx.emit.Word_High_Name, name, 1);
}
const std::string& Make_A_Part_H(CompileContext& ctx, const std::string& name) {
  return fill(ctx.emit.A_Part_Names[0], name, 1);
}
// The slot is the part number less one: HH, part 2, goes to slot 1.
const std::string& Make_A_Part_HH(CompileContext& ctx, const std::string& name) {
  return fill(ctx.emit.A_Part_Names[1], name, 2);
}
const std::string& Make_A_Part_HHH(CompileContext& ctx, const std::string& name) {
  return fill(ctx.emit.A_Part_Names[2], name, 3);
}
const std::string& Make_B_Part_H(CompileContext& ctx, const std::string& name) {
  return fill(ctx.emit.B_Part_Names[0], name, 1);
}
const std::string& Make_B_Part_HH(CompileContext& ctx, const std::string& name) {
  return fill(ctx.emit.B_Part_Names[1], name, 2);
}
const std::string& Make_B_Part_HHH(CompileContext& ctx, const std::string& name) {
  return fill(ctx.emit.B_Part_Names[2], name, 3);
}
const std::string& Make_C_Part_H(CompileContext& ctx, const std::string& name) {
  return fill(ctx.emit.C_Part_Names[0], name, 1);
}
const std::string& Make_C_Part_HH(CompileContext& ctx, const std::string& name) {
  return fill(ctx.emit.C_Part_Names[1], name, 2);
}
const std::string& Make_C_Part_HHH(CompileContext& ctx, const std::string& name) {
  return fill(ctx.emit.C_Part_Names[2], name, 3);
}
const std::string& Make_D_Part_H(CompileContext& ctx, const std::string& name) {
  return fill(ctx.emit.D_Part_Names[0], name, 1);
}
const std::string& Make_D_Part_HH(CompileContext& ctx, const std::string& name) {
  return fill(ctx.emit.D_Part_Names[1], name, 2);
}
const std::string& Make_D_Part_HHH(CompileContext& ctx, const std::string& name) {
  return fill(ctx.emit.D_Part_Names[2], name, 3);
}

// Here name must not refer to slot 0 of this set: holding "xH", it would become "xHH" in the first
// call, and the second would then build "xHHHH".
void Part_Names_A(CompileContext& ctx, const std::string& name) {
  Make_A_Part_H(ctx, name);
  Make_A_Part_HH(ctx, name);
  Make_A_Part_HHH(ctx, name);
}
void Part_Names_B(CompileContext& ctx, const std::string& name) {
  Make_B_Part_H(ctx, name);
  Make_B_Part_HH(ctx, name);
  Make_B_Part_HHH(ctx, name);
}
void Make_C_Part_Names(CompileContext& ctx, const std::string& name) {
  Make_C_Part_H(ctx, name);
  Make_C_Part_HH(ctx, name);
  Make_C_Part_HHH(ctx, name);
}
void Make_D_Part_Names(CompileContext& ctx, const std::string& name) {
  Make_D_Part_H(ctx, name);
  Make_D_Part_HH(ctx, name);
  Make_D_Part_HHH(ctx, name);
}

// For "1000" the high part is 3 and the low part 232, as 3 * 256 + 232 = 1000.
void Split_Constant(CompileContext& ctx, const std::string& text) {
  const uint32_t v = Decimal_Text_Value(text);
  auto& e = ctx.emit;
  e.Split_High_Byte = v >> 8;
  e.Split_Low_Byte = v & 255;
  e.Split_High_Text = std::to_string(e.Split_High_Byte);
  e.Split_Low_Text = std::to_string(e.Split_Low_Byte);
}

}  // namespace kestra

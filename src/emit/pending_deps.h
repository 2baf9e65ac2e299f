// TEMPORARY: stand-ins for services of other branches (symbols, frontend)
// until they land; removed on merge.
#pragma once

#include <cstdint>
#include <string>

namespace kestra {

struct CompileContext;

uint32_t Variable_Address(CompileContext& ctx, const std::string& name);
bool Find_Variable(CompileContext& ctx, bool report, std::string& name);
void Declare_System_Variable(CompileContext& ctx, const std::string& name);
void Pending_Add_Register(CompileContext& ctx, const std::string& name, uint32_t address);

}  // namespace kestra

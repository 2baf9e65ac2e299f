/*
 * Keeps one name-to-address map per context, keyed by the context's own address; registering and
 * declaring fill it, lookups read it.
 */
#include "emit/pending_deps.h"

#include <map>

namespace kestra {

namespace {
std::map<const CompileContext*, std::map<std::string, uint32_t>>& tables() {
  static std::map<const CompileContext*, std::map<std::string, uint32_t>> t;
  return t;
}
}  // namespace

void Pending_Add_Register(CompileContext& ctx, const std::string& name, uint32_t address) {
  tables()[&ctx][name] = address;
}
uint32_t Variable_Address(CompileContext& ctx, const std::string& name) {
  auto& t = tables()[&ctx];
  auto it = t.find(name);
  // An unknown name gives 0, just as one registered at 0 does.
  return it == t.end() ? 0 : it->second;
}
bool Find_Variable(CompileContext& ctx, bool, std::string& name) {
  return tables()[&ctx].count(name) != 0;
}
void Declare_System_Variable(CompileContext& ctx, const std::string& name) {
  auto& t = tables()[&ctx];
  // The size is taken before the insertion, so an empty map gives 0x20, then 0x21; a known name
  // keeps its address.
  if (!t.count(name)) t[name] = 0x20 + uint32_t(t.size());
}

}  // namespace kestra

#include "emit/emitter_fixture.h"

#include "state/symbol_tables.h"
#include "state/context.h"
#include "state/source_state.h"

namespace emitter_test {

void EmitterTest::reg(const std::string& name, uint32_t address) {
  ctx.sym.Next_Ram_Address = address;
  kestra::Add_Variable_Entry(ctx, name, kestra::var_kind::HARDWARE);
}

}  // namespace emitter_test

#include "emit/emitter_fixture.h"

#include "emit/pending_deps.h"

namespace emitter_test {

void EmitterTest::reg(const std::string& name, uint32_t address) {
  kestra::Pending_Add_Register(ctx, name, address);
}

}  // namespace emitter_test

// The 16-bit library's compare tests (library/compares/compares_steps.h).
#include "library/compares/compares_steps.h"
#include "library/frame/writer_18.h"
#include "state/context.h"
#include "state/settings.h"

namespace kestra {

KESTRA_COMPARE_STEP_FAMILY(Writer18, _18)
KESTRA_COMPARE_STEP_WRITERS(Writer18, ne, Ne, _18)

void Write_t_st_18(Writer18& w) { Write_Compare_Test(w); }

}  // namespace kestra

// The compares of the 12-bit library: the relation entries and their
// shared test t@st (the outcome in Z).
#include "library/compares/compares_steps.h"
#include "library/frame/writer_12.h"
#include "state/context.h"
#include "state/device.h"

namespace kestra {

KESTRA_COMPARE_STEP_FAMILY(Writer12, _12)

// i@nt keeps the Z the test leaves.
void Write_t_st_12(Writer12& w) { Write_Compare_Test(w); }

}  // namespace kestra

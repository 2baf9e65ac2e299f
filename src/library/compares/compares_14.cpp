// The compare test routines of the 14-bit library (library/compares/compares_steps.h).
#include "library/compares/compares_steps.h"
#include "library/frame/writer_14.h"

namespace kestra {

KESTRA_COMPARE_STEP_FAMILY(Writer14, )
KESTRA_COMPARE_STEP_WRITERS(Writer14, ne, Ne, )

void Write_t_st(Writer14& w) { Write_Compare_Test(w); }

}  // namespace kestra

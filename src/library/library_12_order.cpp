// The 12-bit library's order, so far the rows of the sine, compare, MAX and
// MIN, pin-decoder and exit blocks. This core has no pre-pass: every
// routine stands after the routines that request it, or a setter or the
// generators request it in time.
#include "library/writer_12.h"

namespace kestra {

namespace {

// label, selected by, writer, requests, falls into, requested along with it
constexpr RoutineBlock<Writer12> kOrder[] = {
    {"cos", "COS", nullptr, {"SIN"}, "SIN"},
    {"sin", "SIN"},
    KESTRA_COMPARE_FAMILY,
    {"t@st", "t_st", nullptr, {"FIN"}},
    {"a@bit", "a_bit", nullptr, {"CONV_BIT", "FIN"}},
    {"dc@d", "DCD", nullptr, {"CONV_BIT", "FIN"}},
    // ma@x jumps over the MIN entries when they are written.
    {"ma@x", "MAX", nullptr, {"t_lt", "max_min"}},
    {"mi@n", "MIN", nullptr, {"t_gt", "max_min"}, "max_min"},
    {"max@min", "max_min"},
    {"c@pin", "c_pin", nullptr, {"CONV_BIT"}, "CONV_BIT"},
    {"c@bt", "CONV_BIT"},
    {"i@nt", "FIN"},
};

}  // namespace

std::span<const RoutineBlock<Writer12>> Routine_Order_12() { return kOrder; }

}  // namespace kestra

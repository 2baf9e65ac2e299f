// The fixed order of the 12-bit library's routine blocks, in its groups,
// with what each block requests, the block it runs into and what the
// generators request along with it. This core has no pre-pass: every
// routine stands after the routines that request it, or a setter or the
// generators request it in time. Blocks whose writer is nullptr are not
// written by this build yet.
#include "library/writer_12.h"

namespace kestra {

namespace {

using Row = RoutineBlock<Writer12>;

// label, selected by, writer, requests, falls into, requested along with it
constexpr Row kOrder[] = {
    // Trig, compares, bit arrays.
    {"cos", "COS", nullptr, {"SIN"}, "SIN"},
    {"sin", "SIN"},
    KESTRA_COMPARE_FAMILY,
    {"t@st", "t_st", nullptr, {"FIN"}},
    {"a@bit", "a_bit", nullptr, {"CONV_BIT", "FIN"}},
    // Keypad, counter, GOSUB, button.
    {"go@sub", "go_sub", Write_go_sub_12, {"FIN"}},
    // Maths.
    {"dc@d", "DCD", nullptr, {"CONV_BIT", "FIN"}},
    // ma@x jumps over the MIN entries when they are written.
    {"ma@x", "MAX", nullptr, {"t_lt", "max_min"}},
    {"mi@n", "MIN", nullptr, {"t_gt", "max_min"}, "max_min"},
    {"max@min", "max_min"},
    // Clear, random, delays, LOOKUPL, pins.
    {"cl@r", "cl_rh", Write_cl_r_12, {"FIN"}},
    {"rn@dm", "RANDOM", Write_rn_dm_12, {"FIN"}},
    {"dl@ms", "DELAYMS", Write_dl_ms_12, {"FIN", "DELAYUS"}},
    {"dl@us", "DELAYUS", Write_dl_us_12},
    {"l@kl", "LOOKUPL", Write_l_kl_12, {"CONV_BIT", "FIN"}},
    {"p@gen", "p_gen", Write_p_gen_12, {"c_pin"}},
    {"p@gen2", "p_gen2", Write_p_gen2_12, {"c_pin"}},
    {"t@gl", "TOGGLE", Write_t_gl_12, {"c_pin", "out_t"}},
    {"c@pin", "c_pin", Write_c_pin_12, {"CONV_BIT"}, "CONV_BIT"},
    {"c@bt", "CONV_BIT", Write_c_bt_12},
    // HIGH, LOW, INPUT, OUTPUT and their bit routines; the generators
    // request c@pin, which stands earlier, along with each entry.
    {"high@n", "high_n", Write_high_n_12, {"c_pin", "b_hi"}, "b_hi", {"c_pin"}},
    {"b@hi", "b_hi", Write_b_hi_12, {"o_bi", "out_t"}},
    {"low@n", "low_n", Write_low_n_12, {"c_pin", "b_lo"}, "b_lo", {"c_pin"}},
    {"b@lo", "b_lo", Write_b_lo_12, {"o_bi"}},
    {"input", "input", Write_input_12, {"c_pin", "i_bi"}, "i_bi", {"c_pin"}},
    {"i@bi", "i_bi", Write_i_bi_12, {"FIN"}},
    {"output", "output", Write_output_12, {"c_pin", "out_t"}, "out_t", {"c_pin"}},
    {"out@t", "out_t", Write_out_t_12, {"o_bi"}, "o_bi"},
    {"o@bi", "o_bi", Write_o_bi_12, {"FIN"}, "FIN"},
    {"i@nt", "FIN", Write_i_nt_12},
};

}  // namespace

std::span<const RoutineBlock<Writer12>> Routine_Order_12() { return kOrder; }

}  // namespace kestra

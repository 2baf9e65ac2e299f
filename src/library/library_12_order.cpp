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

#define KESTRA_WRITER_12(entry) Write_t_##entry##_12
// The byte entry clears PP0H, the word entry PP1H, the base entry stores
// the right operand in PP1.
#define KESTRA_USES_12(width) KESTRA_USES_12_##width
#define KESTRA_USES_12_b "PP0H"
#define KESTRA_USES_12_w "PP1H"
#define KESTRA_USES_12_ "PP1"

// label, selected by, writer, requests, falls into, requested along with it,
// the system variables its text names
constexpr Row kOrder[] = {
    // Trig, compares, bit arrays, array addresses.
    {"cos", "COS", Write_cos_12, {"SIN"}, "SIN", {}, "PP0"},
    {"sin", "SIN", Write_sin_12, {}, {}, {}, "PP0 PP0H"},
    KESTRA_COMPARE_FAMILY_USING(KESTRA_WRITER_12, KESTRA_USES_12),
    {"t@st", "t_st", Write_t_st_12, {"FIN"}, {}, {}, "PP0 PP0H PP1 PP1H PP4"},
    {"a@bit", "a_bit", Write_a_bit_12, {"CONV_BIT", "FIN"}, {}, {}, "PP0 PP0H PP4"},
    {"c2@fb", "c2_fb", Write_c2_fb_12, {"FIN"}, {}, {}, "PP0 PP4"},
    {"find@address", "find_address", Write_find_address_12, {"FIN"}, {}, {}, "PP4"},
    // Keypad, counter, GOSUB, button.
    {"inkey", "KEYPAD", Write_inkey_12, {"FIN"}, {}, {}, "PP0"},
    {"c@ntn", "COUNTER", Write_c_ntn_12, {"c_nt", "c_pin"}, "c_nt"},
    {"c@nt", "c_nt", Write_c_nt_12, {"FIN", "MULTIPLY", "i_bi"}, {}, {},
     "GENH PP0 PP1 PP1H PP2 PP2H PP3 PP3H"},
    {"go@sub", "go_sub", Write_go_sub_12, {"FIN"}, {}, {}, "PP4 S@ST S@STP"},
    // The debounce pause calls dlus@w itself: dl@ms would be a third level.
    {"but@n", "BUTTON", Write_but_n_12, {"FIN", "DELAYUS", "i_bi"}, {}, {},
     "GEN GENH PP0 PP0H PP1 PP1H PP2 PP2H PP3 PP3H"},
    // Software I2C.
    {"businb", "BUSINB", nullptr, {"BUSIN"}},
    {"busin", "BUSIN", nullptr, {"FIN", "BUSOUT"}},
    {"busoutb", "BUSOUTB", nullptr, {"BUSOUT"}},
    {"bus@strt", "BSTART"},
    {"busout", "BUSOUT", nullptr, {"FIN"}},
    // Serial and one-wire, decimal output.
    {"r@dec2b", "r_dec2b", nullptr, {"r_dec"}, "r_dec"},
    {"r@dec", "r_dec", nullptr, {"DIVIDE", "RSOUT"}},
    {"rsout", "RSOUT", nullptr, {"FIN", "sr_dly", "DELAYUS"}},
    {"rsin2", "RSINTO", nullptr, {"FIN", "rsin_st"}},
    {"rsin", "RSIN", nullptr, {"FIN", "rsin_st"}, "rsin_st"},
    {"rsin@st", "rsin_st", nullptr, {"sr_dly"}},
    {"sr@dly", "sr_dly", nullptr, {"DELAYUS"}},
    {"ow@out", "OWRITE", nullptr, {"FIN", "DELAYUS", "i_bi", "b_lo"}},
    {"ow@in", "OREAD", nullptr, {"FIN", "DELAYUS", "i_bi", "b_lo"}},
    {"ow@rst1", "OWRESET1", nullptr, {"FIN", "ow_rst"}},
    {"ow@rst2", "OWRESET2", nullptr, {"FIN", "ow_rst"}},
    {"ow@rst", "ow_rst", nullptr, {"FIN", "DELAYUS", "i_bi", "b_lo"}},
    {"pr@dec2b", "pr_dec2b", nullptr, {"pr_dec"}, "pr_dec"},
    {"pr@dec", "pr_dec", nullptr, {"DIVIDE", "PRINT"}},
    // LCD.
    {"print", "PRINT", nullptr, {"FIN", "DELAYUS"}},
    // POT, pulses, RC timing, PWM.
    {"potn", "POT", nullptr, {"pot_core", "c_pin"}, "pot_core"},
    {"pot", "pot_core", nullptr, {"FIN", "b_hi", "i_bi", "DELAYUS", "o_bi"}},
    {"p@inn", "PULSIN", nullptr, {"p_in", "c_pin"}, "p_in"},
    {"p@in", "p_in", nullptr, {"FIN", "i_bi", "fl_st"}},
    {"p@outn", "PULSOUT", nullptr, {"p_out", "c_pin"}, "p_out"},
    {"p@out", "p_out", nullptr, {"FIN", "NEGATE", "o_bi"}},
    {"rc@inn", "RCIN", nullptr, {"rc_in", "c_pin"}, "rc_in"},
    {"rc@in", "rc_in", nullptr, {"fl_st", "FIN", "i_bi"}},
    {"fl@st", "fl_st"},
    {"pwm@n", "pwm_n", nullptr, {"PWM", "c_pin"}, "PWM"},
    {"pwm", "PWM", nullptr, {"FIN", "NEGATE", "o_bi", "i_bi"}},
    // Sleep, shifts, sound, maths.
    {"sn@ze", "SNOOZE", nullptr, {"FIN"}},
    {"dl@s", "SLEEP", nullptr, {"FIN", "MULTIPLY"}},
    {"sh@in", "SHIN", nullptr, {"FIN", "REVERSE", "b_hi", "b_lo", "i_bi"}},
    {"ab@s", "ABS", nullptr, {"abs_w"}, "abs_w"},
    {"abs@w", "abs_w", nullptr, {"FIN", "NEGATE"}},
    {"dc@d", "DCD", nullptr, {"CONV_BIT", "FIN"}},
    {"nc@d", "NCD", nullptr, {"ncd_w"}, "ncd_w"},
    {"ncd@w", "ncd_w", nullptr, {"FIN"}},
    // The MAX and MIN generators request ma@x or mi@n with every entry.
    {"max@b", "max_b", nullptr, {"max_w"}, "max_w", {"MAX"}},
    {"max@w", "max_w", nullptr, {"MAX"}, "MAX", {"MAX"}},
    // ma@x jumps over the MIN entries when they are written.
    {"ma@x", "MAX", nullptr, {"t_lt", "max_min"}},
    {"min@b", "min_b", nullptr, {"min_w"}, "min_w", {"MIN"}},
    {"min@w", "min_w", nullptr, {"MIN"}, "MIN", {"MIN"}},
    {"mi@n", "MIN", nullptr, {"t_gt", "max_min"}, "max_min"},
    {"max@min", "max_min"},
    {"sq@r", "sq_r", nullptr, {"SQRL"}, "SQRL"},
    {"sqr@w", "SQRL", nullptr, {"FIN"}},
    {"sh@ot", "SHOUT", nullptr, {"FIN", "b_hi", "b_lo", "REVERSE", "o_bi"}},
    {"noise", "SOUND", nullptr, {"FIN", "o_bi", "RANDOM", "DELAYUS"}},
    {"rd@ad", "ADIN", nullptr, {"FIN", "DELAYUS"}},
    // Clear, random, delays, LOOKUPL, pins.
    {"cl@r", "cl_rh", Write_cl_r_12, {"FIN"}},
    {"rn@dm", "RANDOM", Write_rn_dm_12, {"FIN"}, {}, {}, "PP0 PP0H"},
    {"dl@ms", "DELAYMS", Write_dl_ms_12, {"FIN", "DELAYUS"}, {}, {}, "PP0H PP1 PP1H"},
    {"dl@us", "DELAYUS", Write_dl_us_12, {}, {}, {}, "PP0 PP0H"},
    {"l@kl", "LOOKUPL", Write_l_kl_12, {"CONV_BIT", "FIN"}, {}, {}, "PP0 PP0H PP1 PP1H PP4"},
    {"p@gen", "p_gen", Write_p_gen_12, {"c_pin"}, {}, {}, "GEN GENH"},
    {"p@gen2", "p_gen2", Write_p_gen2_12, {"c_pin"}, {}, {}, "PP2 PP2H"},
    {"t@gl", "TOGGLE", Write_t_gl_12, {"c_pin", "out_t"}},
    {"c@pin", "c_pin", Write_c_pin_12, {"CONV_BIT"}, "CONV_BIT", {}, "PP4"},
    {"c@bt", "CONV_BIT", Write_c_bt_12, {}, {}, {}, "PP4"},
    // Digits, division, multiplication, reversal, shifts, negation, the
    // lookup jump.
    {"dig", "DIG", Write_dig_12, {"DIVIDE", "FIN"}, {}, {}, "PP1 PP1H PP3H"},
    {"dv@32", "DIV32", Write_dv_32_12, {"dv_32w"}, "dv_32w", {}, "PP1H"},
    // dv@32p jumps into d@vd2, past d@vd's first two lines.
    {"dv@32w", "dv_32w", Write_dv_32w_12, {"DIVIDE"}, "DIVIDE", {},
     "PP0 PP0H PP1 PP2 PP2H PP3"},
    {"d@vd", "DIVIDE", Write_d_vd_12, {"FIN"}, {}, {}, "PP0 PP0H PP1 PP1H PP2 PP2H PP3"},
    {"m@py", "MULTIPLY", Write_m_py_12, {"FIN"}, {}, {},
     "PP0 PP0H PP1 PP1H PP2 PP2H PP3 PP3H PP4"},
    {"r@bs", "REVERSE", Write_r_bs_12, {"FIN"}, {}, {}, "PP0 PP0H PP1 PP1H PP4"},
    {"l@sh", "LEFTSHIFT", Write_l_sh_12, {"FIN"}, {}, {}, "PP0 PP0H PP2"},
    {"r@sh", "RIGHTSHIFT", Write_r_sh_12, {"FIN"}, {}, {}, "PP0 PP0H PP2"},
    {"n@gt", "NEGATE", Write_n_gt_12, {"i_pp0"}, "i_pp0", {}, "PP0 PP0H"},
    {"i@pp0", "i_pp0", Write_i_pp0_12, {}, {}, {}, "PP0 PP0H"},
    {"v@g", "v_g", Write_v_g_12, {"FIN"}, {}, {}, "PP4"},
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
